// "Записать в ДК" and "Читать из ДК" in the main window, against the
// Controller emulator on a pseudo-terminal named by ZENOD_PORT.

#include "checker/checker.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "dialogs/differences_dialog.h"
#include "dialogs/exchange_dialog.h"
#include "link/configuration_transfer.h"
#include "link/link_status.h"
#include "project/project_file.h"
#include "pty_server.h"
#include "support/shell_fixture.h"

namespace zenod::testing {
namespace {

using namespace emulator;

// What the window looked like whenever a message was shown.
class WatchingPrompter : public ScriptedPrompter {
public:
    std::vector<bool> windowEnabled;
    std::vector<bool> exchangeDialogShown;
    QWidget* window = nullptr;

    Answer show(const Message& message) override
    {
        windowEnabled.push_back(window && window->isEnabled());
        bool shown = false;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown = shown || (qobject_cast<ExchangeDialog*>(widget) && widget->isVisible());
        exchangeDialogShown.push_back(shown);
        return ScriptedPrompter::show(message);
    }
};

// The tables a read replaces and showing them leaves alone (drawing fills
// in derived step fields and cells).
void expectShowsDecoded(const Configuration& shown, const Configuration& decoded)
{
    EXPECT_EQ(shown.directionKind, decoded.directionKind);
    EXPECT_EQ(shown.directionControl, decoded.directionControl);
    EXPECT_EQ(shown.calendar, decoded.calendar);
    EXPECT_EQ(shown.channelCount, decoded.channelCount);
    EXPECT_EQ(shown.tvp1Delay, decoded.tvp1Delay);
    EXPECT_EQ(shown.tvp2Delay, decoded.tvp2Delay);
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s)
            for (int field = 0; field < 3; ++field)
                ASSERT_EQ(shown.stepTable[p][s][field], decoded.stepTable[p][s][field]) << p << " " << s;
}

class TransferButtons : public MainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ready()) << server.error();
        server.start();
        ::setenv("ZENOD_PORT", server.devicePath().c_str(), 1);
        programDir = folder.path();
        MainWindow::Services services{watcher, launcher, loadedPictures(), defaultAboutSettings(), programDir,
                                      &fileDialogs};
        services.settingsFile = settingsFile;
        window = std::make_unique<MainWindow>(document, std::move(services));
        // These tests follow the frames of a plain write.
        window->controller().configurationTransfer().setOptions(plainWriteOptions());
        watcher.window = window.get();
        window->show();
    }
    void TearDown() override { ::unsetenv("ZENOD_PORT"); }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList errorLines() const { return ui().errorList->toPlainText().split('\n'); }
    std::vector<std::uint8_t> codesReceived()
    {
        return server.withEmulator([](ControllerEmulator& e) {
            std::vector<std::uint8_t> codes;
            for (const ReceivedFrame& frame : e.receivedFrames())
                if (codes.empty() || codes.back() != frame.code)
                    codes.push_back(frame.code);
            return codes;
        });
    }
    void loadController(const Configuration& config)
    {
        server.withEmulator([&](ControllerEmulator& e) {
            for (const auto& [name, bytes] : encodeImages(config).files)
                e.setRegionImage(findImageFile(name)->writeCode, bytes);
        });
    }

    // The exchange dialog open now, or null.
    static ExchangeDialog* exchangeDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ExchangeDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    QStringList listed(const DifferencesDialog& dialog) const
    {
        QStringList lines;
        for (int i = 0; i < dialog.list()->count(); ++i)
            lines << dialog.list()->item(i)->text();
        return lines;
    }

    TempFolder folder{"shell-transfer"};
    ControllerEmulator controller;
    PtyServer server{controller};
    WatchingPrompter watcher;
};

