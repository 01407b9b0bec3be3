// The tab "Конфликты" in the real main window: a click selects, keys and
// double clicks change the safety tables through the editor, "Правка" takes
// them back, a value above 255 is refused, "Предложить по программам" lists
// its pairs, the chosen program's intergreens stand beside the required ones,
// and the grid follows the direction rows.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "dialogs/suggest_conflicts_dialog.h"
#include "shell/conflicts_area.h"
#include "shell/step_findings.h"
#include "views/image_view.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

using Look = ConflictsGrid::CellLook;
using conflictgrid::MinGreenColumn;

class ConflictsTabTest : public MainWindowTest {
public:
    ConflictsGrid* grid() { return window->conflicts().grid(); }
    const SafetyTable& tables() { return *document.project.safety; }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid()->viewport(), button, {}, grid()->cellRect(row, column).center());
    }
    void select(int row, int column) { grid()->select(row, column); }
    void open()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        showTab(MainTab::Conflicts);
    }
};

TEST_F(ConflictsTabTest, AClickSelectsKeysAndDoubleClicksSwitchDigitsSetTimes)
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

    // Clicks of either button only select.
    click(0, 3);  // directions 1 and 5
    click(1, 0, Qt::RightButton);
    click(0, 3);
    EXPECT_FALSE(document.project.safety) << "a click changes nothing";
    EXPECT_EQ(grid()->selectedRow(), 0);
    EXPECT_EQ(grid()->selectedColumn(), 3);

    QTest::keyClick(grid(), Qt::Key_Return);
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
    QTest::keyClicks(grid(), "3");
    EXPECT_EQ(tables().intergreen[0][4], 3);

    // Clearing a conflict with a time asks; No keeps it, Yes clears it.
    prompter.answers = {Answer::No};
    QTest::keyClick(grid(), Qt::Key_Space);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Конфликт направлений");
    EXPECT_EQ(tables().intergreen[0][4], 3);
    prompter.answers = {Answer::Yes};
    QTest::keyClick(grid(), Qt::Key_Enter);  // the keypad's
    EXPECT_FALSE(tables().conflicts(0, 4));
    EXPECT_EQ(tables().intergreen[0][4], NoIntergreen);

    // A double click sets a conflict; on a conflicting pair it hands the
    // pair on and changes nothing.
    QSignalSpy activated(grid(), &ConflictsGrid::pairActivated);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(2, 0).center());
    EXPECT_TRUE(tables().conflicts(2, 0));
    EXPECT_EQ(activated.count(), 0);
    const SafetyTable set = tables();
    // The pair's calculation opens (its own test looks inside); closed here.
    bool calculationShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            calculationShown = true;
            dialog->close();
        }
    });
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(0, 2).center());
    EXPECT_TRUE(calculationShown);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0], (QList<QVariant>{0, 2}));
    EXPECT_TRUE(tables() == set);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(1, 1).center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(1, MinGreenColumn).center());
    EXPECT_TRUE(tables() == set) << "the diagonal and the minimum greens take no double click";
    EXPECT_EQ(activated.count(), 1);

    // The keyboard: arrows, digits, Delete; the diagonal takes nothing.
    select(2, 2);
    QTest::keyClicks(grid(), "4 ");
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(tables() == set);
    QTest::keyClick(grid(), Qt::Key_Left);
    QTest::keyClick(grid(), Qt::Key_Left);  // direction 3 to direction 1
    QTest::keyClicks(grid(), "7");
    EXPECT_EQ(tables().intergreen[2][0], 7);
    QTest::keyClick(grid(), Qt::Key_Right);
    QTest::keyClick(grid(), Qt::Key_Backspace);  // nothing there: no step
    QTest::keyClick(grid(), Qt::Key_Left);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(tables().intergreen[2][0], NoIntergreen);
    EXPECT_TRUE(tables().conflicts(2, 0));
    EXPECT_EQ(prompter.shown.size(), 2u) << "the two questions of the clear";

    // "Правка" takes the steps back one by one, to empty tables.
    QAction* undo = window->menuItem(MenuCommand::Undo);
    int steps = 0;
    while (undo->isEnabled()) {
        undo->trigger();
        ++steps;
    }
    EXPECT_EQ(steps, 6);  // Enter, 3, cleared, double click, 7, Delete
    EXPECT_EQ(document.project.safety, SafetyTable::empty());
}

