#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "project/project_file.h"
#include "shell/platform/hand_over_message.h"
#include "shell/platform/program_dir.h"
#include "shell/platform/single_instance.h"

using namespace zenod;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        char pattern[] = "/tmp/zenod-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
};

bool writable(const fs::path& p) { return p == "/opt/unpacked" || p == "/usr/local/bin/"; }

}  // namespace

TEST(ProgramDir, OverrideThenExecutableFolderThenUserFolder)
{
    struct Case {
        std::optional<fs::path> override;
        fs::path exe;
        fs::path expected;
    };
    const Case cases[] = {
        {fs::path("/tmp/override"), "/opt/unpacked", "/tmp/override"},
        {fs::path(""), "/opt/unpacked", "/opt/unpacked"},
        {std::nullopt, "/opt/unpacked", "/opt/unpacked"},
        {std::nullopt, "/usr/bin", "/home/u/.local/share/zenod"},
        // Installed and run as root: the shared program folder is writable but not ours.
        {std::nullopt, "/usr/local/bin/", "/home/u/.local/share/zenod"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(chooseProgramDir({tc.override, tc.exe, "/home/u/.local/share/zenod"}, writable), tc.expected);
}

TEST(ProgramDir, WritableCheck)
{
    TempDir dir;
    EXPECT_TRUE(isWritableDirectory(dir.path));
    EXPECT_FALSE(isWritableDirectory(dir.path / "missing"));
    std::ofstream(dir.path / "file") << "x";
    EXPECT_FALSE(isWritableDirectory(dir.path / "file"));
}

TEST(SingleInstance, SecondGuardIsRefusedUntilTheFirstEnds)
{
    TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    auto first = SingleInstanceGuard::acquire("Mutex Object Zenod");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingleInstanceGuard::acquire("Mutex Object Zenod"), nullptr);
    EXPECT_NE(SingleInstanceGuard::acquire("Another Name"), nullptr);
    first.reset();
    EXPECT_NE(SingleInstanceGuard::acquire("Mutex Object Zenod"), nullptr);
}

TEST(HandOverMessage, APathRoundTripsInPiecesOfAnySize)
{
    const std::string path = "/home/инженер/Перекрёсток 5.ptm";
    const auto message = handOverMessage(path);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->size(), HandOverHeaderSize + path.size());
    for (std::size_t piece : {std::size_t(1), std::size_t(3), message->size()}) {
        HandOverReader reader;
        HandOverReader::State state = HandOverReader::State::NeedMore;
        for (std::size_t at = 0; at < message->size(); at += piece) {
            EXPECT_EQ(state, HandOverReader::State::NeedMore) << "complete before its last byte, pieces of " << piece;
            state = reader.append(std::string_view(*message).substr(at, piece));
        }
        EXPECT_EQ(state, HandOverReader::State::Complete) << "pieces of " << piece;
        EXPECT_EQ(reader.path(), path);
    }
    HandOverReader onlyForward;
    EXPECT_EQ(onlyForward.append(*handOverMessage("")), HandOverReader::State::Complete);
    EXPECT_EQ(onlyForward.path(), "");
}

