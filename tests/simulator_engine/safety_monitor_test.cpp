// The safety monitor over the real engine: what a run meets, in the seconds
// it ran, for small programs whose signals are written as one letter a
// direction.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "simulator/engine_run.h"
#include "simulator/safety_monitor.h"

using namespace zenod;

namespace {

// Directions: 1 and 2 transport, 3 pedestrian, 4-6 a TramGroup, 7 the ТВП1
// panel. Program 4 runs all week.
constexpr int Directions = 7;
constexpr int Program = 3;
constexpr int TramStraight = 4;  // direction 5

struct Step {
    std::int32_t kind, tmin, tmain;
    const char* signals;  // a letter per direction 1..7: G green, F flashing green, R red, Y yellow, L locked
};

struct Conflict {
    int a, b;       // directions 1-based
    int abSeconds;  // IG(a, b), -1: none
    int baSeconds;
};

struct MonitorCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Conflict> conflicts;
    std::map<int, int> minGreen;   // direction 1-based -> seconds
    std::map<int, int> callsAt;    // second (0-based) -> ТВП button pressed before its tick
    int seconds;                   // ticks to run
    std::vector<SafetyFinding> met;  // every finding, in the order met
};

std::uint8_t signalOf(char letter)
{
    switch (letter) {
    case 'G': return SignalGreen;
    case 'F': return SignalGreenFlashing;
    case 'Y': return SignalYellow;
    case 'L': return SignalLocked;
    default: return SignalRed;
    }
}

Configuration configurationOf(const MonitorCase& c)
{
    Configuration config = Configuration::startValues();
    const std::uint8_t kinds[Directions] = {KindTransport,    KindTransport, KindPedestrian, KindTramLeft,
                                            KindTramStraight, KindTramRight, KindTvp1};
    for (int d = 0; d < Directions; ++d)
        config.directionKind[d] = kinds[d];
    config.calendar[0][0] = {0, 0, Program + 1};
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
        const Step& step = c.steps[s];
        config.stepTable[Program][s] = {step.kind, step.tmin, step.tmain, 0, 0};
        for (int d = 0; d < Directions; ++d)
            config.stepSignals[Program][s][d] = signalOf(step.signals[d]);
    }
    return config;
}

SafetyTable tableOf(const MonitorCase& c)
{
    SafetyTable table = SafetyTable::empty();
    for (const Conflict& k : c.conflicts) {
        table.setConflict(k.a - 1, k.b - 1, true);
        table.setIntergreen(k.a - 1, k.b - 1, k.abSeconds);
        table.setIntergreen(k.b - 1, k.a - 1, k.baSeconds);
    }
    for (const auto& [d, seconds] : c.minGreen)
        table.minGreen[d - 1] = static_cast<std::uint8_t>(seconds);
    return table;
}

std::vector<SafetyFinding> runMonitored(const MonitorCase& c)
{
    const Configuration config = configurationOf(c);
    const SafetyTable table = tableOf(c);
    SafetyMonitor monitor(config, table);
    SimClock clock;
    SimulationRun run(config, clock, {});
    std::vector<SafetyFinding> met;
    run.engine().setTickObserver([&](const EngineState& state, bool entered) {
        for (const SafetyFinding& f : monitor.afterTick(state, entered))
            met.push_back(f);
    });
    run.pressStart();
    for (int second = 0; second < c.seconds; ++second) {
        if (const auto call = c.callsAt.find(second); call != c.callsAt.end())
            run.pressCall(call->second);
        run.oneSecondTimer();
    }
    return met;
}

std::string describe(const SafetyFinding& f)
{
    return "rule " + std::to_string(static_cast<int>(f.rule)) + " program " + std::to_string(f.program) + " step " +
           std::to_string(f.step) + " " + std::to_string(f.from) + "->" + std::to_string(f.to) + " required " +
           std::to_string(f.required) + " actual " + std::to_string(f.actual);
}

constexpr auto Shared = SafetyRule::SharedRightOfWay;
constexpr auto Intergreen = SafetyRule::ShortIntergreen;
constexpr auto Green = SafetyRule::ShortGreen;

