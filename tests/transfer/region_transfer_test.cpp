// The pieces of a write, the shape of a read and the collecting of one
// region from replies.

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <ostream>

#include "link/region_transfer.h"

namespace zenod {
namespace {

struct PiecesCase {
    std::size_t fileSize;
    std::vector<WritePiece> pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.fileSize << " bytes"; }

class WritePieces : public testing::TestWithParam<PiecesCase> {};

TEST_P(WritePieces, SplitsAFileIntoFramesOfAtMost41Bytes)
{
    EXPECT_EQ(writePieces(GetParam().fileSize), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WritePieces,
    testing::Values(PiecesCase{0, {}}, PiecesCase{1, {{1, 1}}}, PiecesCase{4, {{1, 4}}}, PiecesCase{41, {{1, 41}}},
                    PiecesCase{42, {{1, 41}, {42, 1}}}, PiecesCase{82, {{1, 41}, {42, 41}}},
                    PiecesCase{255, {{1, 41}, {42, 41}, {83, 41}, {124, 41}, {165, 41}, {206, 41}, {247, 9}}}));

TEST(WritePieces, ALargeImageIsCoveredOnceInOrder)
{
    const std::size_t size = 99966 - 69;
    const auto pieces = writePieces(size);
    ASSERT_EQ(pieces.size(), (size + 40) / 41);
    std::int64_t expected = 1;
    for (const WritePiece& piece : pieces) {
        EXPECT_EQ(piece.offset, expected);
        EXPECT_TRUE(piece.size == 41 || &piece == &pieces.back());
        expected += static_cast<std::int64_t>(piece.size);
    }
    EXPECT_EQ(expected, static_cast<std::int64_t>(size) + 1);
}

TEST(ReadOrder, GoesInAscendingReadCodeOrderOverEveryImageFileOnce)
{
    for (std::size_t i = 1; i < ReadOrder.size(); ++i)
        EXPECT_LT(ReadOrder[i - 1]->readCode, ReadOrder[i]->readCode);
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(std::count(ReadOrder.begin(), ReadOrder.end(), &region), 1) << region.fileName;
    EXPECT_EQ(ReadOrder[8]->fileName, imagefile::Directions);
    EXPECT_EQ(ReadOrder[9]->fileName, imagefile::StepRecords);
    EXPECT_EQ(ReadOrder[9]->readStart, 0);
    for (std::size_t i = 0; i < ReadOrder.size(); ++i)
        EXPECT_EQ(ReadOrderNames[i], ReadOrder[i]->fileName);
}

struct SizeCase {
    std::vector<std::uint8_t> directions;
    std::optional<std::int64_t> size;
    bool plausible;
};

TEST(StepRecordsSize, IsTheSignedLittleEndianNumberAtTheStartAndMustFitTheEncoder)
{
    const std::vector<SizeCase> cases = {
        {{100, 0, 0, 0, 7, 1}, 100, true},
        {{0, 0, 0, 0}, 0, true},
        {{0x30, 0x40, 0x05, 0x00}, 344112, true},  // 16 x 321 x 67
        {{0x31, 0x40, 0x05, 0x00}, 344113, false},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, false},
        {{0x00, 0x00, 0x00, 0x80}, INT32_MIN, false},
        {{0xFF, 0xFF, 0xFF, 0x7F}, INT32_MAX, false},
        {{1, 2, 3}, std::nullopt, false},
    };
    for (const SizeCase& c : cases) {
        const auto size = stepRecordsSizeFrom(c.directions);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(size && isPlausibleStepRecordsSize(*size), c.plausible) << size.value_or(-999);
    }
}

// Replies of the given lengths, each byte its own address.
std::vector<std::int64_t> addressesAsked(std::int64_t start, std::size_t size, std::vector<std::size_t> replyLengths,
                                         ImageBytes& stored)
{
    RegionCollector region(start, size);
    std::vector<std::int64_t> asked;
    for (std::size_t i = 0; !region.complete(); ++i) {
        asked.push_back(region.nextAddress());
        std::vector<std::uint8_t> reply(i < replyLengths.size() ? replyLengths[i] : 40);
        std::iota(reply.begin(), reply.end(), static_cast<std::uint8_t>(region.nextAddress()));
        region.store(reply);
    }
    stored = region.take();
    return asked;
}

struct CollectCase {
    const char* name;
    std::int64_t start;
    std::size_t size;
    std::vector<std::size_t> replyLengths;  // beyond them: 40
    std::vector<std::int64_t> asked;
};

void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.name; }

class Collect : public testing::TestWithParam<CollectCase> {};

TEST_P(Collect, AsksForTheAddressAfterTheLastByteStoredAndStoresOnlyWhatArrived)
{
    const CollectCase& c = GetParam();
    ImageBytes stored;
    EXPECT_EQ(addressesAsked(c.start, c.size, c.replyLengths, stored), c.asked);
    ASSERT_EQ(stored.size(), c.size);
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(stored[i], static_cast<std::uint8_t>(c.start + static_cast<std::int64_t>(i))) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Regions, Collect,
    testing::Values(CollectCase{"Calendar programs, 168 bytes", 1, 168, {}, {1, 41, 81, 121, 161}},
                    CollectCase{"Masks, 64 bytes", 1, 64, {}, {1, 41}},
                    CollectCase{"Directions, 69 bytes", 1, 69, {}, {1, 41}},
                    CollectCase{"Step records of 100 bytes from 0", 0, 100, {}, {0, 40, 80}},
                    CollectCase{"Short replies", 1, 64, {25, 1, 40}, {1, 26, 27}},
                    CollectCase{"Replies longer than 40 bytes", 1, 100, {50, 50}, {1, 41, 81}},
                    CollectCase{"Empty region", 0, 0, {}, {}}),
    [](const testing::TestParamInfo<CollectCase>& info) { return "Case" + std::to_string(info.index); });

TEST(Collect, TheLastReplyGivesOnlyWhatTheRegionStillLacks)
{
    RegionCollector region(1, 64);
    const std::vector<std::uint8_t> forty(40, 7);
    EXPECT_EQ(region.store(forty), 40u);
    EXPECT_FALSE(region.complete());
    EXPECT_EQ(region.store(forty), 24u);
    EXPECT_TRUE(region.complete());
    EXPECT_EQ(region.store(forty), 0u);
    EXPECT_EQ(region.bytes().size(), 64u);
}

}  // namespace
}  // namespace zenod
