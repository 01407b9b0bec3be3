// The tab "Расчёт цикла" in the real main window: it shows the one result of
// the timing for the program chosen as on the programs tab, every edit goes
// through the editor (one undo step each), and "Применить к программе" puts
// the proposed times into the step grid as one step.

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "crossroads.h"
#include "shell/timing_area.h"
#include "shell/shell_texts.h"
#include "support/shell_fixture.h"
#include "timing/timing_texts.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class TimingTabTest : public MainWindowTest {
public:
    TimingArea& tab() { return window->timing(); }
    QString cell(int row, int column) { return tab().directionTable()->item(row, column)->text(); }
    QString phaseCell(int row, int column) { return tab().phaseTable()->item(row, column)->text(); }
    void open(bool withTraffic = true)
    {
        document.project.config = examples::buildCrossroads();
        if (withTraffic)
            document.project.traffic = examples::buildCrossroadsTraffic();
        window->configurationReplaced();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        showTab(MainTab::Timing);
    }
    // Types into a cell of the directions table as the user does: the cell's
    // editor, the text, Enter.
    void type(int row, int column, const QString& text)
    {
        QTableWidget* table = tab().directionTable();
        table->setFocus();
        table->setCurrentCell(row, column);
        table->editItem(table->item(row, column));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, table) << "no cell editor";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text in a queued call, the tab shows the
        // figures in the next one: two turns of the event loop.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::string undoItem() { return window->menuItem(MenuCommand::Undo)->text().toStdString(); }
};

TEST_F(TimingTabTest, ShowsTheResultOfTheProgramChosenAsOnTheProgramsTab)
{
    open();
    ASSERT_TRUE(tab().result());
    const TimingResult expected = computeTiming(*timingInputFor(document.project, 3));
    EXPECT_EQ(tab().result()->proposedCycleSeconds, expected.proposedCycleSeconds);
    // The day program: the two streets and the tram straight on (the turns are not green in it).
    EXPECT_EQ(tab().directions(), (std::vector<int>{0, 1, 5}));
    ASSERT_EQ(tab().directionTable()->rowCount(), 3);
    EXPECT_EQ(cell(2, TimingArea::ColumnDirection), QStringLiteral("6.1"));
    EXPECT_EQ(cell(0, TimingArea::ColumnFlow), QStringLiteral("1100"));
    EXPECT_EQ(cell(0, TimingArea::ColumnLanes), QStringLiteral("2"));
    const DirectionTiming& main = expected.directions[0];
    EXPECT_EQ(cell(0, TimingArea::ColumnDegreeNow), QString::fromStdString(decimalText(main.current.degreeOfSaturation, 3)));
    EXPECT_EQ(cell(0, TimingArea::ColumnDelayProposed), QString::fromStdString(decimalText(*main.proposed.delaySeconds, 1)));
    ASSERT_EQ(tab().phaseTable()->rowCount(), 2);
    EXPECT_EQ(phaseCell(0, TimingArea::ColumnStep), QStringLiteral("1"));
    EXPECT_EQ(phaseCell(1, TimingArea::ColumnStep), QStringLiteral("5"));
    EXPECT_EQ(phaseCell(1, TimingArea::ColumnTmainProposed), QString::number(expected.phases[1].proposedTmainSeconds));
    EXPECT_TRUE(tab().summaryLabel()->text().contains(QStringLiteral("C₀ = ") +
                                                      QString::fromStdString(decimalText(expected.optimumCycleSeconds, 1))));
    EXPECT_TRUE(tab().notesLabel()->text().contains(QString::fromStdString(std::string(timingtext::CallStepsNote))));

    // The peak program, chosen here: the programs tab shows it too.
    tab().programBox()->setCurrentIndex(4);
    EXPECT_EQ(document.context.currentProgram, 4);
    EXPECT_EQ(ui().programBox->currentIndex(), 4);
    EXPECT_EQ(tab().directions(), (std::vector<int>{0, 1, 4, 5, 6}));
    // Chosen on the programs tab: this tab follows at its next redraw.
    ui().programBox->setCurrentIndex(0);
    showTab(MainTab::Timing);
    EXPECT_EQ(tab().programBox()->currentIndex(), 0);
    EXPECT_FALSE(tab().result());
    EXPECT_FALSE(tab().applyButton()->isEnabled());
    EXPECT_EQ(tab().directionTable()->rowCount(), 0);
}