TEST_F(ConflictsTabTest, AValueAbove255IsRefusedWithAMessageNeverTurnedIntoAnother)
{
    for (int d : {0, 1})
        config().directionKind[d] = KindTransport;
    open();
    struct Case {
        const char* name;
        int column;          // 1: IG(1, 2); MinGreenColumn: the minimum green of 1
        const char* typed;   // one entry
        int kept;            // what the cell holds after it
        int refusals;
        int next;            // a digit typed after the entry: a new one
    };
    const Case cases[] = {
        {"intergreen 256", 1, "256", 25, 1, 4},
        {"intergreen 255", 1, "255", 255, 0, 4},
        {"intergreen 2550", 1, "2550", 255, 1, 4},
        {"minimum green 300", MinGreenColumn, "300", 30, 1, 9},
        {"minimum green 0099", MinGreenColumn, "0099", 99, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(0, 1);
        QTest::keyClick(grid(), Qt::Key_Delete);
        select(0, MinGreenColumn);
        QTest::keyClick(grid(), Qt::Key_Delete);
        select(0, c.column);
        prompter.shown.clear();
        QTest::keyClicks(grid(), c.typed);
        auto held = [&] { return c.column == MinGreenColumn ? int(tables().minGreen[0]) : int(tables().intergreen[0][1]); };
        EXPECT_EQ(held(), c.kept);
        ASSERT_EQ(int(prompter.shown.size()), c.refusals);
        if (c.refusals > 0) {
            EXPECT_EQ(prompter.shown[0].title, "Конфликты");
            EXPECT_NE(prompter.shown[0].text.find("не может быть больше 255 с"), std::string::npos);
        }
        EXPECT_EQ(grid()->cellText(0, c.column), QString::number(c.kept));
        if (c.refusals > 0) {
            // The refused digit ended the entry: the next one begins anew.
            QTest::keyClicks(grid(), QString::number(c.next));
            EXPECT_EQ(held(), c.next);
        }
    }
}

TEST_F(ConflictsTabTest, TheSuggestionListsThePairsAndAddsTheTickedOnes)
{
    for (int d : {0, 1, 2, 3})
        config().directionKind[d] = KindTransport;
    for (int i = 0; i < 3; ++i)  // one tram group, rows 5..7
        config().directionKind[4 + i] = static_cast<std::uint8_t>(KindTramLeft + i);
    // Program 4: 1 and 2 go together, then 3, then 4; the tram rows never.
    config().stepTable[3][0] = {StepPhase, 1, 5, 0, 0};
    config().stepSignals[3][0][0] = config().stepSignals[3][0][1] = SignalGreen;
    config().stepTable[3][1] = {StepPhase, 1, 5, 0, 0};
    config().stepSignals[3][1][2] = SignalGreen;
    config().stepTable[3][2] = {StepPhase, 1, 5, 0, 0};
    config().stepSignals[3][2][3] = SignalGreen;
    config().stepSignals[3][2][4] = SignalGreen;  // 4 with the tram's left row
    open();

    // 1-3 1-4 1-5.1 1-6.1 1-7.1, 2-3 ... : every pair but 1-2, 4-5.1 and the
    // tram group's own three.
    QStringList lines;
    int untick = -1;
    auto answer = [&](bool add) {
        QTimer::singleShot(0, [&, add] {
            auto* dialog = qobject_cast<SuggestConflictsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            lines.clear();
            for (int row = 0; row < dialog->list()->count(); ++row)
                lines << dialog->list()->item(row)->text();
            if (untick >= 0)
                dialog->list()->item(untick)->setCheckState(Qt::Unchecked);
            (add ? dialog->addButton() : dialog->cancelButton())->click();
        });
    };
    answer(false);
    window->conflicts().suggestButton()->click();
    const QStringList expected = {"1 и 3",   "1 и 4",   "1 и 5.1", "1 и 6.1", "1 и 7.1", "2 и 3",   "2 и 4",
                                  "2 и 5.1", "2 и 6.1", "2 и 7.1", "3 и 4",   "3 и 5.1", "3 и 6.1", "3 и 7.1",
                                  "4 и 6.1", "4 и 7.1"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(document.project.safety) << "cancelled";

    untick = 0;
    answer(true);
    window->conflicts().suggestButton()->click();
    ASSERT_TRUE(document.project.safety);
    EXPECT_FALSE(tables().conflicts(0, 2)) << "unticked";
    EXPECT_TRUE(tables().conflicts(0, 3));
    EXPECT_TRUE(tables().conflicts(3, 6));
    EXPECT_FALSE(tables().conflicts(4, 5)) << "one tram group";
    EXPECT_FALSE(tables().conflicts(0, 1)) << "they go together";
    EXPECT_EQ(grid()->lookOf(0, 3), Look::IntergreenMissing);
    EXPECT_EQ(window->menuItem(MenuCommand::Undo)->text(), QStringLiteral("Отменить: конфликты по программам"));

    untick = -1;
    answer(true);
    window->conflicts().suggestButton()->click();
    EXPECT_EQ(lines, QStringList{"1 и 3"});
    EXPECT_TRUE(tables().conflicts(0, 2));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ConflictsTabTest, TheChosenProgramsIntergreensStandBesideTheRequiredOnes)
{
    for (int d : {0, 1, 2})
        config().directionKind[d] = KindTransport;
    // Program 5: 1 green 10 s, yellow 3 s, 2 green 10 s, yellow 2 s; 3 never.
    // 1 -> 2: 3 s at step 3; 2 -> 1: 2 s at step 1 (after the wrap).
    const int P5 = 4;
    const std::pair<std::int32_t, std::array<std::uint8_t, 2>> steps[] = {
        {10, {SignalGreen, SignalRed}}, {3, {SignalYellow, SignalRed}},
        {10, {SignalRed, SignalGreen}}, {2, {SignalRed, SignalYellow}}};
    for (int s = 0; s < 4; ++s) {
        config().stepTable[P5][s] = {s % 2 == 0 ? StepPhase : StepIntermediate, steps[s].first, steps[s].first, 0, 0};
        config().stepSignals[P5][s][0] = steps[s].second[0];
        config().stepSignals[P5][s][1] = steps[s].second[1];
    }
    document.project.safety = SafetyTable::empty();
    document.project.safety->setConflict(0, 1, true);
    document.project.safety->setIntergreen(0, 1, 3);
    document.project.safety->setIntergreen(1, 0, 4);
    document.project.safety->setConflict(0, 2, true);
    open();

    QComboBox* box = window->conflicts().programBox();
    ASSERT_EQ(box->count(), 14);  // none, 4..16
    EXPECT_EQ(grid()->pairCell(0, 1).given, QString()) << "no program chosen";
    box->setCurrentIndex(box->findData(P5));
    EXPECT_EQ(grid()->shownProgram(), P5);

    struct Expected {
        int row, column;
        const char* required;
        const char* given;
        bool isShort;
    };
    const Expected cells[] = {
        {0, 1, "3", "3", false},  // 1 -> 2: exactly enough
        {1, 0, "4", "2", true},   // 2 -> 1: 2 s of 4
        {0, 2, "", "", false},    // 3 never goes: nothing given
        {1, 2, "", "", false},    // no conflict
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
        const ConflictsGrid::PairCell cell = grid()->pairCell(e.row, e.column);
        EXPECT_EQ(cell.required, QString::fromUtf8(e.required));
        EXPECT_EQ(cell.given, QString::fromUtf8(e.given));
        EXPECT_EQ(cell.givenShort, e.isShort);
    }
    EXPECT_EQ(grid()->pairCell(1, 0).toolTip, QStringLiteral("2 → 1: задано 4 с; программа 5 дает 2 с (такт 1)"));
    EXPECT_EQ(grid()->pairCell(0, 2).toolTip,
              QStringLiteral("1 → 3: промежуточное время не задано; программа 5 не дает промежуточного времени этой паре"));
    // The pointer resting on the cell shows it.
    const QPoint over = grid()->cellRect(1, 0).center();
    QHelpEvent help(QEvent::ToolTip, over, grid()->viewport()->mapToGlobal(over));
    QApplication::sendEvent(grid()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), grid()->pairCell(1, 0).toolTip);
    QToolTip::hideText();

    // The program edited elsewhere: the next redraw measures it again.
    config().stepTable[P5][3][FieldTmain] = 5;
    window->redrawPass();
    EXPECT_EQ(grid()->pairCell(1, 0).given, QStringLiteral("5"));
    EXPECT_FALSE(grid()->pairCell(1, 0).givenShort);

    box->setCurrentIndex(0);
    EXPECT_EQ(grid()->shownProgram(), -1);
    EXPECT_EQ(grid()->pairCell(1, 0).given, QString());
    const QImage picture = grid()->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

TEST_F(ConflictsTabTest, TheStepGridMarksTheStepsFindingsName)
{
    for (int d : {0, 1})
        config().directionKind[d] = KindTransport;
    // Program 5: 1 green, yellow 3 s, 2 green, yellow 2 s. IG(2, 1) = 4 is
    // short at step 1 (2 s), IG(1, 2) = 3 is met at step 3.
    const int P5 = 4;
    const std::int32_t tmain[] = {10, 3, 10, 2};
    const std::uint8_t one[] = {SignalGreen, SignalYellow, SignalRed, SignalRed};
    const std::uint8_t two[] = {SignalRed, SignalRed, SignalGreen, SignalYellow};
    for (int s = 0; s < 4; ++s) {
        config().stepTable[P5][s] = {s % 2 == 0 ? StepPhase : StepIntermediate, tmain[s], tmain[s], 0, 0};
        config().stepSignals[P5][s][0] = one[s];
        config().stepSignals[P5][s][1] = two[s];
    }
    document.project.safety = SafetyTable::empty();
    document.project.safety->setConflict(0, 1, true);
    document.project.safety->setIntergreen(0, 1, 3);
    document.project.safety->setIntergreen(1, 0, 4);
    document.context.currentProgram = P5;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    showTab(MainTab::Programs);

    auto bandColour = [&](int step) { return window->diagramImage().pixelColor(diagram::columnX(step) + 45, 3); };
    const StepFindings& marks = window->stepFindings();
    EXPECT_TRUE(marks.flagged().test(0));
    EXPECT_EQ(marks.flagged().count(), 1u);
    EXPECT_EQ(bandColour(0), diagram::FlaggedStep);
    EXPECT_EQ(bandColour(2), diagram::Background);
    EXPECT_NE(marks.textOf(0).indexOf(QStringLiteral("2 с, а требуется 4 с")), -1) << marks.textOf(0).toStdString();
    EXPECT_EQ(marks.textOf(2), QString());
    // The pointer resting on the step's header shows them.
    auto tipAt = [&](int step) {
        QWidget* view = ui().diagramView;
        const QPoint at = QPoint(diagram::columnX(step) + 20, 10) + view->contentsRect().topLeft();
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(0), marks.textOf(0));
    QToolTip::hideText();

    // Mended (the second yellow 4 s): the mark goes at the next redraw.
    config().stepTable[P5][3][FieldTmain] = 4;
    window->redrawPass();
    EXPECT_FALSE(marks.flagged().any());
    EXPECT_EQ(bandColour(0), diagram::Background);
    // No tables, no marks; a fixed program is never marked.
    config().stepTable[P5][3][FieldTmain] = 2;
    document.project.safety.reset();
    window->redrawPass();
    EXPECT_FALSE(marks.flagged().any());
}

TEST_F(ConflictsTabTest, TheGridFollowsTheDirectionRows)
{
    for (int d : {0, 1, 2})
        config().directionKind[d] = KindTransport;
    document.project.safety = SafetyTable::empty();
    document.project.safety->setConflict(0, 2, true);
    document.project.safety->setConflict(1, 2, true);
    open();
    EXPECT_EQ(grid()->lookOf(0, 2), Look::IntergreenMissing);
    EXPECT_EQ(grid()->lookOf(0, 1), Look::NoConflict);

    // Direction 1 goes (as the direction table's menu does it): the grid
    // shows two rows on the next redraw, the conflict of 2 and 3 now 1 and 2.
    document.context.currentDirection = 0;
    window->editing().editor().deleteDirection();
    window->redrawPass();
    ASSERT_EQ(grid()->directions(), (std::vector<int>{0, 1}));
    EXPECT_EQ(grid()->lookOf(0, 1), Look::IntergreenMissing);
    ASSERT_TRUE(window->editing().editor().undo());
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
