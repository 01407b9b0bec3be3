#include "editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "edit_texts.h"
#include "text_format.h"

namespace zenod {

namespace {

bool validDay(int day) { return day >= 0 && day < DayCount; }
bool validSlot(int slot) { return slot >= 0 && slot < SlotCount; }
bool validAlarm(const AlarmValues& v)
{
    return v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.program >= 2 && v.program <= ProgramCount;
}

CalendarEntry entryOf(const AlarmValues& v)
{
    return {static_cast<std::uint8_t>(v.minute), static_cast<std::uint8_t>(v.hour), static_cast<std::uint8_t>(v.program)};
}

bool slotFree(const CalendarEntry& entry)
{
    return std::all_of(entry.begin(), entry.end(), [](std::uint8_t v) { return v >= EmptyEntry; });
}

// The first row of the tram group direction d belongs to, when the rows
// around it really form one (kinds 7, 8, 9 in this order); -1 otherwise.
int tramGroupStart(const Configuration& config, int d)
{
    const int kind = config.directionKind[d];
    if (!isTramKind(kind))
        return -1;
    const int start = d - (kind - KindTramLeft);
    if (start < 0 || start + 2 >= DirectionCount)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (config.directionKind[start + i] != KindTramLeft + i)
            return -1;
    return start;
}

struct CellPlan {
    unsigned newChannel = 0;  // cells that get a new channel
    std::array<std::uint8_t, CellCount> modes{};
};

bool cellPlanFor(int kind, CellPlan& plan)
{
    auto bit = [](int c) { return 1u << c; };
    switch (kind) {
    case KindTransport:
        plan.newChannel = bit(CellRed) | bit(CellYellow) | bit(CellGreen);
        plan.modes[CellRed] = MonitorCurrent;
        plan.modes[CellGreen] = MonitorVoltage;
        return true;
    case KindPedestrian:
        plan.newChannel = bit(CellRed) | bit(CellGreen);
        plan.modes[CellRed] = MonitorCurrent;
        plan.modes[CellGreen] = MonitorVoltage;
        return true;
    case KindSectionRed:
        plan.newChannel = bit(CellRed);
        plan.modes[CellRed] = MonitorCurrent;
        return true;
    case KindSectionYellow: plan.newChannel = bit(CellYellow); return true;
    case KindSectionGreen:
        plan.newChannel = bit(CellGreen);
        plan.modes[CellGreen] = MonitorVoltage;
        return true;
    case KindTvp1:
    case KindTvp2: plan.newChannel = bit(CellGreen); return true;
    case KindTramLeft: plan.newChannel = bit(CellTramUpperLeft) | bit(CellTramLower); return true;
    case KindTramStraight: plan.newChannel = bit(CellTramUpperMiddle) | bit(CellTramLower); return true;
    case KindTramRight: plan.newChannel = bit(CellTramUpperRight) | bit(CellTramLower); return true;
    default: return false;
    }
}

// Gives row d its kind, clears its signals in the program shown and gives
// every cell its channel (the highest free one, or 0) and monitor mode.
void createDirectionRow(Configuration& config, int program, int d, int kind, const CellPlan& plan)
{
    config.directionKind[d] = static_cast<std::uint8_t>(kind);
    clearDirectionSignals(config, program, d);
    for (int c = 0; c < CellCount; ++c) {
        std::uint8_t channel = 0;
        if ((plan.newChannel >> c) & 1u) {
            recomputeFreeChannels(config);
            channel = config.directionMarks[0];
        }
        config.directionChannels[d][c] = channel;
        config.directionControl[d][c] = plan.modes[c];
    }
}

bool validDirection(int d) { return d >= 0 && d < DirectionCount; }

// Direction d is another direction now: what the tables said about the one
// before goes.
void clearSafetyDirection(SafetyTable& table, int d)
{
    for (int j = 0; j < DirectionCount; ++j)
        table.setConflict(d, j, false);
    table.minGreen[d] = 0;
}

// The pairs (i < j) of safety directions that no step of programs 4..16
// gives right of way together.
std::vector<std::pair<int, int>> pairsNeverTogether(const Configuration& config)
{
    const std::vector<int> used = safetyDirections(config);
    std::array<std::array<bool, DirectionCount>, DirectionCount> together{};
    std::vector<int> going;
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            if (stepKindAt(config, p, s) == StepEmpty)
                continue;
            going.clear();
            for (int d : used)
                if (hasRightOfWay(config.directionKind[d], config.stepSignals[p][s][d]))
                    going.push_back(d);
            for (std::size_t a = 0; a < going.size(); ++a)
                for (std::size_t b = a + 1; b < going.size(); ++b)
                    together[going[a]][going[b]] = true;
        }
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t a = 0; a < used.size(); ++a)
        for (std::size_t b = a + 1; b < used.size(); ++b)
            if (!together[used[a]][used[b]])
                pairs.emplace_back(used[a], used[b]);
    return pairs;
}

}  // namespace

