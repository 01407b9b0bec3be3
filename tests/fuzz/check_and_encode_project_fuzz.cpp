// A hostile project file on its way to the Controller: parsed from memory,
// checked, and when the checker lets it through, compiled into the ten
// images. Nothing may read outside the tables, the images must have their
// fixed sizes, and what the Controller would give back (the decode of the
// images) must compile to the same images again (see below for the step
// records).

#include <cstddef>
#include <cstdint>
#include <string>

#include "checker/checker.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "project/project_format.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkImageSizes(const zenod::EncodedImages& images)
{
    using namespace zenod;
    check(images.files.size() == ImageRegions.size());
    check(images.internalSize == InternalSize);
    for (const ImageRegion& region : ImageRegions) {
        const auto file = images.files.find(region.fileName);
        check(file != images.files.end());
        if (region.size != 0)
            check(file->second.size() == region.size);
        else
            check(file->second.size() <= LargestStepRecordsImage);
    }
    check(images.externalSize == images.files.at(std::string(imagefile::Directions)).size() +
                                     images.files.at(std::string(imagefile::StepRecords)).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zenod;
    const ParsedProject parsed = parseProject(ByteView(data, size));
    if (parsed.status != ParseStatus::Ok)
        return 0;
    const Verdict verdict = checkConfiguration(parsed.config);
    check(!verdict.text.empty());  // the verdict always has words, "no errors" among them
    if (!verdict.passed())
        return 0;

    const EncodedImages images = encodeImages(parsed.config);
    checkImageSizes(images);
    // What the Controller would give back compiles to the same calendar,
    // direction count and ТВП images. The others may change once, by what a
    // decode cannot map back: signals the step records cannot carry (a
    // partly dark tram group comes back closed), times sent as their low
    // 8 bits (a step whose time reads back as 0 can read back as no step),
    // channels and monitoring of cells the kinds do not use. From then on
    // nothing changes.
    const EncodedImages settled = encodeImages(decodeImageSet(images.files));
    checkImageSizes(settled);
    for (const std::string_view name :
         {imagefile::CalendarTimes, imagefile::ProgramNumbers, imagefile::DirectionCount, imagefile::Tvps})
        check(settled.files.at(std::string(name)) == images.files.at(std::string(name)));
    const EncodedImages again = encodeImages(decodeImageSet(settled.files));
    check(again.files == settled.files);
    return 0;
}
