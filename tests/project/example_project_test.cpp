#include <gtest/gtest.h>

#include "checker/checker.h"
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
    ASSERT_EQ(read.trafficStatus, TrafficFileStatus::Ok) << read.trafficProblem;
    EXPECT_EQ(read.project.traffic, examples::buildCrossroadsTraffic()) << "regenerate it with make_crossroads";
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