TEST_F(TimingTabTest, TypingAFlowIsAnEditorStepAndTheFiguresFollowAtOnce)
{
    open();
    const QString before = cell(1, TimingArea::ColumnDegreeNow);
    type(1, TimingArea::ColumnFlow, QStringLiteral("650"));
    EXPECT_EQ(document.project.traffic->programs[3].flowVehPerHour[1], 650);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(undoItem(), "Отменить: интенсивность движения");
    // x = 650·77/(1700·21) = 1.40: the side street above the aim.
    EXPECT_EQ(cell(1, TimingArea::ColumnDegreeNow), QStringLiteral("1,402"));
    EXPECT_EQ(cell(1, TimingArea::ColumnDelayNow), QStringLiteral("перегружено"));

    // A value out of range is refused: the stored one shows again.
    type(1, TimingArea::ColumnFlow, QStringLiteral("-5"));
    EXPECT_EQ(cell(1, TimingArea::ColumnFlow), QStringLiteral("650"));
    type(0, TimingArea::ColumnLanes, QStringLiteral("3"));
    EXPECT_EQ(document.project.traffic->directions[0].lanes, 3);
    type(0, TimingArea::ColumnSaturation, QStringLiteral("1750,5"));
    EXPECT_EQ(document.project.traffic->directions[0].saturationPerLaneVehPerHour, 1750.5);

    window->menuItem(MenuCommand::Undo)->trigger();
    window->menuItem(MenuCommand::Undo)->trigger();
    window->menuItem(MenuCommand::Undo)->trigger();
    showTab(MainTab::Timing);
    EXPECT_EQ(document.project.traffic, examples::buildCrossroadsTraffic());
    EXPECT_EQ(cell(1, TimingArea::ColumnDegreeNow), before);

    // The program's own inputs: one undo step for one field however often it changes.
    tab().lostTimeBox()->setValue(2.5);
    tab().lostTimeBox()->setValue(3);
    EXPECT_EQ(document.project.traffic->programs[3].lostTimeSeconds, 3);
    EXPECT_EQ(undoItem(), "Отменить: потерянное время");
    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_EQ(document.project.traffic->programs[3].lostTimeSeconds, 2);
    tab().cycleMaxBox()->setValue(90);
    EXPECT_EQ(document.project.traffic->programs[3].cycleMaxSeconds, 90);
    EXPECT_TRUE(tab().notesLabel()->text().contains(QString::fromStdString(std::string(timingtext::UpperLimitNote))));
}

TEST_F(TimingTabTest, AProjectWithoutTrafficGetsItFromTheFirstFlowTyped)
{
    open(false);
    EXPECT_FALSE(tab().result());
    EXPECT_TRUE(tab().notesLabel()->text().contains(QString::fromStdString(std::string(shelltext::TimingNoFlows))));
    ASSERT_EQ(tab().directionTable()->rowCount(), 3);
    EXPECT_EQ(cell(0, TimingArea::ColumnFlow), QString());
    EXPECT_EQ(cell(0, TimingArea::ColumnDegreeNow), QStringLiteral("—"));
    EXPECT_EQ(tab().phaseTable()->rowCount(), 2) << "the phases as written";
    type(0, TimingArea::ColumnFlow, QStringLiteral("600"));
    ASSERT_TRUE(document.project.traffic);
    EXPECT_TRUE(document.project.traffic->programs[3].present);
    ASSERT_TRUE(tab().result());
    EXPECT_EQ(tab().result()->directions.size(), 1u);
}

TEST_F(TimingTabTest, ApplyPutsTheProposedTimesIntoTheProgramAsOneStep)
{
    open();
    const Configuration written = config();
    const TimingResult proposed = *tab().result();
    QTest::mouseClick(tab().applyButton(), Qt::LeftButton);
    for (const PhaseTiming& phase : proposed.phases)
        EXPECT_EQ(config().stepTable[3][phase.step][FieldTmain], phase.proposedTmainSeconds);
    EXPECT_EQ(undoItem(), "Отменить: расчёт цикла в программе");
    EXPECT_TRUE(window->isWindowModified());
    // The tab shows the program as it now stands: nothing left to propose.
    EXPECT_EQ(tab().result()->currentCycleSeconds, proposed.proposedCycleSeconds);
    EXPECT_EQ(phaseCell(0, TimingArea::ColumnTmainNow), phaseCell(0, TimingArea::ColumnTmainProposed));

    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_TRUE(config() == written);
    showTab(MainTab::Timing);
    EXPECT_EQ(tab().result()->currentCycleSeconds, proposed.currentCycleSeconds);
}

}  // namespace
