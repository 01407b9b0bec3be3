// Configurations with values outside the tables, as a project file or the
// Controller may bring them: kinds, codes, step kinds, durations and
// calendar entries. Built with the standard library's bounds checks, so a
// read outside any table aborts the test.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "engine_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

Configuration randomBytes()
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    Configuration c = Configuration::startValues();
    for (auto& program : c.stepTable)
        for (auto& step : program)
            for (auto& field : step)
                field = byte(random) - 128;
    for (auto& program : c.stepSignals)
        for (auto& step : program)
            for (auto& signal : step)
                signal = static_cast<std::uint8_t>(byte(random));
    // Counted kinds only, so the engine reaches every direction, tram rows anywhere.
    constexpr std::uint8_t Counted[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13};
    for (auto& kind : c.directionKind)
        kind = Counted[byte(random) % std::size(Counted)];
    for (auto& day : c.calendar)
        for (auto& entry : day)
            for (auto& component : entry)
                component = static_cast<std::uint8_t>(byte(random) % 130);
    c.tvp1Delay = "3";
    c.tvp2Delay = "-40";
    return c;
}

struct HostileCase {
    const char* name;
    std::function<void(Configuration&)> change;
};

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, StaysInsideTheTables)
{
    Configuration config = crossing();
    setSteps(config, 4, {{StepPhase, 5, 20}, {StepTvp1, 4, 4}, {StepTvp2, 4, 4}, {StepIntermediate, 3, 3}});
    GetParam().change(config);
    Simulator sim(config);
    sim.run.pressStart();
    for (int second = 1; second <= 2000; ++second) {
        if (second % 7 == 0)
            sim.run.pressCall(second % 2 + 1);
        if (second % 13 == 0)
            sim.run.pressStepForward();
        sim.run.oneSecondTimer();
        const EngineState& state = sim.state();
        ASSERT_GE(state.programIndex, -1);
        ASSERT_LT(state.programIndex, ProgramCount);
        ASSERT_GE(state.stepIndex, 0);
        ASSERT_LE(state.stepIndex, StepCount);
        ASSERT_GE(state.remaining, 0);
        ASSERT_LE(state.remaining, 255);
    }
    for (const HandOut& h : sim.handedOut) {
        ASSERT_GE(h.direction, 1);
        ASSERT_LE(h.direction, DirectionCount);
        ASSERT_TRUE(isCountedDirection(h.kind));
    }
}

void everyDirectionTransportThenTram(Configuration& c)
{
    c.directionKind.fill(KindTransport);
    c.directionKind[DirectionCount - 2] = KindTramLeft;  // a TramGroup cut short by the table's end
    c.directionKind[DirectionCount - 1] = KindTramStraight;
}

void stepKindsOutside(Configuration& c)
{
    const std::int32_t kinds[] = {-7, 200, 5, std::numeric_limits<std::int32_t>::min(), 1};
    for (int s = 0; s < 5; ++s)
        c.stepTable[3][s] = {kinds[s], 2, 2, 0, 0};
}

void durationsOutside(Configuration& c)
{
    c.stepTable[3][0][FieldTmin] = -1;
    c.stepTable[3][0][FieldTmain] = std::numeric_limits<std::int32_t>::max();
    c.stepTable[3][3][FieldTmain] = 0;  // 256 seconds
    c.stepTable[3][1][FieldTmain] = std::numeric_limits<std::int32_t>::min();
}

void signalsOutside(Configuration& c)
{
    for (auto& step : c.stepSignals[3])
        step.fill(255);
}

void calendarOutside(Configuration& c)
{
    for (int slot = 0; slot < SlotCount; ++slot)
        c.calendar[slot % DayCount][slot] = {static_cast<std::uint8_t>(slot * 5), 124, static_cast<std::uint8_t>(17 + slot * 4)};
}

void everyStepFilled(Configuration& c)
{
    for (auto& step : c.stepTable[3])
        step = {StepPhase, 1, 1, 0, 0};
}

INSTANTIATE_TEST_SUITE_P(Values, HostileTest,
                         ::testing::Values(HostileCase{"tram group at the end", everyDirectionTransportThenTram},
                                           HostileCase{"step kinds", stepKindsOutside},
                                           HostileCase{"durations", durationsOutside},
                                           HostileCase{"signal codes", signalsOutside},
                                           HostileCase{"calendar", calendarOutside},
                                           HostileCase{"321 steps", everyStepFilled},
                                           HostileCase{"random bytes", [](Configuration& c) { c = randomBytes(); }}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
