#pragma once
// Small intersections for the SUMO tests, built straight into the tables:
// the direction kinds, the steps of one program and the traffic table.

#include <initializer_list>
#include <utility>
#include <vector>

#include "model/configuration.h"
#include "model/document.h"
#include "model/traffic_table.h"

namespace zenod::sumo::test {

struct FixtureStep {
    StepKind kind;
    int tmain;
    std::vector<SignalCode> lamps;  // directions 1..n
};

// Program p (0..15) made of the steps, Tmin = Tmain.
inline void setProgram(Configuration& config, int p, const std::vector<FixtureStep>& steps)
{
    for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
        config.stepTable[p][s] = {steps[s].kind, steps[s].tmain, steps[s].tmain, 0, 0};
        for (int d = 0; d < static_cast<int>(steps[s].lamps.size()); ++d)
            config.stepSignals[p][s][d] = steps[s].lamps[d];
    }
    recomputeStepTimes(config, p);
}

inline void setDirection(TrafficTable& traffic, int d, int approach, std::vector<Movement> movements, int lanes = 1)
{
    traffic.directionPresent[d] = true;
    traffic.directions[d].approach = approach;
    traffic.directions[d].movements = std::move(movements);
    traffic.directions[d].lanes = lanes;
}

inline void setFlows(TrafficTable& traffic, int p, std::initializer_list<std::pair<int, double>> flows)
{
    traffic.programs[p].present = true;
    for (const auto& [d, q] : flows)
        traffic.programs[p].flowVehPerHour[d] = q;
}

constexpr SignalCode R = SignalRed, Y = SignalYellow, G = SignalGreen, RY = SignalRedYellow, GF = SignalGreenFlashing;

// Two one-lane streets crossing, each straight on only: direction 1 from
// the north, direction 2 from the east. Program 4: direction 1 green 30 s,
// yellow 3 s, all red 2 s; direction 2 green 20 s, yellow 3 s, all red 2 s
// (a cycle of 60 s).
inline Project twoPhaseCrossing(double northFlow, double eastFlow)
{
    Project project;
    project.config.directionKind[0] = KindTransport;
    project.config.directionKind[1] = KindTransport;
    setProgram(project.config, 3,
               {{StepPhase, 30, {G, R}},
                {StepIntermediate, 3, {Y, R}},
                {StepIntermediate, 2, {R, R}},
                {StepPhase, 20, {R, G}},
                {StepIntermediate, 3, {R, Y}},
                {StepIntermediate, 2, {R, R}}});
    TrafficTable traffic;
    setDirection(traffic, 0, 0, {Movement::Straight});
    setDirection(traffic, 1, 1, {Movement::Straight});
    setFlows(traffic, 3, {{0, northFlow}, {1, eastFlow}});
    project.traffic = traffic;
    return project;
}

}  // namespace zenod::sumo::test
