// The link tab's journal, clock and information buttons and the "Сервис"
// menu item in the main window, against the emulator on a pseudo-terminal
// named by ZENOD_PORT.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>

#include "codec_fixtures.h"
#include "controller_fixture.h"
#include "pty_server.h"
#include "support/shell_fixture.h"

namespace zenod::testing {
namespace {

using namespace emulator;

// Reads the file in binary mode, so that the carriage returns and the UTF-16 bytes reach the
// comparison unchanged. A file that cannot be opened gives an empty vector, which then fails the
// comparison instead of stopping the test.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The head that comes before the rows in a saved journal, and the whole content when the list is
// empty. The uneven line ends and the double tab are part of the expected bytes.
const std::u16string_view FileHead = u"Дата\t\tВремя\tКанал\tНаправление\tСобытие\r\n\n\r\n";

class ControllerButtons : public MainWindowTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without
        // the pseudo-terminal.
        ASSERT_TRUE(server.ready()) << server.error();
        server.start();
        ::setenv("ZENOD_PORT", server.devicePath().c_str(), 1);
        // The services point at members of this fixture, so a test can change the clock, the
        // passwords or the dialog answers after the window has been built.
        MainWindow::Services services{prompter, launcher, loadedPictures(), defaultAboutSettings(), folder.path(),
                                      &fileDialogs};
        services.pcClock = &pcClock;
        services.servicePasswords = &passwords;
        // The lambda reads enteredPassword when the window asks for it, which is why the tests may
        // set it after SetUp has run.
        services.askServicePassword = [this] { return enteredPassword; };
        services.settingsFile = settingsFile;
        window = std::make_unique<MainWindow>(document, services);
        window->show();
    }
    // The environment belongs to the whole process, so the device path of this server must not
    // stay behind for the next test.
    void TearDown() override { ::unsetenv("ZENOD_PORT"); }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Returns the four columns: date and time, channel, direction, event. The item pointer is not
    // checked, and topLevelItem gives null for a row that does not exist, so check the row count
    // before calling this.
    QStringList listedRow(int i) const
    {
        const QTreeWidgetItem* item = ui().journalList->topLevelItem(i);
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
    // Two records: a board failure (newest) and a clock event.
    void loadShortJournal()
    {
        // Once the server has started, the tests reach the emulator through withEmulator and not
        // through the controller member.
        server.withEmulator([](ControllerEmulator& e) {
            Journal journal;
            // Two records of nine bytes: second, minute, hour, day, month, year, event code and
            // two more values. The second one reads 08:00:00 on 03.06.24, code 5, board 2. The
            // first has code 4, whose row shows question marks in place of the date although the
            // record holds one.
            const std::array<std::uint8_t, 18> records{9, 8, 7, 6, 5, 24, 4, 1, 1, 0, 0, 8, 3, 6, 24, 5, 2, 9};
            std::copy(records.begin(), records.end(), journal.records.begin());
            // Records are numbered from 1, so 2 names the second record and makes it row 0 of the
            // list.
            journal.newest = 2;
            e.journal() = journal;
        });
    }
    std::string path(const char* name) const { return (folder.path() / name).string(); }

    TempFolder folder{"controller-buttons"};
    // The emulator must stay declared before the server that uses it: members are destroyed in
    // reverse order, so the server goes first.
    ControllerEmulator controller;
    PtyServer server{controller};
    FixedClockSource pcClock;
    ScriptedPasswords passwords;
    QString enteredPassword;
};

TEST_F(ControllerButtons, ReadJournalListsEveryEventNewestFirst)
{
    server.withEmulator([](ControllerEmulator& e) { e.journal() = everyEventJournal(); });
    click(ui().readJournalButton);
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(ui().journalList->topLevelItemCount(), 19);
    // Code 19 is the newest event and comes first, so the row of a code is 19 minus the code: code
    // 5 stands in row 14 and code 1 in row 18.
    EXPECT_EQ(listedRow(0), (QStringList{"01.07.2024  12:30:19", "19", "19", "Событие с кодом 19"}));
    EXPECT_EQ(listedRow(19 - 5), (QStringList{"01.07.2024  12:30:05", "Плата №", "5",
                                              "Плата силовых ключей не отвечает"}));
    EXPECT_EQ(listedRow(19 - 4), (QStringList{"??.??.????  ??:??:??", "", "", "В часах сбилось время"}));
    EXPECT_EQ(listedRow(18), (QStringList{"01.07.2024  12:30:01", "", "", "ППЗУ внешняя  выдает ошибочные данные"}));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ControllerButtons, AFailedReadLeavesTheListAsItWas)
{
    loadShortJournal();
    click(ui().readJournalButton);
    ASSERT_EQ(ui().journalList->topLevelItemCount(), 2);
    // The emulator now holds nineteen events and the third identity number, the compatibility
    // class, is 3, which is refused. Had the second read touched the list, the row count would no
    // longer be 2.
    server.withEmulator([](ControllerEmulator& e) {
        e.journal() = everyEventJournal();
        e.setIdentity({1, 5, 3});
    });
    click(ui().readJournalButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, IncompatibleText);
    EXPECT_EQ(ui().journalList->topLevelItemCount(), 2);
    EXPECT_EQ(listedRow(0)[1], QStringLiteral("Плата №"));
}

TEST_F(ControllerButtons, SaveWritesTheListedRowsAsUtf16WithCrLf)
{
    loadShortJournal();
    click(ui().readJournalButton);
    // The chosen name has no extension; the file is expected under journal.txt, so the extension
    // is added before writing.
    fileDialogs.saveAnswers = {QString::fromStdString(path("journal"))};
    click(ui().saveJournalButton);
    // A row has one more empty column between direction and event, so the clock event, with
    // neither channel nor direction, has four tabs in a row.
    EXPECT_EQ(fileBytes(path("journal.txt")),
              utf16Bytes(std::u16string(FileHead) + u"03.06.2024  08:00:00\tПлата №\t2\t\tПлата силовых ключей не отвечает\r\n"
                                                    u"??.??.????  ??:??:??\t\t\t\tВ часах сбилось время\r\n"));
    ASSERT_EQ(fileDialogs.saveRequests.size(), 1u);
    EXPECT_EQ(fileDialogs.saveRequests[0].title, QStringLiteral("Сохранить журнал"));
    EXPECT_EQ(fileDialogs.saveRequests[0].filter(), QStringLiteral("Файлы |*.txt"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ControllerButtons, AnEmptyListSavesTheHeaderOnlyAndACapitalTxtKeepsItsName)
{
    // The project file need not exist: its path merely decides the folder in which the dialog
    // starts.
    document.currentFile = path("project.ptm");
    // The extension is compared without regard to case, otherwise the file would become
    // EMPTY.TXT.txt.
    fileDialogs.saveAnswers = {QString::fromStdString(path("EMPTY.TXT"))};
    click(ui().saveJournalButton);
    EXPECT_EQ(fileBytes(path("EMPTY.TXT")), utf16Bytes(FileHead));
    EXPECT_FALSE(std::filesystem::exists(path("EMPTY.TXT.txt")));
    // The dialog starts in the project's folder.
    EXPECT_EQ(fileDialogs.saveRequests.at(0).suggestedFile, QString::fromStdString(folder.path().string()) + u'/');
}

TEST_F(ControllerButtons, NoToTheReplaceQuestionAsksForAnotherName)
{
    std::ofstream(path("old.txt")) << "keep";
    // The first answer collides with old.txt only after the extension has been added, so this also
    // shows that the question is about the final name. After No the file dialog opens again and
    // takes the second answer.
    fileDialogs.saveAnswers = {QString::fromStdString(path("old")), QString::fromStdString(path("new.txt"))};
    prompter.answers = {Answer::No};
    click(ui().saveJournalButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Подтвердить сохранение");
    EXPECT_EQ(prompter.shown[0].text, "old.txt уже существует.\nЗаменить?");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fileBytes(path("old.txt")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(fileBytes(path("new.txt")), utf16Bytes(FileHead));
}

TEST_F(ControllerButtons, YesToTheReplaceQuestionReplacesTheFile)
{
    std::ofstream(path("old.txt")) << "replace me";
    fileDialogs.saveAnswers = {QString::fromStdString(path("old.txt"))};
    prompter.answers = {Answer::Yes};
    click(ui().saveJournalButton);
    EXPECT_EQ(fileBytes(path("old.txt")), utf16Bytes(FileHead));
}

TEST_F(ControllerButtons, ClockButtonsShowBothClocksAndSynchronise)
{
    // The two clocks are written in different orders: frozen bytes start with the second, the PC
    // reading with the year.
    server.withEmulator([](ControllerEmulator& e) { e.clock().freeze({5, 30, 14, 3, 17, 6, 9}); });
    pcClock.reading = {2026, 3, 15, 9, 8, 7, 7};
    click(ui().readClockButton);
    EXPECT_EQ(ui().controllerDateField->text(), QStringLiteral("Ср. 17.06.2009  14:30:05"));
    EXPECT_EQ(ui().systemDateField->text(), QStringLiteral("Вс. 15.03.2026  09:08:07"));
    EXPECT_TRUE(prompter.shown.empty());

    click(ui().syncClockButton);
    // The seconds are left out, so the result does not depend on whether the Controller's clock
    // moved on between being set and being read back.
    EXPECT_TRUE(ui().controllerDateField->text().startsWith(QStringLiteral("Вс. 15.03.2026  09:08:")));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Время синхронизировано");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ControllerButtons, InfoShowsTheModelFirmwareAndClass)
{
    // The three numbers are model, firmware and compatibility class, in that order; class 2 is the
    // one the program accepts here.
    server.withEmulator([](ControllerEmulator& e) { e.setIdentity({3, 17, 2}); });
    click(ui().infoButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Название ДК........... Зенод\nМодель.................. 3\n"
                                      "Микропрограмма....... 17\nКласс совместимости.. 2");
}

// The answer comes after the journal read, with no exchange dialog left.
TEST_F(ControllerButtons, ServiceOperationOneThenTheJournalThenWhatWasDone)
{
    loadShortJournal();
    enteredPassword = QStringLiteral("1111");
    // These checks run at the moment the message appears, which proves the order: the journal is
    // already listed and the window usable again. The size check further down makes sure that the
    // hook ran at all.
    prompter.onShow = [this](const Message&) {
        EXPECT_EQ(ui().journalList->topLevelItemCount(), 2);
        EXPECT_TRUE(window->isEnabled());
    };
    window->menuItem(MenuCommand::Service)->trigger();
    EXPECT_EQ(server.withEmulator([](ControllerEmulator& e) { return e.serviceOperations(); }),
              std::vector<std::uint8_t>{1});
    EXPECT_EQ(ui().journalList->topLevelItemCount(), 2);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Сервис");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompter.shown[0].text, "ДК принял сервисную операцию 1.\nЖурнал ДК прочитан заново.");
}

TEST_F(ControllerButtons, ServiceOperationTwoSaysWhatWasDone)
{
    enteredPassword = QStringLiteral("2222");
    window->menuItem(MenuCommand::Service)->trigger();
    EXPECT_EQ(server.withEmulator([](ControllerEmulator& e) { return e.serviceOperations(); }),
              std::vector<std::uint8_t>{2});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "ДК принял сервисную операцию 2.");
}

TEST_F(ControllerButtons, AWrongServicePasswordIsRefusedAndNothingSent)
{
    // The trailing space is deliberate: the entry is compared as typed, without trimming.
    enteredPassword = QStringLiteral("2222 ");
    window->menuItem(MenuCommand::Service)->trigger();
    // Not even an identification request may arrive, because the password is checked before the
    // link is used.
    EXPECT_TRUE(server.withEmulator([](ControllerEmulator& e) { return e.receivedFrames().empty(); }));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.shown[0].text, "Неверный пароль");
}

// The password dialog closed: no answer, nothing sent.
TEST_F(ControllerButtons, TheServiceDialogClosedDoesNothing)
{
    // A null string is what the password callback returns for a closed dialog. Unlike a wrong
    // password, it brings no message.
    enteredPassword = QString();
    window->menuItem(MenuCommand::Service)->trigger();
    EXPECT_TRUE(server.withEmulator([](ControllerEmulator& e) { return e.receivedFrames().empty(); }));
    EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace zenod::testing
