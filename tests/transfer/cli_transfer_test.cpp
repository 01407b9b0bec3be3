// zenod-cli write and read against the emulator on a pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>

#include <QProcess>
#include <QProcessEnvironment>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "checker/checker.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "link/link_status.h"
#include "link/link_texts.h"
#include "project/project_file.h"
#include "pty_server.h"

namespace zenod {
namespace {

using namespace emulator;
using zenod::testing::TempFolder;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A read or write of the example, or six silent seconds, with room to spare.
constexpr std::chrono::milliseconds CliTimeLimit{60'000};

CliRun runCli(const QStringList& arguments)
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ZENOD_PORT");
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(cli.waitForFinished(static_cast<int>(CliTimeLimit.count())));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    return {cli.exitCode(), cli.readAllStandardOutput().toStdString(), cli.readAllStandardError().toStdString()};
}

std::string lines(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + "\n";
    return joined;
}

class CliTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ready()) << server.error();
        server.start();
        ASSERT_EQ(writeProject(project, Project{crossroads, {}}), ProjectWriteStatus::Ok);
    }
    QString port() const { return QString::fromStdString(server.devicePath()); }
    QString path(const std::filesystem::path& p) const { return QString::fromStdString(p.string()); }
    std::string report() const
    {
        const EncodedImages images = encodeImages(crossroads);
        std::vector<std::string> expected{std::string(NoErrorsText)};
        for (const std::string& line : compileReportLines(images.externalSize, images.internalSize))
            expected.push_back(line);
        return lines(expected);
    }
    std::size_t frames()
    {
        return server.withEmulator([](ControllerEmulator& e) { return e.receivedFrames().size(); });
    }

    TempFolder folder{"cli-transfer"};
    ControllerEmulator controller;
    PtyServer server{controller};
    const Configuration crossroads = examples::buildCrossroads();
    const std::filesystem::path project = folder.path() / "crossroads.ptm";
};

TEST_F(CliTransfer, WritesAProjectAndReadsItBackIntoAnother)
{
    const EncodedImages images = encodeImages(crossroads);
    const CliRun write = runCli({"write", path(project), "--port", port(), "--no-verify", "--no-backup"});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, report());
    EXPECT_EQ(write.err, "Таблицы безопасности: не заданы\n");
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(server.withEmulator([&](ControllerEmulator& e) { return e.regionImage(region.writeCode); }),
                  images.files.at(std::string(region.fileName)))
            << region.fileName;

    // The project read replaces another one that had safety tables: they
    // do not stay with it, and are kept aside.
    const auto copy = folder.path() / "from-controller.ptm";
    const std::string others = R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]]})";
    std::ofstream(folder.path() / "from-controller.safety.json") << others;
    const CliRun read = runCli({"read", path(copy), "--port", port()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "Ошибок не обнаружено\n");  // the checker's verdict of what was read
    const std::filesystem::path kept = folder.path() / "from-controller.safety.json.old";  // it reads
    EXPECT_NE(read.err.find("заменён пустым; его копия сохранена: " + kept.string()), std::string::npos) << read.err;
    const ProjectReadResult saved = readProject(copy);
    ASSERT_EQ(saved.status, ProjectReadStatus::Ok);
    EXPECT_EQ(saved.project.config, decodeImageSet(images.files));
    EXPECT_EQ(saved.safetyStatus, SafetyFileStatus::Ok);
    EXPECT_EQ(saved.project.safety, SafetyTable::empty());
    std::ifstream keptFile(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), others);
}

