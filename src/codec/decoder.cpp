#include "decoder.h"

#include <algorithm>
#include <string>

#include "layout.h"

namespace zenod {

namespace {

ImageReader readerOf(const ImageSet& files, std::string_view name)
{
    const auto file = files.find(name);
    return ImageReader(file == files.end() ? nullptr : &file->second);
}

struct TvpChannels {
    std::uint8_t tvp1 = 0;
    std::uint8_t tvp2 = 0;
};

TvpChannels decodeTvps(const ImageReader& image, Configuration& config)
{
    config.tvp1Delay = std::to_string(image.u8(2));
    config.tvp2Delay = std::to_string(image.u8(3));
    return {image.u8(0), image.u8(1)};
}

void decodeDirections(const ImageReader& image, Configuration& config)
{
    config.channelCount = image.u8(4);
    for (int d = 0; d < DirectionCount; ++d)
        config.directionKind[d] = image.u8(5 + static_cast<std::size_t>(d));
    config.channelCount = image.u8(68);
}

// The three directions of a TramGroup share the lower lamp's channel, which
// the map holds only for the first one.
void shareTramLowerLamp(Configuration& config, int lastIndex)
{
    auto& channels = config.directionChannels;
    const auto shared = channels[lastIndex - 2][CellTramLower];
    channels[lastIndex - 1][CellTramLower] = shared;
    channels[lastIndex][CellTramLower] = shared;
}

void decodeChannelMap(const ImageReader& image, const TvpChannels& calls, Configuration& config)
{
    constexpr int MapEntries = 255;
    for (int i = LampCodeCount; i <= MapEntries; ++i) {
        const int d = (i >> 2) - 1;
        const int code = i & 3;
        const auto channel = image.u8(static_cast<std::size_t>(i - 1));
        const int kind = config.directionKind[d];
        auto& cells = config.directionChannels[d];
        if (kind >= KindTransport && kind <= KindSectionGreen) {
            cells[code] = channel;
        } else if (kind == KindTvp1) {
            cells[CellGreen] = calls.tvp1;
        } else if (kind == KindTvp2) {
            cells[CellGreen] = calls.tvp2;
        } else if (isTramKind(kind)) {
            cells[CellTramUpperLeft + code] = channel;
            if (code == 3 && isTramGroupEnd(config.directionKind, d))
                shareTramLowerLamp(config, d);
        }
    }
}

void decodeMasks(const ImageReader& image, Configuration& config)
{
    for (int d = 0; d < DirectionCount; ++d) {
        const auto mask = image.u8(static_cast<std::size_t>(d));
        for (int c = CellRed; c <= CellGreen; ++c) {
            if (mask & (1u << (c + 4)))
                config.directionControl[d][c] = MonitorCurrent;
            else if (mask & (1u << c))
                config.directionControl[d][c] = MonitorVoltage;
        }
    }
}

// Entries go to the next free slot of their day. Words naming no day (0, or
// beyond the seventh) and entries beyond a day's 24 slots are dropped.
void decodeCalendar(const ImageReader& times, const ImageReader& programs, Configuration& config)
{
    constexpr int MinutesPerDay = 1440;
    std::array<int, DayCount> nextSlot{};
    for (std::size_t j = 0; j < CalendarListSize; ++j) {
        const int t = times.u16(2 * j);
        const int day = t / MinutesPerDay;
        if (day < 1 || day > DayCount || nextSlot[day - 1] >= SlotCount)
            continue;
        const int r = t - day * MinutesPerDay;
        const auto hour = static_cast<std::uint8_t>(r / 60);
        const auto minute = static_cast<std::uint8_t>(r % 60);
        config.calendar[day - 1][nextSlot[day - 1]++] = {minute, hour, programs.u8(j)};
    }
}

// --- Step records ---------------------------------------------------------------

std::uint8_t signalOfLampByte(std::uint8_t lamp)
{
    switch (lamp) {
    case 0x01: return SignalRed;
    case 0x02: return SignalYellow;
    case 0x04: return SignalGreen;
    case 0x22: return SignalYellowFlashing;
    case 0x44: return SignalGreenFlashing;
    case 0x03: return SignalRedYellow;
    default: return SignalDark;
    }
}

using GroupSignals = std::array<std::uint8_t, 3>;

// Bits 0..2 of the group's combined lamps: which directions are open.
GroupSignals tramGroupSignals(std::uint8_t combined)
{
    constexpr std::uint8_t R = SignalRed, G = SignalGreen;
    switch (combined & 0x0F) {
    case 7: return {R, R, R};
    case 9: return {G, R, R};
    case 10: return {R, G, R};
    case 12: return {R, R, G};
    case 11: return {G, G, R};
    case 13: return {G, R, G};
    case 14: return {R, G, G};
    case 15: return {G, G, G};
    default: return {SignalDark, SignalDark, SignalDark};
    }
}

struct RecordLamps {
    const ImageReader& image;
    std::size_t offset;  // of the record's first LampByte
    int count;           // lamp bytes that belong to a direction
    bool noStep;         // the record holds no step: signals stay Unset

