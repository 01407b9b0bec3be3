// zenod-cli journal, clock and service against the emulator on a
// pseudo-terminal, with a settings store of the test's own.

#include <gtest/gtest.h>

#include <filesystem>

#include <iterator>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <chrono>
#include <fstream>

#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "link/journal.h"
#include "link/link_texts.h"
#include "settings/settings_passwords.h"
#include "pty_server.h"

namespace zenod {
namespace {

using namespace emulator;
using testing::TempFolder;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliController : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ready()) << server.error();
        server.start();
    }

    // `input` goes to standard input, or the file `inputFile` names.
    CliRun run(QStringList arguments, const QByteArray& input = {}, const QString& inputFile = {})
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("ZENOD_PORT");
        // The program's settings store lives under the test's own folder.
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home.path().string()));
        cli.setProcessEnvironment(environment);
        if (arguments.value(0) != QLatin1String("service-password"))
            arguments << "--port" << QString::fromStdString(server.devicePath());
        if (!inputFile.isEmpty())
            cli.setStandardInputFile(inputFile);
        cli.start(QStringLiteral(ZENOD_CLI), arguments);
        if (inputFile.isEmpty()) {
            cli.write(input);
            cli.closeWriteChannel();
        }
        EXPECT_TRUE(cli.waitForFinished(static_cast<int>(std::chrono::milliseconds{60'000}.count())));
        return {cli.exitCode(), cli.readAllStandardOutput().toStdString(), cli.readAllStandardError().toStdString()};
    }
    std::vector<int> codesReceived()
    {
        return server.withEmulator([](ControllerEmulator& e) {
            std::vector<int> codes;
            for (const ReceivedFrame& frame : e.receivedFrames())
                if (frame.wellFormed)
                    codes.push_back(frame.code);
            return codes;
        });
    }
    std::vector<JournalRow> rowsInController()
    {
        return server.withEmulator([](ControllerEmulator& e) {
            JournalArea area{};
            std::copy(e.journal().records.begin(), e.journal().records.end(), area.begin());
            return journalRows(area, e.journal().newest);
        });
    }
    void storePassword(ServiceOperation operation, const QString& password)
    {
        const QString file = QString::fromStdString((home.path() / SettingsOrganisation).string())
                             + QStringLiteral("/zenod-configurator.conf");
        QDir().mkpath(QString::fromStdString((home.path() / SettingsOrganisation).string()));
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(servicePasswordKey(operation), servicePasswordSetting(password.toStdString()));
    }

    TempFolder home{"cli-controller"};
    ControllerEmulator controller;
    PtyServer server{controller};
};

TEST_F(CliController, JournalPrintsTheRowsAndSavesTheWindowsFile)
{
    server.withEmulator([](ControllerEmulator& e) { e.journal() = everyEventJournal(); });
    const std::filesystem::path file = home.path() / "journal";
    const CliRun result = run({"journal", "--save", QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<JournalRow> rows = rowsInController();
    ASSERT_EQ(rows.size(), 19u);
    std::string expected;
    for (const JournalRow& row : rows)
        expected += row.dateTime + '\t' + row.channel + '\t' + row.direction + '\t' + row.event + '\n';
    EXPECT_EQ(result.out, expected);
    std::ifstream in(file, std::ios::binary);  // no ".txt" appended
    const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, journalFileBytes(rows));
}

TEST_F(CliController, AFailedJournalReadExitsOneWithTheMessage)
{
    server.withEmulator([](ControllerEmulator& e) { e.setIdentity({1, 5, 3}); });
    const CliRun result = run({"journal"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(IncompatibleText), std::string::npos) << result.err;
}

TEST_F(CliController, ClockPrintsTheControllersThenThePcs)
{
    server.withEmulator([](ControllerEmulator& e) { e.clock().freeze({5, 30, 14, 3, 17, 6, 9}); });
    const CliRun result = run({"clock"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto newline = result.out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_EQ(result.out.substr(0, newline), "Ср. 17.06.2009  14:30:05");
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2);
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 34}));
}

TEST_F(CliController, ClockSyncSendsTheWindowsRequests)
{
    server.withEmulator([](ControllerEmulator& e) { e.clock().freeze({5, 30, 14, 3, 17, 6, 9}); });
    const CliRun result = run({"clock", "--sync"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 10, 35, 34}));
    EXPECT_EQ(result.out.find("Ср. 17.06.2009"), std::string::npos);  // set from the PC's clock
}

struct ServiceCase {
    std::string name;
    QString operation;
    QString password;
    std::optional<QString> stored;  // operation 1's password in the settings
    int exitCode;
    std::vector<std::uint8_t> operations;
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class CliService : public CliController, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(CliService, SendsOnlyWithTheOperationsPassword)
{
    const ServiceCase& c = GetParam();
    if (c.stored)
        storePassword(ServiceOperation::First, *c.stored);
    const CliRun result = run({"service", c.operation, "--password", c.password});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(server.withEmulator([](ControllerEmulator& e) { return e.serviceOperations(); }), c.operations);
    if (c.operations.empty()) {
        EXPECT_TRUE(codesReceived().empty());
        EXPECT_EQ(result.err, "zenod-cli: Внимание: Неверный пароль\n");
        EXPECT_EQ(result.out, "");
    } else {
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "ДК принял сервисную операцию " + c.operation.toStdString() + ".\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliService,
    ::testing::Values(ServiceCase{"FirstDefault", "1", "9357", std::nullopt, 0, {1}},
                      ServiceCase{"SecondDefault", "2", "9614", std::nullopt, 0, {2}},
                      ServiceCase{"TrailingSpace", "1", "9357 ", std::nullopt, 1, {}},
                      ServiceCase{"OtherOperationsPassword", "2", "9357", std::nullopt, 1, {}},
                      ServiceCase{"StoredPassword", "1", "Ключ-42", QStringLiteral("Ключ-42"), 0, {1}},
                      ServiceCase{"DefaultReplacedByStored", "1", "9357", QStringLiteral("Ключ-42"), 1, {}}),
    [](const auto& info) { return info.param.name; });

// A new password stored from the command line replaces the default for
// that operation only, and the settings hold no trace of its text.
TEST_F(CliController, ServicePasswordStoresANewPasswordForOneOperation)
{
    const CliRun stored = run({"service-password", "1"}, "Ключ-42\n");
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(stored.out, "");
    EXPECT_EQ(run({"service", "1", "--password", "9357"}).exitCode, 1);
    EXPECT_EQ(run({"service", "1", "--password", "Ключ-42"}).exitCode, 0);
    EXPECT_EQ(run({"service", "2", "--password", "9614"}).exitCode, 0);
    EXPECT_EQ(server.withEmulator([](ControllerEmulator& e) { return e.serviceOperations(); }),
              (std::vector<std::uint8_t>{1, 2}));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.find("Ключ-42"), std::string::npos) << entry.path();
    }

    const CliRun empty = run({"service-password", "2"}, "\n");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("Пароль не может быть пустым"), std::string::npos) << empty.err;
    EXPECT_EQ(run({"service-password", "3"}, "x\n").exitCode, 2);
    EXPECT_EQ(run({"service", "2", "--password", "9614"}).exitCode, 0);  // the default still holds
}