Editor::Editor(Document& document, Prompter& prompter) : document_(document), prompter_(prompter) {}

bool Editor::record(std::string_view name, const std::function<bool(std::vector<RowShift>&)>& change,
                    std::string_view mergeKey)
{
    history_.begin(document_);
    std::vector<RowShift> shifts;
    if (!change(shifts)) {
        history_.abandon();
        return false;
    }
    history_.commit(document_, std::string(name), shifts, mergeKey);
    return true;
}

bool Editor::programEditable() const
{
    const int p = document_.context.currentProgram;
    return p >= FixedProgramCount && p < ProgramCount;
}

void Editor::setCellSignal(SignalCode code)
{
    const EditingContext& at = document_.context;
    if (!programEditable() || at.currentStep < 0 || at.currentStep >= StepCount || at.currentDirection < 0 ||
        at.currentDirection >= DirectionCount)
        return;
    record(edit::NameCellSignal, [&](auto&) {
        document_.project.config.stepSignals[at.currentProgram][at.currentStep][at.currentDirection] = code;
        return true;
    });
}

bool Editor::acceptStepProperties(const StepProperties& values)
{
    const EditingContext& at = document_.context;
    if (!programEditable() || at.currentStep < 0 || at.currentStep >= StepCount)
        return false;
    bool failed = false;
    auto fail = [&](std::string_view text) {
        prompter_.tell(std::string(edit::StepErrorTitle), std::string(text), MessageIcon::Warning);
        failed = true;
    };
    if (values.tmain > 255)
        fail(edit::TmainAbove255);
    if (values.tmain == 0)
        fail(edit::TmainZero);
    if (values.kind == StepPhase) {
        if (values.tmin > 255)
            fail(edit::TminAbove255);
        if (values.tmin == 0)
            fail(edit::TminZero);
        if (values.tmin > values.tmain)
            fail(edit::TminAboveTmain);
    }
    // The fields take digits only, so no negative value can come from them;
    // one that does is refused like zero rather than stored.
    if (!failed && (values.tmain < 0 || (values.kind == StepPhase && values.tmin < 0)))
        fail(values.tmain < 0 ? edit::TmainZero : edit::TminZero);
    if (failed)
        return false;
    record(edit::NameStepProperties, [&](auto&) {
        StepRow& step = document_.project.config.stepTable[at.currentProgram][at.currentStep];
        if (values.kind != step[FieldKind])
            document_.project.config.stepSignals[at.currentProgram][at.currentStep].fill(SignalUnset);
        step[FieldKind] = values.kind;
        step[FieldTmin] = values.tmin;
        step[FieldTmain] = values.tmain;
        return true;
    });
    return true;
}

bool Editor::insertStepAt(int step)
{
    document_.modified = true;
    const int p = document_.context.currentProgram;
    if (!programEditable() || document_.context.currentStep < 0 || document_.context.currentStep >= StepCount)
        return false;
    if (stepKindAt(document_.project.config, p, StepCount - 1) != StepEmpty) {
        prompter_.tell(std::string(edit::StepTableFullTitle), std::string(edit::StepTableFull), MessageIcon::Warning);
        return false;
    }
    return record(edit::NameInsertStep, [&](std::vector<RowShift>& shifts) {
        if (step >= StepCount)
            return false;  // after the last step: there is no room and nothing moves
        shifts.push_back({RowShift::InsertStep, p, step});
        applyRowShift(document_.project.config, shifts.back());
        return true;
    });
}

void Editor::insertStepBefore() { insertStepAt(document_.context.currentStep); }

void Editor::insertStepAfter() { insertStepAt(document_.context.currentStep + 1); }

