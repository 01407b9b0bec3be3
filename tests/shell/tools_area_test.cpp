// "Тест" and "Имитатор" on their own: the verdict goes to the error area,
// and the simulator opens only for a configuration the checker passes and
// while no editing dialog is open.

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "checker/checker.h"
#include "crossroads.h"
#include "files/qt_path.h"
#include "shell/tools_area.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class ToolsAreaTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    QTemporaryDir folder;
    QWidget window;
    std::vector<QStringList> verdicts;
    bool editing = false;
    int simulatorHelps = 0;
    ToolsArea area{document, prompter,
                   ToolsArea::Wiring{loadedPictures(), window, dialogs, pathOf(folder.path()),
                                    [this](const QStringList& lines) { verdicts.push_back(lines); },
                                    [this] { return editing; }, [this] { ++simulatorHelps; }}};
};

}  // namespace

TEST_F(ToolsAreaTest, TestShowsTheCheckersVerdict)
{
    area.runTest();
    document.project.config = examples::buildCrossroads();
    area.runTest();
    ASSERT_EQ(verdicts.size(), 2u);
    const std::string refused = checkConfiguration(Document().project.config).text;
    const std::string passed = checkConfiguration(examples::buildCrossroads()).text;
    ASSERT_NE(refused, passed);
    EXPECT_EQ(verdicts[0], QStringList{QString::fromStdString(refused)});
    EXPECT_EQ(verdicts[1], QStringList{QString::fromStdString(passed)});
    EXPECT_TRUE(prompter.shown.empty());

    // With safety tables beside the project, "Тест" holds the programs to them:
    // the example's main street goes with the walk across the side street.
    document.project.safety = SafetyTable::empty();
    document.project.safety->setConflict(0, 3, true);
    area.runTest();
    ASSERT_EQ(verdicts.size(), 3u);
    ASSERT_EQ(verdicts[2].size(), 1);
    EXPECT_TRUE(verdicts[2][0].contains(QStringLiteral("Конфликтующие направления №1 и №4 получают право проезда одновременно")))
        << verdicts[2][0].toStdString();

    // With flows the programs cannot serve, a warning a direction below the verdict.
    document.project.safety.reset();
    document.project.traffic = examples::buildCrossroadsTraffic();
    document.project.traffic->programs[3].flowVehPerHour[1] = 600;  // the side street in the day program
    area.runTest();
    ASSERT_EQ(verdicts.size(), 4u);
    // x = 600·77/(1700·21) = 1.29 (a cycle of 77 s, 20 + 3 − 2 s of green).
    EXPECT_EQ(verdicts[3], (QStringList{QString::fromStdString(passed),
                                        QStringLiteral("( Программа № 4   Направление №2 ) - Степень насыщения 1,29 "
                                                       "больше допустимой 0,90")}));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ToolsAreaTest, TheSimulatorOnlyForAConfigurationThatPasses)
{
    area.startSimulation();
    EXPECT_EQ(area.simulatorWindow(), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);

    document.project.config = examples::buildCrossroads();
    editing = true;
    area.startSimulation();
    EXPECT_EQ(area.simulatorWindow(), nullptr) << "not over an editing dialog";
    EXPECT_EQ(prompter.shown.size(), 1u);

    editing = false;
    area.startSimulation();
    SimulatorWindow* simulator = area.simulatorWindow();
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->parentWidget(), &window);
    area.startSimulation();
    EXPECT_EQ(area.simulatorWindow(), simulator) << "one simulator at a time";
    simulator->close();
}

// F1 in the simulator opens its chapter of the manual (the main window's F1,
// the contents, does not reach the application-modal simulator).
TEST_F(ToolsAreaTest, F1InTheSimulatorAsksForItsChapter)
{
    document.project.config = examples::buildCrossroads();
    area.startSimulation();
    SimulatorWindow* simulator = area.simulatorWindow();
    ASSERT_NE(simulator, nullptr);
    simulator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(simulator));
    EXPECT_EQ(simulatorHelps, 0);
    QTest::keyClick(simulator, Qt::Key_F1);
    EXPECT_EQ(simulatorHelps, 1);
    simulator->close();
}