// A password that could never be typed again is refused with the reason,
// and the one stored before still holds.
TEST_F(CliController, ServicePasswordRefusesWhatCouldNotBeEnteredAgain)
{
    ASSERT_EQ(run({"service-password", "1"}, "Ключ-42\n").exitCode, 0);
    struct Case {
        QByteArray input;
        std::string reason;
    };
    const Case cases[] = {
        {QByteArray("\xCF\xE0\xF0\xEE\xEB\xFC\n"), "Пароль не в кодировке UTF-8"},  // "Пароль" in Windows-1251
        {QByteArray(65, 'x') + "\n", "Пароль длиннее 64 символов"},
        {QByteArray("ab\tc\n"), "В пароле есть управляющие символы"},
    };
    for (const Case& c : cases) {
        const CliRun refused = run({"service-password", "1"}, c.input);
        EXPECT_EQ(refused.exitCode, 2) << c.reason;
        EXPECT_NE(refused.err.find("zenod-cli: Ошибка: " + c.reason), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Ничего не сохранено."), std::string::npos) << refused.err;
    }
    // An endless input is read only as far as a password could reach.
    const CliRun endless = run({"service-password", "1"}, {}, QStringLiteral("/dev/zero"));
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_NE(endless.err.find("Ничего не сохранено."), std::string::npos) << endless.err;
    const CliRun longest = run({"service-password", "2"}, QByteArray(64, 'x') + "\n");
    EXPECT_EQ(longest.exitCode, 0) << longest.err;
    EXPECT_EQ(run({"service", "2", "--password", QString(64, u'x')}).exitCode, 0);
    EXPECT_EQ(run({"service", "1", "--password", "Ключ-42"}).exitCode, 0);
    // The longest line a password needs: 64 characters of four bytes each.
    QByteArray widest;
    for (int k = 0; k < 64; ++k)
        widest += "\xF0\x9F\x9A\xA6";  // U+1F6A6, a traffic light
    ASSERT_EQ(run({"service-password", "1"}, widest + "\r\n").exitCode, 0);
    EXPECT_EQ(run({"service", "1", "--password", QString::fromUtf8(widest)}).exitCode, 0);
}

// The settings file that holds the digests is readable by its owner alone.
TEST_F(CliController, TheSettingsFileOfThePasswordsIsPrivate)
{
    ASSERT_EQ(run({"service-password", "2"}, "Ключ-42\n").exitCode, 0);
    const std::filesystem::path file = home.path() / SettingsOrganisation / "zenod-configurator.conf";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace zenod
