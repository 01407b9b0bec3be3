// The simulator window with safety tables: a violation reached while
// running outlines the heads involved and is told under the controls, until
// a step without one or "Стоп"; a run stepped by "шаг вперед" says that its
// times are shortened by hand and measures nothing across them; without
// tables the window is as before.

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include "checker/safety_check.h"
#include "crossroads.h"
#include "files/qt_path.h"
#include "simulator/simulator_window.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "views/pictures/pictures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// The example's directions (indices) and the places "Расставить светофоры"
// gives their heads: along the top, five a row.
constexpr int Main = 0, Side = 1, WalkAcrossSide = 3;
constexpr int DayPlan = 3;
QPoint headTopEdge(int place) { return {10 + place % 5 * PlacedHeadsPitchX + HeadSide / 2, 10 + place / 5 * PlacedHeadsPitchY - ViolationOutlineMargin}; }
const QPoint MainOutline = headTopEdge(0), SideOutline = headTopEdge(1), WalkOutline = headTopEdge(3);

const Pictures& pictures()
{
    static Pictures loaded;
    static const std::string error = loaded.load();
    EXPECT_EQ(error, "");
    return loaded;
}

class SafetyWindowTest : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    Configuration config = examples::buildCrossroads();
    SimulatorMemory memory;
    ScriptedPrompter prompter;
    ScriptedFileDialogs fileDialogs;
    Bytes plan;
    std::unique_ptr<SimulatorWindow> window;

    // The main street and the pedestrians crossing the side street conflict
    // (they have green together); the side street's green must end 8 s
    // before the main street's starts (the example gives 3 s).
    static SafetyTable tables()
    {
        SafetyTable table = SafetyTable::empty();
        table.setConflict(Main, WalkAcrossSide, true);
        table.setConflict(Side, Main, true);
        table.setIntergreen(Side, Main, 8);
        return table;
    }

    void open(std::optional<SafetyTable> safety)
    {
        SimulatorServices services{pictures(), prompter, fileDialogs, pathOf(programDir.path()), plan,
                                   programDir.filePath("project.ptm"), {}, std::move(safety)};
        window = std::make_unique<SimulatorWindow>(config, memory, std::move(services));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->menuItemChosen(PlaceHeadsItem);
        // A Monday at 10:00: the day plan, program 4.
        window->controls().dateField->setDate(QDate(2024, 6, 3));
        window->controls().timeField->setTime(QTime(10, 0));
        window->setClockFromFields();
        window->controls().startButton->click();
    }
    // "шаг вперед": the next step entered.
    void stepForward() { window->controls().stepButton->click(); }
    bool outlined(QPoint at) const { return window->frame().pixel(at) == ViolationOutline; }
    QString line() const { return window->controls().safetyLine->text(); }
};

TEST_F(SafetyWindowTest, AViolationOutlinesTheHeadsAndIsToldUntilAStepWithoutOne)
{
    open(tables());
    EXPECT_EQ(window->size(), QSize(500, 600 + SimulatorWindow::SafetyLineHeight));
    EXPECT_EQ(window->controls().safetyLine->geometry().top(), 600);
    EXPECT_TRUE(line().isEmpty());

    stepForward();  // step 1: the main street and the walk across the side street green together
    const SafetyFinding shared{SafetyRule::SharedRightOfWay, DayPlan, 0, Main, WalkAcrossSide, 0, 0};
    const QString byHand = QStringLiteral(
        "Времена сокращены вручную (\"шаг вперед\"): промежуточные времена и зелёные через сокращённый такт "
        "не проверяются.");
    ASSERT_EQ(window->shownViolations(), std::vector<SafetyFinding>{shared});
    EXPECT_EQ(line(), byHand + "\n" + QString::fromStdString(safetyFindingText(config, shared)));
    EXPECT_TRUE(outlined(MainOutline));
    EXPECT_TRUE(outlined(WalkOutline));
    EXPECT_FALSE(outlined(SideOutline));

    stepForward();  // step 2: both flash green, still right of way
    EXPECT_EQ(window->shownViolations().size(), 1u);
    stepForward();  // step 3: yellow, nothing
    EXPECT_TRUE(window->shownViolations().empty());
    EXPECT_EQ(line(), byHand);
    EXPECT_FALSE(outlined(MainOutline));
    EXPECT_FALSE(outlined(WalkOutline));

    // The side street's phase and its end (the ТВП step passed over), then
    // step 1 again: the shared green. The main street's green comes 1 s
    // after the side street's, but only because "шаг вперед" ended each step
    // after one second: no intergreen the Controller could run, not told.
    for (int step = 0; step < 3; ++step)
        stepForward();
    EXPECT_TRUE(window->shownViolations().empty());
    stepForward();
    EXPECT_EQ(window->shownViolations(), (std::vector<SafetyFinding>{shared}));
    EXPECT_EQ(line(), byHand + "\n" + QString::fromStdString(safetyFindingText(config, shared)));
    EXPECT_EQ(window->controls().safetyLine->toolTip(), QString::fromStdString(safetyFindingText(config, shared)));
    EXPECT_FALSE(outlined(SideOutline));

    window->controls().stopButton->click();
    EXPECT_TRUE(window->shownViolations().empty());
    EXPECT_TRUE(line().isEmpty()) << "\"Стоп\" forgets the stepping too";
    EXPECT_FALSE(outlined(MainOutline));
    EXPECT_FALSE(outlined(SideOutline));
}

TEST_F(SafetyWindowTest, WithoutSafetyTablesNothingIsWatched)
{
    open(std::nullopt);
    EXPECT_EQ(window->size(), QSize(500, 600));
    EXPECT_EQ(window->controls().safetyLine, nullptr);
    for (int step = 0; step < 8; ++step) {
        stepForward();
        EXPECT_TRUE(window->shownViolations().empty());
        EXPECT_FALSE(outlined(MainOutline));
    }
}

}  // namespace
