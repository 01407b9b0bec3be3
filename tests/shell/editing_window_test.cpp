// Editing in the real main window: clicks on the two grids open the right
// dialog (or none), the dialogs' buttons change the Configuration through
// the editor, the pop-up menus and copy buttons run their commands, and
// "Правка" takes the steps back. One test builds a whole small intersection
// with the mouse, checks it and saves it.

#include <QAction>
#include <QPointer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "dialogs/editing_dialogs.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "views/image_view.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

constexpr int Cell = 63, Row = 33;

class EditingWindowTest : public MainWindowTest {
public:
    using MainWindowTest::ui;

    // A click on an image view at (x, y) of its picture.
    void click(ImageView* view, QPoint canvas, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view, button, {}, view->contentsRect().topLeft() + canvas);
    }
    // The middle of step column `step` / direction row `d` of the step grid
    // (no scrolling).
    void clickDiagramCell(int step, int d, Qt::MouseButton button = Qt::LeftButton)
    {
        click(ui().diagramView, {Cell * (step + 1) + 30, Row * (d + 3) + 15}, button);
    }
    void clickStepHeader(int step, Qt::MouseButton button = Qt::LeftButton)
    {
        click(ui().diagramView, {Cell * (step + 1) + 30, 40}, button);
    }
    void clickDiagramLabel(int d, Qt::MouseButton button = Qt::LeftButton)
    {
        click(ui().diagramView, {30, Row * (d + 3) + 15}, button);
    }
    // The direction table: label column and lamp cells.
    void clickTableLabel(int d, Qt::MouseButton button = Qt::LeftButton)
    {
        click(ui().directionTableView, {30, Row * (d + 1) + 15}, button);
    }
    void clickTableCell(int d, int c) { click(ui().directionTableView, {63 + 33 * c + 15, Row * (d + 1) + 15}); }

    template <class D>
    D* dialog()
    {
        return qobject_cast<D*>(window->editing().editingDialog());
    }
    void cancelOpenDialog()
    {
        EditingDialog* open = window->editing().editingDialog();
        ASSERT_NE(open, nullptr);
        open->reject();
        QApplication::processEvents();
        EXPECT_EQ(window->editing().editingDialog(), nullptr);
    }
    void addDirection(int d, int buttonIndex)
    {
        showTab(MainTab::Directions);
        clickTableLabel(d);
        auto* kinds = dialog<DirectionKindDialog>();
        ASSERT_NE(kinds, nullptr) << "row " << d;
        kinds->kindButton(buttonIndex)->click();
        QApplication::processEvents();
    }
};