    std::uint8_t at(int i) const { return image.u8(offset + static_cast<std::size_t>(i)); }
};

// A tram direction outside a complete, ordered TramGroup within the record.
bool isStrayTram(const Configuration& config, int i, int count)
{
    const int kind = config.directionKind[i];
    const int end = i + (KindTramRight - kind);
    return end >= count || !isTramGroupEnd(config.directionKind, end);
}

void decodeTramGroup(const RecordLamps& lamps, int last, std::uint8_t* signals)
{
    const auto combined = static_cast<std::uint8_t>(lamps.at(last - 2) | lamps.at(last - 1) | lamps.at(last));
    const GroupSignals group = tramGroupSignals(combined);
    for (int k = 0; k < 3; ++k)
        signals[last - 2 + k] = lamps.noStep ? std::uint8_t{SignalUnset} : group[k];
}

void decodeLamps(const Configuration& config, const RecordLamps& lamps, std::uint8_t* signals)
{
    for (int i = 0; i < lamps.count; ++i) {
        const int kind = config.directionKind[i];
        if (kind >= KindTransport && kind <= KindSectionGreen) {
            signals[i] = lamps.noStep ? std::uint8_t{SignalUnset} : signalOfLampByte(lamps.at(i));
        } else if (kind == KindTvp1 || kind == KindTvp2) {
            signals[i] = lamps.at(i) == 0x04 ? SignalRed : SignalDark;
        } else if (isTramKind(kind) && isStrayTram(config, i, lamps.count)) {
            signals[i] = lamps.noStep ? std::uint8_t{SignalUnset} : std::uint8_t{SignalDark};
        } else if (kind == KindTramRight) {
            decodeTramGroup(lamps, i, signals);
        }
    }
}

// Records follow each other without gaps; a program ends with the record
// marked last, or after 321 records. Records that would start past the end
// of the file are not there: their programs stay empty.
void decodeStepRecords(const ImageReader& image, int n, Configuration& config)
{
    const std::size_t recordSize = static_cast<std::size_t>(n) + 4;
    const int lampCount = std::min(n, DirectionCount);
    std::size_t pos = 0;
    for (int p = 0; p < ProgramCount; ++p) {
        for (int s = 0; s < StepCount; ++s, pos += recordSize) {
            if (pos >= image.size())
                return;
            const auto flags = image.u8(pos);
            const std::int32_t tmin = image.u8(pos + 1);
            const std::int32_t tmain = image.u8(pos + 2);
            const std::int32_t kind = stepKindOfFlags(flags);
            const bool noStep = kind == StepEmpty || tmain == 0;
            config.stepTable[p][s] = {noStep ? StepEmpty : kind, tmin, tmain, 0, 0};
            decodeLamps(config, RecordLamps{image, pos + 3, lampCount, noStep}, config.stepSignals[p][s].data());
            if (flags & LastStepFlag) {
                pos += recordSize;
                break;
            }
        }
    }
}

}  // namespace

Configuration decodeImageSet(const ImageSet& files)
{
    Configuration config = Configuration::startValues();
    const auto calls = decodeTvps(readerOf(files, imagefile::Tvps), config);
    decodeDirections(readerOf(files, imagefile::Directions), config);
    decodeChannelMap(readerOf(files, imagefile::ChannelMap), calls, config);
    decodeMasks(readerOf(files, imagefile::Masks), config);
    decodeCalendar(readerOf(files, imagefile::CalendarTimes), readerOf(files, imagefile::ProgramNumbers), config);
    const int n = readerOf(files, imagefile::DirectionCount).u8(0);
    decodeStepRecords(readerOf(files, imagefile::StepRecords), n, config);
    return config;
}

Configuration decodeImages(const std::filesystem::path& folder)
{
    return decodeImageSet(readImageFiles(folder).files);
}

}  // namespace zenod