TEST(HandOverMessage, DamagedOrOversizedMessagesAreIgnored)
{
    const std::string good = *handOverMessage("/tmp/a.ptm");
    const auto withLength = [](std::uint32_t length, std::string tail) {
        std::string bytes(HandOverTag);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((length >> shift) & 0xFF));
        return bytes + tail;
    };
    const struct {
        const char* what;
        std::string bytes;
        HandOverReader::State state;
    } cases[] = {
        {"another tag", "XNH1" + good.substr(4), HandOverReader::State::Damaged},
        {"a wrong first byte alone", "Q", HandOverReader::State::Damaged},
        {"a length beyond the limit", withLength(std::uint32_t(LongestHandedPath + 1), "/tmp"),
         HandOverReader::State::Damaged},
        {"the largest length, announced only", withLength(0xFFFFFFFFu, ""), HandOverReader::State::Damaged},
        {"bytes after the path", good + "x", HandOverReader::State::Damaged},
        {"a path that is not UTF-8", withLength(3, "a\xff" "b"), HandOverReader::State::Damaged},
        {"a cut UTF-8 sequence", withLength(2, "a\xd0"), HandOverReader::State::Damaged},
        {"an overlong slash", withLength(2, "\xc0\xaf"), HandOverReader::State::Damaged},
        {"a surrogate", withLength(3, "\xed\xa0\x80"), HandOverReader::State::Damaged},
        {"a cut message", good.substr(0, good.size() - 1), HandOverReader::State::NeedMore},
    };
    for (const auto& c : cases) {
        HandOverReader reader;
        EXPECT_EQ(reader.append(c.bytes), c.state) << c.what;
        EXPECT_EQ(reader.path(), "") << c.what;
    }
    HandOverReader twice;
    twice.append(good);
    EXPECT_EQ(twice.append(good), HandOverReader::State::Damaged) << "one message a connection";

    EXPECT_TRUE(handOverMessage(std::string(LongestHandedPath, 'a')));
    EXPECT_FALSE(handOverMessage(std::string(LongestHandedPath + 1, 'a')));
    EXPECT_FALSE(handOverMessage("a\xff"));
}

