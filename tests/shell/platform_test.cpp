#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

namespace {

pid_t startConfigurator(const fs::path& runtime, const fs::path& programDir, const fs::path& output)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("ZENOD_PROGRAM_DIR", programDir.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        FILE* out = std::fopen(output.c_str(), "w");
        ::dup2(fileno(out), 1);
        ::dup2(fileno(out), 2);
        ::execl(ZENOD_CONFIGURATOR, ZENOD_CONFIGURATOR, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits for a child to end within a limit; -1 when it is still running.
int waitForExit(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

}  // namespace

TEST(StartUp, SecondCopyEndsSilentlyAndLeftoverPlanFileIsDeleted)
{
    TempDir runtime, programDir;
    std::ofstream(programDir.path / "imit.snt") << "old plan";
    const pid_t first = startConfigurator(runtime.path, programDir.path, runtime.path / "first.log");

    // The first copy deletes the plan file once its window is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fs::exists(programDir.path / "imit.snt") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(fs::exists(programDir.path / "imit.snt"));

    const pid_t second = startConfigurator(runtime.path, programDir.path, runtime.path / "second.log");
    EXPECT_EQ(waitForExit(second, std::chrono::seconds(20)), 0);
    EXPECT_EQ(fs::file_size(runtime.path / "second.log"), 0u);

    EXPECT_EQ(waitForExit(first, std::chrono::seconds(0)), -1) << "the first copy must still run";
    ::kill(first, SIGTERM);
    waitForExit(first, std::chrono::seconds(10));
}