// The close box (or Alt+F4) while the Controller is being written to: the
// request is ignored, the write goes on to its end, and the program stays.
TEST_F(TransferButtons, ACloseRequestDuringAWriteIsIgnored)
{
    document.project.config = examples::buildCrossroads();
    document.modified = true;  // a close that got through would ask to save
    server.withEmulator([](ControllerEmulator& e) { e.addFault({FaultKind::Silence, 1, 5}); });
    QSignalSpy ends(window.get(), &MainWindow::programEnds);
    bool closedDuringTransfer = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!window->controller().configurationTransfer().running() || closedDuringTransfer)
            return;
        closedDuringTransfer = true;
        closer.stop();
        EXPECT_FALSE(window->close());
    });
    closer.start(10);
    click(ui().writeButton);

    EXPECT_TRUE(closedDuringTransfer);
    EXPECT_TRUE(watcher.shown.empty()) << "no exit question, no message";
    EXPECT_EQ(ends.count(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(codesReceived(), (std::vector<std::uint8_t>{35, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    EXPECT_EQ(readImageFiles(folder.path()).files, encodeImages(document.project.config).files);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(TransferButtons, WriteSendsTheConfigurationAndShowsTheVerdictAndTheReport)
{
    document.project.config = examples::buildCrossroads();
    ui().errorList->setPlainText("old text");
    click(ui().writeButton);

    EXPECT_TRUE(watcher.shown.empty());
    EXPECT_EQ(codesReceived(), (std::vector<std::uint8_t>{35, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    const EncodedImages images = encodeImages(document.project.config);
    QStringList expected{QStringLiteral("Ошибок не обнаружено"), QStringLiteral("Таблицы безопасности: не заданы")};
    for (const std::string& line : compileReportLines(images.externalSize, images.internalSize))
        expected << QString::fromStdString(line);
    EXPECT_EQ(errorLines(), expected);
    EXPECT_EQ(readImageFiles(folder.path()).files, images.files);
    EXPECT_TRUE(window->isEnabled());
}

// No message box sits over the exchange dialog: the messages of a command
// come once the dialog has closed and the window is usable again.
TEST_F(TransferButtons, MessagesOfAFailedWriteAppearOnceTheExchangeDialogHasClosed)
{
    document.project.config = examples::buildCrossroads();
    server.withEmulator([](ControllerEmulator& e) { e.setIdentity({1, 5, 1}); });
    click(ui().writeButton);
    ASSERT_EQ(watcher.shown.size(), 1u);
    EXPECT_EQ(watcher.shown[0].text, std::string(IncompatibleText) + "\n\n" + std::string(NothingWrittenText));
    EXPECT_EQ(watcher.exchangeDialogShown, std::vector<bool>{false});
    EXPECT_EQ(watcher.windowEnabled, std::vector<bool>{true});
    EXPECT_EQ(codesReceived(), std::vector<std::uint8_t>{35});
    EXPECT_EQ(errorLines(), QStringList{QString::fromUtf8(NothingWrittenLine.data(), qsizetype(NothingWrittenLine.size()))});
    EXPECT_TRUE(window->isEnabled());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ExchangeDialog*>(widget) && widget->isVisible());
}

// "Отмена" in the middle of the frames: one message, information, after the
// dialog, saying the Controller may hold a mix and where the backup is; the
// error area no longer says the program was compiled successfully.
TEST_F(TransferButtons, ACancelledWriteTellsWhatTheControllerHoldsAndWhereTheBackupIs)
{
    document.project.config = examples::buildCrossroads();
    window->controller().configurationTransfer().setOptions(TransferOptions{});  // both safeguards
    int writeFrames = 0;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        writeFrames = server.withEmulator([](ControllerEmulator& e) {
            return int(std::count_if(e.receivedFrames().begin(), e.receivedFrames().end(),
                                     [](const ReceivedFrame& f) { return f.code == 2; }));
        });
        if (ExchangeDialog* dialog = exchangeDialog(); dialog && writeFrames > 0) {
            canceller.stop();
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
    canceller.start(5);
    QStringList linesWhenTold;
    watcher.onShow = [&](const Message&) {
        if (linesWhenTold.isEmpty())
            linesWhenTold = errorLines();
    };
    watcher.answers = {Answer::Cancel};  // "Закрыть" in the offer that follows
    click(ui().writeButton);

    ASSERT_EQ(watcher.shown.size(), 2u);
    const Message& message = watcher.shown[0];
    EXPECT_EQ(message.icon, MessageIcon::Information);
    EXPECT_EQ(message.title, WriteTitle);
    const std::filesystem::path backup = window->controller().configurationTransfer().lastBackup();
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(message.text, std::string(CancelledText) + "\n\n" + std::string(PartlyWrittenText) + "\n" +
                                std::string(DoNotLeaveText) + "\n" + std::string(RestoreBackupText) +
                                backup.string());
    EXPECT_EQ(watcher.exchangeDialogShown, (std::vector<bool>{false, false}));
    const QStringList partly{QString::fromUtf8(PartlyWrittenLine.data(), qsizetype(PartlyWrittenLine.size()))};
    EXPECT_EQ(errorLines(), partly);
    EXPECT_EQ(linesWhenTold, partly) << "the error area is right before the message appears";
    EXPECT_TRUE(std::filesystem::exists(backup));
}

// After a write cut with a backup, the message that follows offers to write
// the backup back at once or to open it; the path is on a line of its own.
struct OfferCase {
    const char* name;
    Answer answer;
    bool controllerHoldsTheBackup;
    bool windowShowsTheBackup;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class BackupOffer : public TransferButtons, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BackupOffer, WritesTheBackupBackOrOpensIt)
{
    const OfferCase& c = GetParam();
    Configuration before = examples::buildCrossroads();
    before.tvp1Delay = before.tvp1Delay == "15" ? "16" : "15";
    loadController(before);
    document.project.config = examples::buildCrossroads();
    window->controller().configurationTransfer().setOptions(TransferOptions{});
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        const bool writing = server.withEmulator([](ControllerEmulator& e) {
            return std::any_of(e.receivedFrames().begin(), e.receivedFrames().end(),
                               [](const ReceivedFrame& f) { return f.code == 2; });
        });
        if (ExchangeDialog* dialog = exchangeDialog(); dialog && writing) {
            canceller.stop();
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
    canceller.start(5);
    watcher.answers = {c.answer};
    click(ui().writeButton);

    const std::filesystem::path backup = window->controller().configurationTransfer().lastBackup();
    ASSERT_FALSE(backup.empty());
    ASSERT_GE(watcher.shown.size(), 2u);
    const Message& offer = watcher.shown[1];
    EXPECT_EQ(offer.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(offer.buttonTexts, (std::vector<std::string>{"Записать резервную копию в ДК", "Открыть резервную копию",
                                                           "Закрыть"}));
    EXPECT_NE(offer.text.find("\n" + backup.string() + "\n"), std::string::npos) << offer.text;
    const Configuration held = server.withEmulator([](ControllerEmulator& e) {
        ImageSet images;
        for (const ImageRegion& region : ImageRegions)
            images[std::string(region.fileName)] = e.regionImage(region.writeCode);
        return decodeImageSet(images);
    });
    const int commands = server.withEmulator([](ControllerEmulator& e) {
        return int(std::count_if(e.receivedFrames().begin(), e.receivedFrames().end(),
                                 [](const ReceivedFrame& f) { return f.code == 35; }));
    });
    EXPECT_EQ(commands, c.controllerHoldsTheBackup ? 2 : 1) << "the write, and the backup's write back";
    if (c.controllerHoldsTheBackup) {
        EXPECT_EQ(held, decodeImageSet(encodeImages(before).files));
    }
    EXPECT_EQ(document.currentFile == backup.string(), c.windowShowsTheBackup);
    if (c.controllerHoldsTheBackup) {
        ASSERT_EQ(watcher.shown.size(), 3u);
        EXPECT_EQ(watcher.shown[2].text, "Резервная копия записана в ДК:\n" + backup.string());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BackupOffer,
    ::testing::Values(OfferCase{"WriteItBack", Answer::Yes, true, false},
                      OfferCase{"OpenIt", Answer::No, false, true}, OfferCase{"Close", Answer::Cancel, false, false}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(TransferButtons, ReadReplacesAndShowsTheConfigurationAndClearsModified)
{
    Configuration inController = examples::buildCrossroads();
    inController.channelCount = 40;
    inController.tvp1Delay = "17";
    loadController(inController);
    document.modified = true;
    document.currentFile = (folder.path() / "mine.ptm").string();
    watcher.answers = {Answer::No};
    window->showErrorLines({QStringLiteral("a verdict about the project before")}, false);

    click(ui().readButton);

    // The error area holds the verdict of what was read, nothing of the project before.
    EXPECT_EQ(ui().errorList->toPlainText(), QString::fromStdString(checkConfiguration(document.project.config).text));
    EXPECT_FALSE(window->errorLinesStale());
    ASSERT_EQ(watcher.shown.size(), 1u);
    EXPECT_EQ(watcher.shown[0].title, "Читать из ДК");
    EXPECT_EQ(watcher.exchangeDialogShown, std::vector<bool>{false});  // asked before the exchange
    expectShowsDecoded(document.project.config, decodeImageSet(encodeImages(inController).files));
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(ui().channelCountBox->currentText(), QStringLiteral("40"));
    EXPECT_EQ(ui().tvp1DelayField->text(), QStringLiteral("17"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "mine.ptm"));  // No: nothing saved
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(TransferButtons, YesSavesTheCurrentProjectBeforeTheRead)
{
    loadController(examples::buildCrossroads());
    Configuration mine = Configuration::startValues();
    mine.channelCount = 8;
    document.project.config = mine;
    document.modified = true;
    document.currentFile = (folder.path() / "mine.ptm").string();
    watcher.answers = {Answer::Yes};

    click(ui().readButton);

    const ProjectReadResult saved = readProject(folder.path() / "mine.ptm");
    ASSERT_EQ(saved.status, ProjectReadStatus::Ok);
    EXPECT_EQ(saved.project.config.channelCount, 8);
    expectShowsDecoded(document.project.config, decodeImageSet(encodeImages(examples::buildCrossroads()).files));
    EXPECT_FALSE(document.modified);
    // The question came before the exchange dialog, never under it.
    ASSERT_EQ(watcher.shown.size(), 1u);
    EXPECT_EQ(watcher.exchangeDialogShown, std::vector<bool>{false});
    EXPECT_EQ(watcher.windowEnabled, std::vector<bool>{true});
}

TEST_F(TransferButtons, AFailedSaveKeepsTheUnsavedWorkAndSendsNothing)
{
    loadController(examples::buildCrossroads());
    document.project.config.channelCount = 8;
    document.modified = true;
    document.currentFile = (folder.path() / "missing-folder" / "mine.ptm").string();
    const Configuration before = document.project.config;
    watcher.answers = {Answer::Yes};

    click(ui().readButton);

    ASSERT_EQ(watcher.shown.size(), 3u);  // the question, the write error, the read not done
    EXPECT_EQ(watcher.shown[2].text, "Чтение из ДК не выполнено:\nтекущую программу сохранить не удалось.");
    EXPECT_TRUE(codesReceived().empty());
    EXPECT_EQ(document.project.config, before);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(window->isEnabled());
}

}  // namespace
}  // namespace zenod::testing

namespace zenod::testing {
namespace {

// What the exchange dialog showed when it closed.
class LastProgress : public QObject {
public:
    QString stage, line;
    int percent = -1;
    bool closedBeforeMessage = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            if (auto* dialog = qobject_cast<ExchangeDialog*>(watched)) {
                stage = dialog->stageView()->text();
                line = dialog->progressView()->text();
                percent = dialog->progressBar()->value();
            }
        return false;
    }
};

// The guarded write shows its stages in the exchange dialog: when it closes,
// the read-back stands at all of its bytes and 100 %; the message comes after.
TEST_F(TransferButtons, TheExchangeDialogShowsTheProgressOfTheWriteToItsEnd)
{
    loadController(examples::buildCrossroads());
    document.project.config = examples::buildCrossroads();
    window->controller().configurationTransfer().setOptions({});
    LastProgress last;
    QTimer finder;
    QObject::connect(&finder, &QTimer::timeout, [&] {
        if (ExchangeDialog* dialog = exchangeDialog()) {
            dialog->installEventFilter(&last);
            finder.stop();
        }
    });
    finder.start(1);
    watcher.onShow = [&](const Message&) { last.closedBeforeMessage = last.percent >= 0; };
    click(ui().writeButton);
    const QString stage = last.stage, line = last.line;
    const int percent = last.percent;

    ASSERT_EQ(watcher.shown.size(), 1u);  // written, with the backup's name
    EXPECT_TRUE(last.closedBeforeMessage);
    EXPECT_EQ(stage, QStringLiteral("Проверка записи"));
    EXPECT_EQ(percent, 100);
    const QString done = line.section(QStringLiteral(" из "), 0, 0);
    EXPECT_FALSE(done.isEmpty());
    EXPECT_TRUE(line.startsWith(done + QStringLiteral(" из ") + done + QStringLiteral(" байт"))) << line.toStdString();
}

TEST_F(TransferButtons, CompareWithTheSameConfigurationSaysTheyAreEqualAndStoresNothing)
{
    loadController(examples::buildCrossroads());
    document.project.config = examples::buildCrossroads();
    document.modified = true;
    const Configuration before = document.project.config;
    window->menuItem(MenuCommand::CompareWithController)->trigger();

    EXPECT_TRUE(watcher.shown.empty());
    DifferencesDialog* dialog = window->controller().differencesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сравнение с ДК"));
    EXPECT_EQ(dialog->summaryView()->text(), QStringLiteral("Конфигурации проекта и ДК совпадают."));
    EXPECT_FALSE(dialog->list()->isVisible());
    EXPECT_EQ(document.project.config, before);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no image file, no backup";
    const std::vector<std::uint8_t> codes = codesReceived();
    EXPECT_TRUE(std::none_of(codes.begin(), codes.end(), [](std::uint8_t code) { return code >= 1 && code <= 12; }))
        << "nothing written";
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(TransferButtons, CompareListsTheOneChangeAndAFailureIsTold)
{
    Configuration inController = examples::buildCrossroads();
    inController.channelCount = 40;
    loadController(inController);
    document.project.config = examples::buildCrossroads();
    ASSERT_NE(document.project.config.channelCount, 40);
    window->menuItem(MenuCommand::CompareWithController)->trigger();

    DifferencesDialog* dialog = window->controller().differencesDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(listed(*dialog),
              QStringList{QStringLiteral("Число каналов: %1 → 40").arg(document.project.config.channelCount)});
    EXPECT_EQ(dialog->summaryView()->text(),
              QStringLiteral("Отличий: 1 (слева от стрелки — проект, справа — ДК)"));

    // A Controller that does not fit: told once the exchange dialog has
    // closed, and the earlier comparison's window is left as it was.
    server.withEmulator([](ControllerEmulator& e) { e.setIdentity({1, 5, 1}); });
    window->menuItem(MenuCommand::CompareWithController)->trigger();
    ASSERT_EQ(watcher.shown.size(), 1u);
    EXPECT_EQ(watcher.shown[0].text, IncompatibleText);
    EXPECT_EQ(watcher.exchangeDialogShown, std::vector<bool>{false});
    EXPECT_EQ(window->controller().differencesDialog(), dialog);
    EXPECT_TRUE(window->isEnabled());
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// "Журнал кадров обмена" on: every command leaves its frames in trace.txt
// in ProgramDir, the file of the command before replaced.
TEST_F(TransferButtons, WithTheFrameTraceOnEachCommandLeavesItsFramesInTheTraceFile)
{
    const std::filesystem::path trace = folder.path() / "trace.txt";
    EXPECT_EQ(window->controller().traceFilePath(), trace);
    document.project.config = examples::buildCrossroads();
    click(ui().writeButton);
    EXPECT_FALSE(std::filesystem::exists(trace)) << "off by default";

    window->menuItem(MenuCommand::TraceFrames)->trigger();
    click(ui().writeButton);
    const std::string written = fileText(trace);
    EXPECT_NE(written.find(" > 23 #"), std::string::npos) << written.substr(0, 200);  // Identify
    EXPECT_NE(written.find(" > 01 #1 "), std::string::npos);                         // the first WriteRegion
    EXPECT_NE(written.find(" < 01"), std::string::npos);
    EXPECT_NE(written.find(" = ok"), std::string::npos);

    // The trace holds the whole configuration: its owner's alone, even
    // where an older trace was readable by others.
    EXPECT_EQ(std::filesystem::status(trace).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(trace, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    click(ui().infoButton);
    EXPECT_EQ(std::filesystem::status(trace).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string info = fileText(trace);
    EXPECT_NE(info.find(" > 23 #"), std::string::npos);
    EXPECT_EQ(info.find(" > 01 "), std::string::npos) << "the write's trace was replaced";

    window->menuItem(MenuCommand::TraceFrames)->trigger();
    std::filesystem::remove(trace);
    click(ui().infoButton);
    EXPECT_FALSE(std::filesystem::exists(trace));
}

}  // namespace
}  // namespace zenod::testing