namespace {

struct Start {
    fs::path runtime;     // XDG_RUNTIME_DIR and the home of the settings
    fs::path programDir;
    fs::path output;
    fs::path folder = {};   // the working folder; the test's own when empty
    std::string project = {};  // the first parameter; none when empty
    // Given: no XDG_RUNTIME_DIR, this TMPDIR and this HOME.
    std::optional<std::pair<fs::path, fs::path>> withoutRuntime = {};
};

pid_t startConfigurator(const Start& start)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", start.runtime.c_str(), 1);
        if (start.withoutRuntime) {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", start.withoutRuntime->first.c_str(), 1);
            ::setenv("HOME", start.withoutRuntime->second.c_str(), 1);
        }
        ::setenv("XDG_CONFIG_HOME", (start.runtime / "config").c_str(), 1);
        ::setenv("ZENOD_PROGRAM_DIR", start.programDir.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        FILE* out = std::fopen(start.output.c_str(), "w");
        ::dup2(fileno(out), 1);
        ::dup2(fileno(out), 2);
        if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0)
            ::_exit(126);
        if (start.project.empty())
            ::execl(ZENOD_CONFIGURATOR, ZENOD_CONFIGURATOR, static_cast<char*>(nullptr));
        else
            ::execl(ZENOD_CONFIGURATOR, ZENOD_CONFIGURATOR, start.project.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits for a child to end within a limit; -1 when it is still running.
int waitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

std::string fileText(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until `done` holds, within a limit.
bool eventually(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

class StartUp : public ::testing::Test {
protected:
    TempDir runtime, programDir, projects;
    pid_t first = -1;
    // Set: both starts run without a runtime folder, with this TMPDIR and HOME.
    std::optional<std::pair<fs::path, fs::path>> withoutRuntime;

    // The first copy, up once it has deleted the plan file it found.
    void startFirst()
    {
        std::ofstream(programDir.path / "imit.snt") << "old plan";
        first = startConfigurator({runtime.path, programDir.path, runtime.path / "first.log", {}, {}, withoutRuntime});
        ASSERT_TRUE(eventually([&] { return !fs::exists(programDir.path / "imit.snt"); }))
            << "the leftover plan file is deleted at start";
    }

    int runSecond(const std::string& project)
    {
        const pid_t second =
            startConfigurator({runtime.path, programDir.path, runtime.path / "second.log", projects.path, project,
                               withoutRuntime});
        return waitForExit(second, std::chrono::seconds(20));
    }

    // The first copy's "Последние проекты", as its settings file keeps them.
    std::string firstCopySettings() const { return fileText(runtime.path / "config/Zenod/zenod-configurator.conf"); }

    void TearDown() override
    {
        if (first <= 0)
            return;
        EXPECT_EQ(waitForExit(first, std::chrono::seconds(0)), -1) << "the first copy must still run";
        ::kill(first, SIGTERM);
        waitForExit(first, std::chrono::seconds(10));
    }
};

}  // namespace

TEST_F(StartUp, ASecondStartWithoutAProjectEndsSilently)
{
    startFirst();
    EXPECT_EQ(runSecond(""), 0);
    EXPECT_EQ(fs::file_size(runtime.path / "second.log"), 0u);
}

// The second start names the project relative to its own working folder;
// the first copy opens it and keeps it first in "Последние проекты".
TEST_F(StartUp, ASecondStartHandsItsProjectToTheFirst)
{
    ASSERT_EQ(writeProject(projects.path / "cross.ptm", Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    startFirst();
    EXPECT_EQ(firstCopySettings().find("cross.ptm"), std::string::npos);

    EXPECT_EQ(runSecond("cross.ptm"), 0);
    EXPECT_EQ(fs::file_size(runtime.path / "second.log"), 0u);
    const std::string absolute = (projects.path / "cross.ptm").string();
    EXPECT_TRUE(eventually([&] { return firstCopySettings().find(absolute) != std::string::npos; }))
        << "the settings hold: " << firstCopySettings();

    // Only this user reaches the first copy's socket.
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    struct stat socket {};
    ASSERT_EQ(::stat(handOverAddress("Zenod hand-over").c_str(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 077, 0u);
}

// Without a runtime folder: a real second start hands its project over,
// through a folder of the temporary folder made 0700.
TEST_F(StartUp, WithoutARuntimeFolderASecondStartHandsOver)
{
    TempDir temporary, home;
    withoutRuntime = std::pair(temporary.path, home.path);
    ASSERT_EQ(writeProject(projects.path / "cross.ptm", Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    startFirst();
    EXPECT_EQ(runSecond("cross.ptm"), 0);
    const std::string absolute = (projects.path / "cross.ptm").string();
    EXPECT_TRUE(eventually([&] { return firstCopySettings().find(absolute) != std::string::npos; }))
        << "the settings hold: " << firstCopySettings();
    const fs::path own = temporary.path / ("zenod-" + std::to_string(::geteuid()));
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_socket(own / "Zenod hand-over.socket"));
}

// Another user made "zenod-<uid>" first in the shared temporary folder,
// with a lock file anyone may write, or with a link where the lock goes:
// the configurator starts, a second start hands over through a folder
// under ~/.cache, and nothing is made in their folder or where their link
// points.
TEST_F(StartUp, AFolderPlantedByAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root (setpriv)";
    const std::string own = "zenod-" + std::to_string(::geteuid());
    const struct {
        const char* what;
        std::string plant;  // run as user nobody in the folder "zenod-<uid>" just made
    } cases[] = {
        {"a lock file anyone may write", "touch 'Mutex Object Zenod.lock' && chmod 666 'Mutex Object Zenod.lock'"},
        {"a link where the lock goes", "ln -s ../chosen/lock 'Mutex Object Zenod.lock' && ln -s ../chosen/socket "
                                       "'Zenod hand-over.socket'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temporary, home;
        fs::permissions(temporary.path, fs::perms::all | fs::perms::sticky_bit);  // as /tmp
        fs::create_directory(temporary.path / "chosen");
        fs::permissions(temporary.path / "chosen", fs::perms::all);
        const std::string script = "cd '" + temporary.path.string() + "' && mkdir -m 777 " + own + " && cd " + own +
                                   " && " + c.plant;
        ASSERT_EQ(std::system(("setpriv --reuid=65534 --regid=65534 --clear-groups sh -c \"" + script + "\"").c_str()),
                  0);
        ASSERT_NE(fs::status(temporary.path / own).permissions() & fs::perms::others_write, fs::perms::none);
        const auto plantedBefore = std::distance(fs::directory_iterator(temporary.path / own), {});

        withoutRuntime = std::pair(temporary.path, home.path);
        ASSERT_EQ(writeProject(projects.path / "cross.ptm", Project{Configuration::startValues(), {}}),
                  ProjectWriteStatus::Ok);
        startFirst();
        EXPECT_EQ(runSecond("cross.ptm"), 0);
        const std::string absolute = (projects.path / "cross.ptm").string();
        EXPECT_TRUE(eventually([&] { return firstCopySettings().find(absolute) != std::string::npos; }))
            << "the settings hold: " << firstCopySettings();
        EXPECT_TRUE(fs::is_socket(home.path / ".cache" / own / "Zenod hand-over.socket"));
        EXPECT_EQ(std::distance(fs::directory_iterator(temporary.path / own), {}), plantedBefore);
        EXPECT_TRUE(fs::is_empty(temporary.path / "chosen")) << "nothing made where their link points";

        ::kill(first, SIGTERM);
        waitForExit(first, std::chrono::seconds(10));
        first = -1;
        fs::remove(runtime.path / "config/Zenod/zenod-configurator.conf");
    }
}

// Without a runtime folder the socket lies in a folder of the temporary
// folder that only this user reaches; when that name is taken by a folder
// others reach, in one under ~/.cache.
TEST(HandOverAddress, OnlyInAFolderOfThisUsersOwn)
{
    TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    EXPECT_EQ(handOverAddress("Zenod hand-over"), (runtime.path / "Zenod hand-over.socket").string());

    TempDir temporary, home;
    const char* savedHome = std::getenv("HOME");
    const std::string homeBefore = savedHome ? savedHome : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temporary.path.c_str(), 1);
    ::setenv("HOME", home.path.c_str(), 1);
    const fs::path own = temporary.path / ("zenod-" + std::to_string(::geteuid()));
    EXPECT_EQ(handOverAddress("Zenod hand-over"), (own / "Zenod hand-over.socket").string());
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

    fs::permissions(own, fs::perms::group_all | fs::perms::others_all, fs::perm_options::add);
    const fs::path cached = home.path / ".cache" / ("zenod-" + std::to_string(::geteuid()));
    EXPECT_EQ(handOverAddress("Zenod hand-over"), (cached / "Zenod hand-over.socket").string())
        << "a folder others can write into is not used";
    EXPECT_EQ(fs::status(cached).permissions() & fs::perms::all, fs::perms::owner_all);

    // A runtime folder that others reach is not used either.
    fs::permissions(runtime.path, fs::perms::others_all, fs::perm_options::add);
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    EXPECT_EQ(handOverAddress("Zenod hand-over"), (cached / "Zenod hand-over.socket").string());
    fs::permissions(runtime.path, fs::perms::others_all, fs::perm_options::remove);
    ::unsetenv("TMPDIR");
    ::setenv("HOME", homeBefore.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
}

// The lock file is opened without following a link, and only this user's
// own private file is taken; a second guard is refused there as anywhere.
TEST(SingleInstance, TheLockFileIsThisUsersOwnPrivateFile)
{
    TempDir runtime, elsewhere;
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    auto guard = SingleInstanceGuard::acquire("Zenod lock");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(fs::status(runtime.path / "Zenod lock.lock").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SingleInstanceGuard::acquire("Zenod lock"), nullptr);
    guard.reset();

    fs::create_symlink(elsewhere.path / "chosen", runtime.path / "Linked.lock");
    std::ofstream(runtime.path / "Open.lock") << "";
    fs::permissions(runtime.path / "Open.lock", fs::perms::all);
    for (const char* name : {"Linked", "Open"}) {
        auto unheld = SingleInstanceGuard::acquire(name);
        EXPECT_NE(unheld, nullptr) << name << ": the program runs";
        EXPECT_NE(SingleInstanceGuard::acquire(name), nullptr) << name << ": but the file is not taken as a lock";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.path / "chosen"))) << "nothing is made where a link points";
}
