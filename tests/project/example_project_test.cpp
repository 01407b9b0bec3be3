#include <gtest/gtest.h>

#include "checker/checker.h"
#include "checker/intergreen_calculation.h"
#include "checker/safety_check.h"
#include "crossroads.h"
#include "crossroads_plan.h"
#include "project/project_file.h"

using namespace zenod;

TEST(ExampleProject, CommittedFileIsWhatTheGeneratorMakes)
{
    const ProjectReadResult read = readProject(ZENOD_EXAMPLE_PROJECT);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok) << "regenerate it with make_crossroads";
    EXPECT_FALSE(read.truncated);
    EXPECT_TRUE(read.project.config == examples::buildCrossroads()) << "regenerate it with make_crossroads";
    EXPECT_EQ(read.project.plan, examples::crossroadsPlanFileBytes(read.project.config.directionKind))
        << "regenerate it with make_crossroads";
    ASSERT_EQ(read.safetyStatus, SafetyFileStatus::Ok) << read.safetyProblem;
    EXPECT_EQ(read.project.safety, examples::buildCrossroadsSafety(read.project.config))
        << "regenerate it with make_crossroads";
    ASSERT_EQ(read.trafficStatus, TrafficFileStatus::Ok) << read.trafficProblem;
    EXPECT_EQ(read.project.traffic, examples::buildCrossroadsTraffic()) << "regenerate it with make_crossroads";
}

TEST(ExampleProject, ItsSafetyTablesAndCalculatedIntergreensPass)
{
    Project project{examples::buildCrossroads(), {}, {}};
    project.safety = examples::buildCrossroadsSafety(project.config);
    const Verdict verdict = checkProject(project);
    EXPECT_TRUE(verdict.passed()) << verdict.text;
    // It shows the calculation: pairs with picked points, one with the engineer's own time.
    const IntergreenPlan plan = planIntergreens(project.config, *project.safety);
    const auto computed = std::count_if(plan.pairs.begin(), plan.pairs.end(), [](const auto& p) { return p.result.has_value(); });
    EXPECT_GE(computed, 3);
    EXPECT_TRUE(std::any_of(plan.pairs.begin(), plan.pairs.end(), [](const auto& p) { return p.ownIsRequired(); }));
    for (const auto& pair : plan.pairs) {
        if (pair.geometry) {
            EXPECT_TRUE(pair.geometry->point) << pair.from << " " << pair.to;
        }
    }
}

TEST(ExampleProject, PassesTheChecker)
{
    const Verdict verdict = checkConfiguration(examples::buildCrossroads());
    EXPECT_TRUE(verdict.passed()) << verdict.text;
    EXPECT_EQ(verdict.text, NoErrorsText);
}

TEST(ExampleProject, HasWhatAnExampleShouldShow)
{
    const Configuration c = examples::buildCrossroads();
    auto count = [&](int kind) { return std::count(c.directionKind.begin(), c.directionKind.end(), kind); };
    EXPECT_EQ(count(KindTransport), 2);
    EXPECT_EQ(count(KindPedestrian), 2);
    EXPECT_EQ(count(KindTramLeft), 1);
    EXPECT_EQ(count(KindTvp1), 1);
    int programs = 0;
    bool intermediate = false, tvp = false;
    for (int p = FirstCheckedProgram; p < ProgramCount; ++p) {
        programs += c.stepTable[p][0][FieldKind] == StepPhase;
        for (const auto& step : c.stepTable[p]) {
            intermediate |= step[FieldKind] == StepIntermediate;
            tvp |= step[FieldKind] == StepTvp1;
        }
    }
    EXPECT_GE(programs, 3);
    EXPECT_TRUE(intermediate);
    EXPECT_TRUE(tvp);
    for (int day = 0; day < DayCount; ++day)
        EXPECT_TRUE(isOccupied(c.calendar[day][0])) << day;
}
