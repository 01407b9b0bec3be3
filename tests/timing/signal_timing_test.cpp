// Webster's method on the step grid: worked examples computed by hand (the
// arithmetic is in the comments), the delay formula against published
// figures, and the input a project gives.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/safety_table.h"
#include "timing/signal_timing.h"
#include "timing/timing_texts.h"

namespace zenod {
namespace {

struct Step {
    int kind, tmin, tmain;
    std::vector<int> rightOfWay;
};
struct Flow {
    int direction;
    double q, s;
    int minGreen = 0;
    bool vehicle = true;
};

TimingInput inputOf(const std::vector<Step>& steps, const std::vector<Flow>& flows, int cycleMin = 25,
                    int cycleMax = 120)
{
    TimingInput input;
    input.program = 3;
    input.cycleMinSeconds = cycleMin;
    input.cycleMaxSeconds = cycleMax;
    for (std::size_t k = 0; k < steps.size(); ++k)
        input.steps.push_back({int(k), steps[k].kind, steps[k].tmin, steps[k].tmain, steps[k].rightOfWay});
    for (const Flow& f : flows) {
        TimingDirection d;
        d.direction = f.direction;
        d.vehicle = f.vehicle;
        if (f.vehicle)
            d.flowVehPerHour = f.q;
        d.saturationFlowVehPerHour = f.s;
        d.minGreenSeconds = f.minGreen;
        input.directions.push_back(d);
    }
    return input;
}

constexpr int P = StepPhase, I = StepIntermediate, T = StepTvp1;

// Two phases of 20 s with intermediate steps of 3 s, directions 1 and 2.
const std::vector<Step> TwoPhases{{P, 5, 20, {0}}, {I, 0, 3, {}}, {P, 5, 20, {1}}, {I, 0, 3, {}}};

TEST(SignalTiming, WorkedExamples)
{
    struct Case {
        const char* name;
        TimingInput input;
        double lost, Y, websters, optimum;  // websters: before the limits (0 when Y ≥ 1)
        bool oversaturated, atLower, atUpper, tvp, shared;
        std::vector<int> proposed;  // Tmain of the phases
        std::vector<PhaseFloor> floors;
        int proposedCycle;
    };
    using F = PhaseFloor;
    const Case cases[] = {
        // L = 3 + 3 + 2·2 = 10; y = 600/1800 = 1/3, 300/1800 = 1/6; Y = 0.5;
        // C₀ = (1.5·10 + 5)/(1 − 0.5) = 40; g = 30·(1/3)/0.5 = 20 and 10;
        // Tmain = 22 and 12; cycle 22 + 3 + 12 + 3 = 40.
        {"two phases", inputOf(TwoPhases, {{0, 600, 1800}, {1, 300, 1800}}), 10, 0.5, 40, 40, false, false, false,
         false, false, {22, 12}, {F::None, F::None}, 40},
        // Direction 4 (q/s = 0.1) goes in phases 1 and 2 and counts in both:
        // y = max(0.25, 0.1), max(0.2, 0.1), 0.3; Y = 0.75; L = 9 + 3·2 = 15;
        // C₀ = (22.5 + 5)/0.25 = 110; g = 95·0.25/0.75 = 31.67, 95·0.2/0.75 =
        // 25.33, 95·0.3/0.75 = 38; Tmain 33.67 → 34, 27.33 → 27, 40; cycle 34 + 27 + 40 + 9 = 110.
        {"three phases, one direction in two",
         inputOf({{P, 5, 20, {0, 3}}, {I, 0, 3, {}}, {P, 5, 20, {1, 3}}, {I, 0, 3, {}}, {P, 5, 20, {2}}, {I, 0, 3, {}}},
                 {{0, 450, 1800}, {1, 360, 1800}, {2, 540, 1800}, {3, 180, 1800}}),
         15, 0.75, 110, 110, false, false, false, false, true, {34, 27, 40}, {F::None, F::None, F::None}, 110},
        // A ТВП step of 10 s counts as lost time: L = 6 + 10 + 4 = 20;
        // C₀ = (30 + 5)/0.5 = 70; g = 50·(1/3)/0.5 = 33.33 → 35.33 → 35 and
        // 16.67 → 18.67 → 19; cycle 35 + 3 + 19 + 3 + 10 = 70.
        {"a ТВП step",
         inputOf({{P, 5, 20, {0}}, {I, 0, 3, {}}, {P, 5, 20, {1}}, {I, 0, 3, {}}, {T, 0, 10, {}}},
                 {{0, 600, 1800}, {1, 300, 1800}}),
         20, 0.5, 70, 70, false, false, false, true, false, {35, 19}, {F::None, F::None}, 70},
        // y = 0.05 + 0.05; C = 20/0.9 = 22.2 → the lower limit 25; g = 15·0.5 =
        // 7.5, Tmain 9.5 rounds to 10 each; the cycle after rounding is 26.
        {"the lower limit, and rounding half up", inputOf(TwoPhases, {{0, 90, 1800}, {1, 90, 1800}}), 10, 0.1,
         20 / 0.9, 25, false, true, false, false, false, {10, 10}, {F::None, F::None}, 26},
        // y = 0.45 + 0.45; C = 20/0.1 = 200 → 120; g = 110/2 = 55; Tmain 57.
        {"the upper limit", inputOf(TwoPhases, {{0, 810, 1800}, {1, 810, 1800}}), 10, 0.9, 200, 120, false, false,
         true, false, false, {57, 57}, {F::None, F::None}, 120},
        // Y = 1200/1800 + 900/1800 = 7/6 ≥ 1: the upper limit; g = 110·(2/3)/(7/6)
        // = 62.86 → 64.86 → 65 and 110·0.5/(7/6) = 47.14 → 49.14 → 49.
        {"Y above 1", inputOf(TwoPhases, {{0, 1200, 1800}, {1, 900, 1800}}), 10, 7.0 / 6, 0, 120, true, false, true,
         false, false, {65, 49}, {F::None, F::None}, 120},
        // Direction 2 needs 15 s of green and has it only in phase 2: 12 → 15.
        {"a minimum green lifts a phase", inputOf(TwoPhases, {{0, 600, 1800}, {1, 300, 1800, 15}}), 10, 0.5, 40, 40,
         false, false, false, false, false, {22, 15}, {F::None, F::MinimumGreen}, 43},
        // Phase 1's Tmin of 25 is above its 22.
        {"Tmin lifts a phase",
         inputOf({{P, 25, 25, {0}}, {I, 0, 3, {}}, {P, 5, 20, {1}}, {I, 0, 3, {}}}, {{0, 600, 1800}, {1, 300, 1800}}),
         10, 0.5, 40, 40, false, false, false, false, false, {25, 12}, {F::Tmin, F::None}, 43},
        // A pedestrian direction (no flow) needs 27 s and has 3 s of it in the
        // intermediate step after phase 1: 27 − 3 = 24 above 22.
        {"a pedestrian minimum green around a phase",
         inputOf({{P, 5, 20, {0, 5}}, {I, 0, 3, {5}}, {P, 5, 20, {1}}, {I, 0, 3, {}}},
                 {{0, 600, 1800}, {1, 300, 1800}, {5, 0, 0, 27, false}}),
         10, 0.5, 40, 40, false, false, false, false, false, {24, 12}, {F::MinimumGreen, F::None}, 42},
        // A direction served by both phases needs no phase in particular.
        {"a minimum green of a direction in every phase",
         inputOf({{P, 5, 20, {0, 2}}, {I, 0, 3, {}}, {P, 5, 20, {1, 2}}, {I, 0, 3, {}}},
                 {{0, 600, 1800}, {1, 300, 1800}, {2, 100, 1800, 60}}),
         10, 0.5, 40, 40, false, false, false, false, true, {22, 12}, {F::None, F::None}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimingResult r = computeTiming(c.input);
        EXPECT_NEAR(r.lostTimeSeconds, c.lost, 1e-9);
        EXPECT_NEAR(r.flowRatioSum, c.Y, 1e-9);
        EXPECT_NEAR(r.webstersCycleSeconds, c.websters, 1e-9);
        EXPECT_NEAR(r.optimumCycleSeconds, c.optimum, 1e-9);
        EXPECT_EQ(r.oversaturated, c.oversaturated);
        EXPECT_EQ(r.cycleAtLowerLimit, c.atLower);
        EXPECT_EQ(r.cycleAtUpperLimit, c.atUpper);
        EXPECT_EQ(r.countsCallSteps, c.tvp);
        EXPECT_EQ(r.sharedDirections, c.shared);
        std::vector<int> proposed;
        std::vector<PhaseFloor> floors;
        for (const PhaseTiming& p : r.phases) {
            proposed.push_back(p.proposedTmainSeconds);
            floors.push_back(p.floor);
        }
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(floors, c.floors);
        EXPECT_EQ(r.proposedCycleSeconds, c.proposedCycle);
    }
}

TEST(SignalTiming, EveryDirectionsGreenDegreeAndDelayForBothSetsOfTimes)
{
    const TimingResult r = computeTiming(inputOf(TwoPhases, {{0, 600, 1800}, {1, 300, 1800}}));
    ASSERT_EQ(r.directions.size(), 2u);
    EXPECT_EQ(r.currentCycleSeconds, 46);
    EXPECT_EQ(r.phases[0].criticalDirection, 0);
    const DirectionTiming& one = r.directions[0];
    const DirectionTiming& two = r.directions[1];
    // Direction 1 as written: g = 20 − 2 = 18, C = 46, λ = 0.3913,
    // x = 600·46/(1800·18) = 0.8519; q = 1/6 veh/s;
    // d = 46·0.6087²/(2·(1 − 0.3333)) + 0.7257/(2·(1/6)·0.1481)
    //     − 0.65·(46·36)^(1/3)·0.8519^3.9565 = 12.78 + 14.69 − 4.08 = 23.40.
    EXPECT_DOUBLE_EQ(one.current.effectiveGreenSeconds, 18);
    EXPECT_NEAR(one.current.degreeOfSaturation, 0.8519, 1e-4);
    ASSERT_TRUE(one.current.delaySeconds);
    EXPECT_NEAR(*one.current.uniformDelaySeconds, 12.78, 0.01);
    EXPECT_NEAR(*one.current.randomDelaySeconds, 14.69, 0.01);
    EXPECT_NEAR(*one.current.correctionSeconds, 4.08, 0.01);
    EXPECT_NEAR(*one.current.delaySeconds, 23.40, 0.01);
    // Proposed: g = 22 − 2 = 20, C = 40, λ = 0.5, x = 0.6667;
    // d = 40·0.25/(2·(2/3)) + 0.4444/(2·(1/6)·(1/3)) − 0.65·1440^(1/3)·(2/3)^4.5
    //   = 7.5 + 4.0 − 1.18 = 10.32.
    EXPECT_DOUBLE_EQ(one.proposed.effectiveGreenSeconds, 20);
    EXPECT_NEAR(one.proposed.degreeOfSaturation, 2.0 / 3, 1e-9);
    EXPECT_NEAR(*one.proposed.delaySeconds, 10.32, 0.01);
    // Direction 2 as written: x = 300·46/(1800·18) = 0.4259;
    // d = 17.04/1.6667 + 0.1814/(2·(1/12)·0.5741) − 0.65·6624^(1/3)·0.4259^3.9565
    //   = 10.23 + 1.90 − 0.42 = 11.70.
    EXPECT_NEAR(two.current.degreeOfSaturation, 0.4259, 1e-4);
    EXPECT_NEAR(*two.current.delaySeconds, 11.70, 0.01);
    // Proposed: g = 10, C = 40, λ = 0.25, x = 300·40/(1800·10) = 0.6667;
    // d = 40·0.5625/1.6667 + 0.4444/(2·(1/12)·(1/3)) − 0.65·5760^(1/3)·(2/3)^3.25
    //   = 13.5 + 8.0 − 3.12 = 18.38.
    EXPECT_NEAR(*two.proposed.delaySeconds, 18.38, 0.01);
    EXPECT_FALSE(r.anyAboveAim());
    EXPECT_TRUE(saturationWarnings({r}).empty());
}

TEST(SignalTiming, TheDelayFormulaAgainstPublishedFigures)
{
    // The uniform term alone is the delay of a deterministic queue: C = 60 s,
    // g = 30 s, arrivals 20 veh/min against 50 veh/min of saturation flow
    // give 12.5 s per vehicle (a textbook D/D/1 example): λx = q/s = 0.4,
    // 60·0.25/(2·0.6) = 12.5.
    const DirectionFigures f = webstersFigures(1200, 3000, 30, 60, 0.9);
    EXPECT_NEAR(*f.uniformDelaySeconds, 12.5, 1e-9);
    // The figures the program's JSON is specified with (a 20 + 3 + 20 + 3 s
    // program, 600 veh/h against 1800): 23.4 s as written, 10.3 s proposed.
    EXPECT_NEAR(*webstersFigures(600, 1800, 18, 46, 0.9).delaySeconds, 23.4, 0.05);
    EXPECT_NEAR(*webstersFigures(600, 1800, 20, 40, 0.9).delaySeconds, 10.3, 0.05);
    // The optimum cycle of a published three-stage example: L = 12 s,
    // Y = 0.25 + 0.25 + 0.22 = 0.72, C₀ = 23/0.28 = 82 s.
    TimingInput three = inputOf({{P, 5, 20, {0}}, {I, 0, 2, {}}, {P, 5, 20, {1}}, {I, 0, 2, {}}, {P, 5, 20, {2}},
                                 {I, 0, 2, {}}},
                                {{0, 450, 1800}, {1, 450, 1800}, {2, 396, 1800}});
    EXPECT_NEAR(computeTiming(three).optimumCycleSeconds, 82.14, 0.01);
}

TEST(SignalTiming, OverloadedDirectionsHaveNoDelay)
{
    struct Case {
        const char* name;
        double q, s, g, C;
        bool overloaded;
        bool delay;
    };
    const Case cases[] = {
        {"x = 1 exactly", 900, 1800, 20, 40, true, false},  // 900·40/(1800·20) = 1
        {"x above 1", 1200, 1800, 20, 40, true, false},
        {"no green at all", 300, 1800, 0, 40, true, false},
        {"no flow: only the uniform term", 0, 1800, 20, 40, false, true},
        {"just below 1", 899, 1800, 20, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DirectionFigures f = webstersFigures(c.q, c.s, c.g, c.C, 0.9);
        EXPECT_EQ(f.overloaded, c.overloaded);
        EXPECT_EQ(f.delaySeconds.has_value(), c.delay);
    }
    // No flow: 40·0.25/2 = 5 s, nothing random.
    EXPECT_DOUBLE_EQ(*webstersFigures(0, 1800, 20, 40, 0.9).delaySeconds, 5);

    // Y ≥ 1: the check names each direction above the aim, in the words of its verdicts.
    const TimingResult r = computeTiming(inputOf(TwoPhases, {{0, 1200, 1800}, {1, 900, 1800}}));
    // As written: x = 1200·46/(1800·18) = 1.70 and 900·46/(1800·18) = 1.28.
    EXPECT_EQ(saturationWarnings({r}),
              (std::vector<std::string>{
                  "( Программа № 4   Направление №1 ) - Степень насыщения 1,70 больше допустимой 0,90",
                  "( Программа № 4   Направление №2 ) - Степень насыщения 1,28 больше допустимой 0,90"}));
    EXPECT_FALSE(r.directions[0].proposed.delaySeconds);
}

TEST(SignalTiming, TheJsonForScripts)
{
    const TimingResult r = computeTiming(inputOf(TwoPhases, {{0, 600, 1800}, {1, 300, 1800}}));
    const auto json = nlohmann::json::parse(timingJson({r}));
    const auto expected = nlohmann::json::parse(R"({"programs": [{"program": 4, "cycle": 40, "lost": 10, "Y": 0.5,
        "oversaturated": false,
        "phases": [{"step": 1, "y": 0.333, "tmain": 20, "proposed": 22}, {"step": 3, "y": 0.167, "tmain": 20, "proposed": 12}],
        "directions": [
          {"direction": 1, "q": 600, "s": 1800, "current": {"green": 18, "x": 0.852, "delay": 23.4},
           "proposed": {"green": 20, "x": 0.667, "delay": 10.3}},
          {"direction": 2, "q": 300, "s": 1800, "current": {"green": 18, "x": 0.426, "delay": 11.7},
           "proposed": {"green": 10, "x": 0.667, "delay": 18.4}}]}]})");
    EXPECT_EQ(json, expected) << json.dump();
    const TimingResult over = computeTiming(inputOf(TwoPhases, {{0, 1200, 1800}, {1, 900, 1800}}));
    EXPECT_TRUE(nlohmann::json::parse(timingJson({over}))["programs"][0]["directions"][0]["current"]["delay"].is_null());
}

TEST(SignalTiming, TheInputOfAProgramComesFromItsStepsFlowsAndMinimumGreens)
{
    Project project;
    Configuration& c = project.config;
    c.directionKind[0] = KindTransport;
    c.directionKind[1] = KindTramLeft;
    c.directionKind[2] = KindPedestrian;
    c.directionKind[3] = KindTransport;  // never green in program 4
    const int p = 3;
    c.stepTable[p][0] = {StepPhase, 7, 25, 0, 0};
    c.stepTable[p][1] = {StepIntermediate, 0, 4, 0, 0};
    c.stepTable[p][3] = {StepPhase, 7, 30, 0, 0};  // step 3 (index 2) is empty: left out
    c.stepSignals[p][0] = {SignalGreen, SignalRed, SignalGreen, SignalRed};
    c.stepSignals[p][1] = {SignalGreenFlashing, SignalRed, SignalRed, SignalRed};
    c.stepSignals[p][3] = {SignalRed, SignalGreen, SignalRed, SignalRed};
    EXPECT_FALSE(timingInputFor(project, p)) << "no traffic";
    project.traffic = TrafficTable{};
    EXPECT_FALSE(timingInputFor(project, p)) << "no entry for the program";
    project.traffic->programs[p].present = true;
    project.traffic->programs[p].flowVehPerHour[0] = 500;
    project.traffic->programs[p].flowVehPerHour[2] = 99;  // a pedestrian flow is no vehicle flow
    project.traffic->programs[p].lostTimeSeconds = 3;
    project.traffic->directions[0].lanes = 2;
    project.safety = SafetyTable::empty();
    project.safety->minGreen[2] = 12;

    const auto input = timingInputFor(project, p);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->lostTimePerPhaseSeconds, 3);
    ASSERT_EQ(input->steps.size(), 3u);
    EXPECT_EQ(input->steps[2].step, 3);
    EXPECT_EQ(input->steps[0].rightOfWay, (std::vector<int>{0, 2}));
    EXPECT_EQ(input->steps[1].rightOfWay, (std::vector<int>{0}));
    EXPECT_EQ(input->steps[2].rightOfWay, (std::vector<int>{1}));
    ASSERT_EQ(input->directions.size(), 4u);
    EXPECT_EQ(input->directions[0].saturationFlowVehPerHour, 3600);
    EXPECT_EQ(input->directions[0].flowVehPerHour, 500);
    EXPECT_FALSE(input->directions[2].vehicle);
    EXPECT_FALSE(input->directions[2].flowVehPerHour);
    EXPECT_EQ(input->directions[2].minGreenSeconds, 12);
    EXPECT_EQ(timingDirectionsOf(c, p), (std::vector<int>{0, 1}));
    // A crossing of 19.5 m at the default 1.3 m/s needs ⌈19.5 / 1.3⌉ = 15 s:
    // it raises the typed 12 s; a shorter one (13 m: 10 s) leaves it.
    IntergreenGeometry& geometry = project.safety->geometry.emplace();
    geometry.directions[2].crossingMetres = 19.5;
    EXPECT_EQ(timingInputFor(project, p)->directions[2].minGreenSeconds, 15);
    geometry.directions[2].crossingMetres = 13.0;
    EXPECT_EQ(timingInputFor(project, p)->directions[2].minGreenSeconds, 12);
    project.safety->geometry.reset();

    // Direction 1's green as written: 25 + 4 − 3 = 26 of a cycle of 59.
    const TimingResult r = computeTiming(*input);
    ASSERT_EQ(r.directions.size(), 1u);
    EXPECT_DOUBLE_EQ(r.directions[0].current.effectiveGreenSeconds, 26);
    EXPECT_EQ(r.currentCycleSeconds, 59);
    EXPECT_EQ(computeProjectTiming(project).size(), 1u);
}

}  // namespace
}  // namespace zenod
