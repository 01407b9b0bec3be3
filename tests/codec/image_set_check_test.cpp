#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/encoder.h"
#include "codec/image_set_check.h"
#include "codec_fixtures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Two configurations that differ in every file that says something about
// the others: the number of directions, the steps and the calendar.
ImageSet oldSet()
{
    Configuration c = transports(4);
    fillSteps(c, 20);
    c.calendar[0][0] = {0, 6, 4};
    return encodeImages(c).files;
}

ImageSet newSet()
{
    Configuration c = transports(6);
    fillSteps(c, 30);
    c.calendar[0][0] = {0, 6, 4};
    c.calendar[2][3] = {30, 7, 5};
    return encodeImages(c).files;
}

// The old set with the named files of the new one, as a write or a
// compile that stopped part-way leaves it.
ImageSet mixed(const std::vector<std::string_view>& fromNew)
{
    ImageSet set = oldSet();
    const ImageSet next = newSet();
    for (std::string_view name : fromNew)
        set[std::string(name)] = next.at(std::string(name));
    return set;
}

}  // namespace

TEST(ImageSetCheck, AWholeSetAgreesWithItself)
{
    EXPECT_EQ(imageSetContradiction(oldSet()), std::nullopt);
    EXPECT_EQ(imageSetContradiction(newSet()), std::nullopt);
    // A Controller that was never written holds zeros only.
    ImageSet zeros;
    for (const ImageRegion& region : ImageRegions)
        zeros[std::string(region.fileName)] = ImageBytes(region.size, 0);
    EXPECT_EQ(imageSetContradiction(zeros), std::nullopt);
    // Missing files are not contradictions.
    EXPECT_EQ(imageSetContradiction({}), std::nullopt);
}

struct MixCase {
    const char* name;
    std::vector<std::string_view> fromNew;
    const char* said;  // a piece of the text that names the contradiction
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class ImageSetMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(ImageSetMix, IsFoundAndNamed)
{
    const std::optional<std::string> found = imageSetContradiction(mixed(GetParam().fromNew));
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->find(GetParam().said), std::string::npos) << *found;
}

// The write order of a Controller (ImageRegions) and the compile order of a
// folder (CompileOrder), each stopped after some files.
INSTANTIATE_TEST_SUITE_P(
    Mixes, ImageSetMix,
    ::testing::Values(
        MixCase{"NewCountOnly", {imagefile::DirectionCount}, "направлений"},
        MixCase{"NewProgramNumbersOnly", {imagefile::ProgramNumbers}, "календаря №2"},
        MixCase{"NewStepRecordsWithoutTheirLength", {imagefile::StepRecords}, "длину шагов"},
        MixCase{"WriteStoppedBeforeTheStepRecords",
                {imagefile::ProgramNumbers, imagefile::ChannelMap, imagefile::DirectionCount, imagefile::Tvps,
                 imagefile::TvpUse, imagefile::Masks, imagefile::Directions},
                "длину шагов"},
        MixCase{"WriteStoppedBeforeTheOffsets",
                {imagefile::ProgramNumbers, imagefile::ChannelMap, imagefile::DirectionCount, imagefile::Tvps,
                 imagefile::TvpUse, imagefile::Masks, imagefile::Directions, imagefile::StepRecords},
                "смещение программы"},
        MixCase{"CompileStoppedBeforeTheDirections",
                {imagefile::DirectionCount, imagefile::Tvps, imagefile::TvpUse, imagefile::ChannelMap,
                 imagefile::Masks, imagefile::CalendarTimes, imagefile::ProgramNumbers, imagefile::StepRecords,
                 imagefile::ProgramOffsets},
                "длину шагов"}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

TEST(ImageSetCheck, ADamagedStepRecordOrAnOffsetOffTheRecordsIsFound)
{
    ImageSet set = oldSet();
    ImageBytes& records = set.at(std::string(imagefile::StepRecords));
    records[3 * 8 + 2] ^= 0x01;  // a Tmain byte of the fourth record (4 directions: 8 bytes a record)
    EXPECT_NE(imageSetContradiction(set).value_or("").find("№4"), std::string::npos);

    set = oldSet();
    set.at(std::string(imagefile::ProgramOffsets))[4 * 5] += 3;  // program 6 starts inside a record
    EXPECT_NE(imageSetContradiction(set).value_or("").find("программы 6"), std::string::npos);
}
