#include "encoder.h"

#include <utility>

#include "checker/delay_value.h"
#include "codec/codec_texts.h"
#include "layout.h"

namespace zenod {

namespace {

// --- Small files --------------------------------------------------------------

ImageBytes encodeDirectionCount(int n) { return {static_cast<std::uint8_t>(n)}; }

// Cell 2 of the last direction of the given kind, 0 when there is none.
std::uint8_t lastCallChannel(const Configuration& config, int kind)
{
    std::uint8_t channel = 0;
    for (int d = 0; d < DirectionCount; ++d)
        if (config.directionKind[d] == kind)
            channel = config.directionChannels[d][CellGreen];
    return channel;
}

ImageBytes encodeTvps(const Configuration& config)
{
    return {lastCallChannel(config, KindTvp1), lastCallChannel(config, KindTvp2),
            parseDelay(config.tvp1Delay).low8, parseDelay(config.tvp2Delay).low8};
}

// Program bytes 1..100 count as entries in use; only 1..16 name a program
// whose steps can be looked at.
ImageBytes encodeTvpUse(const Configuration& config)
{
    constexpr int MaxProgramByte = 100;
    std::uint8_t bits = 0;
    for (const auto& day : config.calendar) {
        for (const auto& entry : day) {
            const int v = entry[EntryProgram];
            if (v < 1 || v > MaxProgramByte || v > ProgramCount)
                continue;
            for (const auto& step : config.stepTable[v - 1]) {
                if (step[FieldKind] == StepTvp1)
                    bits |= 0x01;
                else if (step[FieldKind] == StepTvp2)
                    bits |= 0x02;
            }
        }
    }
    return {bits};
}

ImageBytes encodeChannelMap(const Configuration& config)
{
    std::array<std::uint8_t, 256> map{};
    for (int n = 1; n <= DirectionCount; ++n) {
        const int d = n - 1;
        const int lastCell = config.directionKind[d] == KindTramLeft ? CellTramLower : CellTramUpperRight;
        for (int c = 0; c <= lastCell; ++c) {
            const auto channel = config.directionChannels[d][c];
            if (channel != 0)
                map[lampIndex(n, lampCodeOfCell(c))] = channel;
        }
    }
    return ImageBytes(map.begin() + 1, map.end());
}

ImageBytes encodeMasks(const Configuration& config)
{
    ImageBytes masks(64, 0);
    for (int d = 0; d < DirectionCount; ++d) {
        for (int c = CellRed; c <= CellGreen; ++c) {
            const auto mode = config.directionControl[d][c];
            if (mode == MonitorVoltage)
                masks[d] |= static_cast<std::uint8_t>(1u << c);
            else if (mode == MonitorCurrent)
                masks[d] |= static_cast<std::uint8_t>(1u << (c + 4));
        }
    }
    return masks;
}

struct CalendarImages {
    ImageBytes times;     // 168 words
    ImageBytes programs;  // 168 bytes
};

CalendarImages encodeCalendar(const Configuration& config)
{
    constexpr int MinutesPerDay = 1440;
    CalendarImages images{ImageBytes(2 * CalendarListSize, 0), ImageBytes(CalendarListSize, 0)};
    std::size_t j = 0;
    for (int day = 0; day < DayCount; ++day) {
        for (const auto& entry : config.calendar[day]) {
            if (!isCompiledCalendarEntry(entry))
                continue;
            const int word = (day + 1) * MinutesPerDay + entry[EntryHour] * 60 + entry[EntryMinute];
            putU16(images.times, 2 * j, static_cast<std::uint16_t>(word));
            images.programs[j] = entry[EntryProgram];
            ++j;
        }
    }
    return images;
}

// --- Step records ---------------------------------------------------------------

bool isLastStep(const Configuration& config, int p, int s, std::uint8_t flags)
{
    return s == StepCount - 1 || flags == EmptyProgramFlags || !isRealStepKind(stepKindAt(config, p, s + 1));
}

// A closed tram direction shows 0x40 while its group is partly open; a whole
// closed group shows its three lamps, and an open direction lights the
// shared lower lamp on the group's first direction.
void applyTramGroup(std::uint8_t* lamps)
{
    constexpr std::uint8_t Closed = 0x40;
    if (lamps[0] == Closed && lamps[1] == Closed && lamps[2] == Closed) {
        lamps[0] = 0x01;
        lamps[1] = 0x02;
        lamps[2] = 0x04;
    } else if (lamps[2] == 0x04 || lamps[1] == 0x02 || lamps[0] == 0x01) {
        lamps[0] |= 0x08;
    }
}

void appendStepRecord(const Configuration& config, int p, int s, int n, ImageBytes& out)
{
    const auto& step = config.stepTable[p][s];
    std::uint8_t flags = stepFlagsOfKind(step[FieldKind]);
    if (isLastStep(config, p, s, flags))
        flags |= LastStepFlag;
    const std::size_t start = out.size();
    out.push_back(flags);
    out.push_back(static_cast<std::uint8_t>(step[FieldTmin]));
    out.push_back(static_cast<std::uint8_t>(step[FieldTmain]));
    for (int i = 0; i < n; ++i)
        out.push_back(lampByte(config.directionKind[i], config.stepSignals[p][s][i]));
    std::uint8_t* lamps = out.data() + start + 3;
    for (int i = 2; i < n; ++i)
        if (isTramGroupEnd(config.directionKind, i))
            applyTramGroup(lamps + i - 2);
    out.push_back(checkByte(out.data() + start, out.size() - start));
}

struct StepRecordImages {
    ImageBytes records;
    ImageBytes offsets;  // 16 signed 32-bit numbers
};

StepRecordImages encodeStepRecords(const Configuration& config, int n)
{
    StepRecordImages images{{}, ImageBytes(4 * ProgramCount, 0)};
    images.records.reserve(ProgramCount * StepCount * stepRecordSize(n));
    for (int p = 0; p < ProgramCount; ++p) {
        putI32(images.offsets, 4 * static_cast<std::size_t>(p), static_cast<std::int32_t>(images.records.size()));
        for (int s = 0; s < StepCount; ++s) {
            appendStepRecord(config, p, s, n, images.records);
            if (images.records[images.records.size() - stepRecordSize(n)] & LastStepFlag)
                break;
        }
    }
    return images;
}

ImageBytes encodeDirections(const Configuration& config, std::size_t recordsSize)
{
    ImageBytes bytes(69, 0);
    putI32(bytes, 0, static_cast<std::int32_t>(recordsSize));
    bytes[4] = config.channelCount;
    for (int d = 0; d < DirectionCount; ++d)
        bytes[5 + d] = config.directionKind[d];
    bytes[68] = config.channelCount;
    return bytes;
}

}  // namespace

int countedDirections(const Configuration& config)
{
    int n = 0;
    for (const auto kind : config.directionKind)
        n += isCountedDirection(kind) ? 1 : 0;
    return n;
}

EncodedImages encodeImages(const Configuration& config)
{
    const int n = countedDirections(config);
    EncodedImages result;
    auto& files = result.files;
    files[std::string(imagefile::DirectionCount)] = encodeDirectionCount(n);
    files[std::string(imagefile::Tvps)] = encodeTvps(config);
    files[std::string(imagefile::TvpUse)] = encodeTvpUse(config);
    files[std::string(imagefile::ChannelMap)] = encodeChannelMap(config);
    files[std::string(imagefile::Masks)] = encodeMasks(config);
    auto calendar = encodeCalendar(config);
    files[std::string(imagefile::CalendarTimes)] = std::move(calendar.times);
    files[std::string(imagefile::ProgramNumbers)] = std::move(calendar.programs);
    auto steps = encodeStepRecords(config, n);
    const std::size_t recordsSize = steps.records.size();
    files[std::string(imagefile::StepRecords)] = std::move(steps.records);
    files[std::string(imagefile::ProgramOffsets)] = std::move(steps.offsets);
    files[std::string(imagefile::Directions)] = encodeDirections(config, recordsSize);

    for (const ImageRegion& region : ImageRegions) {
        const std::size_t size = files[std::string(region.fileName)].size();
        (region.memory == ImageMemory::Internal ? result.internalSize : result.externalSize) += size;
    }
    return result;
}

std::vector<std::string> compileReportLines(std::size_t externalSize, std::size_t internalSize)
{
    const auto sizeLine = [](std::string_view label, std::size_t bytes) {
        return std::string(label) + std::to_string(bytes) + std::string(BytesUnit);
    };
    return {
        std::string(CompiledText),
        std::string(CodeSizeText),
        sizeLine(ExternalSizeLabel, externalSize),
        sizeLine(InternalSizeLabel, internalSize),
        sizeLine(TotalSizeLabel, externalSize + internalSize),
    };
}

Message sizeLimitMessage()
{
    return {std::string(WarningTitle), std::string(SizeLimitText), MessageIcon::Warning, MessageButtons::Ok};
}

CompileResult compileImages(const Configuration& config)
{
    EncodedImages images = encodeImages(config);
    CompileResult result;
    result.internalSize = images.internalSize;
    result.externalSize = images.externalSize;
    result.reportLines = compileReportLines(images.externalSize, images.internalSize);
    result.status = images.fitsController() ? CompileStatus::Ok : CompileStatus::SizeLimitExceeded;
    result.images = std::move(images.files);
    return result;
}

CompileResult compileImages(const Configuration& config, const std::filesystem::path& folder)
{
    CompileResult result = compileImages(config);
    result.unwrittenFiles = writeImageFiles(result.images, folder);
    return result;
}

}  // namespace zenod
