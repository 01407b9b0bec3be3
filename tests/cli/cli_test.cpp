// Runs the built zenod-cli as a user's script would and checks what it
// prints, what it writes and how it exits.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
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

CliRun run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForStarted(-1));
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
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
    EXPECT_EQ(writeProjectFile(path, c, {}), ProjectWriteStatus::Ok);
    return path;
}

ImageBytes readBack(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int imageFilesIn(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& spec : ImageFileTable)
        count += std::filesystem::exists(folder / std::string(spec.name)) ? 1 : 0;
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

TEST(Cli, WrongCommandLinesExitWithTwo)
{
    const QStringList cases[] = {
        {}, {"frob"}, {"--bogus"}, {"check"}, {"check", "a.ptm", "b.ptm"}, {"compile", "a.ptm"},
        {"compile", "--bogus", "a.ptm", "out"}, {"decode", "images"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("zenod-cli: Ошибка: ", 0), 0u) << r.err;
    }
}

TEST(Cli, Check)
{
    TempFolder folder("cli-check");
    Configuration noYellow = passing();
    noYellow.directionChannels[0][CellGreen] = 0;
    std::ofstream(folder.path() / "notes.ptm") << "wersia 1.00 DX\r\n";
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
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = run({"check", q(tc.project)});
        EXPECT_EQ(r.exitCode, tc.exitCode);
        EXPECT_EQ(r.out, tc.out);
        if (tc.errMentions.empty()) {
            EXPECT_EQ(r.err, "");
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
    EXPECT_EQ(r.err, "");
    const auto images = encodeImages(passing());
    for (const auto& spec : ImageFileTable)
        EXPECT_EQ(readBack(out / std::string(spec.name)), file(images.files, spec.name)) << spec.name;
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
    struct Case {
        const char* name;
        QStringList arguments;
        std::string errMentions;
    };
    const Case cases[] = {
        {"missing project", {"compile", q(folder.path() / "none.ptm"), q(folder.path() / "o")}, "Файл открыть"},
        {"output is a file", {"compile", q(project), q(folder.path() / "plain")}, "Папку"},
        {"an image file cannot be written", {"compile", q(project), q(folder.path() / "clash")}, "decod_Ertvp.snt"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CliRun r = run(tc.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(tc.errMentions), std::string::npos) << r.err;
    }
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
    const ProjectReadResult read = readProjectFile(project);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_TRUE(read.config == decodeImages(folder.path()));
    EXPECT_EQ(read.config.tvp1Delay, "200");
    EXPECT_TRUE(read.planBytes.empty());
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
