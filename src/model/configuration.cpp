#include "configuration.h"

#include <algorithm>
#include <functional>

namespace zenod {

Configuration Configuration::startValues()
{
    Configuration config;
    for (auto& day : config.calendar)
        for (auto& entry : day)
            entry.fill(EmptyEntry);
    config.channelCount = DefaultChannelCount;
    config.tvp1Delay = "0";
    config.tvp2Delay = "0";
    return config;
}

bool isCountedDirection(int kind)
{
    return (kind >= KindTransport && kind <= KindTramRight) || kind == KindTvp1 || kind == KindTvp2;
}

bool isTramKind(int kind)
{
    return kind == KindTramLeft || kind == KindTramStraight || kind == KindTramRight;
}

unsigned cellsUsedBy(int kind)
{
    auto bit = [](int cell) { return 1u << cell; };
    switch (kind) {
    case KindTransport: return bit(CellRed) | bit(CellYellow) | bit(CellGreen);
    case KindPedestrian: return bit(CellRed) | bit(CellGreen);
    case KindSectionRed: return bit(CellRed);
    case KindSectionYellow: return bit(CellYellow);
    case KindSectionGreen: return bit(CellGreen);
    case KindTramLeft: return bit(CellTramUpperLeft) | bit(CellTramLower);
    case KindTramStraight: return bit(CellTramUpperMiddle) | bit(CellTramLower);
    case KindTramRight: return bit(CellTramUpperRight) | bit(CellTramLower);
    case KindTvp1:
    case KindTvp2: return bit(CellGreen);
    default: return 0;
    }
}

bool isOccupied(const CalendarEntry& entry)
{
    return std::all_of(entry.begin(), entry.end(), [](std::uint8_t v) { return v < EmptyEntry; });
}

int tramGroupOrdinal(const Configuration& config, int d)
{
    int ordinal = 0;
    for (int i = 0; i <= d && i < DirectionCount; ++i)
        if (config.directionKind[i] == KindTramLeft)
            ++ordinal;
    return ordinal;
}

std::string directionLabel(const std::array<std::uint8_t, DirectionCount>& kinds, int d)
{
    std::string label = std::to_string(d + 1);
    if (d >= 0 && d < DirectionCount && isTramKind(kinds[d]))
        label += '.' + std::to_string(std::count(kinds.begin(), kinds.begin() + d + 1, std::uint8_t{KindTramLeft}));
    return label;
}

std::string directionLabel(const Configuration& config, int d) { return directionLabel(config.directionKind, d); }

void recomputeFreeChannels(Configuration& config)
{
    auto& marks = config.directionMarks;
    for (int i = 0; i < DirectionCount; ++i)
        marks[i] = i <= config.channelCount ? static_cast<std::uint8_t>(i) : 0;
    for (auto& channels : config.directionChannels) {
        for (auto& channel : channels) {
            if (channel > config.channelCount)
                channel = 0;
            std::replace(marks.begin(), marks.end(), channel, std::uint8_t{0});
        }
    }
    std::sort(marks.begin(), marks.end(), std::greater<>());
}

namespace {

struct FixedSignals {
    std::uint8_t allRed, yellowFlashing, dark;
};

// Step 0 signal of each fixed program by direction kind; kinds without an
// entry keep their value.
bool fixedSignalsFor(int kind, bool hasYellowLamp, FixedSignals& out)
{
    switch (kind) {
    case KindTransport:
        out = {SignalRed, hasYellowLamp ? SignalYellowFlashing : SignalDark, SignalDark};
        return true;
    case KindPedestrian:
    case KindSectionRed:
    case KindTramLeft:
    case KindTramStraight:
    case KindTramRight: out = {SignalRed, SignalDark, SignalDark}; return true;
    case KindSectionYellow: out = {SignalDark, SignalYellowFlashing, SignalDark}; return true;
    case KindSectionGreen: out = {SignalDark, SignalDark, SignalDark}; return true;
    default: return false;
    }
}

}  // namespace

void regenerateFixedPrograms(Configuration& config)
{
    config.stepTable[0][0] = {StepIntermediate, 3, 3, 3, 0};
    config.stepTable[1][0] = {StepIntermediate, 1, 1, 1, 0};
    config.stepTable[2][0] = {StepIntermediate, 1, 1, 1, 0};
    for (int d = 0; d < DirectionCount; ++d) {
        FixedSignals signals;
        if (!fixedSignalsFor(config.directionKind[d], config.directionChannels[d][CellYellow] != 0, signals))
            continue;
        config.stepSignals[0][0][d] = signals.allRed;
        config.stepSignals[1][0][d] = signals.yellowFlashing;
        config.stepSignals[2][0][d] = signals.dark;
    }
}

void clearDirectionSignals(Configuration& config, int program, int d)
{
    if (program < 0 || program >= ProgramCount || d < 0 || d >= DirectionCount)
        return;
    for (auto& step : config.stepSignals[program])
        step[d] = SignalUnset;
}

void sortCalendarDay(Configuration& config)
{
    auto key = [](const CalendarEntry& e) { return e[EntryHour] * 60 + e[EntryMinute]; };
    for (auto& day : config.calendar)
        std::stable_sort(day.begin(), day.end(),
                         [&](const CalendarEntry& a, const CalendarEntry& b) { return key(a) < key(b); });
}

void recomputeStepTimes(Configuration& config, int program)
{
    if (program < 0 || program >= ProgramCount)
        return;
    std::int32_t phase = 0;
    std::int32_t elapsed = 0;
    for (auto& step : config.stepTable[program]) {
        const auto kind = step[FieldKind];
        if (kind == StepPhase) {
            step[FieldPhaseNumber] = ++phase;
        } else {
            step[FieldPhaseNumber] = 0;
        }
        if (kind == StepPhase || kind == StepIntermediate) {
            // Wrap like the Controller's 32-bit arithmetic would instead of
            // overflowing on hostile values.
            elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed) +
                                                static_cast<std::uint32_t>(step[FieldTmain]));
            step[FieldElapsed] = elapsed;
        } else {
            step[FieldElapsed] = 0;
        }
    }
}

void normaliseCallRows(Configuration& config)
{
    for (int d = 0; d < DirectionCount; ++d) {
        const int kind = config.directionKind[d];
        if (kind != KindTvp1 && kind != KindTvp2)
            continue;
        const std::int32_t ownStep = kind == KindTvp1 ? StepTvp1 : StepTvp2;
        for (int p = 0; p < ProgramCount; ++p) {
            for (int s = 0; s < StepCount; ++s) {
                const auto stepKind = config.stepTable[p][s][FieldKind];
                auto& signal = config.stepSignals[p][s][d];
                if (stepKind == StepEmpty)
                    signal = SignalUnset;
                else if (stepKind == StepPhase || stepKind == StepIntermediate ||
                         ((stepKind == StepTvp1 || stepKind == StepTvp2) && stepKind != ownStep))
                    signal = SignalLocked;
            }
        }
    }
}

void zeroUnusedChannels(Configuration& config, int d)
{
    if (d < 0 || d >= DirectionCount)
        return;
    const int kind = config.directionKind[d];
    const bool handled = (kind >= KindTransport && kind <= KindTramRight && kind != KindTramSignal) ||
                         kind == KindTvp1 || kind == KindTvp2;
    if (!handled)
        return;
    for (int c = 0; c < CellCount; ++c)
        if (!usesCell(kind, c))
            config.directionChannels[d][c] = 0;
}

}  // namespace zenod
