// Runs the built zenod-cli as a user's script would and checks what it
// prints, what it writes and how it exits.

#include <cstring>
#include <gtest/gtest.h>

#include <chrono>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "codec/codec_fixtures.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "project/project_file.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The longest a command of these tests may take; none talks to a Controller.
constexpr std::chrono::milliseconds CliTimeLimit{30'000};

int inMs(std::chrono::milliseconds limit) { return static_cast<int>(limit.count()); }

// `prepare` may redirect the output, change the environment or give the
// child a function to run before the program starts.
CliRun run(const QStringList& arguments, const std::function<void(QProcess&)>& prepare = {})
{
    QProcess process;
    if (prepare)
        prepare(process);
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForStarted(inMs(CliTimeLimit)));
    if (!process.waitForFinished(inMs(CliTimeLimit))) {
        ADD_FAILURE() << "zenod-cli did not end in time";
        process.kill();
        process.waitForFinished(inMs(CliTimeLimit));
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// Lets user "nobody" read the files a test made under `folder`, whatever
// the umask.
void openToNobody(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& readable)
{
    using std::filesystem::perms;
    std::filesystem::permissions(folder, perms::others_read | perms::others_exec, std::filesystem::perm_options::add);
    for (const auto& path : readable)
        std::filesystem::permissions(path, perms::others_read, std::filesystem::perm_options::add);
}

// Runs the program without root's right to write anywhere (as user "nobody"
// when the tests run as root), so that read-only folders and files hold.
void unprivileged(QProcess& process)
{
    process.setChildProcessModifier([] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(250);
    });
}

constexpr auto ReadOnlyFolder = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
constexpr auto ReadOnlyFile = std::filesystem::perms::owner_read | std::filesystem::perms::others_read;

// Names in a folder, for spotting files left behind or created.
std::vector<std::string> entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> imageFileNames()
{
    std::vector<std::string> names;
    for (const ImageRegion& region : ImageRegions)
        names.emplace_back(region.fileName);
    std::sort(names.begin(), names.end());
    return names;
}

// One transport direction, program 4 with two steps, one Calendar entry.
Configuration passing()
{
    Configuration c = transports(1);
    regenerateFixedPrograms(c);
    setStep(c, 3, 0, StepPhase, 5, 10);
    setStep(c, 3, 1, StepIntermediate, 3, 3);
    c.stepSignals[3][0][0] = SignalGreen;
    c.stepSignals[3][1][0] = SignalYellow;
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

std::filesystem::path writeProject(const TempFolder& folder, const char* name, const Configuration& c)
{
    const auto path = folder.path() / name;
    EXPECT_EQ(writeProject(path, Project{c, {}, {}}), ProjectWriteStatus::Ok);
    return path;
}

// Two transport directions both green in the phase of program 4 and both
// yellow after it.
Configuration twoGreens()
{
    Configuration c = transports(2);
    regenerateFixedPrograms(c);
    setStep(c, 3, 0, StepPhase, 5, 10);
    setStep(c, 3, 1, StepIntermediate, 3, 3);
    c.stepSignals[3][0] = {};
    c.stepSignals[3][0][0] = c.stepSignals[3][0][1] = SignalGreen;
    c.stepSignals[3][1][0] = c.stepSignals[3][1][1] = SignalYellow;
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

// 1 and 2 conflict: they must never be green together.
SafetyTable oneConflict()
{
    SafetyTable t = SafetyTable::empty();
    t.setConflict(0, 1, true);
    return t;
}

std::filesystem::path writeProject(const TempFolder& folder, const char* name, const Configuration& c,
                                   const SafetyTable& safety)
{
    const auto path = folder.path() / name;
    EXPECT_EQ(writeProject(path, Project{c, {}, safety}), ProjectWriteStatus::Ok);
    return path;
}

const std::string SharedGreen =
    "( Программа № 4   Такт №1 ) - Конфликтующие направления №1 и №2 получают право проезда одновременно\n";

ImageBytes readBack(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int imageFilesIn(const std::filesystem::path& folder)
{
    int count = 0;
    for (const ImageRegion& region : ImageRegions)
        count += std::filesystem::exists(folder / std::string(region.fileName)) ? 1 : 0;
    return count;
}

const std::string PassingReport =
    "Программа скомпилирована успешно\n"
    "Размер сгенерированного кода сост.:\n"
    "Под внешнею EEPROM 154 байт\n"
    "Под внутреннею EEPROM 893 байт\n"
    "Итого 1047 байт\n";

}  // namespace

TEST(Cli, HelpForTheToolAndEverySubcommand)
{
    struct Case {
        QStringList arguments;
        std::string usage;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: zenod-cli [options] COMMAND", "decode"},
        {{"check", "--help"}, "Usage: zenod-cli check [options] PROJECT.ptm", "Exit code"},
        {{"--help"}, "Usage: zenod-cli [options] COMMAND", "safety"},
        {{"safety", "--help"}, "Usage: zenod-cli safety [options] PROJECT.ptm", "safety file"},
        {{"intergreen", "--help"}, "Usage: zenod-cli intergreen [options] PROJECT.ptm", "--json"},
        {{"compile", "-h"}, "Usage: zenod-cli compile [options] PROJECT.ptm OUTDIR", "--no-check"},
        {{"decode", "--help"}, "Usage: zenod-cli decode [options] IMAGEDIR PROJECT.ptm", "IMAGEDIR"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.usage);
        const CliRun r = run(tc.arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.rfind(tc.usage, 0), 0u) << r.out;
        EXPECT_NE(r.out.find(tc.mentions), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// A wrong command line is told in Russian, Qt's parser errors included,
// with where the help is.
TEST(Cli, WrongCommandLinesExitWithTwo)
{
    struct Case {
        QStringList arguments;
        std::string said;
    };
    const Case cases[] = {
        {{}, "Команда не задана.\nПодробнее: zenod-cli --help"},
        {{"frob"}, "Неизвестная команда: frob\nПодробнее: zenod-cli --help"},
        {{"--bogus"}, "Неизвестный параметр «bogus».\nПодробнее: zenod-cli --help"},
        {{"check"}, "Не хватает аргументов.\nПодробнее: zenod-cli check --help"},
        {{"check", "a.ptm", "b.ptm"}, "Лишний аргумент: b.ptm\nПодробнее: zenod-cli check --help"},
        {{"compile", "a.ptm"}, "Не хватает аргументов.\nПодробнее: zenod-cli compile --help"},
        {{"compile", "--bogus", "a.ptm", "out"}, "Неизвестный параметр «bogus».\nПодробнее: zenod-cli compile --help"},
        {{"compile", "-x", "-y", "a.ptm", "out"}, "Неизвестные параметры: x, y.\nПодробнее: zenod-cli compile --help"},
        {{"decode", "images"}, "Не хватает аргументов.\nПодробнее: zenod-cli decode --help"},
        {{"simulate", "a.ptm", "--seconds"},
         "Не задано значение параметра «--seconds».\nПодробнее: zenod-cli simulate --help"},
        {{"check", "--help=yes", "a.ptm"}, "Параметр «--help» не принимает значения.\nПодробнее: zenod-cli check --help"},
        {{"safety"}, "Не хватает аргументов.\nПодробнее: zenod-cli safety --help"},
        {{"safety", "a.ptm", "b.ptm"}, "Лишний аргумент: b.ptm\nПодробнее: zenod-cli safety --help"},
        {{"intergreen"}, "Не хватает аргументов.\nПодробнее: zenod-cli intergreen --help"},
        {{"intergreen", "--xml", "a.ptm"}, "Неизвестный параметр «xml».\nПодробнее: zenod-cli intergreen --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "zenod-cli: Ошибка: " + c.said + "\n");
    }
}

TEST(Cli, Check)
{
    TempFolder folder("cli-check");
    Configuration noYellow = passing();
    noYellow.directionChannels[0][CellGreen] = 0;
    std::ofstream(folder.path() / "notes.ptm") << "wersia 1.00 DX\r\n";
    const auto huge = writeProject(folder, "huge.ptm", passing());
    std::filesystem::resize_file(huge, MaxProjectFileBytes + 1);  // sparse: nothing is written
    struct Case {
        const char* name;
        std::filesystem::path project;
        int exitCode;
        std::string out;
        std::string errMentions;
    };
    const Case cases[] = {
        {"passes", writeProject(folder, "good.ptm", passing()), 0, "Ошибок не обнаружено\n", ""},
        {"fresh configuration", writeProject(folder, "fresh.ptm", Configuration::startValues()), 1,
         "Установите направление\n", ""},
        {"verdict of two lines", writeProject(folder, "green.ptm", noYellow), 1,
         "( Направление №1 ) - Нет полного подключения к каналам\n"
         "Каналы отключать запрещено, исключение  желтый у транспортного\n",
         ""},
        {"missing file", folder.path() / "missing.ptm", 2, "", "Файл открыть не удалось."},
        {"a folder", folder.path(), 2, "", "Файл открыть не удалось."},
        {"not a project file", folder.path() / "notes.ptm", 2, "", "Формат файла не поддерживается"},
        {"too large to be a project file", huge, 2, "",
         "При чтении произошла ошибка.\nФайл слишком большой для файла проекта (больше 64 МБ)."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = run({"check", q(tc.project)});
        EXPECT_EQ(r.exitCode, tc.exitCode);
        EXPECT_EQ(r.out, tc.out);
        if (tc.errMentions.empty()) {
            EXPECT_EQ(r.err, "Таблицы безопасности: не заданы\n");  // beside, never in, the verdict
        } else {
            EXPECT_NE(r.err.find(tc.errMentions), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(tc.project.string()), std::string::npos) << "names the file";
        }
    }
}

TEST(Cli, CompileWritesTheImagesAndPrintsTheErrorList)
{
    TempFolder folder("cli-compile");
    const auto project = writeProject(folder, "good.ptm", passing());
    const auto out = folder.path() / "images" / "new";
    const CliRun r = run({"compile", q(project), q(out)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Ошибок не обнаружено\n" + PassingReport);
    EXPECT_EQ(r.err, "Таблицы безопасности: не заданы\n");  // standard output stays the verdict and the report
    const auto images = encodeImages(passing());
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(readBack(out / std::string(region.fileName)), file(images.files, region.fileName)) << region.fileName;
}

TEST(Cli, CompileRefusedByTheCheckerWritesNothing)
{
    TempFolder folder("cli-refused");
    const auto project = writeProject(folder, "fresh.ptm", Configuration::startValues());
    const CliRun r = run({"compile", q(project), q(folder.path())});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Установите направление\n");
    EXPECT_NE(r.err.find("Запись в ДК невозможна."), std::string::npos) << r.err;
    EXPECT_EQ(imageFilesIn(folder.path()), 0);
}

TEST(Cli, CompileWithoutCheck)
{
    TempFolder folder("cli-nocheck");
    const auto project = writeProject(folder, "fresh.ptm", Configuration::startValues());
    const CliRun r = run({"compile", "--no-check", q(project), q(folder.path())});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // No direction: 16 empty-program records of 4 bytes.
    EXPECT_EQ(r.out,
              "Программа скомпилирована успешно\n"
              "Размер сгенерированного кода сост.:\n"
              "Под внешнею EEPROM 133 байт\n"
              "Под внутреннею EEPROM 893 байт\n"
              "Итого 1026 байт\n");
    EXPECT_EQ(imageFilesIn(folder.path()), 10);
}

TEST(Cli, CompileOverTheLimitWritesButFails)
{
    TempFolder folder("cli-limit");
    Configuration c = transports(63);
    fillSteps(c, 1492);
    c.calendar[0][0] = {0, 6, 4};
    const auto project = writeProject(folder, "big.ptm", c);
    const CliRun r = run({"compile", q(project), q(folder.path() / "out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "Ошибок не обнаружено\n"
              "Программа скомпилирована успешно\n"
              "Размер сгенерированного кода сост.:\n"
              "Под внешнею EEPROM 100033 байт\n"
              "Под внутреннею EEPROM 893 байт\n"
              "Итого 100926 байт\n");
    EXPECT_NE(r.err.find("zenod-cli: Внимание: Запись в ДК запрещена\nНет места в памяти ДК"), std::string::npos)
        << r.err;
    EXPECT_EQ(imageFilesIn(folder.path() / "out"), 10);
}

TEST(Cli, CompileFileErrors)
{
    TempFolder folder("cli-compile-errors");
    const auto project = writeProject(folder, "good.ptm", passing());
    std::ofstream(folder.path() / "plain") << "x";
    std::filesystem::create_directories(folder.path() / "clash" / "decod_Ertvp.snt");
    std::filesystem::create_directory(folder.path() / "read-only");
    std::filesystem::permissions(folder.path() / "read-only", ReadOnlyFolder);
    std::filesystem::create_directory(folder.path() / "one-read-only");
    std::ofstream(folder.path() / "one-read-only" / "decod_Ee_bud.snt") << "old";
    std::filesystem::permissions(folder.path() / "one-read-only", std::filesystem::perms::all);
    std::filesystem::permissions(folder.path() / "one-read-only" / "decod_Ee_bud.snt", ReadOnlyFile);
    openToNobody(folder.path(), {project});
    const std::string verdict = "Ошибок не обнаружено\n";
    struct Case {
        const char* name;
        QStringList arguments;
        bool asNobody;
        std::string out;  // no compile report: nothing was compiled
        std::vector<std::string> errMentions;
    };
    const Case cases[] = {
        {"missing project", {"compile", q(folder.path() / "none.ptm"), q(folder.path() / "o")}, false, "",
         {"Файл открыть"}},
        {"output is a file", {"compile", q(project), q(folder.path() / "plain")}, false, verdict, {"Папку"}},
        {"an image file's name is taken by a folder", {"compile", q(project), q(folder.path() / "clash")}, false,
         verdict, {"Файл образа записать не удалось.\n" + (folder.path() / "clash" / "decod_Ertvp.snt").string()}},
        {"a read-only folder", {"compile", q(project), q(folder.path() / "read-only")}, true, verdict,
         {"Файл образа записать не удалось.\n" + (folder.path() / "read-only" / "decod_Ee_nprog.snt").string(),
          "Файл образа записать не удалось.\n" + (folder.path() / "read-only" / "decod_programmosn.snt").string()}},
        {"a read-only image file", {"compile", q(project), q(folder.path() / "one-read-only")}, true, verdict,
         {"Файл образа записать не удалось.\n" + (folder.path() / "one-read-only" / "decod_Ee_bud.snt").string()}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = tc.asNobody ? run(tc.arguments, unprivileged) : run(tc.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, tc.out);
        for (const auto& mention : tc.errMentions)
            EXPECT_NE(r.err.find(mention), std::string::npos) << r.err;
    }
    EXPECT_TRUE(entries(folder.path() / "read-only").empty());
    EXPECT_EQ(entries(folder.path() / "one-read-only"), std::vector<std::string>{"decod_Ee_bud.snt"});
    EXPECT_EQ(readBack(folder.path() / "one-read-only" / "decod_Ee_bud.snt"), (ImageBytes{'o', 'l', 'd'}));
    EXPECT_EQ(entries(folder.path() / "clash"), std::vector<std::string>{"decod_Ertvp.snt"});
}

// The field case: a compile killed while it writes (here by the file size
// limit, as it writes the step records) over the images of an earlier one.
TEST(Cli, CompileKilledWhileWritingLeavesTheEarlierImages)
{
    TempFolder folder("cli-killed");
    const auto out = folder.path() / "images";
    std::filesystem::create_directory(out);
    ASSERT_TRUE(compileImages(passing(), out).unwrittenFiles.empty());
    Configuration longer = transports(2);
    fillSteps(longer, 300);
    const EncodedImages earlier = encodeImages(passing());
    const EncodedImages later = encodeImages(longer);
    constexpr rlim_t Limit = 1000;
    ASSERT_GT(file(later.files, imagefile::StepRecords).size(), Limit);
    const auto project = writeProject(folder, "longer.ptm", longer);
    const QStringList compile = {"compile", "--no-check", q(project), q(out)};

    QProcess killed;
    killed.setChildProcessModifier([] {
        const rlimit fileSize{Limit, Limit};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    killed.start(QStringLiteral(ZENOD_CLI), compile);
    ASSERT_TRUE(killed.waitForFinished(inMs(CliTimeLimit)));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit) << "killed by SIGXFSZ";
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(readBack(out / std::string(region.fileName)), file(earlier.files, region.fileName)) << region.fileName;
    EXPECT_GT(entries(out).size(), 10u) << "the killed run left its temporary files";

    const CliRun again = run(compile);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(readBack(out / std::string(region.fileName)), file(later.files, region.fileName)) << region.fileName;
    EXPECT_EQ(entries(out), imageFileNames()) << "the stale temporary files are gone";
}

TEST(Cli, OutputThatCannotBeWrittenIsAFailure)
{
    TempFolder folder("cli-full");
    const auto project = writeProject(folder, "good.ptm", passing());
    const auto images = folder.path() / "images";
    std::filesystem::create_directory(images);
    ASSERT_TRUE(compileImages(passing(), images).unwrittenFiles.empty());
    struct Case {
        QStringList arguments;
        int exitCode;  // the command's exit code for a file error
        std::string note;  // what goes to standard error before the failure
    };
    const std::string notSet = "Таблицы безопасности: не заданы\n";
    const Case cases[] = {
        {{"check", q(project)}, 2, notSet},
        {{"compile", q(project), q(folder.path() / "out")}, 2, notSet},
        {{"--help"}, 2, ""},
        {{"read", "--help"}, 1, ""},
        {{"decode", q(images), q(folder.path() / "decoded.ptm")}, 0, ""},  // prints nothing
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.arguments.join(' ').toStdString());
        const CliRun r = run(tc.arguments, [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); });
        EXPECT_EQ(r.exitCode, tc.exitCode);
        const std::string message =
            "zenod-cli: Ошибка: При записи произошла ошибка.\nЗаписать в стандартный вывод не удалось.\n";
        EXPECT_EQ(r.err, tc.exitCode == 0 ? "" : tc.note + message);
    }
}

// A read that could not save its result must fail before the Controller is
// asked for anything: the port named here does not exist, so any attempt
// to reach it would add its own message.
TEST(Cli, ReadRefusesAProjectFileItCouldNotSave)
{
    TempFolder folder("cli-read-target");
    const auto open = folder.path() / "open";
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, std::filesystem::perms::all);
    std::ofstream(open / "read-only.ptm") << "old";
    std::filesystem::permissions(open / "read-only.ptm", ReadOnlyFile);
    std::filesystem::create_directory(folder.path() / "read-only");
    std::filesystem::permissions(folder.path() / "read-only", ReadOnlyFolder);
    std::filesystem::create_directory(folder.path() / "folder.ptm");
    openToNobody(folder.path(), {});
    struct Case {
        const char* name;
        std::filesystem::path target;
        bool asNobody;
        std::string cause;  // the line that says why
    };
    const Case cases[] = {
        {"no such folder", folder.path() / "no" / "such.ptm", false, "Папка для файла не существует."},
        {"a folder of that name", folder.path() / "folder.ptm", false, "Под этим именем уже есть папка."},
        {"a read-only folder", folder.path() / "read-only" / "new.ptm", true, "Нет права на запись в эту папку."},
        {"a read-only project file", open / "read-only.ptm", true, "Файл защищён от записи."},
    };
    const auto before = entries(folder.path());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const QStringList arguments = {"read", q(tc.target), "--port", q(folder.path() / "no-such-port")};
        const CliRun r = tc.asNobody ? run(arguments, unprivileged) : run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "zenod-cli: Ошибка: При записи произошла ошибка.\nФайл сохранить не удалось.\n" +
                             tc.target.string() + "\n" + tc.cause + "\n");
    }
    EXPECT_EQ(entries(folder.path()), before);
    EXPECT_EQ(entries(open), std::vector<std::string>{"read-only.ptm"});
    EXPECT_EQ(readBack(open / "read-only.ptm"), (ImageBytes{'o', 'l', 'd'}));
    EXPECT_TRUE(entries(folder.path() / "read-only").empty());

    SCOPED_TRACE("a project file it can save: the Controller is tried");
    const CliRun r = run({"read", q(open / "new.ptm"), "--port", q(folder.path() / "no-such-port")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Выполнить команду не удалось!!!"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(open / "new.ptm"));
}

// What a killed run of read left beside the project file, a temporary
// file, goes; one a running process holds stays. A run keeps no image
// folder of its own in the temporary folder.
TEST(Cli, ReadRemovesWhatKilledRunsLeft)
{
    TempFolder folder("cli-stale");
    const auto temp = folder.path() / "tmp";
    const auto target = folder.path() / "project";
    std::filesystem::create_directories(temp);
    std::filesystem::create_directories(target);
    std::ofstream(target / ".zenod-0000000a.tmp") << "left by a killed read";
    std::ofstream(target / ".zenod-0000000b.tmp") << "being written";
    const HeldLock liveFile(target / ".zenod-0000000b.tmp");

    const CliRun r = run({"read", q(target / "read.ptm"), "--port", q(folder.path() / "no-such-port")},
                         [&](QProcess& p) {
                             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                             environment.insert(QStringLiteral("TMPDIR"), q(temp));
                             p.setProcessEnvironment(environment);
                         });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Выполнить команду не удалось!!!"), std::string::npos) << "got as far as the link: " << r.err;
    EXPECT_TRUE(entries(temp).empty());
    EXPECT_EQ(entries(target), std::vector<std::string>{".zenod-0000000b.tmp"});
}

TEST(Cli, DecodeWritesAProjectFile)
{
    TempFolder folder("cli-decode");
    Configuration c = passing();
    c.tvp1Delay = "200";
    ASSERT_TRUE(compileImages(c, folder.path()).unwrittenFiles.empty());
    const auto project = folder.path() / "read.ptm";
    const CliRun r = run({"decode", q(folder.path()), q(project)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const ProjectReadResult read = readProject(project);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_TRUE(read.project.config == decodeImages(folder.path()));
    EXPECT_EQ(read.project.config.tvp1Delay, "200");
    EXPECT_TRUE(read.project.plan.empty());
    EXPECT_EQ(read.safetyStatus, SafetyFileStatus::Absent) << "no companion is made where none was";
}

// Decoding into a project that had companion files: the rebuilt project
// gets empty tables, the replaced file is kept aside with its mode.
TEST(Cli, DecodeIntoAProjectWithTablesLeavesNoneOfThem)
{
    TempFolder folder("cli-decode-over");
    ASSERT_TRUE(compileImages(passing(), folder.path()).unwrittenFiles.empty());
    const auto project = folder.path() / "x.ptm";
    const auto companion = folder.path() / "x.safety.json";
    // Tables that read are kept as ".old", a file that does not as ".bad".
    const struct {
        const char* what;
        std::string text;
        std::string told;
        const char* keptAs;
    } cases[] = {
        {"another project's tables", R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]]})",
         "заменён пустым; его копия сохранена", "x.safety.json.old"},
        {"a damaged file", "{\"format\": \"zenod-safety\",", "не читался как таковой; его копия сохранена",
         "x.safety.json.bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() / c.keptAs);
        std::ofstream(companion, std::ios::trunc) << c.text;
        std::filesystem::permissions(companion, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const CliRun r = run({"decode", q(folder.path()), q(project)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        const ProjectReadResult read = readProject(project);
        EXPECT_EQ(read.safetyStatus, SafetyFileStatus::Ok) << read.safetyProblem;
        EXPECT_EQ(read.project.safety, SafetyTable::empty());
        const auto kept = folder.path() / c.keptAs;
        std::ifstream in(kept);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const CliRun safety = run({"safety", q(project)});
        EXPECT_EQ(safety.exitCode, 0) << safety.out << safety.err;
    }
}

// A folder whose files come from two compiles (one stopped between its
// renames): no project is made of it, and the contradiction is named.
TEST(Cli, DecodeRefusesImageFilesOfTwoSets)
{
    TempFolder folder("cli-decode-mixed");
    Configuration other = passing();
    other.directionKind[1] = KindTransport;  // one direction more
    ASSERT_TRUE(compileImages(passing(), folder.path()).unwrittenFiles.empty());
    const ImageSet next = compileImages(other).images;
    const std::string counted(imagefile::DirectionCount);
    std::ofstream(folder.path() / counted, std::ios::binary)
        .write(reinterpret_cast<const char*>(next.at(counted).data()), std::streamsize(next.at(counted).size()));
    const auto project = folder.path() / "mixed.ptm";
    const CliRun r = run({"decode", q(folder.path()), q(project)});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("не составляют одного набора"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(counted), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(project));
}

TEST(Cli, DecodeFileErrors)
{
    TempFolder folder("cli-decode-errors");
    const auto images = folder.path() / "images";
    std::filesystem::create_directories(images);
    ASSERT_TRUE(compileImages(passing(), images).unwrittenFiles.empty());
    const auto incomplete = folder.path() / "incomplete";
    std::filesystem::create_directories(incomplete);
    ASSERT_TRUE(compileImages(passing(), incomplete).unwrittenFiles.empty());
    std::filesystem::remove(incomplete / "decod_Ee_bud.snt");
    struct Case {
        const char* name;
        std::filesystem::path imageDir;
        std::filesystem::path project;
        std::string errMentions;
    };
    const Case cases[] = {
        {"no such folder", folder.path() / "none", folder.path() / "a.ptm", "decod_Ee_nprog.snt"},
        {"a file missing", incomplete, folder.path() / "b.ptm", "decod_Ee_bud.snt"},
        {"project cannot be written", images, folder.path() / "no" / "c.ptm", "Файл сохранить не удалось."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = run({"decode", q(tc.imageDir), q(tc.project)});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(tc.errMentions), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(tc.project));
    }
}

namespace {

// zenod-cli diff of two project files: nothing and 0 for equal projects,
// the lines and 1 for different ones, 2 when a file cannot be read; what
// the Controller's images cannot carry is no difference.
TEST(Cli, DiffOfTwoProjects)
{
    TempFolder folder("cli-diff");
    const Configuration a = passing();
    Configuration b = a;
    b.channelCount = static_cast<std::uint8_t>(a.channelCount == 32 ? 48 : 32);
    b.stepTable[3][2][FieldTmain] = a.stepTable[3][2][FieldTmain] + 5;
    const auto first = writeProject(folder, "a.ptm", a);
    const auto second = writeProject(folder, "b.ptm", b);

    const CliRun same = run({"diff", q(first), q(first)});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");

    // The time of step 3 of program 4, which is empty, does not reach the
    // Controller: only the channel count differs as the Controller holds them.
    ASSERT_EQ(a.stepTable[3][2][FieldKind], StepEmpty);
    const CliRun different = run({"diff", q(first), q(second)});
    EXPECT_EQ(different.exitCode, 1) << different.err;
    EXPECT_EQ(different.out, "Число каналов: " + std::to_string(a.channelCount) + " → " +
                                 std::to_string(b.channelCount) + "\n");

    const CliRun missing = run({"diff", q(first), q(folder.path() / "absent.ptm")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
}

}  // namespace

namespace {

std::filesystem::path companionOf(const std::filesystem::path& project)
{
    auto path = project;
    return path.replace_extension(".safety.json");
}

}  // namespace

TEST(Cli, SafetyPrintsTheFindings)
{
    TempFolder folder("cli-safety");
    const auto conflict = writeProject(folder, "conflict.ptm", twoGreens(), oneConflict());
    const auto clean = writeProject(folder, "clean.ptm", twoGreens(), SafetyTable::empty());
    const auto none = writeProject(folder, "none.ptm", twoGreens());
    const auto damaged = writeProject(folder, "damaged.ptm", twoGreens());
    std::ofstream(companionOf(damaged)) << "{\"format\": \"zenod-safety\", \"version\": 1, \"conflicts\": [[1";
    const auto newer = writeProject(folder, "newer.ptm", twoGreens());
    std::ofstream(companionOf(newer)) << "{\"format\": \"zenod-safety\", \"version\": 2}";
    const auto folderCompanion = writeProject(folder, "folder.ptm", twoGreens());
    std::filesystem::create_directory(companionOf(folderCompanion));
    struct Case {
        const char* name;
        std::filesystem::path project;
        int exitCode;
        std::string out;
        std::string errMentions;  // with the file named on the last line
        std::filesystem::path named;
    };
    const Case cases[] = {
        {"findings", conflict, 1, SharedGreen, "", {}},
        {"no findings", clean, 0, "", "", {}},
        {"no companion file", none, 2, "", "Файла таблиц безопасности нет.", companionOf(none)},
        {"a damaged companion file", damaged, 2, "", "Файл таблиц безопасности не прочитан: это не текст JSON.",
         companionOf(damaged)},
        {"a newer companion file", newer, 2, "",
         "Файл таблиц безопасности не прочитан: версия 2 этой программе не известна.", companionOf(newer)},
        {"a folder for a companion file", folderCompanion, 2, "", "Файл таблиц безопасности не прочитан: ",
         companionOf(folderCompanion)},
        {"no project file", folder.path() / "absent.ptm", 2, "", "Файл открыть не удалось.",
         folder.path() / "absent.ptm"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = run({"safety", q(tc.project)});
        EXPECT_EQ(r.exitCode, tc.exitCode);
        EXPECT_EQ(r.out, tc.out);
        if (tc.errMentions.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(tc.errMentions), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("\n" + tc.named.string() + "\n"), std::string::npos) << r.err;
        }
    }
}

// 1 clears straight over 18.5 m, 2 enters over 9 m: 3 + 2.45 − 0.81 = 4.64 → 5 s;
// the matrix says `entered`.
SafetyTable calculatedPair(int entered)
{
    SafetyTable t = oneConflict();
    t.setIntergreen(0, 1, entered);
    t.geometry.emplace().pairs[{0, 1}] = PairGeometry{18.5, 9.0, PathTurn::Straight, std::nullopt, std::nullopt, ""};
    return t;
}

TEST(Cli, IntergreenPrintsTheCalculation)
{
    TempFolder folder("cli-intergreen");
    const auto shortPair = writeProject(folder, "short.ptm", twoGreens(), calculatedPair(4));
    const auto meets = writeProject(folder, "meets.ptm", twoGreens(), calculatedPair(5));
    const auto none = writeProject(folder, "none.ptm", twoGreens());
    const auto damaged = writeProject(folder, "damaged.ptm", twoGreens());
    std::ofstream(companionOf(damaged)) << R"({"format": "zenod-safety", "version": 1, "geometry": []})";

    const CliRun text = run({"intergreen", q(shortPair)});
    EXPECT_EQ(text.exitCode, 1) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_NE(text.out.find("Метод: освобождение и въезд"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n1 → 2: Участники автомобиль → автомобиль; Путь прямо; s_r, м 18.5; s_e, м 9.0; "
                            "l, м 6.0; t_ü, с 3.00; v_r, м/с 10.0; t_r, с 2.45; v_e, м/с 11.1; t_e, с 0.81; "
                            "t, с 4.64; Расчёт, с 5; Своё, с —; Требуется, с 5; В матрице, с 4\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\n2 → 1: без геометрии; В матрице, с —\n"), std::string::npos) << text.out;

    const CliRun json = run({"intergreen", "--json", q(shortPair)});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(root["method"].toString(), "clearing_entering");
    const QJsonArray pairs = root["pairs"].toArray();
    ASSERT_EQ(pairs.size(), 2);
    const QJsonObject first = pairs[0].toObject();
    EXPECT_EQ(first["from"].toInt(), 1);
    EXPECT_EQ(first["to"].toInt(), 2);
    EXPECT_EQ(first["clearing"].toDouble(), 18.5);
    EXPECT_EQ(first["entering"].toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(first["terms"].toObject()["t_r"].toDouble(), 2.45);
    EXPECT_EQ(first["computed"].toInt(), 5);
    EXPECT_TRUE(first["own"].isNull());
    EXPECT_EQ(first["required"].toInt(), 5);
    EXPECT_EQ(first["entered"].toInt(), 4);
    EXPECT_TRUE(pairs[1].toObject()["computed"].isNull());
    EXPECT_TRUE(pairs[1].toObject()["entered"].isNull());

    // The check holds the matrix to the calculation as well.
    const CliRun check = run({"check", q(shortPair)});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("( Направления №1 и №2 ) - Промежуточное время 4 с меньше расчётного 5 с"), std::string::npos)
        << check.out;
    EXPECT_EQ(run({"safety", q(meets)}).out.find("меньше расчётного"), std::string::npos);

    EXPECT_EQ(run({"intergreen", q(meets)}).exitCode, 0);
    EXPECT_EQ(run({"intergreen", "--json", q(meets)}).exitCode, 0);
    for (const auto& unreadable : {none, damaged, folder.path() / "absent.ptm"}) {
        SCOPED_TRACE(unreadable.string());
        const CliRun r = run({"intergreen", "--json", q(unreadable)});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

// A safety finding refuses a check, a compile and a write as a rule's error
// does; standard output stays the verdict, the line about the safety tables
// and the warnings go to standard error.
TEST(Cli, CheckCompileAndWriteHoldToTheSafetyTables)
{
    TempFolder folder("cli-safety-check");
    const auto conflict = writeProject(folder, "conflict.ptm", twoGreens(), oneConflict());
    const std::string notes =
        "Предупреждение: у конфликтующих направлений №1 и №2 не задано промежуточное время ни в одну сторону\n"
        "Таблицы безопасности: нарушений: 1\n";

    const CliRun check = run({"check", q(conflict)});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, SharedGreen);
    EXPECT_EQ(check.err, notes);

    const auto out = folder.path() / "images";
    const CliRun compile = run({"compile", q(conflict), q(out)});
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_EQ(compile.out, SharedGreen);
    EXPECT_EQ(compile.err.rfind(notes, 0), 0u) << compile.err;
    EXPECT_NE(compile.err.find("Запись в ДК невозможна."), std::string::npos) << compile.err;
    EXPECT_EQ(imageFilesIn(out), 0);

    // Refused before any port is opened: the one named does not exist.
    const CliRun write = run({"write", "--port", q(folder.path() / "no-port"), q(conflict)});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.out, SharedGreen);
    EXPECT_NE(write.err.find("Запись в ДК невозможна."), std::string::npos) << write.err;
    EXPECT_EQ(write.err.find("no-port"), std::string::npos) << write.err;
}

// The gate fails closed: a companion file that is there but does not read
// stops check, compile and write with exit code 2 and its name and reason,
// also compile --no-check; --without-safety is the explicit way past it.
// The file itself is never touched by these commands.
TEST(Cli, ACompanionThatDoesNotReadStopsCheckCompileAndWrite)
{
    TempFolder folder("cli-safety-gate");
    const auto passingTables = [] {
        SafetyTable t = oneConflict();
        t.setIntergreen(0, 1, 0);
        t.setIntergreen(1, 0, 0);
        return t;
    };
    // Direction 1 alone is green: no finding with the conflict of 1 and 2.
    Configuration single = twoGreens();
    single.stepSignals[3][0][1] = SignalRed;
    single.stepSignals[3][1][1] = SignalRed;
    const struct {
        const char* name;
        const char* companion;  // nullptr: none; "<dir>": a folder in its place
        std::string reason;     // "" when it reads
    } projects[] = {
        {"damaged", "{\"format\": \"zenod-safety\", \"version\": 1, \"conflicts\": [[1, 2]]", "это не текст JSON."},
        {"unknown version", "{\"format\": \"zenod-safety\", \"version\": 9}", "версия 9 этой программе не известна."},
        {"a folder", "<dir>", "файл не открывается."},
        {"missing", nullptr, ""},
        {"reads", "", ""},
    };
    int n = 0;
    for (const auto& p : projects) {
        SCOPED_TRACE(p.name);
        const std::string name = "p" + std::to_string(++n) + ".ptm";
        const auto project = p.companion && std::string(p.companion).empty()
                                 ? writeProject(folder, name.c_str(), single, passingTables())
                                 : writeProject(folder, name.c_str(), single);
        const auto companion = companionOf(project);
        if (p.companion && std::string(p.companion) == "<dir>")
            std::filesystem::create_directory(companion);
        else if (p.companion && *p.companion)
            std::ofstream(companion) << p.companion;
        const bool unread = !p.reason.empty();
        const std::string lastLine =
            unread ? "Таблицы безопасности не проверены: файл " + companion.string() + " не прочитан: " + p.reason
                   : (p.companion ? "Таблицы безопасности: проверены, нарушений нет" : "Таблицы безопасности: не заданы");

        const CliRun check = run({"check", q(project)});
        EXPECT_EQ(check.exitCode, unread ? 2 : 0) << check.err;
        EXPECT_EQ(check.out, "Ошибок не обнаружено\n");  // the rules' verdict, byte for byte
        EXPECT_EQ(check.err.rfind(lastLine + "\n", 0), 0u) << check.err;
        if (unread) {
            EXPECT_NE(check.err.find("--without-safety"), std::string::npos) << check.err;
        }

        const auto out = folder.path() / (name + "-images");
        for (const QStringList& compile : {QStringList{"compile", q(project), q(out)},
                                           QStringList{"compile", "--no-check", q(project), q(out)}}) {
            const CliRun r = run(compile);
            EXPECT_EQ(r.exitCode, unread ? 2 : 0) << r.err;
            if (unread || compile[1] != "--no-check") {  // --no-check checks nothing, so it has nothing to say
                EXPECT_NE(r.err.find(lastLine), std::string::npos) << r.err;
            }
            EXPECT_EQ(imageFilesIn(out), unread ? 0 : 10);
        }
        const CliRun write = run({"write", "--port", q(folder.path() / "no-port"), q(project)});
        EXPECT_EQ(write.exitCode, unread ? 2 : 1) << write.err;  // without a port a clean project fails later
        EXPECT_NE(write.err.find(lastLine), std::string::npos) << write.err;
        EXPECT_EQ(write.err.find("no-port") == std::string::npos, unread) << write.err;

        // The explicit discard: checked, compiled and written without the tables.
        const CliRun without = run({"check", "--without-safety", q(project)});
        EXPECT_EQ(without.exitCode, 0) << without.err;
        EXPECT_EQ(without.out, "Ошибок не обнаружено\n");
        EXPECT_NE(without.err.find("--without-safety"), std::string::npos) << without.err;
        EXPECT_NE(without.err.find("Таблицы безопасности: не заданы\n"), std::string::npos) << without.err;
        const auto freed = folder.path() / (name + "-without");
        EXPECT_EQ(run({"compile", "--without-safety", q(project), q(freed)}).exitCode, 0);
        EXPECT_EQ(imageFilesIn(freed), 10);
        if (p.companion && std::string(p.companion) != "<dir>" && *p.companion) {
            EXPECT_EQ(readBack(companion), ImageBytes(p.companion, p.companion + std::strlen(p.companion)))
                << "never replaced by a command that only reads";
        }
    }
}

TEST(Cli, DiffListsTheSafetyTablesAfterTheConfiguration)
{
    TempFolder folder("cli-diff-safety");
    Configuration moreChannels = twoGreens();
    moreChannels.channelCount = static_cast<std::uint8_t>(twoGreens().channelCount == 32 ? 48 : 32);
    SafetyTable wider = oneConflict();
    wider.setIntergreen(1, 0, 4);
    wider.minGreen[1] = 6;
    const auto a = writeProject(folder, "a.ptm", twoGreens(), oneConflict());
    const auto b = writeProject(folder, "b.ptm", moreChannels, wider);
    const auto plain = writeProject(folder, "plain.ptm", twoGreens());

    const CliRun same = run({"diff", q(a), q(a)});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");

    const CliRun different = run({"diff", q(a), q(b)});
    EXPECT_EQ(different.exitCode, 1) << different.err;
    EXPECT_EQ(different.out, "Число каналов: " + std::to_string(twoGreens().channelCount) + " → " +
                                 std::to_string(moreChannels.channelCount) +
                                 "\n"
                                 "Промежуточное время от 2 к 1: — → 4\n"
                                 "Направление 2: минимальный зелёный — → 6\n");

    const CliRun withoutCompanion = run({"diff", q(plain), q(a)});
    EXPECT_EQ(withoutCompanion.exitCode, 1) << withoutCompanion.err;
    EXPECT_EQ(withoutCompanion.out, "Таблицы безопасности: нет → есть\nНаправления 1 и 2: конфликт нет → есть\n");
}
