// The Controller's area on its own, over the third tab's controls on a bare
// page and menu items of its own: the safeguards of a write, the frame-trace
// file, the journal's file and "Загрузчик". Nothing here talks to a port.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "files/qt_path.h"
#include "link/configuration_transfer.h"
#include "link/journal.h"
#include "shell/controller_area.h"
#include "shell/port_selector.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class ControllerAreaTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    RecordingLauncher launcher;
    QTemporaryDir folder;
    QString settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    QWidget window;
    QWidget page{&window};
    MainControls ui;
    QAction service, compare, verify, backup, trace;
    QStringList errorLines;
    std::vector<SerialPortEntry> portsPresent{{"/dev/ttyS0", "serial8250"}, {"/dev/ttyUSB1", "ftdi_sio"}};
    std::unique_ptr<ControllerArea> area;

    void SetUp() override
    {
        buildLinkTab(&page, ui);
        makeArea();
    }

    void makeArea()
    {
        ControllerArea::Wiring wiring{loadedPictures(), launcher, window, ui, {service, compare, verify, backup, trace},
                                    dialogs, pathOf(folder.path()), settingsFile};
        wiring.showErrorLines = [this](const QStringList& lines, bool append) {
            if (!append)
                errorLines.clear();
            errorLines << lines;
        };
        wiring.saveProject = [] { return ProjectSaveResult::Saved; };
        wiring.configurationReplaced = [] {};
        wiring.askServicePassword = [] { return QString(); };
        wiring.listPorts = [this] { return portsPresent; };
        area = std::make_unique<ControllerArea>(document, prompter, std::move(wiring));
    }

    WriteSafeguards checked() const { return {verify.isChecked(), backup.isChecked(), trace.isChecked()}; }
};

}  // namespace

TEST_F(ControllerAreaTest, TheSafeguardsFollowTheCheckBoxesAndAreKept)
{
    EXPECT_TRUE(verify.isCheckable() && backup.isCheckable() && trace.isCheckable());
    EXPECT_EQ(checked(), WriteSafeguards{}) << "both safeguards on, no trace, when nothing is stored";
    EXPECT_TRUE(area->configurationTransfer().options().verifyAfterWrite);
    EXPECT_TRUE(area->configurationTransfer().options().backupBeforeWrite);

    verify.trigger();
    trace.trigger();
    EXPECT_FALSE(area->configurationTransfer().options().verifyAfterWrite);
    EXPECT_TRUE(area->configurationTransfer().options().backupBeforeWrite);
    EXPECT_EQ(loadWriteSafeguards(settingsFile), (WriteSafeguards{false, true, true}));

    storeWriteSafeguards({true, false, false}, settingsFile);
    makeArea();
    EXPECT_EQ(checked(), (WriteSafeguards{true, false, false}));
    EXPECT_TRUE(area->configurationTransfer().options().verifyAfterWrite);
    EXPECT_FALSE(area->configurationTransfer().options().backupBeforeWrite);

    area->applyWriteSafeguards({false, false, true});
    EXPECT_EQ(checked(), (WriteSafeguards{false, false, true}));
    EXPECT_EQ(loadWriteSafeguards(settingsFile), (WriteSafeguards{true, false, false})) << "applying stores nothing";
}

