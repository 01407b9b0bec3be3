// The editing area on its own, over the two tabs' controls on a bare page:
// the calendar list and its pop-up menu, copying a day plan, the undo
// items, and a configuration replaced as a whole.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "shell/editing_area.h"
#include "support/scripted_prompter.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Runs an EditingArea without the main window: the fixture owns the document, the controls, the
// two drawings and the undo actions, and hands them over in SetUp(). Tests change the document
// directly and call showDocument() to bring the controls in line.
class EditingAreaTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    QWidget window;
    // The pages are members as well as children of `window`. Declared after it, they are destroyed
    // first and leave their parent, which would otherwise delete them itself.
    QWidget directionsPage{&window};
    QWidget programsPage{&window};
    MainControls ui;
    CanvasText text{gridFont()};
    TimeDiagram diagram{loadedPictures(), text};
    DirectionTable directionTable{loadedPictures(), text};
    QAction undoItem, redoItem;
    int recoloured = 0;
    // Declared last, so it is destroyed before the objects it was wired to.
    std::unique_ptr<EditingArea> area;

    void SetUp() override
    {
        document.project.config = Configuration::startValues();
        document.context.currentProgram = 3;
        // The tabs fill `ui` with controls, so both have to be built before the editing area is
        // given it.
        buildDirectionsTab(&directionsPage, ui, &directionTable.image());
        buildProgramsTab(&programsPage, ui, &diagram.image());
        area = std::make_unique<EditingArea>(
            document, prompter,
            EditingArea::Wiring{loadedPictures(), window, ui, diagram, directionTable, undoItem, redoItem,
                               [this] { ++recoloured; }});
        area->showDocument();
    }

    QStringList calendarRow(int slot) const
    {
        const QTreeWidgetItem* row = ui.calendarList->topLevelItem(slot);
        return {row->text(0), row->text(1)};
    }
};

}  // namespace

TEST_F(EditingAreaTest, TheDocumentShownInTheControls)
{
    document.project.config.channelCount = 24;
    // An entry is minute, hour, program: {5, 7, 4} in slot 1 reads "07:05" and "04" in the list's
    // second row.
    document.project.config.calendar[2][1] = {5, 7, 4};
    document.context.currentProgram = 9;
    ui.weekdayTabs->setCurrentIndex(2);
    area->showDocument();
    EXPECT_EQ(ui.channelCountBox->currentText(), QStringLiteral("24"));
    EXPECT_EQ(ui.programBox->currentIndex(), 9);
    EXPECT_EQ(calendarRow(1), (QStringList{QStringLiteral("07:05"), QStringLiteral("04")}));
    EXPECT_EQ(calendarRow(0), (QStringList{QString(), QString()}));

    ui.programBox->setCurrentIndex(5);
    EXPECT_EQ(document.context.currentProgram, 5) << "the program box chooses the shown program";
}

TEST_F(EditingAreaTest, ACopiedDayPlanCanBeTakenBack)
{
    document.project.config.calendar[0][0] = {30, 6, 5};
    document.project.config.calendar[0][1] = {0, 22, 2};
    // The day on the shown tab is the target, and the box beside the button names the source: day
    // 0 is copied to day 4.
    ui.weekdayTabs->setCurrentIndex(4);
    ui.copyDayBox->setCurrentIndex(0);
    EXPECT_FALSE(undoItem.isEnabled());
    ui.copyDayButton->click();
    EXPECT_EQ(document.project.config.calendar[4], document.project.config.calendar[0]);
    EXPECT_EQ(calendarRow(0), (QStringList{QStringLiteral("06:30"), QStringLiteral("05")}));
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_TRUE(undoItem.isEnabled());
    EXPECT_FALSE(redoItem.isEnabled());
    EXPECT_NE(undoItem.text(), QStringLiteral("Отменить")) << "the item names the step it takes back";

    undoItem.trigger();
    EXPECT_FALSE(isOccupied(document.project.config.calendar[4][0]));
    EXPECT_EQ(calendarRow(0), (QStringList{QString(), QString()}));
    // One call for the copy and the undo together; the redo below adds the second.
    EXPECT_EQ(recoloured, 1);
    EXPECT_TRUE(redoItem.isEnabled());
    redoItem.trigger();
    EXPECT_EQ(document.project.config.calendar[4], document.project.config.calendar[0]);
    EXPECT_EQ(recoloured, 2);
}

TEST_F(EditingAreaTest, TheCalendarPopupDeletesTheSelectedEntryOfTheShownDay)
{
    document.project.config.calendar[1][0] = {0, 7, 4};
    document.project.config.calendar[1][1] = {0, 9, 6};
    ui.weekdayTabs->setCurrentIndex(1);
    area->showCalendarPopup(QPoint(10, 10));
    EXPECT_EQ(area->popupContext(), PopupContext::Calendar);
    area->calendarPopup()->close();
    area->calendarPopupChosen(numberOf(CalendarPopupItem::Delete));
    EXPECT_TRUE(isOccupied(document.project.config.calendar[1][0])) << "nothing selected: nothing deleted";

    ui.calendarList->setCurrentItem(ui.calendarList->topLevelItem(0));
    area->calendarPopupChosen(numberOf(CalendarPopupItem::Delete));
    // Deleting closes the gap: the 09:00 entry moves up into slot 0, and slot 1 becomes free.
    EXPECT_EQ(calendarRow(0), (QStringList{QStringLiteral("09:00"), QStringLiteral("06")}));
    EXPECT_FALSE(isOccupied(document.project.config.calendar[1][1]));

    ui.calendarList->setCurrentItem(ui.calendarList->topLevelItem(0));
    // If the selection survived the change of day, the next Delete would hit an entry of the new
    // day that nobody picked.
    ui.weekdayTabs->setCurrentIndex(2);
    EXPECT_TRUE(ui.calendarList->selectedItems().isEmpty()) << "a selection belongs to its day";
}

TEST_F(EditingAreaTest, AReplacedConfigurationHasNoHistoryAndShowsItsTop)
{
    document.project.config.calendar[0][0] = {30, 6, 5};
    ui.weekdayTabs->setCurrentIndex(1);
    ui.copyDayButton->click();
    ASSERT_TRUE(undoItem.isEnabled());
    ui.directionTableScroll->setValue(12);

    // The configuration is exchanged behind the editor's back, so configurationReplaced() has to
    // follow. The old undo steps belong to values that are gone, and the scroll position to the
    // old table.
    document.project.config = Configuration::startValues();
    document.project.config.channelCount = 32;
    area->configurationReplaced();
    EXPECT_FALSE(undoItem.isEnabled());
    EXPECT_EQ(ui.directionTableScroll->value(), 0);
    EXPECT_EQ(ui.channelCountBox->currentText(), QStringLiteral("32"));
}

TEST_F(EditingAreaTest, TheStepPopupOnlyForAProgramThatCanBeEdited)
{
    ui.programBox->setCurrentIndex(1);  // a fixed program
    // x = 63 * 2 + 30 = 156 is the middle of the second step's column, after the label column and
    // the first step; y = 40 is in the header. The same click is repeated below for an editable
    // program, so only the program makes the difference.
    area->diagramClick(QPoint(63 * 2 + 30, 40), 1, QPoint(0, 0));
    EXPECT_EQ(area->popupContext(), PopupContext::None);
    ui.programBox->setCurrentIndex(6);
    area->diagramClick(QPoint(63 * 2 + 30, 40), 1, QPoint(0, 0));
    EXPECT_EQ(area->popupContext(), PopupContext::Step);
    area->stepPopup()->close();
    EXPECT_EQ(area->editingDialog(), nullptr);
}
