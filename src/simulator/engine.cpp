#include "simulator/engine.h"

#include <algorithm>
#include <limits>

#include "checker/delay_value.h"

namespace zenod {

namespace {

// A Calendar component counts only below this value (empty slots hold 128).
constexpr int CalendarValidBelow = 125;
constexpr int MinutesPerDay = 1440;

// The aspect rows of a TramGroup; a state 7 (Dark) anywhere gives 0, any
// other combination the first direction's own state.
struct AspectRow {
    int a, b, c, aspect;
};
constexpr AspectRow AspectRows[] = {
    {SignalGreen, SignalGreen, SignalGreen, 1}, {SignalGreen, SignalRed, SignalRed, 2},
    {SignalGreen, SignalGreen, SignalRed, 3},   {SignalGreen, SignalRed, SignalGreen, 4},
    {SignalUnset, SignalUnset, SignalUnset, 0}, {SignalRed, SignalRed, SignalGreen, 5},
    {SignalRed, SignalGreen, SignalRed, 6},     {SignalRed, SignalGreen, SignalGreen, 7},
    {SignalRed, SignalRed, SignalRed, 8},
};

bool isValidEntry(const CalendarEntry& entry)
{
    return std::all_of(entry.begin(), entry.end(), [](std::uint8_t v) { return v < CalendarValidBelow; });
}

std::int32_t countedDown(std::int32_t delay) { return std::max<std::int32_t>(delay - 1, 0); }

std::string decimal(std::int32_t value) { return std::to_string(value); }

}  // namespace

EngineReadouts engineReadouts(const EngineState& state)
{
    return {decimal(state.programIndex + 1),
            decimal(state.stepIndex),
            decimal(std::max<std::int32_t>(state.remaining + 1, 1)),
            decimal(state.tvp1Delay),
            decimal(state.tvp2Delay),
            state.tvp1Active,
            state.tvp2Active};
}

int selectProgram(const Configuration& config, const SimClock& clock)
{
    const int now = weekMinute(clock);
    int found = -1;
    int last = 0;
    for (int day = 0; day < DayCount; ++day)
        for (const CalendarEntry& entry : config.calendar[day]) {
            if (!isValidEntry(entry))
                continue;
            const int t = (day + 1) * MinutesPerDay + entry[EntryHour] * 60 + entry[EntryMinute];
            if (t <= now)
                found = entry[EntryProgram];
            last = entry[EntryProgram];
        }
    const int program = found >= 0 ? found : last;
    return program >= 1 && program <= ProgramCount ? program : 0;
}

int tramAspect(int a, int b, int c)
{
    if (a == SignalDark || b == SignalDark || c == SignalDark)
        return 0;
    for (const AspectRow& row : AspectRows)
        if (row.a == a && row.b == b && row.c == c)
            return row.aspect;
    return a;
}

std::int32_t delaySeconds(std::string_view text)
{
    const DelayValue value = parseDelay(text);
    if (value.negative)
        return 0;
    constexpr auto Most = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return value.huge || value.magnitude > Most ? static_cast<std::int32_t>(Most)
                                                : static_cast<std::int32_t>(value.magnitude);
}

SimulationEngine::SimulationEngine(const Configuration& config, DirectionStateReceiver receiver)
    : config_(config), receiver_(std::move(receiver))
{
}

void SimulationEngine::resetEngine()
{
    state_.programIndex = 0;
    state_.stepIndex = 0;
    state_.remaining = 0;
    state_.tminLeft = 0;
    state_.tmainLeft = 0;
    state_.currentKind = 0;
    state_.previousKind = 0;
}

void SimulationEngine::clearCalls()
{
    state_.tvp1Pending = state_.tvp2Pending = false;
    state_.tvp1Active = state_.tvp2Active = false;
    state_.tvp1Delay = state_.tvp2Delay = 0;
    state_.currentKind = 0;
    state_.programIndex = 0;
}

void SimulationEngine::engineTick(const SimClock& clock)
{
    bool entered = false;
    if (state_.remaining >= 1) {
        countDown();
    } else if (walkCycle(clock) == WalkEnd::Entered) {
        entered = true;
        countDown();
    }
    if (observer_)
        observer_(state_, entered);
}

void SimulationEngine::engineNextStep(const SimClock& clock)
{
    state_.remaining = 0;
    engineTick(clock);
}

// Enters the next step that runs, passing over the ТВП steps without a
// pending call and starting the next cycle when the program's steps end,
// all within this second. Leaves without entering a step when there is no
// program, the steps run past the table, or a whole cycle holds no step to
// enter (a program whose first step is empty): the walk would never end.
SimulationEngine::WalkEnd SimulationEngine::walkCycle(const SimClock& clock)
{
    bool cycleRestarted = false;
    for (;;) {
        if (state_.stepIndex == 0 && !state_.tvp1Pending && !state_.tvp2Pending)
            state_.programIndex = selectProgram(config_, clock) - 1;
        if (state_.programIndex < 0 || state_.programIndex >= ProgramCount || state_.stepIndex < 0 ||
            state_.stepIndex >= StepCount)
            return WalkEnd::Left;
        if (!enterStep()) {
            ++state_.stepIndex;
            continue;
        }
        if (state_.currentKind != StepEmpty) {
            ++state_.stepIndex;
            return WalkEnd::Entered;
        }
        state_.stepIndex = 0;
        if (cycleRestarted)
            return WalkEnd::Left;
        cycleRestarted = true;
    }
}

// Reads step StepIndex; false for a ТВП step whose call is not pending,
// which is passed over. Otherwise serves the calls whose steps have just
// ended and hands out the step's states.
bool SimulationEngine::enterStep()
{
    const StepRow& row = config_.stepTable[state_.programIndex][state_.stepIndex];
    state_.currentKind = row[FieldKind];
    state_.tminLeft = static_cast<std::uint8_t>(row[FieldTmin]);
    state_.tmainLeft = static_cast<std::uint8_t>(row[FieldTmain]);
    if ((state_.currentKind == StepTvp1 && !state_.tvp1Pending) ||
        (state_.currentKind == StepTvp2 && !state_.tvp2Pending))
        return false;
    serveFinishedCalls();
    state_.previousKind = state_.currentKind;
    if (state_.currentKind > 0)
        handOutStates();
    return true;
}

void SimulationEngine::serveFinishedCalls()
{
    if (state_.previousKind == StepTvp1 && state_.currentKind != StepTvp1) {
        state_.tvp1Pending = false;
        refreshDelays(1);
        state_.tvp1Active = false;
    }
    if (state_.previousKind == StepTvp2 && state_.currentKind != StepTvp2) {
        state_.tvp2Pending = false;
        refreshDelays(2);
        state_.tvp2Active = false;
    }
}

// Directions are numbered without gaps: the first one whose kind is not
// counted ends the list.
void SimulationEngine::handOutStates()
{
    const StepSignalRow& signals = config_.stepSignals[state_.programIndex][state_.stepIndex];
    // A TramGroup cut short by the end of the table shows Unset in its missing rows.
    const auto signalAt = [&](int d) { return d < DirectionCount ? int{signals[d]} : int{SignalUnset}; };
    for (int d = 0; d < DirectionCount; ++d) {
        const int kind = config_.directionKind[d];
        if (!isCountedDirection(kind))
            break;
        int state = signals[d];
        if (state_.currentKind == StepTvp1 && kind == KindTvp1)
            state_.tvp1Active = state == SignalRed;
        if (state_.currentKind == StepTvp2 && kind == KindTvp2)
            state_.tvp2Active = state == SignalRed;
        if (kind == KindTramLeft)
            state = tramAspect(state, signalAt(d + 1), signalAt(d + 2));
        if (receiver_)
            receiver_(d + 1, kind, state);
    }
}

// In a phase a pending call whose delay has run out counts the minimum time
// down instead of the main time. Both counters are 8-bit and wrap.
void SimulationEngine::countDown()
{
    const bool callWaits = (state_.tvp1Pending && state_.tvp1Delay == 0) ||
                           (state_.tvp2Pending && state_.tvp2Delay == 0);
    if (state_.currentKind == StepPhase && callWaits) {
        --state_.tminLeft;
        state_.remaining = state_.tminLeft;
    } else {
        --state_.tmainLeft;
        state_.remaining = state_.tmainLeft;
    }
}

void SimulationEngine::registerCall(int n)
{
    if (n != 1 && n != 2)
        return;
    const int callKind = n == 1 ? KindTvp1 : KindTvp2;
    const int ownStep = n == 1 ? StepTvp1 : StepTvp2;
    const bool panelExists =
        std::find(config_.directionKind.begin(), config_.directionKind.end(), callKind) != config_.directionKind.end();
    if (state_.programIndex < FixedProgramCount || !panelExists || state_.currentKind == ownStep)
        return;
    (n == 1 ? state_.tvp1Pending : state_.tvp2Pending) = true;
    (n == 1 ? state_.tvp1Active : state_.tvp2Active) = true;
}

void SimulationEngine::refreshDelays(int which)
{
    state_.tvp1Delay = which == 1 ? delaySeconds(config_.tvp1Delay) : countedDown(state_.tvp1Delay);
    state_.tvp2Delay = which == 2 ? delaySeconds(config_.tvp2Delay) : countedDown(state_.tvp2Delay);
}

}  // namespace zenod