TEST_F(EditingWindowTest, AnIntersectionBuiltWithTheMousePassesTheCheckAndIsSaved)
{
    config().channelCount = 16;
    ui().channelCountBox->setCurrentIndex(1);
    // A transport and a pedestrian direction, appended one after the other.
    addDirection(0, 0);
    ASSERT_EQ(window->editing().editingDialog(), nullptr);
    addDirection(1, 1);
    EXPECT_EQ(config().directionKind[0], KindTransport);
    EXPECT_EQ(config().directionKind[1], KindPedestrian);
    EXPECT_EQ(config().directionChannels[0], (std::array<std::uint8_t, CellCount>{16, 15, 14, 0, 0, 0, 0}));
    EXPECT_EQ(config().directionChannels[1], (std::array<std::uint8_t, CellCount>{13, 0, 12, 0, 0, 0, 0}));

    // The pedestrian's green lamp on channel 1, monitored by current.
    clickTableCell(1, CellGreen);
    auto* cellSettings = dialog<DirectionCellDialog>();
    ASSERT_NE(cellSettings, nullptr);
    cellSettings->channelList()->setCurrentIndex(cellSettings->channelList()->findText("1"));
    cellSettings->modeOption(MonitorCurrent)->click();
    cellSettings->okButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(config().directionChannels[1][CellGreen], 1);
    EXPECT_EQ(config().directionControl[1][CellGreen], MonitorCurrent);

    // Program 4, step 1: a phase of 10..30 s.
    showTab(MainTab::Programs);
    ASSERT_EQ(document.context.currentProgram, 3);
    clickStepHeader(0);
    auto* step = dialog<StepPropertiesDialog>();
    ASSERT_NE(step, nullptr);
    step->kindList()->setCurrentIndex(0);
    step->tminField()->setText("10");
    step->tmainField()->setText("30");
    step->okButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(config().stepTable[3][0], (StepRow{StepPhase, 10, 30, 0, 0}));

    // Green for the cars, red for the pedestrians.
    for (const auto& [d, code] : {std::pair{0, SignalGreen}, std::pair{1, SignalRed}}) {
        clickDiagramCell(0, d);
        auto* cell = dialog<CellStateDialog>();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->pictureButtons().size(), 2u) << "a phase offers red and green";
        cell->pictureButtons()[code == SignalRed ? 0 : 1]->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(config().stepSignals[3][0][0], SignalGreen);
    EXPECT_EQ(config().stepSignals[3][0][1], SignalRed);
    window->redrawPass();
    EXPECT_EQ(window->diagramImage().pixelColor(Cell + 30, Row * 3 + 15), QColor(0, 255, 0)) << "green at once";

    // Monday 06:30: program 4.
    showTab(MainTab::Directions);
    ui().weekdayTabs->setCurrentIndex(0);
    window->editing().calendarPopupChosen(numberOf(CalendarPopupItem::Add));
    auto* alarm = dialog<AlarmDialog>();
    ASSERT_NE(alarm, nullptr);
    alarm->hourList()->setCurrentIndex(6);
    alarm->minuteList()->setCurrentIndex(30);
    alarm->programList()->setCurrentIndex(2);
    alarm->okButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(0), "06:30");
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(1), "04");

    ui().testButton->click();
    EXPECT_EQ(ui().errorList->toPlainText(), "Ошибок не обнаружено\nТаблицы безопасности: не заданы");

    QTemporaryDir dir;
    const QString file = dir.filePath("built.ptm");
    fileDialogs.saveAnswers = {file};
    window->menuItem(MenuCommand::SaveProjectAs)->trigger();
    const ProjectReadResult saved = readProject(pathOf(file));
    ASSERT_EQ(saved.status, ProjectReadStatus::Ok);
    EXPECT_EQ(saved.project.config.directionKind, config().directionKind);
    EXPECT_EQ(saved.project.config.directionChannels, config().directionChannels);
    EXPECT_EQ(saved.project.config.directionControl, config().directionControl);
    EXPECT_EQ(saved.project.config.stepTable[3][0], (StepRow{StepPhase, 10, 30, 30, 1}));
    EXPECT_EQ(saved.project.config.stepSignals[3][0][0], SignalGreen);
    EXPECT_EQ(saved.project.config.calendar[0][0], (CalendarEntry{30, 6, 4}));
    EXPECT_EQ(saved.project.config.stepSignals[1][0][0], SignalYellowFlashing) << "program 2 follows the yellow lamp";
    EXPECT_FALSE(document.modified);
    EXPECT_TRUE(prompter.shown.empty());
}

