#pragma once
// The byte layout of a project file (".ptm"): the header line, the format
// version, the two ТВП delay lines, the Configuration's tables at full size
// and the plan file's bytes as the tail. Pure functions over bytes; no I/O.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/bytes.h"
#include "model/configuration.h"

namespace zenod {


inline constexpr std::string_view ProjectHeader = "wersia 1.00 DK";
inline constexpr std::uint8_t ProjectFormatVersion = 2;
inline constexpr std::string_view ProjectExtension = "ptm";

// Sizes of the tables in the order they follow the delay lines.
inline constexpr std::size_t CalendarBytes = DayCount * SlotCount * EntryFieldCount;            // 504
inline constexpr std::size_t DirectionRecordBytes = 2 + 2 * CellCount;                         // 16
inline constexpr std::size_t DirectionBytes = DirectionCount * DirectionRecordBytes;            // 1008
inline constexpr std::size_t ChannelCountBytes = 1;
inline constexpr std::size_t StepTableBytes = ProgramCount * StepCount * StepFieldCount * 4;   // 102 720
inline constexpr std::size_t StepSignalBytes = ProgramCount * StepCount * DirectionCount;      // 323 568
inline constexpr std::size_t ProjectTableBytes =
    CalendarBytes + DirectionBytes + ChannelCountBytes + StepTableBytes + StepSignalBytes;     // 427 801

// Offsets of the tables from the first Calendar byte.
inline constexpr std::size_t DirectionTableOffset = CalendarBytes;
inline constexpr std::size_t ChannelCountOffset = DirectionTableOffset + DirectionBytes;
inline constexpr std::size_t StepTableOffset = ChannelCountOffset + ChannelCountBytes;
inline constexpr std::size_t StepSignalOffset = StepTableOffset + StepTableBytes;

enum class ParseStatus { Ok, BadFormat };

struct ParsedProject {
    ParseStatus status = ParseStatus::BadFormat;
    // When Ok: every table as read (missing values 0), the delay texts as
    // stored (Windows-1251 bytes, without their line ends).
    Configuration config{};
    Bytes planBytes;  // everything after the tables, verbatim
    // The file ended before the last table byte (or inside a delay line):
    // the values present were taken, the rest is 0.
    bool truncated = false;
};

// The whole file for a Configuration and the plan file's bytes. A delay text
// is stored up to its first CR or LF: a line cannot hold a line break, and
// cutting it there keeps the tables where a reader expects them.
Bytes serializeProject(const Configuration& config, ByteView planBytes);
// The same into `into`, replacing what it held and keeping its capacity.
void serializeProject(const Configuration& config, ByteView planBytes, Bytes& into);

// Accepts the bytes when the first line is exactly the header and the next
// byte is the format version; anything after that is taken as it comes.
ParsedProject parseProject(ByteView bytes);
// The same into `into`, whose every field it sets when the bytes are a
// project (on BadFormat the Configuration is left as it was): for a reader
// that parses many files without a new 430 KB Configuration each time.
void parseProject(ByteView bytes, ParsedProject& into);

// Offset of the first Calendar byte in a file whose delay lines are the given
// texts (23 when both are "0").
std::size_t projectTablesOffset(std::string_view tvp1Delay, std::string_view tvp2Delay);

// The Configuration "Создать" leaves: start values, keeping the channel count.
Configuration newProjectConfiguration(std::uint8_t channelCount);

}  // namespace zenod