struct FailureCase {
    const char* name;
    QStringList arguments;  // PROJECT, PORT and ABSENT stand for the paths
    std::optional<FaultRule> fault;
    std::string out;  // "REPORT": the verdict and the compile report
    std::string err;  // found in standard error
    bool anythingSent;
    bool incompatible = false;  // the Controller is of class 3
    std::string_view afterReport = {};  // the line that replaces the report's success
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CliTransferFailure : public CliTransfer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliTransferFailure, ExitsWithOneAndTellsWhy)
{
    const FailureCase& c = GetParam();
    ASSERT_EQ(writeProject(folder.path() / "empty.ptm", Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    if (c.fault)
        server.withEmulator([&](ControllerEmulator& e) { e.addFault(*c.fault); });
    if (c.incompatible)
        server.withEmulator([](ControllerEmulator& e) { e.setIdentity({1, 5, 3}); });
    QStringList arguments;
    for (const QString& argument : c.arguments) {
        if (argument == "PROJECT")
            arguments << path(project);
        else if (argument == "EMPTY")
            arguments << path(folder.path() / "empty.ptm");
        else if (argument == "PORT")
            arguments << port();
        else if (argument == "NEW")
            arguments << path(folder.path() / "new.ptm");
        else
            arguments << argument;
    }
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.out == "REPORT" ? report() + (c.afterReport.empty() ? "" : std::string(c.afterReport) + "\n")
                                         : c.out);
    // The port a message names is the one given.
    std::string err = c.err;
    if (const std::size_t at = err.find("PORT"); at != std::string::npos)
        err.replace(at, 4, port().toStdString());
    EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
    EXPECT_EQ(frames() > 0, c.anythingSent);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.ptm"));
}

// By default a write saves the Controller's configuration beside the
// project first and reads every region back after.
TEST_F(CliTransfer, AWriteKeepsABackupBesideTheProjectAndVerifies)
{
    const CliRun first = runCli({"write", path(project), "--port", port(), "--no-verify", "--no-backup"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const CliRun write = runCli({"write", path(project), "--port", port()});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_NE(write.err.find(std::string(WrittenWithBackupText)), std::string::npos) << write.err;
    std::vector<std::filesystem::path> backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "backups"))
        backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].filename().string().rfind("crossroads-", 0), 0u) << "named after the project";
    EXPECT_NE(write.err.find(backups[0].filename().string()), std::string::npos) << write.err;
    const ProjectReadResult saved = readProject(backups[0]);
    ASSERT_EQ(saved.status, ProjectReadStatus::Ok);
    EXPECT_EQ(saved.project.config, decodeImageSet(encodeImages(crossroads).files));
}

// zenod-cli diff --controller reads the Controller into memory only.
TEST_F(CliTransfer, DiffWithTheControllerComparesWithWhatItHolds)
{
    ASSERT_EQ(runCli({"write", path(project), "--port", port(), "--no-verify", "--no-backup"}).exitCode, 0);
    const CliRun same = runCli({"diff", path(project), "--controller", "--port", port()});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "");

    Configuration other = crossroads;
    other.channelCount = static_cast<std::uint8_t>(crossroads.channelCount == 32 ? 48 : 32);
    const auto otherProject = folder.path() / "other.ptm";
    ASSERT_EQ(writeProject(otherProject, Project{other, {}}), ProjectWriteStatus::Ok);
    const CliRun different = runCli({"diff", path(otherProject), "--controller", "--port", port()});
    EXPECT_EQ(different.exitCode, 1) << different.err;
    EXPECT_EQ(different.out, "Число каналов: " + std::to_string(other.channelCount) + " → " +
                                 std::to_string(crossroads.channelCount) + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "backups"));

    // The Controller holds no safety tables: said once, not a difference.
    SafetyTable table = SafetyTable::empty();
    table.setConflict(0, 2, true);
    const auto withSafety = folder.path() / "safety.ptm";
    ASSERT_EQ(writeProject(withSafety, Project{crossroads, {}, table}), ProjectWriteStatus::Ok);
    const CliRun noted = runCli({"diff", path(withSafety), "--controller", "--port", port()});
    EXPECT_EQ(noted.exitCode, 0) << noted.err;
    EXPECT_EQ(noted.out, "");
    EXPECT_EQ(noted.err, "zenod-cli: Примечание: ДК не хранит таблиц безопасности: конфликты, промежуточные времена и "
                         "минимальные зелёные проекта не сравниваются.\n");
    EXPECT_EQ(same.err, "") << "no note for a project without them";
}