// Which dialog a click opens, for a configuration of one transport direction
// (row 0), a ТВП1 direction (row 1) and empty rows after; program 4 has a
// phase step 1 and a ТВП1 step 2.
TEST_F(EditingWindowTest, ClicksOpenTheDialogTheirPlaceAndKindsCallFor)
{
    enum class Opens { Nothing, Step, Cell, Kind, CellSettings, DirectionPopup, StepPopup };
    struct Case {
        const char* name;
        int program;
        std::function<void(EditingWindowTest&)> click;
        Opens opens;
        int buttons = 0;  // picture buttons of a cell dialog
    };
    const Case cases[] = {
        {"transport in a phase", 3, [](auto& t) { t.clickDiagramCell(0, 0); }, Opens::Cell, 2},
        {"transport in a ТВП1 step", 3, [](auto& t) { t.clickDiagramCell(1, 0); }, Opens::Cell, 6},
        {"ТВП1 row in a phase", 3, [](auto& t) { t.clickDiagramCell(0, 1); }, Opens::Nothing},
        {"ТВП1 row in its step", 3, [](auto& t) { t.clickDiagramCell(1, 1); }, Opens::Cell, 2},
        {"an empty step", 3, [](auto& t) { t.clickDiagramCell(2, 0); }, Opens::Nothing},
        {"an empty row", 3, [](auto& t) { t.clickDiagramCell(0, 2); }, Opens::Nothing},
        {"step header", 3, [](auto& t) { t.clickStepHeader(4); }, Opens::Step},
        {"step header, right", 3, [](auto& t) { t.clickStepHeader(4, Qt::RightButton); }, Opens::StepPopup},
        {"the corner", 3, [](auto& t) { t.click(t.ui().diagramView, {20, 20}); }, Opens::Nothing},
        {"first empty label", 3, [](auto& t) { t.clickDiagramLabel(2); }, Opens::Kind},
        {"a label after the first empty one", 3, [](auto& t) { t.clickDiagramLabel(3); }, Opens::Nothing},
        {"a direction's label, right", 3, [](auto& t) { t.clickDiagramLabel(0, Qt::RightButton); }, Opens::DirectionPopup},
        {"program 2: a cell", 1, [](auto& t) { t.clickDiagramCell(0, 0); }, Opens::Nothing},
        {"program 2: step header", 1, [](auto& t) { t.clickStepHeader(0); }, Opens::Nothing},
        {"program 2: step header, right", 1, [](auto& t) { t.clickStepHeader(0, Qt::RightButton); }, Opens::Nothing},
        {"scrolled down: header", 3,
         [](auto& t) {
             t.ui().directionScrollBar->setValue(10);
             t.clickStepHeader(0);
         },
         Opens::Step},
        {"table: first empty label", 3, [](auto& t) { t.clickTableLabel(2); }, Opens::Kind},
        {"table: two rows further", 3, [](auto& t) { t.clickTableLabel(4); }, Opens::Nothing},
        {"table: transport's yellow lamp", 3, [](auto& t) { t.clickTableCell(0, CellYellow); }, Opens::CellSettings},
        {"table: transport's tram lamp", 3, [](auto& t) { t.clickTableCell(0, CellTramLower); }, Opens::Nothing},
        {"table: ТВП1's red lamp", 3, [](auto& t) { t.clickTableCell(1, CellRed); }, Opens::Nothing},
        {"table: ТВП1's panel", 3, [](auto& t) { t.clickTableCell(1, CellGreen); }, Opens::CellSettings},
        {"table: a direction's label, right", 3, [](auto& t) { t.clickTableLabel(1, Qt::RightButton); }, Opens::DirectionPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = Document{};
        makeWindow();
        config().directionKind[0] = KindTransport;
        config().directionKind[1] = KindTvp1;
        config().stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
        config().stepTable[3][1] = {StepTvp1, 5, 10, 0, 0};
        regenerateFixedPrograms(config());
        ui().programBox->setCurrentIndex(c.program);
        showTab(MainTab::Programs);
        c.click(*this);
        EditingDialog* open = window->editing().editingDialog();
        switch (c.opens) {
        case Opens::Nothing: EXPECT_EQ(open, nullptr); break;
        case Opens::Step: EXPECT_NE(qobject_cast<StepPropertiesDialog*>(open), nullptr); break;
        case Opens::Kind: EXPECT_NE(qobject_cast<DirectionKindDialog*>(open), nullptr); break;
        case Opens::CellSettings: EXPECT_NE(qobject_cast<DirectionCellDialog*>(open), nullptr); break;
        case Opens::Cell: {
            auto* cell = qobject_cast<CellStateDialog*>(open);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->pictureButtons().size(), std::size_t(c.buttons));
            break;
        }
        case Opens::DirectionPopup:
            EXPECT_EQ(open, nullptr);
            EXPECT_EQ(window->editing().popupContext(), PopupContext::Direction);
            EXPECT_TRUE(window->editing().directionPopup()->isVisible());
            break;
        case Opens::StepPopup:
            EXPECT_EQ(open, nullptr);
            EXPECT_EQ(window->editing().popupContext(), PopupContext::Step);
            EXPECT_TRUE(window->editing().stepPopup()->isVisible());
            break;
        }
        if (c.opens != Opens::DirectionPopup && c.opens != Opens::StepPopup) {
            EXPECT_EQ(window->editing().popupContext(), PopupContext::None);
        }
        window->editing().directionPopup()->close();
        window->editing().stepPopup()->close();
        if (open) {
            // One at a time: another click opens no second dialog.
            EXPECT_TRUE(open->isModal());
            c.click(*this);
            EXPECT_EQ(window->editing().editingDialog(), open);
            open->reject();
            QApplication::processEvents();
        }
    }
}

