#include "checker.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "checker_texts.h"
#include "delay_value.h"
#include "model/text_format.h"

namespace zenod {

namespace {

using Finding = std::optional<Verdict>;

bool isKnownStepKind(std::int32_t kind) { return kind >= StepEmpty && kind <= StepTvp2; }

Verdict fail(CheckRule rule, std::string text) { return Verdict{rule, std::move(text)}; }

std::string num(long value) { return std::to_string(value); }

// A verdict about step `shownStep` (numbered from 1) of program index `program`.
Verdict stepFail(CheckRule rule, std::string_view templ, int program, int shownStep)
{
    return fail(rule, formatText(templ, {num(program + 1), num(shownStep)}));
}

// --- Rules that look at program q only -------------------------------------

Finding checkCycleStart(const Configuration& config, int q)
{
    const auto kind = stepKindAt(config, q, 0);
    if (kind == StepEmpty || kind == StepPhase || kind == StepTvp1 || kind == StepTvp2)
        return std::nullopt;
    return stepFail(CheckRule::CycleStart, checktext::CycleStart, q, 1);
}

// A step after an empty step names the empty step. A kind outside 0..4 can
// only come from a damaged file; it is refused here as well, naming that
// step, so that it never reaches the Controller.
Finding checkStepKinds(const Configuration& config, int q)
{
    for (int s = 1; s < StepCount; ++s) {
        const auto kind = stepKindAt(config, q, s);
        if (kind > StepEmpty && stepKindAt(config, q, s - 1) == StepEmpty)
            return stepFail(CheckRule::StepKind, checktext::StepKind, q, s);
        if (!isKnownStepKind(kind))
            return stepFail(CheckRule::StepKind, checktext::StepKind, q, s + 1);
    }
    return std::nullopt;
}

Finding checkUnsetSignals(const Configuration& config, int q)
{
    for (int d = 0; d < DirectionCount; ++d) {
        if (!isCountedDirection(config.directionKind[d]))
            continue;
        for (int s = 0; s < StepCount; ++s) {
            if (stepKindAt(config, q, s) >= StepPhase && config.stepSignals[q][s][d] == SignalUnset)
                return fail(CheckRule::UnsetSignal,
                            formatText(checktext::UnsetSignal, {num(q + 1), num(s + 1), directionLabel(config, d)}));
        }
    }
    return std::nullopt;
}

bool programHasKind(const Configuration& config, int q, std::int32_t kind)
{
    for (int s = 0; s < StepCount; ++s)
        if (stepKindAt(config, q, s) == kind)
            return true;
    return false;
}

Finding checkIntermediateAfterTvp(const Configuration& config, int q)
{
    for (int s = 0; s + 1 < StepCount; ++s) {
        const auto kind = stepKindAt(config, q, s);
        if ((kind == StepTvp1 || kind == StepTvp2) && stepKindAt(config, q, s + 1) == StepIntermediate)
            return stepFail(CheckRule::IntermediateAfterTvp, checktext::IntermediateAfterTvp, q, s + 2);
    }
    return std::nullopt;
}

Finding checkOnlyTvpSteps(const Configuration& config, int q)
{
    bool tvp = false;
    bool timed = false;
    for (int s = 0; s < StepCount; ++s) {
        const auto kind = stepKindAt(config, q, s);
        tvp = tvp || kind == StepTvp1 || kind == StepTvp2;
        timed = timed || kind == StepPhase || kind == StepIntermediate;
    }
    if (tvp && !timed)
        return fail(CheckRule::OnlyTvpSteps, formatText(checktext::OnlyTvpSteps, {num(q + 1)}));
    return std::nullopt;
}

// Follows one ТВП kind through the steps: 0 not seen yet, 1 inside the run,
// 2 after the run. Returns true when a second run starts.
bool advanceRun(int& state, bool isTvpStep)
{
    if (isTvpStep && state == 0)
        state = 1;
    else if (!isTvpStep && state == 1)
        state = 2;
    else if (isTvpStep && state == 2)
        return true;
    return false;
}

Finding checkTvpRuns(const Configuration& config, int q)
{
    int run1 = 0;
    int run2 = 0;
    for (int s = 0; s + 1 < StepCount; ++s) {
        const auto kind = stepKindAt(config, q, s);
        if (advanceRun(run1, kind == StepTvp1))
            return fail(CheckRule::TvpRun,
                        formatText(checktext::TvpRun, {num(q + 1), num(s + 1), checktext::Tvp1Name}));
        if (advanceRun(run2, kind == StepTvp2))
            return fail(CheckRule::TvpRun,
                        formatText(checktext::TvpRun, {num(q + 1), num(s + 1), checktext::Tvp2Name}));
    }
    return std::nullopt;
}

// --- Rules that do not depend on the program --------------------------------

Finding checkFirstDirection(const Configuration& config)
{
    const int kind = config.directionKind[0];
    if (kind >= KindTransport && kind <= KindTramRight)
        return std::nullopt;
    return fail(CheckRule::FirstDirection, std::string(checktext::FirstDirection));
}

enum class ChannelText { Lamps, Tvp1, Tvp2 };

struct ChannelNeed {
    unsigned cells;  // bit mask of cells that must hold a channel
    ChannelText text;
};

constexpr unsigned cellBit(int cell) { return 1u << cell; }

// What each direction kind needs connected; kinds without an entry need nothing.
std::optional<ChannelNeed> channelNeed(int kind)
{
    switch (kind) {
    case KindTransport:
    case KindPedestrian: return ChannelNeed{cellBit(CellRed) | cellBit(CellGreen), ChannelText::Lamps};
    case KindSectionRed: return ChannelNeed{cellBit(CellRed), ChannelText::Lamps};
    case KindSectionYellow: return ChannelNeed{cellBit(CellYellow), ChannelText::Lamps};
    case KindSectionGreen: return ChannelNeed{cellBit(CellGreen), ChannelText::Lamps};
    case KindTramLeft: return ChannelNeed{cellBit(CellTramUpperLeft) | cellBit(CellTramLower), ChannelText::Lamps};
    case KindTramStraight:
        return ChannelNeed{cellBit(CellTramUpperMiddle) | cellBit(CellTramLower), ChannelText::Lamps};
    case KindTramRight: return ChannelNeed{cellBit(CellTramUpperRight) | cellBit(CellTramLower), ChannelText::Lamps};
    case KindTvp1: return ChannelNeed{cellBit(CellGreen), ChannelText::Tvp1};
    case KindTvp2: return ChannelNeed{cellBit(CellGreen), ChannelText::Tvp2};
    default: return std::nullopt;
    }
}

std::string channelText(const Configuration& config, ChannelText text, int d)
{
    const std::string label = directionLabel(config, d);
    switch (text) {
    case ChannelText::Tvp1: return formatText(checktext::TvpUnconnected, {label, checktext::Tvp1Name});
    case ChannelText::Tvp2: return formatText(checktext::TvpUnconnected, {label, checktext::Tvp2Name});
    case ChannelText::Lamps: break;
    }
    return formatText(checktext::LampsUnconnected, {label});
}

Finding missingChannel(const Configuration& config, int d)
{
    const auto need = channelNeed(config.directionKind[d]);
    if (!need)
        return std::nullopt;
    for (int c = 0; c < CellCount; ++c)
        if ((need->cells & cellBit(c)) && config.directionChannels[d][c] == 0)
            return fail(CheckRule::Channels, channelText(config, need->text, d));
    return std::nullopt;
}

bool lightsYellow(std::uint8_t signal)
{
    return signal == SignalYellow || signal == SignalYellowFlashing || signal == SignalRedYellow;
}

// The last step of programs 4..16 in which a transport direction without a
// yellow channel still shows yellow.
Finding lastYellowUse(const Configuration& config, int d)
{
    if (config.directionKind[d] != KindTransport || config.directionChannels[d][CellYellow] != 0)
        return std::nullopt;
    for (int r = ProgramCount - 1; r >= FirstCheckedProgram; --r)
        for (int s = StepCount - 1; s >= 0; --s)
            if (lightsYellow(config.stepSignals[r][s][d]))
                return fail(CheckRule::Channels,
                            formatText(checktext::YellowUnconnected, {directionLabel(config, d), num(r + 1), num(s + 1)}));
    return std::nullopt;
}

// Every failure of the channel scan replaces the previous one, so the result
// is the last failure in scan order (directions ascending, each direction's
// own test before its yellow scan). Scanning backwards finds it first.
Finding checkChannels(const Configuration& config)
{
    for (int d = DirectionCount - 1; d >= 0; --d) {
        if (auto yellow = lastYellowUse(config, d))
            return yellow;
        if (auto missing = missingChannel(config, d))
            return missing;
    }
    return std::nullopt;
}

struct StepPlace {
    int program = -1;
    int step = -1;
    bool found() const { return program >= 0; }
};

struct TvpPlaces {
    StepPlace last1;  // last "ТВП1" step of programs 4..16
    StepPlace last2;  // last "ТВП2" step
};

TvpPlaces findTvpPlaces(const Configuration& config)
{
    TvpPlaces places;
    for (int r = FirstCheckedProgram; r < ProgramCount; ++r) {
        for (int s = 0; s < StepCount; ++s) {
            const auto kind = stepKindAt(config, r, s);
            if (kind == StepTvp1)
                places.last1 = {r, s};
            else if (kind == StepTvp2)
                places.last2 = {r, s};
        }
    }
    return places;
}

std::string missingTvpText(int q, std::string_view name, StepPlace place)
{
    return formatText(checktext::TvpStepsMissing,
                      {num(q + 1), name, num(place.program + 1), num(place.step + 1)});
}

Finding checkTvpStepsPresent(const Configuration& config, int q, const TvpPlaces& places)
{
    if (stepKindAt(config, q, 0) == StepEmpty)
        return std::nullopt;
    if (places.last1.found() && !programHasKind(config, q, StepTvp1))
        return fail(CheckRule::TvpStepsMissing, missingTvpText(q, checktext::Tvp1Name, places.last1));
    if (places.last2.found() && !programHasKind(config, q, StepTvp2))
        return fail(CheckRule::TvpStepsMissing, missingTvpText(q, checktext::Tvp2Name, places.last2));
    return std::nullopt;
}

Finding checkDelays(const Configuration& config)
{
    if (!parseDelay(config.tvp1Delay).withinLimit())
        return fail(CheckRule::Tvp1Delay, formatText(checktext::DelayLimit, {checktext::Tvp1Name}));
    if (!parseDelay(config.tvp2Delay).withinLimit())
        return fail(CheckRule::Tvp2Delay, formatText(checktext::DelayLimit, {checktext::Tvp2Name}));
    return std::nullopt;
}

// An entry is in use when its program byte is 1..100 (empty entries hold
// 128). An entry the encoder compiles (minute and hour below 100) is in use
// whatever its program byte, so that no entry reaches the Controller
// unchecked. An entry in use offends when its program has no first step; a
// program byte outside 1..16 names no program and offends too.
// An entry in use must hold a time of day: hour 24 and more, or minute 60
// and more, would be sent as a time of another day, or (from 100 on) not be
// sent at all while its program still counts as scheduled.
struct CalendarUse {
    bool inUse = false;
    bool offends = false;
    bool badTime = false;
};

CalendarUse calendarUse(const Configuration& config, const CalendarEntry& entry)
{
    constexpr int MaxProgramByte = 100;
    constexpr int CompiledTimeLimit = 100;
    const int v = entry[EntryProgram];
    const bool compiled = entry[EntryMinute] < CompiledTimeLimit && entry[EntryHour] < CompiledTimeLimit;
    CalendarUse use;
    use.inUse = (v >= 1 && v <= MaxProgramByte) || compiled;
    if (!use.inUse)
        return use;
    use.offends = v < 1 || v > ProgramCount || stepKindAt(config, v - 1, 0) == StepEmpty;
    use.badTime = entry[EntryHour] > 23 || entry[EntryMinute] > 59;
    return use;
}

Finding checkCalendar(const Configuration& config)
{
    int inUse = 0;
    std::optional<int> offending;
    const CalendarEntry* badTime = nullptr;
    for (const auto& day : config.calendar) {
        for (const auto& entry : day) {
            const auto use = calendarUse(config, entry);
            inUse += use.inUse ? 1 : 0;
            if (use.offends)
                offending = entry[EntryProgram];
            if (use.badTime)
                badTime = &entry;
        }
    }
    if (inUse == 0)
        return fail(CheckRule::CalendarEmpty, std::string(checktext::CalendarEmpty));
    if (offending)
        return fail(CheckRule::CalendarEmptyProgram, formatText(checktext::CalendarEmptyProgram, {num(*offending)}));
    if (badTime) {
        const auto two = [](int n) { return (n < 10 ? "0" : "") + num(n); };
        return fail(CheckRule::CalendarTime, formatText(checktext::CalendarTime, {two((*badTime)[EntryHour]),
                                                                                  two((*badTime)[EntryMinute])}));
    }
    return std::nullopt;
}

// The findings that are the same for every program, computed once per check.
struct SharedFindings {
    Finding firstDirection;
    Finding channels;
    TvpPlaces tvpPlaces;
    Finding delays;
    Finding calendar;
};

SharedFindings findShared(const Configuration& config)
{
    return {checkFirstDirection(config), checkChannels(config), findTvpPlaces(config), checkDelays(config),
            checkCalendar(config)};
}

Verdict checkProgramWith(const Configuration& config, int q, const SharedFindings& shared)
{
    if (auto f = checkCycleStart(config, q))
        return *f;
    if (auto f = checkStepKinds(config, q))
        return *f;
    if (auto f = checkUnsetSignals(config, q))
        return *f;
    if (shared.firstDirection)
        return *shared.firstDirection;
    if (shared.channels)
        return *shared.channels;
    if (auto f = checkTvpStepsPresent(config, q, shared.tvpPlaces))
        return *f;
    if (auto f = checkIntermediateAfterTvp(config, q))
        return *f;
    if (auto f = checkOnlyTvpSteps(config, q))
        return *f;
    if (auto f = checkTvpRuns(config, q))
        return *f;
    if (shared.delays)
        return *shared.delays;
    if (shared.calendar)
        return *shared.calendar;
    return Verdict{CheckRule::None, std::string(NoErrorsText)};
}

}  // namespace

Verdict checkProgram(const Configuration& config, int program)
{
    if (program < 0 || program >= ProgramCount)
        throw std::out_of_range("checkProgram: program index out of range");
    return checkProgramWith(config, program, findShared(config));
}

Verdict checkConfiguration(const Configuration& config)
{
    const SharedFindings shared = findShared(config);
    Verdict verdict;
    for (int q = FirstCheckedProgram; q < ProgramCount; ++q) {
        verdict = checkProgramWith(config, q, shared);
        if (!verdict.passed())
            break;
    }
    return verdict;
}

}  // namespace zenod