// Step letters: directions 1 2 3, the tram rows 4 5 6, the panel 7.
const MonitorCase Cases[] = {
    {"SharedGreenInEveryCycle",
     {{StepPhase, 4, 4, "GRRRGRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}, {StepPhase, 3, 3, "GFRRRRL"}},
     {{1, 2, -1, -1}},
     {},
     {},
     2 * 9,
     {{Shared, Program, 2, 0, 1, 0, 0}, {Shared, Program, 2, 0, 1, 0, 0}}},
    // The tram group's rows count on their own: its straight row conflicts.
    {"ATramRowSharesTheGreen",
     {{StepPhase, 4, 4, "GRRRGRL"}, {StepPhase, 4, 4, "RGRGRGL"}},
     {{1, TramStraight + 1, -1, -1}, {2, 4, -1, -1}},
     {},
     {},
     8,
     {{Shared, Program, 0, 0, TramStraight, 0, 0}, {Shared, Program, 1, 1, 3, 0, 0}}},
    // 2 ends, one second of all red, the wrap, 1 starts: IG(2, 1) = 2 is one
    // short. Met from the second cycle on: the first start of 1 is not measured.
    {"AnIntergreenOneSecondShortAcrossTheWrap",
     {{StepPhase, 5, 5, "GRRRRRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}, {StepPhase, 5, 5, "RGRRRRL"},
      {StepIntermediate, 1, 1, "RRRRRRL"}},
     {{1, 2, 2, 2}},
     {},
     {},
     3 * 13,
     {{Intergreen, Program, 0, 1, 0, 2, 1}, {Intergreen, Program, 0, 1, 0, 2, 1}}},
    // Flashing green is right of way too; yellow is not: 1's flashing green
    // ends, 2 starts at once.
    {"FlashingGreenEndsTheRightOfWayNotYellow",
     {{StepPhase, 3, 3, "GRRRRRL"}, {StepIntermediate, 2, 2, "FRRRRRL"}, {StepPhase, 3, 3, "YGRRRRL"},
      {StepIntermediate, 4, 4, "RRRRRRL"}},
     {{1, 2, 1, -1}},
     {},
     {},
     12,
     {{Intergreen, Program, 2, 0, 1, 1, 0}}},
    // The ТВП step between them is passed over without a call: the gap is
    // the intermediate step alone. With the call (pressed in the first
    // cycle's second step) the ТВП step runs and the gap holds.
    {"APassedOverTvpStepShortensTheGap",
     {{StepPhase, 3, 3, "GRRRRRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}, {StepTvp1, 3, 3, "RRGRRRR"},
      {StepPhase, 3, 3, "RGRRRRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}},
     {{1, 2, 4, -1}},
     {},
     {{4, 1}},
     13 + 10,
     {{Intergreen, Program, 3, 0, 1, 4, 2}}},
    // A call waiting at the phase's entry cuts it to its Tmin (3 s, the
    // minimum green is 6); a call coming 2 s into it leaves 2 + 3 s. The
    // first cycle's green started before anything was seen: not measured.
    {"AMinimumGreenCutByACall",
     {{StepPhase, 3, 10, "GRRRRRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}, {StepTvp1, 3, 3, "RRGRRRR"},
      {StepIntermediate, 2, 2, "RRRRRRL"}},
     {},
     {{1, 6}},
     // Cycle 1: 0..13 (the ТВП step passed over); the call at 13 waits at
     // cycle 2's entry (14..16), its ТВП step runs; cycle 3 from 24, a
     // call at 26 comes 2 s in (24..28).
     {{13, 1}, {26, 1}},
     24 + 10 + 2,
     {{Green, Program, 0, 0, -1, 6, 3}, {Green, Program, 0, 0, -1, 6, 5}}},
    // Pairs that do not conflict, a conflict without an intergreen, and a
    // minimum green that is met: nothing.
    {"NothingWhereTheTablesAreKept",
     {{StepPhase, 6, 6, "GRGRRRL"}, {StepIntermediate, 2, 2, "RRRRRRL"}, {StepPhase, 6, 6, "RGRRGRL"},
      {StepIntermediate, 3, 3, "RRRRRRL"}},
     {{1, 2, -1, 3}, {1, 5, 2, 2}},
     {{1, 6}, {2, 6}, {3, 6}},
     {},
     4 * 17,
     {}},
};

class SafetyMonitorTest : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(SafetyMonitorTest, MeetsWhatTheSignalsShowInTheSecondsRun)
{
    const MonitorCase& c = GetParam();
    const std::vector<SafetyFinding> met = runMonitored(c);
    std::vector<std::string> metText, expectedText;
    for (const SafetyFinding& f : met)
        metText.push_back(describe(f));
    for (const SafetyFinding& f : c.met)
        expectedText.push_back(describe(f));
    EXPECT_EQ(metText, expectedText);
}

INSTANTIATE_TEST_SUITE_P(Programs, SafetyMonitorTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<MonitorCase>& info) { return std::string(info.param.name); });

// A reset (the simulator's "Стоп") forgets what was shown: the right of way
// running then is not measured, nor an intergreen from before it; a change
// of program resets as well. One entered step a second.
TEST(SafetyMonitorReset, NothingIsMeasuredAcrossAResetOrAChangeOfProgram)
{
    MonitorCase c{"", {{StepPhase, 1, 1, "GRRRRRL"}, {StepPhase, 1, 1, "RGRRRRL"}}, {{1, 2, 5, 5}}, {{1, 9}}, {}, 0, {}};
    const Configuration config = configurationOf(c);
    const SafetyTable table = tableOf(c);
    SafetyMonitor monitor(config, table);
    const auto enter = [&](int program, int step) {
        EngineState state;
        state.programIndex = program;
        state.stepIndex = step + 1;
        std::vector<SafetyRule> rules;
        for (const SafetyFinding& f : monitor.afterTick(state, true))
            rules.push_back(f.rule);
        return rules;
    };
    using Rules = std::vector<SafetyRule>;
    EXPECT_EQ(enter(Program, 0), Rules{});            // 1's start is not seen
    EXPECT_EQ(enter(Program, 1), Rules{Intergreen});  // 1 ends (unmeasured), 2 starts 0 s later
    EXPECT_EQ(enter(Program, 0), Rules{Intergreen});  // 2 ends, 1 starts 0 s later, seen now
    EXPECT_EQ(enter(Program, 1), (Rules{Intergreen, Green}));  // 1's green lasted 1 s of 9
    monitor.reset();
    EXPECT_EQ(enter(Program, 0), Rules{});            // 1 starts again: not seen after the reset
    EXPECT_EQ(enter(Program, 1), Rules{Intergreen});  // its end is seen; its length is not
    EXPECT_EQ(enter(Program + 1, 1), Rules{});        // another program: everything forgotten
    EXPECT_EQ(enter(Program, 1), Rules{});            // and back: 1 ended 2 s ago, across the other program
    EXPECT_EQ(monitor.watchedDirections(), Directions);
}

// "шаг вперед" cuts steps short: told so, the monitor measures nothing
// across a shortened step and says that times were shortened by hand; not
// told, it meets intergreens and greens shorter than the Controller runs
// (which is what the telling is for). The program itself is sound: 1 green
// 8 s, 3 s yellow, 2 green 8 s, 3 s yellow; IG 3 s both ways, minimum
// green 8 s for both.
TEST(SafetyMonitorSteppedRun, StepsCutShortByHandAreNotMeasured)
{
    MonitorCase c{"",
                  {{StepPhase, 8, 8, "GRRRRRL"}, {StepIntermediate, 3, 3, "YRRRRRL"}, {StepPhase, 8, 8, "RGRRRRL"},
                   {StepIntermediate, 3, 3, "RYRRRRL"}},
                  {{1, 2, 3, 3}},
                  {{1, 8}, {2, 8}},
                  {},
                  0,
                  {}};
    const Configuration config = configurationOf(c);
    const SafetyTable table = tableOf(c);
    // Seconds run between presses of "шаг вперед": into 1's green, then the
    // yellow after it cut at once, then a whole cycle and more untouched.
    const int secondsBefore[] = {3, 0, 1};
    constexpr int SecondsAfter = 2 * 22 + 5;
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "told" : "not told");
        SafetyMonitor monitor(config, table);
        SimClock clock;
        SimulationRun run(config, clock, {});
        std::vector<SafetyFinding> met;
        run.engine().setTickObserver([&](const EngineState& state, bool entered) {
            for (const SafetyFinding& f : monitor.afterTick(state, entered))
                met.push_back(f);
        });
        run.pressStart();
        for (int k = 0; k < 6; ++k)  // a cycle and more before any press: nothing
            run.oneSecondTimer();
        EXPECT_FALSE(monitor.timesShortenedByHand());
        for (const int seconds : secondsBefore) {
            for (int k = 0; k < seconds; ++k)
                run.oneSecondTimer();
            if (told)
                monitor.stepCutShort();
            run.pressStepForward();
        }
        for (int k = 0; k < SecondsAfter; ++k)
            run.oneSecondTimer();
        EXPECT_EQ(monitor.timesShortenedByHand(), told);
        if (told) {
            EXPECT_TRUE(met.empty()) << describe(met.front());
        } else {
            // 1's green cut to 3 s (+ the second it was entered in), 2 starting
            // right after the cut yellow, and 2's green cut after 1 s.
            bool shortIntergreen = false, shortGreen = false;
            for (const SafetyFinding& f : met) {
                shortIntergreen = shortIntergreen || f.rule == Intergreen;
                shortGreen = shortGreen || f.rule == Green;
            }
            EXPECT_TRUE(shortIntergreen);
            EXPECT_TRUE(shortGreen);
        }
        monitor.reset();
        EXPECT_FALSE(monitor.timesShortenedByHand()) << "\"Стоп\" forgets it";
    }
}

// Two rights of way at once are still met in a stepped run: the signals
// really show them.
TEST(SafetyMonitorSteppedRun, SharedRightOfWayIsStillMet)
{
    MonitorCase c{"", {{StepPhase, 5, 5, "GRRRRRL"}, {StepPhase, 5, 5, "GGRRRRL"}}, {{1, 2, -1, -1}}, {}, {}, 0, {}};
    const Configuration config = configurationOf(c);
    const SafetyTable table = tableOf(c);
    SafetyMonitor monitor(config, table);
    SimClock clock;
    SimulationRun run(config, clock, {});
    std::vector<SafetyFinding> met;
    run.engine().setTickObserver([&](const EngineState& state, bool entered) {
        for (const SafetyFinding& f : monitor.afterTick(state, entered))
            met.push_back(f);
    });
    run.pressStart();
    run.oneSecondTimer();
    monitor.stepCutShort();
    run.pressStepForward();
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0].rule, Shared);
    EXPECT_TRUE(monitor.timesShortenedByHand());
}

}  // namespace