TEST_F(EditingWindowTest, ADialogOpensAtThePointerMinusItsOffset)
{
    showTab(MainTab::Programs);
    QTest::mouseClick(ui().diagramView, Qt::LeftButton, {}, ui().diagramView->contentsRect().topLeft() + QPoint(300, 40));
    auto* step = dialog<StepPropertiesDialog>();
    ASSERT_NE(step, nullptr);
    const QPoint pointer = ui().diagramView->mapToGlobal(ui().diagramView->contentsRect().topLeft() + QPoint(300, 40));
    EXPECT_EQ(step->pos(), pointer - StepPropertiesDialog::Offset);
    cancelOpenDialog();
}

TEST_F(EditingWindowTest, ClosingADialogWithCancelMarksModifiedAndAddsNoUndoStep)
{
    config().directionKind[0] = KindTransport;
    config().directionChannels[0] = {1, 0, 3, 0, 0, 0, 0};
    showTab(MainTab::Directions);
    clickTableLabel(1);
    ASSERT_NE(dialog<DirectionKindDialog>(), nullptr);
    cancelOpenDialog();
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(config().stepSignals[1][0][0], SignalDark) << "closing regenerates the fixed programs";
    EXPECT_FALSE(window->menuItem(MenuCommand::Undo)->isEnabled());
    EXPECT_EQ(window->menuItem(MenuCommand::Undo)->text(), "Отменить");
}

TEST_F(EditingWindowTest, StepPropertiesStayOpenWhileTheirValuesAreRefused)
{
    showTab(MainTab::Programs);
    clickStepHeader(0);
    auto* step = dialog<StepPropertiesDialog>();
    ASSERT_NE(step, nullptr);
    step->kindList()->setCurrentIndex(0);
    step->tminField()->setText("0");
    step->tmainField()->setText("300");
    step->okButton()->click();
    EXPECT_EQ(window->editing().editingDialog(), step);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, "Т осн. не может превышать 255 сек\n");
    EXPECT_EQ(prompter.shown[1].text, "Т мин. не может быть 0 сек\n");
    EXPECT_EQ(config().stepTable[3][0], StepRow{});
    cancelOpenDialog();
}