QStringList items(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// "Порт ДК": the automatic search or a port present, remembered; a port
// that has gone stays chosen and says so; the list is read anew when it
// drops down.
TEST_F(ControllerAreaTest, ThePortChoiceListsThePortsPresentAndIsKept)
{
    PortBox& box = *ui.portBox;
    EXPECT_EQ(items(box), (QStringList{QStringLiteral("Автоматически (адаптер ДК)"), QStringLiteral("/dev/ttyS0 (serial8250)"),
                                       QStringLiteral("/dev/ttyUSB1 (ftdi_sio)")}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(loadChosenPort(settingsFile), QString());

    box.setCurrentIndex(2);
    emit box.activated(2);
    EXPECT_EQ(loadChosenPort(settingsFile), QStringLiteral("/dev/ttyUSB1"));

    portsPresent = {{"/dev/ttyS0", "serial8250"}};
    makeArea();
    EXPECT_EQ(items(box), (QStringList{QStringLiteral("Автоматически (адаптер ДК)"), QStringLiteral("/dev/ttyS0 (serial8250)"),
                                       QStringLiteral("/dev/ttyUSB1 (нет в компьютере)")}));
    EXPECT_EQ(box.currentIndex(), 2);

    portsPresent.push_back({"/dev/ttyACM0", "cdc_acm"});
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(items(box).size(), 4);
    EXPECT_EQ(box.currentText(), QStringLiteral("/dev/ttyUSB1 (нет в компьютере)"));

    box.setCurrentIndex(0);
    emit box.activated(0);
    EXPECT_EQ(loadChosenPort(settingsFile), QString());
}

// The commands open the port chosen; ZENOD_PORT wins over the choice.
TEST_F(ControllerAreaTest, TheCommandsOpenTheChosenPortUnlessZenodPortNamesOne)
{
    storeChosenPort(QStringLiteral("/dev/zenod-chosen-port"), settingsFile);
    makeArea();
    const auto cableLine = [this] {
        prompter.shown.clear();
        ui.infoButton->click();
        EXPECT_EQ(prompter.shown.size(), 1u);
        const std::string text = prompter.shown.empty() ? std::string() : prompter.shown.back().text;
        return text.substr(text.rfind('\n') + 1);
    };
    EXPECT_EQ(cableLine(), "Порт /dev/zenod-chosen-port (выбран в поле «Порт ДК»): не существует.");
    qputenv("ZENOD_PORT", "/dev/zenod-environment-port");
    EXPECT_EQ(cableLine(), "Порт /dev/zenod-environment-port (задан переменной ZENOD_PORT): не существует.");
    qunsetenv("ZENOD_PORT");
}

TEST_F(ControllerAreaTest, TheTraceFileIsInTheProgramFolder)
{
    EXPECT_EQ(area->traceFilePath(), pathOf(folder.path()) / "trace.txt");
    EXPECT_FALSE(area->exchangeOpen());
}

// "Загрузчик" starts the program beside the configurator; one that is not
// there, or does not start, is told with its path, never nothing.
TEST_F(ControllerAreaTest, BootLoaderStartsTheProgramBesideTheConfigurator)
{
    const QString loader = folder.filePath(QStringLiteral("BootLoader.exe"));
    const std::string shown = QDir::toNativeSeparators(loader).toStdString();
    ui.bootLoaderButton->click();
    EXPECT_TRUE(launcher.programs.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Загрузчик");
    EXPECT_EQ(prompter.shown[0].text,
              "Программа загрузчика не найдена. Положите её в папку конфигуратора:\n" + shown);

    QFile(loader).open(QIODevice::WriteOnly);
    prompter.shown.clear();
    ui.bootLoaderButton->click();
    ASSERT_EQ(launcher.programs.size(), 1);
    EXPECT_EQ(pathOf(launcher.programs[0]), pathOf(folder.path()) / "BootLoader.exe");
    EXPECT_TRUE(prompter.shown.empty());

    launcher.succeeds = false;
    ui.bootLoaderButton->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Программу загрузчика запустить не удалось:\n" + shown);
}

TEST_F(ControllerAreaTest, TheListedJournalIsSavedAsText)
{
    ui.journalList->addTopLevelItem(new QTreeWidgetItem(
        QStringList{QStringLiteral("01.02.2026 10:00"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Перегорела лампа")}));
    const std::vector<JournalRow> rows = area->listedJournal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event, "Перегорела лампа");
    EXPECT_EQ(rows[0].channel, "3");

    document.currentFile = folder.filePath(QStringLiteral("cross.ptm")).toStdString();
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("журнал"))};
    ui.saveJournalButton->click();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(pathOf(dialogs.saveRequests[0].suggestedFile), pathOf(folder.path())) << "the project's folder";
    QFile saved(folder.filePath(QStringLiteral("журнал.txt")));
    ASSERT_TRUE(saved.exists());
    EXPECT_TRUE(prompter.shown.empty());

    // An existing file is replaced only after Yes; No asks for a name again.
    prompter.answers = {Answer::No};
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("журнал.txt")), std::nullopt};
    area->saveJournal();
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Подтвердить сохранение");
}

// The event column reaches the list's right edge with a short text and
// holds the longest one whole, scrolled to sideways.
TEST_F(ControllerAreaTest, TheEventColumnFitsItsLongestTextWithNoBandBesideIt)
{
    window.resize(700, 500);
    page.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidget& journal = *ui.journalList;
    const auto othersAndEvent = [&] {
        return journal.columnWidth(0) + journal.columnWidth(1) + journal.columnWidth(2) + journal.columnWidth(3);
    };
    const auto reachesTheEdge = [&] {
        return QTest::qWaitFor([&] { return othersAndEvent() == journal.viewport()->width(); });
    };
    EXPECT_TRUE(reachesTheEdge()) << "empty, as the program starts: " << othersAndEvent();

    const auto fill = [&](const QString& event) {
        journal.clear();
        for (int row = 0; row < 40; ++row)
            journal.addTopLevelItem(new QTreeWidgetItem(QStringList{"01.02.2026 10:00:00", "12", "5", event}));
        fitJournalEventColumn(journal);
    };
    fill(QStringLiteral("Вкл."));
    EXPECT_TRUE(reachesTheEdge()) << othersAndEvent() << " of " << journal.viewport()->width();
    EXPECT_FALSE(journal.horizontalScrollBar()->isVisible());

    const QString longest = QStringLiteral("Перегорание красной лампы: обрыв цепи канала 12, переход в режим ЖМ");
    fill(longest);
    EXPECT_GE(journal.columnWidth(3), journal.fontMetrics().horizontalAdvance(longest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return journal.horizontalScrollBar()->maximum() > 0; }));

    fill(QStringLiteral("Вкл."));
    EXPECT_TRUE(reachesTheEdge()) << "a shorter journal read after it";
}
