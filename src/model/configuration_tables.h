#pragma once
// The one list of a Configuration's fields. Everything that walks the whole
// Configuration (the undo history, the comparison, the report, the row moves
// of the editing commands) takes its fields from here, so that a field added
// to the Configuration cannot silently escape any of them: the structured
// binding below stops compiling, and every `switch` over `TableId` without a
// default must say what it does with the new table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "configuration.h"

namespace zenod {

// The fields, in the order an engineer reads a project: directions,
// programs, calendar, the channel count, the ТВП delays.
enum class TableId {
    DirectionKind,
    DirectionChannels,
    DirectionControl,
    DirectionMarks,
    StepTable,
    StepSignals,
    Calendar,
    ChannelCount,
    Tvp1Delay,
    Tvp2Delay,
};

inline constexpr std::size_t TableCount = 10;

// How the rows of a byte table move. A table is `outer` blocks of `count`
// rows of `rowBytes` bytes each; a table without such an axis has count 0.
struct RowAxis {
    std::size_t outer = 0;
    std::size_t count = 0;
    std::size_t rowBytes = 0;
    bool present() const { return count != 0; }
};

// One field: its name in the code, whether it holds bytes of fixed size
// (every field but the delays, which are text), and its two row axes: the
// steps of a program (one outer block a program) and the directions (every
// outer block at once).
struct TableDescription {
    TableId id;
    std::string_view name;
    bool fixedSize;
    RowAxis steps;
    RowAxis directions;
};

inline constexpr std::array<TableDescription, TableCount> ConfigurationTables = {{
    {TableId::DirectionKind, "directionKind", true, {}, {1, DirectionCount, 1}},
    {TableId::DirectionChannels, "directionChannels", true, {}, {1, DirectionCount, CellCount}},
    {TableId::DirectionControl, "directionControl", true, {}, {1, DirectionCount, CellCount}},
    // The free channel numbers: derived from the channels, not a row per direction.
    {TableId::DirectionMarks, "directionMarks", true, {}, {}},
    {TableId::StepTable, "stepTable", true, {ProgramCount, StepCount, sizeof(StepRow)}, {}},
    {TableId::StepSignals, "stepSignals", true, {ProgramCount, StepCount, sizeof(StepSignalRow)},
     {std::size_t{ProgramCount} * StepCount, DirectionCount, 1}},
    {TableId::Calendar, "calendar", true, {}, {}},
    {TableId::ChannelCount, "channelCount", true, {}, {}},
    {TableId::Tvp1Delay, "tvp1Delay", false, {}, {}},
    {TableId::Tvp2Delay, "tvp2Delay", false, {}, {}},
}};

constexpr const TableDescription& describe(TableId id) { return ConfigurationTables[static_cast<std::size_t>(id)]; }

// Calls visit(description, field) for every field of `config` in the order
// of ConfigurationTables; `field` is the member itself (const when `config`
// is). The binding names every member: a member added to the Configuration
// breaks it until it is listed here and in ConfigurationTables.
template <class Config, class Visit>
    requires std::is_same_v<std::remove_const_t<Config>, Configuration>
void forEachTable(Config& config, Visit&& visit)
{
    auto& [stepTable, stepSignals, directionKind, directionChannels, directionControl, directionMarks, calendar,
           channelCount, tvp1Delay, tvp2Delay] = config;
    visit(describe(TableId::DirectionKind), directionKind);
    visit(describe(TableId::DirectionChannels), directionChannels);
    visit(describe(TableId::DirectionControl), directionControl);
    visit(describe(TableId::DirectionMarks), directionMarks);
    visit(describe(TableId::StepTable), stepTable);
    visit(describe(TableId::StepSignals), stepSignals);
    visit(describe(TableId::Calendar), calendar);
    visit(describe(TableId::ChannelCount), channelCount);
    visit(describe(TableId::Tvp1Delay), tvp1Delay);
    visit(describe(TableId::Tvp2Delay), tvp2Delay);
}

// The fixed-size fields as byte ranges, in the order of ConfigurationTables
// (the delays left out), writable or not as `config` is.
template <class Byte>
struct TableBytes {
    const TableDescription* table = nullptr;
    std::span<Byte> bytes;
};
inline constexpr std::size_t FixedTableCount = 8;
std::array<TableBytes<std::uint8_t>, FixedTableCount> tableBytes(Configuration& config);
std::array<TableBytes<const std::uint8_t>, FixedTableCount> tableBytes(const Configuration& config);

// The text fields (the delays), in the order of ConfigurationTables.
inline constexpr std::size_t TextTableCount = TableCount - FixedTableCount;
using TableTexts = std::array<std::string, TextTableCount>;
TableTexts tableTexts(const Configuration& config);
void setTableTexts(Configuration& config, const TableTexts& texts);

}  // namespace zenod