TEST_F(EditingWindowTest, PopupItemsAndCopyButtonsRunTheirCommandsAndUndoTakesThemBack)
{
    config() = Configuration::startValues();
    for (int s = 0; s < 3; ++s)
        config().stepTable[3][s] = {StepPhase, 1, 10 + s, 0, 0};
    config().directionKind[0] = KindTransport;
    config().directionKind[1] = KindPedestrian;
    config().calendar[0][0] = {0, 7, 4};
    window->editing().showDocument();
    showTab(MainTab::Directions);
    showTab(MainTab::Programs);  // the redraw keeps the derived values current
    const Configuration start = config();

    clickStepHeader(1, Qt::RightButton);
    window->editing().stepPopup()->close();
    window->editing().stepPopupChosen(numberOf(StepPopupItem::Delete));
    EXPECT_EQ(config().stepTable[3][1][FieldTmain], 12);
    EXPECT_EQ(window->menuItem(MenuCommand::Undo)->text(), "Отменить: удаление такта");

    clickDiagramLabel(0, Qt::RightButton);
    window->editing().directionPopup()->close();
    window->editing().directionPopupChosen(numberOf(DirectionPopupItem::DeleteDirection));
    EXPECT_EQ(config().directionKind[0], KindPedestrian);

    ui().programBox->setCurrentIndex(6);
    ui().copyProgramBox->setCurrentIndex(0);  // "4"
    ui().copyProgramButton->click();
    EXPECT_EQ(config().stepTable[6], config().stepTable[3]);

    showTab(MainTab::Directions);
    ui().weekdayTabs->setCurrentIndex(3);
    ui().copyDayBox->setCurrentIndex(0);
    ui().copyDayButton->click();
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(0), "07:00");

    // Four undo steps, by the shortcut and the menu; the window follows.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(0), "");
    for (int i = 0; i < 3; ++i)
        window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_TRUE(config() == start);
    EXPECT_EQ(ui().programBox->currentIndex(), 3) << "the program of the undone step is shown";
    EXPECT_FALSE(window->menuItem(MenuCommand::Undo)->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(config().stepTable[3][1][FieldTmain], 12);
    EXPECT_EQ(window->menuItem(MenuCommand::Redo)->text(), "Повторить: удаление направления");

    // Opening a project clears the history.
    QTemporaryDir dir;
    const QString file = dir.filePath("other.ptm");
    ASSERT_EQ(writeProject(pathOf(file), Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    document.modified = false;
    fileDialogs.openAnswers = {file};
    window->menuItem(MenuCommand::OpenProject)->trigger();
    EXPECT_FALSE(window->menuItem(MenuCommand::Undo)->isEnabled());
    EXPECT_FALSE(window->menuItem(MenuCommand::Redo)->isEnabled());
}

// Undoing back to the project as opened, or as last saved, leaves nothing
// unsaved: no "*" and no exit question.
TEST_F(EditingWindowTest, UndoingBackToTheOpenedOrSavedProjectLeavesNothingUnsaved)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("opened.ptm");
    ASSERT_EQ(writeProject(pathOf(file), Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    fileDialogs.openAnswers = {file};
    window->menuItem(MenuCommand::OpenProject)->trigger();
    ASSERT_FALSE(document.modified);

    QTest::keyClicks(ui().tvp1DelayField, "5");
    window->redrawPass();
    EXPECT_TRUE(window->isWindowModified());
    window->menuItem(MenuCommand::Undo)->trigger();
    window->redrawPass();
    EXPECT_FALSE(document.modified);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->files().exitConfirmed());
    EXPECT_TRUE(prompter.shown.empty()) << "no exit question";

    // Saved after a change: undoing past the save is a change again, redoing
    // back to it is not.
    window->menuItem(MenuCommand::Redo)->trigger();
    ASSERT_TRUE(document.modified);
    window->menuItem(MenuCommand::SaveProject)->trigger();
    ASSERT_FALSE(document.modified);
    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_TRUE(document.modified);
    window->menuItem(MenuCommand::Redo)->trigger();
    EXPECT_FALSE(document.modified);
}

TEST_F(EditingWindowTest, AChannelCountAnsweredNoShowsTheOldCountAgain)
{
    showTab(MainTab::Directions);
    prompter.answers = {Answer::No};
    ui().channelCountBox->setCurrentIndex(1);
    emit ui().channelCountBox->activated(1);
    EXPECT_EQ(ui().channelCountBox->currentText(), "64");
    prompter.answers = {Answer::Yes};
    ui().channelCountBox->setCurrentIndex(1);
    emit ui().channelCountBox->activated(1);
    EXPECT_EQ(config().channelCount, 16);
    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_EQ(config().channelCount, 64);
    EXPECT_EQ(ui().channelCountBox->currentText(), "64");
}

TEST_F(EditingWindowTest, AFullDayClosesTheAddDialogBeforeItsMessage)
{
    for (int slot = 0; slot < SlotCount; ++slot)
        config().calendar[0][slot] = {0, static_cast<std::uint8_t>(slot), 4};
    showTab(MainTab::Directions);
    ui().weekdayTabs->setCurrentIndex(0);
    window->editing().calendarPopupChosen(numberOf(CalendarPopupItem::Add));
    auto* alarm = dialog<AlarmDialog>();
    ASSERT_NE(alarm, nullptr);
    QPointer<AlarmDialog> watched = alarm;
    bool openAtMessage = true;
    prompter.onShow = [&](const Message&) { openAtMessage = watched && watched->isVisible(); };
    alarm->okButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Список переполнен.\nНет места для новой записи.");
    EXPECT_FALSE(openAtMessage);
    EXPECT_EQ(window->editing().editingDialog(), nullptr);

    // "Редактировать" needs a row in use.
    ui().calendarList->clearSelection();
    window->editing().calendarPopupChosen(numberOf(CalendarPopupItem::Edit));
    EXPECT_EQ(window->editing().editingDialog(), nullptr);
    ui().calendarList->topLevelItem(5)->setSelected(true);
    window->editing().calendarPopupChosen(numberOf(CalendarPopupItem::Edit));
    auto* edit = dialog<AlarmDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->values().hour, 5);
    cancelOpenDialog();
}


// A pop-up menu shown and closed without an item, with Escape or with
// "Отмена", changes nothing: no unsaved changes, no "*" in the title, no
// step to undo.
TEST_F(EditingWindowTest, APopupClosedWithoutAnItemLeavesTheProjectUnmodified)
{
    config().directionKind[0] = KindTransport;
    config().directionKind[1] = KindPedestrian;
    config().stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
    config().calendar[0][0] = {0, 7, 4};
    window->editing().showDocument();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    showTab(MainTab::Directions);
    showTab(MainTab::Programs);
    ASSERT_FALSE(document.modified);
    const Configuration start = config();

    struct Case {
        const char* name;
        MainTab tab;
        std::function<void(EditingWindowTest&)> rightClick;
        std::function<QMenu*(EditingArea&)> popup;
    };
    const Case cases[] = {
        {"step header", MainTab::Programs, [](auto& t) { t.clickStepHeader(0, Qt::RightButton); },
         [](EditingArea& a) { return a.stepPopup(); }},
        {"a direction's label", MainTab::Programs, [](auto& t) { t.clickDiagramLabel(1, Qt::RightButton); },
         [](EditingArea& a) { return a.directionPopup(); }},
        {"the table's label", MainTab::Directions, [](auto& t) { t.clickTableLabel(0, Qt::RightButton); },
         [](EditingArea& a) { return a.directionPopup(); }},
        {"the calendar list", MainTab::Directions,
         [](auto& t) {
             QWidget* list = t.ui().calendarList->viewport();
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), list->mapToGlobal(QPoint(20, 10)));
             QApplication::sendEvent(list, &event);
         },
         [](EditingArea& a) { return a.calendarPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showTab(c.tab);
        for (const bool withCancel : {false, true}) {
            c.rightClick(*this);
            QMenu* popup = c.popup(window->editing());
            ASSERT_TRUE(popup->isVisible());
            if (withCancel) {
                QAction* cancel = popup->actions().back();
                ASSERT_EQ(cancel->text(), "Отмена");
                popup->close();
                cancel->trigger();
            } else {
                QTest::keyClick(popup, Qt::Key_Escape);
                EXPECT_FALSE(popup->isVisible());
            }
            QApplication::processEvents();
            window->redrawPass();
            EXPECT_FALSE(document.modified) << (withCancel ? "Отмена" : "Escape");
            EXPECT_FALSE(window->isWindowModified());
            EXPECT_FALSE(window->menuItem(MenuCommand::Undo)->isEnabled());
            EXPECT_EQ(window->editing().editingDialog(), nullptr);
            EXPECT_TRUE(config() == start);
        }
    }
}

}  // namespace
