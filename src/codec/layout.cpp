#include "layout.h"

namespace zenod {

void putU16(ImageBytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putI32(ImageBytes& bytes, std::size_t offset, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::uint16_t ImageReader::u16(std::size_t offset) const
{
    return static_cast<std::uint16_t>(u8(offset) | (u8(offset + 1) << 8));
}

std::int32_t ImageReader::i32(std::size_t offset) const
{
    return static_cast<std::int32_t>(std::uint32_t(u16(offset)) | (std::uint32_t(u16(offset + 2)) << 16));
}

std::uint8_t stepFlagsOfKind(std::int32_t kind)
{
    static constexpr std::array<std::uint8_t, 5> flags = {EmptyProgramFlags, 0x01, 0x02, 0x04, 0x08};
    return isRealStepKind(kind) ? flags[static_cast<std::size_t>(kind)] : EmptyProgramFlags;
}

std::int32_t stepKindOfFlags(std::uint8_t flags)
{
    switch (flags & 0x0F) {
    case 0x01: return StepPhase;
    case 0x02: return StepIntermediate;
    case 0x04: return StepTvp1;
    case 0x08: return StepTvp2;
    default: return StepEmpty;
    }
}

namespace {

// Columns: SignalCode 0..6 (Unset, Red, Yellow, Green, YellowFlashing,
// GreenFlashing, RedYellow). Rows: direction kinds 0..13.
using LampRow = std::array<std::uint8_t, 7>;
constexpr std::array<LampRow, 14> LampTable = {{
    {},                                        // 0 no direction
    {0, 0x01, 0x02, 0x04, 0x22, 0x44, 0x03},   // 1 transport
    {0, 0x01, 0, 0x04, 0, 0x44, 0},            // 2 pedestrian
    {},                                        // 3 tram signal
    {0, 0x01, 0, 0, 0, 0, 0},                  // 4 section red
    {0, 0, 0x02, 0, 0x22, 0, 0},               // 5 section yellow
    {0, 0, 0, 0x04, 0, 0x44, 0},               // 6 section green
    {0, 0x40, 0, 0x01, 0, 0, 0},               // 7 tram left
    {0, 0x40, 0, 0x02, 0, 0, 0},               // 8 tram straight
    {0, 0x40, 0, 0x04, 0, 0, 0},               // 9 tram right
    {},                                        // 10
    {},                                        // 11
    {0, 0x04, 0, 0, 0, 0, 0},                  // 12 ТВП1
    {0, 0x04, 0, 0, 0, 0, 0},                  // 13 ТВП2
}};

}  // namespace

std::uint8_t lampByte(int directionKind, std::uint8_t signal)
{
    if (directionKind < 0 || directionKind >= static_cast<int>(LampTable.size()) || signal >= LampRow{}.size())
        return 0;
    return LampTable[static_cast<std::size_t>(directionKind)][signal];
}

std::uint8_t checkByte(const std::uint8_t* bytes, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(~sum);
}

bool isTramGroupEnd(const std::array<std::uint8_t, DirectionCount>& kinds, int i)
{
    return i >= 2 && i < DirectionCount && kinds[i] == KindTramRight && kinds[i - 1] == KindTramStraight &&
           kinds[i - 2] == KindTramLeft;
}

}  // namespace zenod
