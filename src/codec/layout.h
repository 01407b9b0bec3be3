#pragma once
// The codes shared by the image encoder and decoder: lamp indices of the
// ChannelMap, StepFlags, LampBytes, the check byte, little-endian access.

#include <array>
#include <cstddef>
#include <cstdint>

#include "image_files.h"
#include "model/configuration.h"

namespace zenod {

// --- Little-endian numbers -------------------------------------------------------

void putU16(ImageBytes& bytes, std::size_t offset, std::uint16_t value);
void putI32(ImageBytes& bytes, std::size_t offset, std::int32_t value);

// Reads a file's bytes as its layout; a byte past the end reads as 0.
class ImageReader {
public:
    explicit ImageReader(const ImageBytes* bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    std::uint8_t u8(std::size_t offset) const { return offset < size() ? (*bytes_)[offset] : 0; }
    std::uint16_t u16(std::size_t offset) const;
    std::int32_t i32(std::size_t offset) const;

private:
    const ImageBytes* bytes_;
};

// --- ChannelMap -----------------------------------------------------------------

// Lamp codes: 0 red, 1 yellow, 2 green (or the tram signal's upper lamps),
// 3 the tram signal's lower lamp.
inline constexpr int LampCodeCount = 4;

// The ChannelMap index of a direction number (1-based) and lamp code.
inline int lampIndex(int directionNumber, int lampCode) { return (directionNumber << 2) | lampCode; }

// Cells 0 and 3 drive lamp code 0, 1 and 4 code 1, 2 and 5 code 2, 6 code 3.
inline int lampCodeOfCell(int cell) { return cell == CellTramLower ? 3 : cell % 3; }

// --- Step records ---------------------------------------------------------------

inline constexpr std::uint8_t LastStepFlag = 0x10;
inline constexpr std::uint8_t EmptyProgramFlags = 0x12;  // the single record of an empty program

// Kinds 1..4: a step that is compiled.
inline bool isRealStepKind(std::int32_t kind) { return kind >= StepPhase && kind <= StepTvp2; }

// StepFlags of a step kind, without the last-step bit. Empty, and any kind
// outside 0..4, gives the empty program's flags.
std::uint8_t stepFlagsOfKind(std::int32_t kind);

// The step kind of a record's StepFlags (low four bits exactly one of 1, 2,
// 4, 8), or StepEmpty for any other pattern.
std::int32_t stepKindOfFlags(std::uint8_t flags);

// The LampByte of a direction kind showing a SignalCode (0 for any
// combination outside the encoding table).
std::uint8_t lampByte(int directionKind, std::uint8_t signal);

// The bitwise inverse of the 8-bit sum of `count` bytes.
std::uint8_t checkByte(const std::uint8_t* bytes, std::size_t count);

// Direction index i ends a TramGroup: kinds 7, 8, 9 at i-2, i-1, i.
bool isTramGroupEnd(const std::array<std::uint8_t, DirectionCount>& kinds, int i);

// --- Calendar -------------------------------------------------------------------

inline constexpr std::size_t CalendarListSize = 168;  // 7 days x 24 slots

// An entry the calendar images list: minute and hour both below 100.
inline bool isCompiledCalendarEntry(const CalendarEntry& entry)
{
    return entry[EntryMinute] < 100 && entry[EntryHour] < 100;
}

}  // namespace zenod
