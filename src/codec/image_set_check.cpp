#include "codec/image_set_check.h"

#include <cstdint>

#include "codec/codec_texts.h"
#include "codec/layout.h"
#include "model/text_format.h"

namespace zenod {

namespace {

const ImageBytes* fileOf(const ImageSet& files, std::string_view name)
{
    const auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::optional<std::string> imageSetContradiction(const ImageSet& files)
{
    const ImageBytes* count = fileOf(files, imagefile::DirectionCount);
    const ImageBytes* directions = fileOf(files, imagefile::Directions);
    const ImageBytes* records = fileOf(files, imagefile::StepRecords);
    const ImageBytes* offsets = fileOf(files, imagefile::ProgramOffsets);

    if (directions && records) {
        const std::int64_t claimed = ImageReader(directions).i32(0);
        if (claimed != std::int64_t(records->size()))
            return formatText(StepLengthContradictionText,
                              {quoted(imagefile::Directions), std::to_string(claimed),
                               quoted(imagefile::StepRecords), std::to_string(records->size())});
    }
    const int n = count && !count->empty() ? (*count)[0] : -1;
    if (n >= 0 && directions) {
        int kinds = 0;
        for (std::size_t d = 0; d < std::size_t(DirectionCount); ++d)
            kinds += isCountedDirection(ImageReader(directions).u8(5 + d)) ? 1 : 0;
        if (kinds != n)
            return formatText(DirectionCountContradictionText, {quoted(imagefile::DirectionCount), std::to_string(n),
                                                                quoted(imagefile::Directions), std::to_string(kinds)});
    }
    if (n >= 0 && records) {
        const std::size_t length = std::size_t(n) + 4;
        if (records->size() % length != 0)
            return formatText(RecordLengthContradictionText,
                              {quoted(imagefile::StepRecords), std::to_string(records->size()), std::to_string(length)});
        for (std::size_t at = 0; at < records->size(); at += length)
            if ((*records)[at + length - 1] != checkByte(records->data() + at, length - 1))
                return formatText(RecordCheckContradictionText,
                                  {std::to_string(at / length + 1), quoted(imagefile::StepRecords),
                                   quoted(imagefile::DirectionCount)});
        if (offsets) {
            std::int64_t previous = 0;
            for (std::size_t p = 0; p < 16; ++p) {
                const std::int64_t offset = ImageReader(offsets).i32(4 * p);
                const bool fits = (p == 0 ? offset == 0 : offset >= previous) &&
                                  (offset < std::int64_t(records->size()) || records->empty()) &&
                                  offset % std::int64_t(length) == 0;
                if (!fits)
                    return formatText(OffsetContradictionText, {quoted(imagefile::ProgramOffsets), std::to_string(p + 1),
                                                                quoted(imagefile::StepRecords)});
                previous = offset;
            }
        }
    }
    const ImageBytes* times = fileOf(files, imagefile::CalendarTimes);
    const ImageBytes* programs = fileOf(files, imagefile::ProgramNumbers);
    if (times && programs) {
        const ImageReader timeReader(times);
        const ImageReader programReader(programs);
        // The encoder writes the entries in use first, each with a time
        // (never 0: it names a day) and its program, which may be 0 in a
        // project compiled without the checker; the slots after them are
        // zero in both files. So a program without a time contradicts, a
        // time without a program does not.
        for (std::size_t j = 0; j < CalendarListSize; ++j)
            if (timeReader.u16(2 * j) == 0 && programReader.u8(j) != 0)
                return formatText(CalendarContradictionText,
                                  {quoted(imagefile::CalendarTimes), quoted(imagefile::ProgramNumbers),
                                   std::to_string(j + 1)});
    }
    return std::nullopt;
}

}  // namespace zenod
