// Image files read back from the Controller are untrusted: decoding any
// bytes must stay inside the Configuration's tables, and what it rebuilds
// must compile again and keep its directions, monitoring, delays and Calendar.
//
// The input is split into the ten files: two length bytes for each of the
// nine fixed-size files (taken modulo the file's size + 1, so files may be
// cut short), then the files one after the other; the step records take
// whatever remains.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/decoder.h"
#include "codec/encoder.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

zenod::ImageSet splitIntoFiles(const std::uint8_t* data, std::size_t size)
{
    using namespace zenod;
    ImageSet files;
    std::size_t header = 0;
    std::size_t pos = 0;
    std::size_t lengths[ImageRegions.size()] = {};
    for (std::size_t i = 0; i < ImageRegions.size(); ++i) {
        if (ImageRegions[i].size == 0)
            continue;
        const std::size_t selector = header + 1 < size ? (data[header] | (data[header + 1] << 8)) : 0;
        lengths[i] = selector % (ImageRegions[i].size + 1);
        header += 2;
    }
    pos = header < size ? header : size;
    for (std::size_t i = 0; i < ImageRegions.size(); ++i) {
        if (ImageRegions[i].size == 0)
            continue;
        const std::size_t length = std::min(lengths[i], size - pos);
        files[std::string(ImageRegions[i].fileName)] = ImageBytes(data + pos, data + pos + length);
        pos += length;
    }
    files[std::string(imagefile::StepRecords)] = ImageBytes(data + pos, data + size);
    return files;
}

void checkInsideTheTables(const zenod::Configuration& c)
{
    using namespace zenod;
    for (const auto& program : c.stepTable)
        for (const auto& step : program) {
            check(step[FieldKind] >= StepEmpty && step[FieldKind] <= StepTvp2);
            check(step[FieldTmin] >= 0 && step[FieldTmin] <= 255 && step[FieldTmain] >= 0 && step[FieldTmain] <= 255);
            check(step[FieldElapsed] == 0 && step[FieldPhaseNumber] == 0);
        }
    for (const auto& day : c.calendar)
        for (const auto& entry : day)
            check(entry == CalendarEntry{EmptyEntry, EmptyEntry, EmptyEntry} ||
                  (entry[EntryMinute] < 60 && entry[EntryHour] < 24));
    for (const auto mark : c.directionMarks)
        check(mark == 0);
    for (const auto& cells : c.directionControl)
        for (int cell = 0; cell < CellCount; ++cell)
            check(cells[cell] <= (cell < 3 ? MonitorCurrent : MonitorOff));
    check(c.tvp1Delay.size() <= 3 && c.tvp2Delay.size() <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zenod;
    const Configuration decoded = decodeImageSet(splitIntoFiles(data, size));
    checkInsideTheTables(decoded);

    const EncodedImages again = encodeImages(decoded);
    check(again.internalSize == InternalSize);
    const Configuration twice = decodeImageSet(again.files);
    check(twice.directionKind == decoded.directionKind);
    check(twice.channelCount == decoded.channelCount);
    check(twice.directionControl == decoded.directionControl);
    check(twice.calendar == decoded.calendar);
    check(twice.tvp1Delay == decoded.tvp1Delay && twice.tvp2Delay == decoded.tvp2Delay);
    return 0;
}
