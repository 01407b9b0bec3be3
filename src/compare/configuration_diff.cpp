#include "configuration_diff.h"

#include <cstdio>
#include <map>
#include <span>
#include <utility>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "compare_texts.h"
#include "model/configuration_tables.h"

namespace zenod {

namespace {

std::string named(std::span<const std::string_view> names, int value)
{
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

std::string change(const std::string& before, const std::string& after)
{
    return before + std::string(CompareArrow) + after;
}

std::string cellPlace(int d, int c)
{
    return std::string(CompareDirectionLabel) + std::to_string(d + 1) + std::string(CompareCellLabel) +
           std::to_string(c + 1);
}

void compareDirections(const Configuration& a, const Configuration& b, std::vector<std::string>& lines)
{
    for (int d = 0; d < DirectionCount; ++d) {
        if (a.directionKind[d] != b.directionKind[d])
            lines.push_back(std::string(CompareDirectionLabel) + std::to_string(d + 1) + std::string(CompareKindLabel) +
                            change(named(CompareDirectionKinds, a.directionKind[d]),
                                   named(CompareDirectionKinds, b.directionKind[d])));
        for (int c = 0; c < CellCount; ++c) {
            if (a.directionChannels[d][c] != b.directionChannels[d][c])
                lines.push_back(cellPlace(d, c) + std::string(CompareChannelLabel) +
                                change(std::to_string(a.directionChannels[d][c]),
                                       std::to_string(b.directionChannels[d][c])));
            if (a.directionControl[d][c] != b.directionControl[d][c])
                lines.push_back(cellPlace(d, c) + std::string(CompareMonitorLabel) +
                                change(named(CompareMonitorModes, a.directionControl[d][c]),
                                       named(CompareMonitorModes, b.directionControl[d][c])));
        }
    }
}

void comparePrograms(const Configuration& a, const Configuration& b, std::vector<std::string>& lines)
{
    struct StepText {
        StepField field;
        std::string_view label;
        bool kind;
    };
    constexpr StepText Fields[] = {
        {FieldKind, CompareStepKindLabel, true}, {FieldTmin, CompareTminLabel, false}, {FieldTmain, CompareTmainLabel, false}};
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            const std::string place = std::string(CompareProgramLabel) + std::to_string(p + 1) +
                                      std::string(CompareStepLabel) + std::to_string(s + 1);
            for (const StepText& f : Fields) {
                const int before = a.stepTable[p][s][f.field];
                const int after = b.stepTable[p][s][f.field];
                if (before != after)
                    lines.push_back(place + std::string(f.label) +
                                    (f.kind ? change(named(CompareStepKinds, before), named(CompareStepKinds, after))
                                            : change(std::to_string(before), std::to_string(after))));
            }
            if (a.stepSignals[p][s] == b.stepSignals[p][s])
                continue;
            for (int d = 0; d < DirectionCount; ++d)
                if (a.stepSignals[p][s][d] != b.stepSignals[p][s][d])
                    lines.push_back(place + std::string(CompareDirectionInStep) + std::to_string(d + 1) +
                                    std::string(CompareSignalLabel) +
                                    change(named(CompareSignals, a.stepSignals[p][s][d]),
                                           named(CompareSignals, b.stepSignals[p][s][d])));
        }
}

// A day's alarms by time of day (hour, minute) -> program.
std::map<std::pair<int, int>, int> alarmsOf(const Configuration& config, int day)
{
    std::map<std::pair<int, int>, int> alarms;
    for (const CalendarEntry& entry : config.calendar[day])
        if (isOccupied(entry))
            alarms[{entry[EntryHour], entry[EntryMinute]}] = entry[EntryProgram];
    return alarms;
}

std::string programText(const std::map<std::pair<int, int>, int>& alarms, const std::pair<int, int>& time)
{
    const auto it = alarms.find(time);
    return it == alarms.end() ? std::string(CompareNothing) : std::string(CompareProgramWord) + std::to_string(it->second);
}

void compareCalendar(const Configuration& a, const Configuration& b, std::vector<std::string>& lines)
{
    for (int day = 0; day < DayCount; ++day) {
        const auto before = alarmsOf(a, day);
        const auto after = alarmsOf(b, day);
        std::map<std::pair<int, int>, int> times = before;
        times.insert(after.begin(), after.end());
        for (const auto& [time, unused] : times) {
            const std::string was = programText(before, time);
            const std::string now = programText(after, time);
            if (was == now)
                continue;
            char clock[8];
            std::snprintf(clock, sizeof clock, "%02d:%02d", time.first, time.second);
            lines.push_back(std::string(CompareDayNames[day]) + ", " + clock + ": " + change(was, now));
        }
    }
}

}  // namespace

std::vector<std::string> differences(const Configuration& before, const Configuration& after)
{
    std::vector<std::string> lines;
    if (before == after)
        return lines;
    // Every field of the Configuration, in the engineer's order; a field a
    // new table brings must be given its words here.
    for (const TableDescription& table : ConfigurationTables) {
        switch (table.id) {
        case TableId::DirectionKind: compareDirections(before, after, lines); break;
        case TableId::DirectionChannels:
        case TableId::DirectionControl: break;  // with the kind, direction by direction
        case TableId::DirectionMarks: break;    // the free channels follow from the channels
        case TableId::StepTable: comparePrograms(before, after, lines); break;
        case TableId::StepSignals: break;  // with the step table, step by step
        case TableId::Calendar: compareCalendar(before, after, lines); break;
        case TableId::ChannelCount:
            if (before.channelCount != after.channelCount)
                lines.push_back(std::string(CompareChannelCount) +
                                change(std::to_string(before.channelCount), std::to_string(after.channelCount)));
            break;
        case TableId::Tvp1Delay:
            if (before.tvp1Delay != after.tvp1Delay)
                lines.push_back(std::string(CompareTvp1Delay) + change(before.tvp1Delay, after.tvp1Delay));
            break;
        case TableId::Tvp2Delay:
            if (before.tvp2Delay != after.tvp2Delay)
                lines.push_back(std::string(CompareTvp2Delay) + change(before.tvp2Delay, after.tvp2Delay));
            break;
        }
    }
    return lines;
}

Configuration asControllerHolds(const Configuration& config) { return decodeImageSet(encodeImages(config).files); }

}  // namespace zenod