void Editor::deleteStep()
{
    document_.modified = true;
    const EditingContext& at = document_.context;
    if (!programEditable() || at.currentStep < 0 || at.currentStep >= StepCount)
        return;
    record(edit::NameDeleteStep, [&](std::vector<RowShift>& shifts) {
        shifts.push_back({RowShift::RemoveStep, at.currentProgram, at.currentStep});
        applyRowShift(document_.project.config, shifts.back());
        return true;
    });
}

void Editor::clearProgram()
{
    document_.modified = true;
    if (!programEditable())
        return;
    if (prompter_.ask(std::string(edit::ClearProgramTitle), std::string(edit::ClearProgramQuestion),
                      MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
        return;
    const int p = document_.context.currentProgram;
    record(edit::NameClearProgram, [&](auto&) {
        document_.project.config.stepTable[p] = {};
        for (auto& step : document_.project.config.stepSignals[p])
            step.fill(SignalUnset);
        return true;
    });
}

void Editor::copyProgram(int source)
{
    if (!programEditable() || source < 0 || source >= ProgramCount)
        return;
    document_.modified = true;
    const int p = document_.context.currentProgram;
    record(edit::NameCopyProgram, [&](auto&) {
        Configuration& config = document_.project.config;
        if (source != p) {
            config.stepTable[p] = config.stepTable[source];
            config.stepSignals[p] = config.stepSignals[source];
        }
        return true;
    });
}

bool Editor::addDirection(int kind)
{
    const int d = document_.context.currentDirection;
    CellPlan plan;
    if (d < 0 || d >= DirectionCount || kind == KindTramStraight || kind == KindTramRight || !cellPlanFor(kind, plan))
        return false;
    const bool tram = kind == KindTramLeft;
    if (tram && d > DirectionCount - 3)
        return false;  // the three rows of a tram group do not fit
    record(edit::NameAddDirection, [&](auto&) {
        Configuration& config = document_.project.config;
        const int program = document_.context.currentProgram;
        for (int i = 0; i < (tram ? 3 : 1); ++i) {
            CellPlan rowPlan;
            cellPlanFor(kind + i, rowPlan);
            if (document_.project.safety && isCountedDirection(config.directionKind[d + i]))
                clearSafetyDirection(*document_.project.safety, d + i);
            if (document_.project.traffic && isCountedDirection(config.directionKind[d + i]))
                clearTrafficDirection(*document_.project.traffic, d + i);
            createDirectionRow(config, program, d + i, kind + i, rowPlan);
        }
        recomputeFreeChannels(config);
        regenerateFixedPrograms(config);
        return true;
    });
    document_.modified = true;
    return true;
}

void Editor::deleteDirection()
{
    const int d = document_.context.currentDirection;
    if (d < 0 || d >= DirectionCount)
        return;
    const int groupStart = tramGroupStart(document_.project.config, d);
    const int first = groupStart >= 0 ? groupStart : d;
    const int rows = groupStart >= 0 ? 3 : 1;
    record(edit::NameDeleteDirection, [&](std::vector<RowShift>& shifts) {
        for (int i = 0; i < rows; ++i) {
            shifts.push_back({RowShift::RemoveDirection, 0, first});
            applyRowShift(document_.project.config, shifts.back());
            recomputeFreeChannels(document_.project.config);
            if (document_.project.safety)
                removeSafetyDirection(*document_.project.safety, first);
            if (document_.project.traffic)
                removeTrafficDirection(*document_.project.traffic, first);
        }
        document_.context.currentDirection = first;
        return true;
    });
    document_.modified = true;
}

void Editor::resetChannelNumbers()
{
    record(edit::NameResetChannels, [&](auto&) {
        for (auto& channels : document_.project.config.directionChannels)
            channels.fill(0);
        recomputeFreeChannels(document_.project.config);
        return true;
    });
}

void Editor::acceptCellSettings(int d, int c, const CellSettings& settings)
{
    if (d < 0 || d >= DirectionCount || c < 0 || c >= CellCount)
        return;
    Configuration& config = document_.project.config;
    const int kind = config.directionKind[d];
    record(edit::NameCellSettings, [&](auto&) {
        if (isTramKind(kind))
            config.directionControl[d][c] = MonitorOff;
        else if (settings.mode)
            config.directionControl[d][c] = *settings.mode;
        const auto channel = static_cast<std::uint8_t>(std::clamp(settings.channel, 0, 255));
        const int groupStart = c == CellTramLower && isTramKind(kind) ? d - (kind - KindTramLeft) : -1;
        if (groupStart >= 0) {
            for (int row = groupStart; row < groupStart + 3; ++row)
                if (row >= 0 && row < DirectionCount)
                    config.directionChannels[row][CellTramLower] = channel;
        } else {
            config.directionChannels[d][c] = channel;
        }
        regenerateFixedPrograms(config);
        return true;
    });
    document_.modified = true;
}

bool Editor::changeChannelCount(int count)
{
    if (prompter_.ask(std::string(edit::ChannelCountTitle), std::string(edit::ChannelCountQuestion),
                      MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
        return false;
    record(edit::NameChannelCount, [&](auto&) {
        document_.project.config.channelCount = static_cast<std::uint8_t>(std::clamp(count, 0, 255));
        recomputeFreeChannels(document_.project.config);
        return true;
    });
    document_.modified = true;
    return true;
}

void Editor::editDelayText(bool tvp1, std::string text)
{
    record(
        edit::NameDelay,
        [&](auto&) {
            (tvp1 ? document_.project.config.tvp1Delay : document_.project.config.tvp2Delay) = std::move(text);
            return true;
        },
        tvp1 ? "tvp1" : "tvp2");
    document_.modified = true;
}

bool Editor::calendarTimeTaken(int day, int exceptSlot, int hour, int minute) const
{
    const int key = hour * 60 + minute;
    const auto& entries = document_.project.config.calendar[day];
    for (int slot = 0; slot < SlotCount; ++slot)
        if (slot != exceptSlot && entries[slot][EntryHour] * 60 + entries[slot][EntryMinute] == key)
            return true;
    return false;
}

AlarmOutcome Editor::addCalendarEntry(int day, const AlarmValues& values)
{
    if (!validDay(day))
        return AlarmOutcome::Refused;
    auto& entries = document_.project.config.calendar[day];
    if (!slotFree(entries[SlotCount - 1])) {
        document_.modified = true;
        return AlarmOutcome::DayFull;
    }
    if (!validAlarm(values)) {
        prompter_.tell(std::string(edit::SameTimeTitle), std::string(edit::NoProgramChosen), MessageIcon::Warning);
        return AlarmOutcome::Refused;
    }
    if (calendarTimeTaken(day, -1, values.hour, values.minute)) {
        prompter_.tell(std::string(edit::SameTimeTitle), std::string(edit::SameTime), MessageIcon::Warning);
        return AlarmOutcome::Refused;
    }
    record(edit::NameAddAlarm, [&](auto&) {
        entries[SlotCount - 1] = entryOf(values);
        sortCalendarDay(document_.project.config);
        return true;
    });
    document_.modified = true;
    return AlarmOutcome::Stored;
}

void Editor::tellDayFull()
{
    prompter_.tell(std::string(edit::DayFullTitle), std::string(edit::DayFull), MessageIcon::None);
}

AlarmOutcome Editor::changeCalendarEntry(int day, int slot, const AlarmValues& values)
{
    if (!validDay(day) || !validSlot(slot))
        return AlarmOutcome::Refused;
    if (!validAlarm(values)) {
        prompter_.tell(std::string(edit::SameTimeTitle), std::string(edit::NoProgramChosen), MessageIcon::Warning);
        return AlarmOutcome::Refused;
    }
    if (calendarTimeTaken(day, slot, values.hour, values.minute)) {
        prompter_.tell(std::string(edit::SameTimeTitle), std::string(edit::SameTime), MessageIcon::Warning);
        return AlarmOutcome::Refused;
    }
    record(edit::NameChangeAlarm, [&](auto&) {
        document_.project.config.calendar[day][slot] = entryOf(values);
        sortCalendarDay(document_.project.config);
        return true;
    });
    document_.modified = true;
    return AlarmOutcome::Stored;
}

void Editor::deleteCalendarEntry(int day, int slot)
{
    if (!validDay(day) || !validSlot(slot))
        return;
    record(edit::NameDeleteAlarm, [&](auto&) {
        document_.project.config.calendar[day][slot].fill(EmptyEntry);
        sortCalendarDay(document_.project.config);
        return true;
    });
}

void Editor::copyDayPlan(int sourceDay, int day)
{
    if (!validDay(sourceDay) || !validDay(day))
        return;
    document_.modified = true;
    record(edit::NameCopyDay, [&](auto&) {
        document_.project.config.calendar[day] = document_.project.config.calendar[sourceDay];
        sortCalendarDay(document_.project.config);
        return true;
    });
}

void Editor::recordSafety(std::string_view name, const std::function<bool(SafetyTable&)>& change,
                          std::string_view mergeKey)
{
    const bool changed = record(
        name,
        [&](auto&) {
            std::optional<SafetyTable>& safety = document_.project.safety;
            const SafetyTable was = safety ? *safety : SafetyTable::empty();
            SafetyTable table = was;
            if (!change(table) || table == was)
                return false;
            safety = std::move(table);
            return true;
        },
        mergeKey);
    if (changed)
        document_.modified = true;
}

std::string Editor::entryKey(std::string_view what, int a, int b, bool startsEntry)
{
    if (startsEntry)
        ++entrySerial_;
    return std::string(what) + ':' + std::to_string(a) + ':' + std::to_string(b) + ':' + std::to_string(entrySerial_);
}

void Editor::toggleConflict(int i, int j)
{
    if (!validDirection(i) || !validDirection(j) || i == j)
        return;
    recordSafety(edit::NameConflict, [&](SafetyTable& table) {
        table.setConflict(i, j, !table.conflicts(i, j));
        return true;
    });
}

void Editor::setIntergreen(int from, int to, int seconds, bool startsEntry)
{
    if (!validDirection(from) || !validDirection(to) || from == to ||
        (seconds != NoIntergreen && (seconds < 0 || seconds > MaxSafetySeconds)))
        return;
    recordSafety(
        edit::NameIntergreen,
        [&](SafetyTable& table) {
            if (!table.conflicts(from, to)) {
                if (seconds == NoIntergreen)
                    return false;
                table.setConflict(from, to, true);
            }
            table.setIntergreen(from, to, seconds);
            return true;
        },
        entryKey("ig", from, to, startsEntry));
}

void Editor::setMinimumGreen(int d, int seconds, bool startsEntry)
{
    if (!validDirection(d) || seconds < 0 || seconds > MaxSafetySeconds)
        return;
    recordSafety(
        edit::NameMinimumGreen,
        [&](SafetyTable& table) {
            table.minGreen[d] = static_cast<std::uint8_t>(seconds);
            return true;
        },
        entryKey("min", d, d, startsEntry));
}

int Editor::suggestConflicts()
{
    std::vector<std::pair<int, int>> pairs = pairsNeverTogether(document_.project.config);
    if (const auto& safety = document_.project.safety)
        std::erase_if(pairs, [&](const auto& pair) { return safety->conflicts(pair.first, pair.second); });
    const std::string title(edit::SuggestConflictsTitle);
    if (pairs.empty()) {
        prompter_.tell(title, std::string(edit::NoConflictsToSuggest), MessageIcon::Information);
        return 0;
    }
    const std::string count = std::to_string(pairs.size());
    if (prompter_.ask(title, formatText(edit::SuggestConflictsQuestion, {count}), MessageIcon::Question,
                      MessageButtons::YesNo) != Answer::Yes)
        return 0;
    recordSafety(edit::NameSuggestConflicts, [&](SafetyTable& table) {
        for (const auto& [i, j] : pairs)
            table.setConflict(i, j, true);
        return true;
    });
    return static_cast<int>(pairs.size());
}

void Editor::editTraffic(std::string_view name, const std::function<bool(TrafficTable&)>& change,
                         std::string_view mergeKey)
{
    const bool changed = record(
        name,
        [&](auto&) {
            std::optional<TrafficTable>& traffic = document_.project.traffic;
            TrafficTable table;
            if (traffic)
                table = *traffic;
            if (!change(table) || (traffic && table == *traffic))
                return false;
            traffic = std::move(table);
            return true;
        },
        mergeKey);
    if (changed)
        document_.modified = true;
}

namespace {
bool validTrafficProgram(int p) { return p >= FixedProgramCount && p < ProgramCount; }
}  // namespace

void Editor::setLanes(int d, int lanes, bool startsEntry)
{
    if (!validDirection(d) || lanes < 1 || lanes > MaxTrafficLanes)
        return;
    editTraffic(
        edit::NameLanes,
        [&](TrafficTable& table) {
            table.directionPresent[d] = true;
            table.directions[d].lanes = lanes;
            return true;
        },
        entryKey("lanes", d, d, startsEntry));
}

void Editor::setSaturationPerLane(int d, double vehPerHour, bool startsEntry)
{
    if (!validDirection(d) || !(vehPerHour >= 1 && vehPerHour <= MaxTrafficSaturationPerLane))
        return;
    editTraffic(
        edit::NameSaturationFlow,
        [&](TrafficTable& table) {
            table.directionPresent[d] = true;
            table.directions[d].saturationPerLaneVehPerHour = vehPerHour;
            return true;
        },
        entryKey("saturation", d, d, startsEntry));
}

void Editor::setFlow(int p, int d, std::optional<double> vehPerHour, bool startsEntry)
{
    if (!validTrafficProgram(p) || !validDirection(d) ||
        (vehPerHour && !(*vehPerHour >= 0 && *vehPerHour <= MaxTrafficFlow)))
        return;
    editTraffic(
        edit::NameFlow,
        [&](TrafficTable& table) {
            if (!vehPerHour && !table.programs[p].flowVehPerHour[d])
                return false;
            table.programs[p].present = true;
            table.programs[p].flowVehPerHour[d] = vehPerHour;
            return true;
        },
        entryKey("flow", p, d, startsEntry));
}

void Editor::setLostTime(int p, double seconds, bool startsEntry)
{
    if (!validTrafficProgram(p) || !(seconds >= 0 && seconds <= MaxTrafficLostTime))
        return;
    editTraffic(
        edit::NameLostTime,
        [&](TrafficTable& table) {
            table.programs[p].present = true;
            table.programs[p].lostTimeSeconds = seconds;
            return true;
        },
        entryKey("lost", p, p, startsEntry));
}

void Editor::setCycleLimits(int p, int minSeconds, int maxSeconds)
{
    if (!validTrafficProgram(p) || minSeconds < 1 || maxSeconds > MaxTrafficCycle || minSeconds > maxSeconds)
        return;
    editTraffic(edit::NameCycleLimits, [&](TrafficTable& table) {
        table.programs[p].present = true;
        table.programs[p].cycleMinSeconds = minSeconds;
        table.programs[p].cycleMaxSeconds = maxSeconds;
        return true;
    });
}

void Editor::setSaturationAim(int p, double aim, bool startsEntry)
{
    if (!validTrafficProgram(p) || !(aim >= MinTrafficSaturationAim && aim <= 1))
        return;
    editTraffic(
        edit::NameSaturationAim,
        [&](TrafficTable& table) {
            table.programs[p].present = true;
            table.programs[p].saturationAim = aim;
            return true;
        },
        entryKey("aim", p, p, startsEntry));
}

bool Editor::applyPhaseTimes(int p, const std::vector<std::pair<int, int>>& tmainOfStep)
{
    if (!validTrafficProgram(p))
        return false;
    const Configuration& config = document_.project.config;
    for (const auto& [s, seconds] : tmainOfStep)
        if (s < 0 || s >= StepCount || stepKindAt(config, p, s) != StepPhase || seconds < 1 || seconds > 255)
            return false;
    const bool changed = record(edit::NameApplyTiming, [&](auto&) {
        for (const auto& [s, seconds] : tmainOfStep) {
            StepRow& step = document_.project.config.stepTable[p][s];
            step[FieldTmain] = seconds;
            step[FieldTmin] = std::min(step[FieldTmin], seconds);
        }
        recomputeStepTimes(document_.project.config, p);
        return true;
    });
    if (changed)
        document_.modified = true;
    return true;
}

void Editor::dialogClosed(bool regenerateFixed)
{
    if (regenerateFixed)
        regenerateFixedPrograms(document_.project.config);
    document_.modified = true;
}

std::string Editor::undoText() const
{
    const std::string name = history_.undoName();
    return std::string(edit::UndoPrefix) + (name.empty() ? std::string() : ": " + name);
}

std::string Editor::redoText() const
{
    const std::string name = history_.redoName();
    return std::string(edit::RedoPrefix) + (name.empty() ? std::string() : ": " + name);
}

}  // namespace zenod
