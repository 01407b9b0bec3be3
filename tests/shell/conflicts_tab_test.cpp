// The tab "Конфликты" in the real main window: clicks and keys on the grid
// change the safety tables through the editor, "Правка" takes them back, and
// the grid follows the direction rows.

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "shell/conflicts_area.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

using Look = ConflictsGrid::CellLook;

class ConflictsTabTest : public MainWindowTest {
public:
    ConflictsGrid* grid() { return window->conflicts().grid(); }
    const SafetyTable& tables() { return *document.project.safety; }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid()->viewport(), button, {}, grid()->cellRect(row, column).center());
    }
    void open()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        showTab(MainTab::Conflicts);
    }
};

TEST_F(ConflictsTabTest, ClicksAndDigitsEditTheTablesThroughTheEditor)
{
    for (int d : {0, 1, 2})
        config().directionKind[d] = KindTransport;
    config().directionKind[3] = KindTvp1;  // a call panel has no row
    config().directionKind[4] = KindPedestrian;
    open();
    ASSERT_EQ(grid()->directions(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_FALSE(document.project.safety);
    EXPECT_EQ(grid()->lookOf(0, 3), Look::NoConflict);
    EXPECT_EQ(grid()->lookOf(2, 2), Look::Diagonal);

    click(0, 3);  // directions 1 and 5
    ASSERT_TRUE(document.project.safety) << "the first edit creates the tables";
    EXPECT_TRUE(tables().conflicts(0, 4));
    EXPECT_TRUE(tables().conflicts(4, 0));
    EXPECT_EQ(grid()->lookOf(3, 0), Look::IntergreenMissing);
    QTest::keyClicks(grid(), "12");
    EXPECT_EQ(tables().intergreen[0][4], 12);
    EXPECT_EQ(tables().intergreen[4][0], NoIntergreen);
    EXPECT_EQ(grid()->lookOf(0, 3), Look::Conflict);
    EXPECT_EQ(grid()->cellText(0, 3), QStringLiteral("12"));
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->menuItem(MenuCommand::Undo)->text(), QStringLiteral("Отменить: промежуточное время"));
    // Both digits were one step; after taking it back a digit begins anew.
    window->menuItem(MenuCommand::Undo)->trigger();
    window->redrawPass();
    EXPECT_EQ(tables().intergreen[0][4], NoIntergreen);
    EXPECT_EQ(grid()->lookOf(0, 3), Look::IntergreenMissing);
    QTest::keyClicks(grid(), "3");
    EXPECT_EQ(tables().intergreen[0][4], 3);

    // The keyboard: arrows, space, digits, Delete; the diagonal takes nothing.
    QTest::keyClick(grid(), Qt::Key_Left);  // row 0, column 2: directions 1 and 3
    QTest::keyClick(grid(), Qt::Key_Space);
    EXPECT_TRUE(tables().conflicts(2, 0));
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);  // the diagonal of direction 3
    QTest::keyClicks(grid(), "4");
    QTest::keyClick(grid(), Qt::Key_Space);
    QTest::keyClick(grid(), Qt::Key_Left);
    QTest::keyClick(grid(), Qt::Key_Left);  // direction 3 to direction 1
    QTest::keyClicks(grid(), "7");
    EXPECT_EQ(tables().intergreen[2][0], 7);
    QTest::keyClick(grid(), Qt::Key_Left);  // the minimum green of direction 3
    QTest::keyClicks(grid(), "256");  // past 255: the 6 starts again
    EXPECT_EQ(tables().minGreen[2], 6);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(tables().minGreen[2], 0);
    QTest::keyClick(grid(), Qt::Key_Right);
    QTest::keyClick(grid(), Qt::Key_Backspace);
    EXPECT_EQ(tables().intergreen[2][0], NoIntergreen);
    EXPECT_TRUE(tables().conflicts(2, 0));

    // A right click selects without toggling; a click on the diagonal does nothing.
    const SafetyTable before = tables();
    click(1, 0, Qt::RightButton);
    click(1, 1);
    EXPECT_TRUE(tables() == before);
    EXPECT_EQ(grid()->selectedRow(), 1);
    EXPECT_EQ(grid()->selectedColumn(), 1);

    // "Правка" takes the steps back one by one, to empty tables.
    QAction* undo = window->menuItem(MenuCommand::Undo);
    int steps = 0;
    while (undo->isEnabled()) {
        undo->trigger();
        ++steps;
    }
    EXPECT_EQ(steps, 8);  // conflict, 3, space, 7, 256 (two numbers), Delete, Backspace
    EXPECT_EQ(document.project.safety, SafetyTable::empty());
}

TEST_F(ConflictsTabTest, TheGridFollowsTheDirectionRowsAndTheSuggestion)
{
    for (int d : {0, 1, 2})
        config().directionKind[d] = KindTransport;
    // Program 4: 1 and 2 go together, 3 alone.
    config().stepTable[3][0] = {StepPhase, 1, 5, 0, 0};
    config().stepSignals[3][0][0] = config().stepSignals[3][0][1] = SignalGreen;
    config().stepTable[3][1] = {StepPhase, 1, 5, 0, 0};
    config().stepSignals[3][1][2] = SignalGreen;
    open();
    prompter.answers = {Answer::Yes};
    window->conflicts().suggestButton()->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find(": 2."), std::string::npos) << prompter.shown[0].text;
    EXPECT_EQ(grid()->lookOf(0, 2), Look::IntergreenMissing);
    EXPECT_EQ(grid()->lookOf(1, 2), Look::IntergreenMissing);
    EXPECT_EQ(grid()->lookOf(0, 1), Look::NoConflict);

    // Direction 1 goes (as the direction table's menu does it): the grid
    // shows two rows on the next redraw, the conflict of 2 and 3 now 1 and 2.
    document.context.currentDirection = 0;
    window->editing().editor().deleteDirection();
    window->redrawPass();
    ASSERT_EQ(grid()->directions(), (std::vector<int>{0, 1}));
    EXPECT_EQ(grid()->lookOf(0, 1), Look::IntergreenMissing);
    window->menuItem(MenuCommand::Undo)->trigger();
    window->redrawPass();
    EXPECT_EQ(grid()->directions().size(), 3u);
    EXPECT_EQ(grid()->lookOf(0, 2), Look::IntergreenMissing);
}

TEST_F(ConflictsTabTest, AProjectWithoutDirectionsShowsAnEmptyGridAndTakesNoKeys)
{
    open();
    EXPECT_TRUE(grid()->directions().empty());
    EXPECT_EQ(grid()->selectedRow(), -1);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(150, 60));
    QTest::keyClicks(grid(), "5 ");
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_FALSE(document.project.safety);
    EXPECT_FALSE(window->menuItem(MenuCommand::Undo)->isEnabled());
}

}  // namespace
