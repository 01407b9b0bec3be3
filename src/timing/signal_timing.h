#pragma once
// Signal timing from traffic flows by Webster's method, in the terms of the
// step grid: the phases are a program's Phase steps in order, the
// Intermediate steps between them are lost time, and a ТВП step counts with
// its Tmain as if it were called every cycle.
//
//   y   the largest q/s of the directions with right of way in a phase (a
//       direction served by several phases counts in each of them)
//   Y   = Σ y
//   L   = Σ Tmain of the Intermediate and ТВП steps + phases × lost time
//   C₀  = (1.5·L + 5)/(1 − Y), held within the program's cycle limits
//       (Y ≥ 1: oversaturated, the upper limit)
//   g   = (C₀ − L)·y/Y, a phase's effective green; its Tmain g + lost time,
//       rounded, never below the step's Tmin nor below what the minimum
//       greens of the directions served only by it need
//
// and for every direction, with its green g the seconds of the steps where it
// has right of way less one lost time, λ = g/C and q in vehicles per second:
//
//   x = q·C/(s·g)
//   d = C(1 − λ)²/(2(1 − λx)) + x²/(2q(1 − x)) − 0.65·(C/q²)^(1/3)·x^(2+5λ)
//
// (x ≥ 1: overloaded, no delay). Every figure for the program as it stands
// (C its cycle at Tmain) and for the proposed times (C their cycle after
// rounding). `computeTiming` is a pure function; the window, the report,
// the command line and the check all read its one result.

#include <optional>
#include <vector>

#include "model/document.h"

namespace zenod {

// One step of the program, as the calculation sees it.
struct TimingStep {
    int step = 0;  // 0..320
    int kind = StepEmpty;
    int tminSeconds = 0;
    int tmainSeconds = 0;
    std::vector<int> rightOfWay;  // the directions (0..62) that may go in it

    bool operator==(const TimingStep&) const = default;
};

struct TimingDirection {
    int direction = 0;  // 0..62
    // A transport or tram direction: the flows are about these; the others
    // (pedestrians) only bring their minimum green.
    bool vehicle = false;
    std::optional<double> flowVehPerHour;  // q; none given: not in the calculation
    int lanes = DefaultLanes;
    double saturationFlowVehPerHour = DefaultSaturationPerLaneVehPerHour;  // s = lanes × per lane
    int minGreenSeconds = 0;  // 0: none

    bool operator==(const TimingDirection&) const = default;
};

struct TimingInput {
    int program = 0;  // 3..15
    std::vector<TimingStep> steps;  // the program's steps in order, empty ones left out
    std::vector<TimingDirection> directions;
    double lostTimePerPhaseSeconds = DefaultLostTimeSeconds;
    int cycleMinSeconds = DefaultCycleMinSeconds;
    int cycleMaxSeconds = DefaultCycleMaxSeconds;
    double saturationAim = DefaultSaturationAim;

    bool operator==(const TimingInput&) const = default;
};

// What raised a phase's proposed Tmain above g + lost time, if anything.
enum class PhaseFloor { None, Tmin, MinimumGreen, Ceiling };

struct PhaseTiming {
    int step = 0;
    double flowRatio = 0;      // y
    int criticalDirection = -1;  // the direction whose q/s is y; -1: none with a flow
    int tminSeconds = 0;
    int currentTmainSeconds = 0;
    double effectiveGreenSeconds = 0;  // g of the optimum cycle, before rounding
    int minimumGreenNeedSeconds = 0;   // the Tmain the minimum greens of its own directions need
    int proposedTmainSeconds = 0;
    PhaseFloor floor = PhaseFloor::None;
};

// A direction's figures for one set of times.
struct DirectionFigures {
    double cycleSeconds = 0;           // C
    double effectiveGreenSeconds = 0;  // g
    double greenRatio = 0;             // λ = g/C
    double degreeOfSaturation = 0;     // x; meaningless when greenless
    bool overloaded = false;           // x ≥ 1, or no green at all
    // Webster's three terms and their sum; none when overloaded.
    std::optional<double> uniformDelaySeconds, randomDelaySeconds, correctionSeconds, delaySeconds;
    bool aboveAim = false;  // x above the aimed degree of saturation
};

struct DirectionTiming {
    int direction = 0;
    double flowVehPerHour = 0;            // q
    double saturationFlowVehPerHour = 0;  // s
    int lanes = 0;
    DirectionFigures current, proposed;
};

struct TimingResult {
    int program = 0;
    int phaseCount = 0;
    double intergreenSeconds = 0;       // Σ Tmain of the Intermediate and ТВП steps
    double phaseLostTimeSeconds = 0;    // phases × lost time per phase
    double lostTimeSeconds = 0;         // L
    double flowRatioSum = 0;            // Y
    bool oversaturated = false;         // Y ≥ 1
    double webstersCycleSeconds = 0;    // (1.5·L + 5)/(1 − Y) before the limits (Y < 1 only)
    double optimumCycleSeconds = 0;     // C₀, held within the limits
    bool cycleAtLowerLimit = false, cycleAtUpperLimit = false;
    int cycleMinSeconds = 0, cycleMaxSeconds = 0;
    double lostTimePerPhaseSeconds = 0;
    double saturationAim = 0;
    int currentCycleSeconds = 0;   // Σ Tmain as the program stands
    int proposedCycleSeconds = 0;  // Σ Tmain with the proposed phases
    bool countsCallSteps = false;  // the program has ТВП steps (counted as if called every cycle)
    bool sharedDirections = false; // a direction has right of way in more than one phase
    std::vector<PhaseTiming> phases;
    std::vector<DirectionTiming> directions;  // the vehicle directions with a flow, by number

    // Whether a direction is above the aimed degree for the program as it stands.
    bool anyAboveAim() const;
};

// Webster's delay for one direction: q vehicles per hour, s per hour of
// green, g and C seconds.
DirectionFigures webstersFigures(double flowVehPerHour, double saturationFlowVehPerHour, double effectiveGreenSeconds,
                                 double cycleSeconds, double saturationAim);

TimingResult computeTiming(const TimingInput& input);

// The input for program p (3..15) of a project: nullopt when the project
// has no traffic entry for it (unless `evenWithoutFlows`: then the defaults
// and no flows). The minimum greens come from its safety tables, where it
// has them (heldMinimumGreens).
std::optional<TimingInput> timingInputFor(const Project& project, int p, bool evenWithoutFlows = false);

// The minimum green each direction is held to: the safety tables' typed
// one, raised to the least green of a pedestrian crossing the geometry of
// the intergreen calculation gives; 0 without tables.
std::array<int, DirectionCount> heldMinimumGreens(const Project& project);

// The programs 4..16 with a traffic entry, computed.
std::vector<TimingResult> computeProjectTiming(const Project& project);

// The directions a program's table shows: the transport and tram directions
// with right of way in one of its steps, by number.
std::vector<int> timingDirectionsOf(const Configuration& config, int p);

// Transport and tram directions carry the flows.
bool isVehicleDirection(int kind);

}  // namespace zenod