// --trace FILE: every frame and every attempt's outcome, one line each.
TEST_F(CliTransfer, TheTraceOfASessionWithOneRetryShowsIt)
{
    server.withEmulator([](ControllerEmulator& e) { e.addFault({FaultKind::BadChecksum, 1, 0}); });
    const auto trace = folder.path() / "trace.txt";
    std::ofstream(trace) << "an older trace, readable by others";
    std::filesystem::permissions(trace, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    const CliRun info = runCli({"info", "--port", port(), "--trace", path(trace)});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The trace holds what the Controller sent: its owner's alone.
    EXPECT_EQ(std::filesystem::status(trace).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream file(trace);
    std::vector<std::string> outcomes;
    std::vector<std::string> requests;
    for (std::string line; std::getline(file, line);) {
        const std::string rest = line.substr(line.find(' ') + 1);
        if (rest.rfind("= ", 0) == 0)
            outcomes.push_back(rest);
        else if (rest.rfind("> ", 0) == 0)
            requests.push_back(rest);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"= bad checksum, retry", "= ok", "= ok"}));
    EXPECT_EQ(requests, (std::vector<std::string>{"> 23 #1 00", "> 23 #1 00", "> 23 #1 00"}));
}

// The line under a failure of the open line.
const std::string OnThePort = "\nПорт PORT (задан параметром --port).";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTransferFailure,
    ::testing::Values(
        FailureCase{"CheckerRefuses", {"write", "EMPTY", "--port", "PORT"}, std::nullopt, "Установите направление\n",
                    std::string(WriteRefusedText), false},
        // The port tried, where its name came from and the system's reason;
        // and that nothing was written.
        FailureCase{"NoSuchPort", {"write", "PROJECT", "--port", "/dev/pts/zenod-absent"}, std::nullopt, "REPORT",
                    std::string(NoCableText) +
                        "\nПорт /dev/pts/zenod-absent (задан параметром --port): не существует.\n\n" +
                        std::string(NothingWrittenText),
                    false, false, NothingWrittenLine},
        // Stopped in the middle of the frames: the Controller may hold a mix.
        FailureCase{"WriteUnanswered", {"write", "PROJECT", "--no-backup", "--no-verify", "--port", "PORT"}, FaultRule{FaultKind::Silence, -1, 3},
                    "REPORT", std::string(NoAnswerText) + OnThePort + "\n\n" + std::string(PartlyWrittenText) + "\n" +
                        std::string(DoNotLeaveText), true, false, PartlyWrittenLine},
        FailureCase{"WriteStoredWrong", {"write", "PROJECT", "--no-backup", "--port", "PORT"},
                    FaultRule{FaultKind::WrongByte, 1, 1}, "REPORT", std::string(DoNotLeaveText), true, false,
                    VerifyFailedLine},
        FailureCase{"WriteUnansweredBeforeTheBackup", {"write", "PROJECT", "--port", "PORT"},
                    FaultRule{FaultKind::Silence, -1, 3}, "REPORT",
                    std::string(NoAnswerText) + OnThePort + "\n\n" + std::string(BackupReadFailedText), true, false,
                    NothingWrittenLine},
        FailureCase{"ReadUnanswered", {"read", "NEW", "--port", "PORT"}, FaultRule{FaultKind::Silence, -1, 3}, "",
                    NoAnswerText, true},
        FailureCase{"ReadOfAnIncompatibleController", {"read", "NEW", "--port", "PORT"}, std::nullopt, "",
                    IncompatibleText, true, true},
        FailureCase{"MissingProject", {"write", "--port", "PORT"}, std::nullopt, "", "Не хватает аргументов.", false},
        FailureCase{"UnreadableProject", {"write", "NEW", "--port", "PORT"}, std::nullopt, "",
                    "При чтении произошла ошибка.", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zenod
