#include "signal_timing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "checker/intergreen_calculation.h"
#include "model/safety_table.h"

namespace zenod {

namespace {

// The longest Tmain a step holds.
constexpr int MaxStepSeconds = 255;
constexpr double SecondsPerHour = 3600.0;
// What the sums take of a step's time from a file, so that they cannot overflow.
constexpr std::int32_t MaxFileStepSeconds = 100000;

using DirectionMask = std::uint64_t;
static_assert(DirectionCount <= 64, "a direction mask holds every direction");

DirectionMask bit(int d) { return DirectionMask{1} << d; }

bool isCallStep(int kind) { return kind == StepTvp1 || kind == StepTvp2; }

DirectionMask maskOf(const TimingStep& step)
{
    DirectionMask mask = 0;
    for (const int d : step.rightOfWay)
        if (d >= 0 && d < DirectionCount)
            mask |= bit(d);
    return mask;
}

// The seconds of right of way `d` has around phase step `at` in the run of
// steps that holds it (the program is a cycle), but for that step itself.
int greenAround(int d, std::size_t at, const std::vector<DirectionMask>& masks, const TimingInput& input)
{
    const std::size_t n = masks.size();
    int seconds = 0;
    std::size_t count = 1;
    for (std::size_t k = (at + 1) % n; count < n && (masks[k] & bit(d)); k = (k + 1) % n, ++count)
        seconds += input.steps[k].tmainSeconds;
    for (std::size_t k = (at + n - 1) % n; count < n && (masks[k] & bit(d)); k = (k + n - 1) % n, ++count)
        seconds += input.steps[k].tmainSeconds;
    return seconds;
}

void proposePhases(const TimingInput& input, const std::vector<DirectionMask>& masks,
                   const std::vector<std::size_t>& phaseAt, TimingResult& r)
{
    const double greenToShare = std::max(0.0, r.optimumCycleSeconds - r.lostTimeSeconds);
    for (PhaseTiming& phase : r.phases)
        phase.effectiveGreenSeconds = r.flowRatioSum > 0 ? greenToShare * phase.flowRatio / r.flowRatioSum
                                                         : greenToShare / double(r.phases.size());
    // The minimum greens of the directions only one phase serves.
    std::array<int, DirectionCount> servingPhase{}, phasesServing{};
    for (std::size_t i = 0; i < phaseAt.size(); ++i)
        for (DirectionMask m = masks[phaseAt[i]]; m != 0; m &= m - 1) {
            const int d = std::countr_zero(m);
            servingPhase[d] = static_cast<int>(i);
            ++phasesServing[d];
        }
    for (const TimingDirection& direction : input.directions) {
        const int d = direction.direction;
        if (direction.minGreenSeconds <= 0 || d < 0 || d >= DirectionCount || phasesServing[d] != 1)
            continue;
        PhaseTiming& phase = r.phases[servingPhase[d]];
        const int need = direction.minGreenSeconds - greenAround(d, phaseAt[servingPhase[d]], masks, input);
        phase.minimumGreenNeedSeconds = std::max(phase.minimumGreenNeedSeconds, need);
    }
    for (PhaseTiming& phase : r.phases) {
        const int rounded = static_cast<int>(std::lround(phase.effectiveGreenSeconds + input.lostTimePerPhaseSeconds));
        int tmain = std::max(rounded, 1);
        if (phase.tminSeconds > tmain) {
            tmain = phase.tminSeconds;
            phase.floor = PhaseFloor::Tmin;
        }
        if (phase.minimumGreenNeedSeconds > tmain) {
            tmain = phase.minimumGreenNeedSeconds;
            phase.floor = PhaseFloor::MinimumGreen;
        }
        if (tmain > MaxStepSeconds) {
            tmain = MaxStepSeconds;
            phase.floor = PhaseFloor::Ceiling;
        }
        phase.proposedTmainSeconds = tmain;
    }
}

}  // namespace

bool isVehicleDirection(int kind)
{
    return kind == KindTransport || kind == KindTramSignal || kind == KindTramLeft || kind == KindTramStraight ||
           kind == KindTramRight;
}

bool TimingResult::anyAboveAim() const
{
    return std::any_of(directions.begin(), directions.end(),
                       [](const DirectionTiming& d) { return d.current.aboveAim; });
}

DirectionFigures webstersFigures(double flowVehPerHour, double saturationFlowVehPerHour, double effectiveGreenSeconds,
                                 double cycleSeconds, double saturationAim)
{
    DirectionFigures f;
    f.cycleSeconds = cycleSeconds;
    f.effectiveGreenSeconds = std::max(0.0, effectiveGreenSeconds);
    if (f.effectiveGreenSeconds <= 0 || cycleSeconds <= 0 || saturationFlowVehPerHour <= 0) {
        f.degreeOfSaturation = std::numeric_limits<double>::infinity();
        f.overloaded = true;
        f.aboveAim = true;
        return f;
    }
    const double C = cycleSeconds, g = f.effectiveGreenSeconds;
    const double lambda = g / C;
    const double x = flowVehPerHour * C / (saturationFlowVehPerHour * g);
    f.greenRatio = lambda;
    f.degreeOfSaturation = x;
    f.aboveAim = x > saturationAim;
    if (x >= 1) {
        f.overloaded = true;
        return f;
    }
    const double q = flowVehPerHour / SecondsPerHour;  // vehicles per second
    f.uniformDelaySeconds = C * (1 - lambda) * (1 - lambda) / (2 * (1 - lambda * x));
    // Without traffic nobody waits at random, and there is nothing to correct.
    f.randomDelaySeconds = q > 0 ? x * x / (2 * q * (1 - x)) : 0.0;
    f.correctionSeconds = q > 0 ? 0.65 * std::cbrt(C / (q * q)) * std::pow(x, 2 + 5 * lambda) : 0.0;
    f.delaySeconds = *f.uniformDelaySeconds + *f.randomDelaySeconds - *f.correctionSeconds;
    return f;
}

TimingResult computeTiming(const TimingInput& input)
{
    TimingResult r;
    r.program = input.program;
    r.cycleMinSeconds = input.cycleMinSeconds;
    r.cycleMaxSeconds = input.cycleMaxSeconds;
    r.lostTimePerPhaseSeconds = input.lostTimePerPhaseSeconds;
    r.saturationAim = input.saturationAim;

    std::array<const TimingDirection*, DirectionCount> byNumber{};
    for (const TimingDirection& direction : input.directions)
        if (direction.direction >= 0 && direction.direction < DirectionCount)
            byNumber[direction.direction] = &direction;
    const auto ratioOf = [&](int d) -> std::optional<double> {
        const TimingDirection* direction = byNumber[d];
        if (!direction || !direction->vehicle || !direction->flowVehPerHour || direction->saturationFlowVehPerHour <= 0)
            return std::nullopt;
        return *direction->flowVehPerHour / direction->saturationFlowVehPerHour;
    };

    std::vector<DirectionMask> masks;
    std::vector<std::size_t> phaseAt;
    masks.reserve(input.steps.size());
    DirectionMask servedOnce = 0, servedTwice = 0, servedAnywhere = 0;
    for (const TimingStep& step : input.steps) {
        masks.push_back(maskOf(step));
        servedAnywhere |= masks.back();
        r.currentCycleSeconds += step.tmainSeconds;
        if (step.kind != StepPhase) {
            r.intergreenSeconds += step.tmainSeconds;
            r.countsCallSteps = r.countsCallSteps || isCallStep(step.kind);
            continue;
        }
        phaseAt.push_back(masks.size() - 1);
        servedTwice |= servedOnce & masks.back();
        servedOnce |= masks.back();
        PhaseTiming phase;
        phase.step = step.step;
        phase.tminSeconds = step.tminSeconds;
        phase.currentTmainSeconds = step.tmainSeconds;
        for (const int d : step.rightOfWay)
            if (d >= 0 && d < DirectionCount)
                if (const auto y = ratioOf(d); y && (phase.criticalDirection < 0 || *y > phase.flowRatio)) {
                    phase.flowRatio = *y;
                    phase.criticalDirection = d;
                }
        r.flowRatioSum += phase.flowRatio;
        r.phases.push_back(phase);
    }
    r.sharedDirections = servedTwice != 0;
    r.phaseCount = static_cast<int>(r.phases.size());
    r.phaseLostTimeSeconds = r.phaseCount * input.lostTimePerPhaseSeconds;
    r.lostTimeSeconds = r.intergreenSeconds + r.phaseLostTimeSeconds;

    if (r.flowRatioSum >= 1) {
        r.oversaturated = true;
        r.optimumCycleSeconds = input.cycleMaxSeconds;
        r.cycleAtUpperLimit = true;
    } else {
        r.webstersCycleSeconds = (1.5 * r.lostTimeSeconds + 5) / (1 - r.flowRatioSum);
        r.optimumCycleSeconds =
            std::clamp(r.webstersCycleSeconds, double(input.cycleMinSeconds), double(input.cycleMaxSeconds));
        r.cycleAtLowerLimit = r.webstersCycleSeconds < input.cycleMinSeconds;
        r.cycleAtUpperLimit = r.webstersCycleSeconds > input.cycleMaxSeconds;
    }
    if (!r.phases.empty())
        proposePhases(input, masks, phaseAt, r);

    // The proposed Tmain of each step.
    std::vector<int> proposedTmain(input.steps.size());
    for (std::size_t k = 0; k < input.steps.size(); ++k)
        proposedTmain[k] = input.steps[k].tmainSeconds;
    for (std::size_t i = 0; i < phaseAt.size(); ++i)
        proposedTmain[phaseAt[i]] = r.phases[i].proposedTmainSeconds;
    for (const int seconds : proposedTmain)
        r.proposedCycleSeconds += seconds;

    // Each direction's seconds of right of way, as written and proposed, in one pass.
    std::array<double, DirectionCount> currentGreen{}, proposedGreen{};
    for (std::size_t k = 0; k < masks.size(); ++k)
        for (DirectionMask m = masks[k]; m != 0; m &= m - 1) {
            const int d = std::countr_zero(m);
            currentGreen[d] += input.steps[k].tmainSeconds;
            proposedGreen[d] += proposedTmain[k];
        }
    const double lost = input.lostTimePerPhaseSeconds;
    for (int d = 0; d < DirectionCount; ++d) {
        if (!ratioOf(d) || !(servedAnywhere & bit(d)))
            continue;
        const TimingDirection& direction = *byNumber[d];
        DirectionTiming t;
        t.direction = d;
        t.flowVehPerHour = *direction.flowVehPerHour;
        t.saturationFlowVehPerHour = direction.saturationFlowVehPerHour;
        t.lanes = direction.lanes;
        t.current = webstersFigures(t.flowVehPerHour, t.saturationFlowVehPerHour, currentGreen[d] - lost,
                                    r.currentCycleSeconds, input.saturationAim);
        t.proposed = webstersFigures(t.flowVehPerHour, t.saturationFlowVehPerHour, proposedGreen[d] - lost,
                                     r.proposedCycleSeconds, input.saturationAim);
        r.directions.push_back(t);
    }
    return r;
}

std::vector<int> timingDirectionsOf(const Configuration& config, int p)
{
    std::vector<int> used;
    if (p < 0 || p >= ProgramCount)
        return used;
    const int shown = shownDirectionCount(config);
    for (int d = 0; d < shown; ++d) {
        if (!isVehicleDirection(config.directionKind[d]))
            continue;
        for (int s = 0; s < StepCount; ++s)
            if (stepKindAt(config, p, s) != StepEmpty && hasRightOfWay(config.directionKind[d], config.stepSignals[p][s][d])) {
                used.push_back(d);
                break;
            }
    }
    return used;
}

std::array<int, DirectionCount> heldMinimumGreens(const Project& project)
{
    // The typed minimum greens, each raised to the pedestrians' least green
    // that the geometry's crossing lengths give (the intergreen calculation).
    std::array<int, DirectionCount> minGreens{};
    if (!project.safety)
        return minGreens;
    const SafetyTable held = heldSafetyTable(project.config, *project.safety);
    for (int d = 0; d < DirectionCount; ++d)
        minGreens[std::size_t(d)] = held.minGreen[std::size_t(d)];
    return minGreens;
}

namespace {

std::optional<TimingInput> inputFor(const Project& project, int p, bool evenWithoutFlows,
                                    const std::array<int, DirectionCount>& minGreens)
{
    if (p < FixedProgramCount || p >= ProgramCount)
        return std::nullopt;
    const bool present = project.traffic && project.traffic->programs[p].present;
    if (!present && !evenWithoutFlows)
        return std::nullopt;
    static const TrafficTable none;
    const Configuration& config = project.config;
    const TrafficTable& traffic = project.traffic ? *project.traffic : none;
    const ProgramTraffic& program = traffic.programs[p];
    TimingInput input;
    input.program = p;
    input.lostTimePerPhaseSeconds = program.lostTimeSeconds;
    input.cycleMinSeconds = program.cycleMinSeconds;
    input.cycleMaxSeconds = program.cycleMaxSeconds;
    input.saturationAim = program.saturationAim;
    const int shown = shownDirectionCount(config);
    for (int d = 0; d < shown; ++d) {
        const int kind = config.directionKind[d];
        if (!isCountedDirection(kind))
            continue;
        TimingDirection direction;
        direction.direction = d;
        direction.vehicle = isVehicleDirection(kind);
        if (direction.vehicle)
            direction.flowVehPerHour = program.flowVehPerHour[d];
        direction.lanes = traffic.directions[d].lanes;
        direction.saturationFlowVehPerHour = traffic.directions[d].saturationFlowVehPerHour();
        direction.minGreenSeconds = minGreens[std::size_t(d)];
        input.directions.push_back(direction);
    }
    // Right of way by direction and signal code, looked up once.
    constexpr int SignalCodes = 16;
    std::array<std::array<bool, SignalCodes>, DirectionCount> goes{};
    for (int d = 0; d < shown; ++d)
        for (int code = 0; code < SignalCodes; ++code)
            goes[d][code] = hasRightOfWay(config.directionKind[d], code);
    for (int s = 0; s < StepCount; ++s) {
        const StepRow& row = config.stepTable[p][s];
        if (row[FieldKind] == StepEmpty)
            continue;
        TimingStep step;
        step.step = s;
        step.kind = row[FieldKind];
        // A file may hold any number; no step of the editor's is outside 0..255.
        step.tminSeconds = std::clamp(row[FieldTmin], 0, MaxFileStepSeconds);
        step.tmainSeconds = std::clamp(row[FieldTmain], 0, MaxFileStepSeconds);
        for (int d = 0; d < shown; ++d) {
            const std::uint8_t signal = config.stepSignals[p][s][d];
            if (signal < SignalCodes ? goes[d][signal] : hasRightOfWay(config.directionKind[d], signal))
                step.rightOfWay.push_back(d);
        }
        input.steps.push_back(std::move(step));
    }
    return input;
}

}  // namespace

std::optional<TimingInput> timingInputFor(const Project& project, int p, bool evenWithoutFlows)
{
    return inputFor(project, p, evenWithoutFlows, heldMinimumGreens(project));
}

std::vector<TimingResult> computeProjectTiming(const Project& project)
{
    std::vector<TimingResult> results;
    const std::array<int, DirectionCount> minGreens = heldMinimumGreens(project);  // once for every program
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        if (const auto input = inputFor(project, p, false, minGreens))
            results.push_back(computeTiming(*input));
    return results;
}

}  // namespace zenod
