/*
 * Feeds hand-made image files to the decoder and checks the Configuration that comes out,
 * including for missing, cut and contradictory input. Step records are built byte by byte with
 * addRecord, filled up to sixteen programs by firstProgramThenEmpty where the rest does not
 * matter, and joined with the direction files by images. Other tests put a single file into an
 * otherwise empty ImageSet, since an absent file is valid input. Expected values are written out
 * by hand instead of being taken from the encoder, so a mistake shared by both directions would
 * not hide. The last test alone goes through compileImages and a real folder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

constexpr std::uint8_t R = SignalRed, G = SignalGreen, D = SignalDark, U = SignalUnset;

// Images of n directions of the given kinds with the step records given
// byte for byte (all 16 programs' records one after another).
ImageSet images(const std::vector<std::uint8_t>& kinds, const ImageBytes& records)
{
    ImageSet set;
    // Kinds start at byte 5 and byte 68 is already taken, so at most 63 kinds fit; a longer list
    // would overwrite that byte or run past the end.
    ImageBytes directions(69, 0);
    directions[4] = 64;
    directions[68] = 64;
    for (std::size_t d = 0; d < kinds.size(); ++d)
        directions[5 + d] = kinds[d];
    set[std::string(imagefile::Directions)] = directions;
    // The count is a file of its own, and tests replace it afterwards to make it disagree with the
    // kinds.
    set[std::string(imagefile::DirectionCount)] = {static_cast<std::uint8_t>(kinds.size())};
    set[std::string(imagefile::StepRecords)] = records;
    return set;
}

// One record: flags, Tmin, Tmain, lamps, check byte.
void addRecord(ImageBytes& out, std::uint8_t flags, std::uint8_t tmin, std::uint8_t tmain,
               const std::vector<std::uint8_t>& lamps)
{
    unsigned sum = flags + tmin + tmain;
    out.insert(out.end(), {flags, tmin, tmain});
    for (auto lamp : lamps) {
        out.push_back(lamp);
        sum += lamp;
    }
    // The check byte is the complement of the low eight bits of the sum. For flags 0x11, Tmin 1,
    // Tmain 1 and lamp 0x04 the sum is 0x17 and the check byte 0xE8.
    out.push_back(static_cast<std::uint8_t>(~sum));
}

// Program 1 as given, then 15 empty programs.
ImageBytes firstProgramThenEmpty(const std::vector<std::vector<std::uint8_t>>& records, std::size_t lamps)
{
    // Each row is flags, Tmin, Tmain, then the lamps. The last row has to carry the 0x10 flag, or
    // program 1 would run on into the empty programs, and the lamp count must match the direction
    // count, or later records would be read from the wrong offset.
    ImageBytes out;
    for (const auto& r : records)
        addRecord(out, r[0], r[1], r[2], std::vector<std::uint8_t>(r.begin() + 3, r.end()));
    // The 0x10 bit in 0x12 marks the last record, so an empty program still takes up one record in
    // the file.
    for (int p = 1; p < ProgramCount; ++p)
        addRecord(out, 0x12, 0, 0, std::vector<std::uint8_t>(lamps, 0));
    return out;
}

}  // namespace

TEST(Decoder, NothingGivesTheEmptyState)
{
    const Configuration c = decodeImageSet({});
    Configuration expected = Configuration::startValues();
    // Absent files read as zeros, and these three fields are where that differs from the start
    // values.
    expected.channelCount = 0;
    expected.tvp1Delay = "0";
    expected.tvp2Delay = "0";
    EXPECT_EQ(c, expected);
}

TEST(Decoder, TvpsDelaysAndChannels)
{
    ImageSet set = images({KindTransport, KindTvp1, KindTvp2}, {});
    // The first two bytes are the channels of the two ТВП kinds, the last two their delays.
    set[std::string(imagefile::Tvps)] = {17, 18, 200, 255};
    ImageBytes map(255, 0);
    // The map is indexed by (direction << 2 | cell) - 1 with directions counted from 1. Direction
    // 1 thus uses bytes 3 to 6, and direction 63 with cell 3 gives 254, the last byte.
    map[(1 << 2 | 0) - 1] = 1;
    map[(1 << 2 | 1) - 1] = 2;
    map[(1 << 2 | 2) - 1] = 3;
    map[(1 << 2 | 3) - 1] = 4;
    map[(2 << 2 | 2) - 1] = 60;  // a ТВП direction takes its channel from the ТВП file
    set[std::string(imagefile::ChannelMap)] = map;
    const Configuration c = decodeImageSet(set);
    EXPECT_EQ(c.tvp1Delay, "200");
    EXPECT_EQ(c.tvp2Delay, "255");
    EXPECT_EQ(c.directionChannels[0], (std::array<std::uint8_t, 7>{1, 2, 3, 4, 0, 0, 0}));
    EXPECT_EQ(c.directionChannels[1], (std::array<std::uint8_t, 7>{0, 0, 17, 0, 0, 0, 0}));
    EXPECT_EQ(c.directionChannels[2], (std::array<std::uint8_t, 7>{0, 0, 18, 0, 0, 0, 0}));
    EXPECT_EQ(c.channelCount, 64);
    EXPECT_EQ(c.directionKind[1], KindTvp1);
}

TEST(Decoder, TramChannelsShareTheLowerLamp)
{
    ImageSet set = images({KindTransport, KindTramLeft, KindTramStraight, KindTramRight, KindTramStraight}, {});
    ImageBytes map(255, 0);
    // Cells 0, 1 and 2 hold the own lamp of the left, straight and right direction and land in
    // channels 3, 4 and 5. Cell 3 is the lower lamp and lands in channel 6, where the whole group
    // takes the first direction's 13, even the right one, which has no entry of its own.
    map[(2 << 2 | 0) - 1] = 10;
    map[(2 << 2 | 3) - 1] = 13;
    map[(3 << 2 | 1) - 1] = 11;
    map[(3 << 2 | 3) - 1] = 99;  // overwritten by the first direction's
    map[(4 << 2 | 2) - 1] = 12;
    map[(5 << 2 | 3) - 1] = 14;  // a stray tram direction keeps its own
    set[std::string(imagefile::ChannelMap)] = map;
    const Configuration c = decodeImageSet(set);
    EXPECT_EQ(c.directionChannels[1], (std::array<std::uint8_t, 7>{0, 0, 0, 10, 0, 0, 13}));
    EXPECT_EQ(c.directionChannels[2], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 11, 0, 13}));
    EXPECT_EQ(c.directionChannels[3], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 0, 12, 13}));
    EXPECT_EQ(c.directionChannels[4], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 0, 0, 14}));
}

TEST(Decoder, Monitoring)
{
    ImageSet set;
    ImageBytes masks(64, 0);
    // Bit k of the low half gives cell k the value 1 and bit k of the high half gives it 2. So
    // 0x01 | 0x20 reads as 1 in cell 0 and 2 in cell 1.
    masks[0] = 0x01 | 0x20;
    masks[1] = 0x11 | 0x02 | 0x44;  // both bits of cell 0 and cell 2: current wins
    // The last direction; bits 3 and 7 are set as well but leave no mark in the cells after the
    // third.
    masks[62] = 0xFF;
    masks[63] = 0xFF;               // ignored
    set[std::string(imagefile::Masks)] = masks;
    const Configuration c = decodeImageSet(set);
    EXPECT_EQ(c.directionControl[0], (std::array<std::uint8_t, 7>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.directionControl[1], (std::array<std::uint8_t, 7>{2, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(c.directionControl[62], (std::array<std::uint8_t, 7>{2, 2, 2, 0, 0, 0, 0}));
}

// A calendar word is day * 1440 + minute of the day, with days from 1 to 7 and 0 for an empty
// position. For example 3 * 1440 + 120 is 02:00 on the third day, stored in calendar[2].
TEST(Decoder, CalendarSlots)
{
    struct Case {
        const char* name;
        std::vector<int> words;
        std::vector<std::pair<int, int>> daySlot;  // where each word lands, or {-1,-1} when dropped
    };
    const Case cases[] = {
        {"two on the third day, one on the first", {1440 + 60, 3 * 1440 + 120, 3 * 1440 + 180},
         {{0, 0}, {2, 0}, {2, 1}}},
        {"empty position skipped", {0, 1440 + 5, 0, 1440 + 6}, {{-1, -1}, {0, 0}, {-1, -1}, {0, 1}}},
        {"days out of order keep each day's next slot", {2 * 1440, 1440, 2 * 1440 + 1}, {{1, 0}, {0, 0}, {1, 1}}},
        {"beyond the seventh day dropped", {8 * 1440, 65535, 7 * 1440 + 1439}, {{-1, -1}, {-1, -1}, {6, 0}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ImageSet set;
        // Seven days of 24 slots make 168 positions: two bytes for each time, low byte first, and
        // one for the program number.
        ImageBytes times(336, 0), programs(168, 0);
        for (std::size_t j = 0; j < tc.words.size(); ++j) {
            times[2 * j] = static_cast<std::uint8_t>(tc.words[j]);
            times[2 * j + 1] = static_cast<std::uint8_t>(tc.words[j] >> 8);
            // A different program number at each position shows whether a time was paired with the
            // wrong program.
            programs[j] = static_cast<std::uint8_t>(j + 4);
        }
        set[std::string(imagefile::CalendarTimes)] = times;
        set[std::string(imagefile::ProgramNumbers)] = programs;
        const Configuration c = decodeImageSet(set);
        int placed = 0;
        for (std::size_t j = 0; j < tc.words.size(); ++j) {
            const auto [day, slot] = tc.daySlot[j];
            if (day < 0)
                continue;
            ++placed;
            const int r = tc.words[j] % 1440;
            EXPECT_EQ(c.calendar[day][slot], (CalendarEntry{static_cast<std::uint8_t>(r % 60),
                                                            static_cast<std::uint8_t>(r / 60),
                                                            static_cast<std::uint8_t>(j + 4)}))
                << j;
        }
        // Counting the occupied entries catches a word that should have been dropped but landed in
        // some other slot.
        int occupied = 0;
        for (const auto& day : c.calendar)
            for (const auto& entry : day)
                occupied += isOccupied(entry) ? 1 : 0;
        EXPECT_EQ(occupied, placed);
    }
}

TEST(Decoder, MoreThan24EntriesForOneDayAreDropped)
{
    ImageSet set;
    ImageBytes times(336, 0), programs(168, 4);
    for (std::size_t j = 0; j < 30; ++j) {
        // Thirty entries at 00:00 to 00:29 of the second day, of which the first 24 in file order
        // are kept.
        const int word = 2 * 1440 + static_cast<int>(j);
        times[2 * j] = static_cast<std::uint8_t>(word);
        times[2 * j + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    set[std::string(imagefile::CalendarTimes)] = times;
    set[std::string(imagefile::ProgramNumbers)] = programs;
    const Configuration c = decodeImageSet(set);
    for (int slot = 0; slot < SlotCount; ++slot)
        EXPECT_EQ(c.calendar[1][slot], (CalendarEntry{static_cast<std::uint8_t>(slot), 0, 4}));
    // The unused positions have time 0 but program number 4, so it is the time that decides
    // whether a position is empty.
    EXPECT_EQ(c.calendar[0][0], (CalendarEntry{EmptyEntry, EmptyEntry, EmptyEntry}));
}

TEST(Decoder, LampBytesOfSimpleKinds)
{
    // The bytes pair up with the signals below by index. The high half marks flashing, as in 0x22
    // against 0x02, and 0x03 is red and yellow together. The last four match no signal and have to
    // come out dark.
    const std::vector<std::uint8_t> lamps = {0x01, 0x02, 0x04, 0x22, 0x44, 0x03, 0x00, 0x07, 0x40, 0xFF};
    const std::vector<std::uint8_t> signals = {R, SignalYellow, G, SignalYellowFlashing, SignalGreenFlashing,
                                               SignalRedYellow, D, D, D, D};
    for (int kind = KindTransport; kind <= KindSectionGreen; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<std::vector<std::uint8_t>> records;
        // Each lamp byte becomes one step of program 1, and the last one carries the end flag.
        for (std::size_t i = 0; i < lamps.size(); ++i)
            records.push_back({static_cast<std::uint8_t>(i + 1 == lamps.size() ? 0x11 : 0x01), 1, 1, lamps[i]});
        const Configuration c = decodeImageSet(images({static_cast<std::uint8_t>(kind)}, firstProgramThenEmpty(records, 1)));
        for (std::size_t i = 0; i < lamps.size(); ++i)
            EXPECT_EQ(c.stepSignals[0][i][0], signals[i]) << i;
    }
}

// For the ТВП kinds 0x04 means red, where a simple kind would read green, and the other bytes
// tried here, 0x44 among them, mean dark. The third record has Tmain 0 and is no step, yet its
// lamps are still decoded.
TEST(Decoder, TvpLampBytes)
{
    const ImageBytes records = firstProgramThenEmpty(
        {{0x01, 1, 1, 0x04, 0x04}, {0x02, 1, 1, 0x01, 0x00}, {0x14, 0, 0, 0x04, 0x44}}, 2);
    const Configuration c = decodeImageSet(images({KindTvp1, KindTvp2}, records));
    EXPECT_EQ(c.stepSignals[0][0][0], R);
    EXPECT_EQ(c.stepSignals[0][0][1], R);
    EXPECT_EQ(c.stepSignals[0][1][0], D);
    EXPECT_EQ(c.stepSignals[0][1][1], D);
    EXPECT_EQ(c.stepSignals[0][2][0], R) << "even when Tmain is 0";
    EXPECT_EQ(c.stepSignals[0][2][1], D);
    EXPECT_EQ(c.stepTable[0][2][FieldKind], StepEmpty);
}

TEST(Decoder, TramGroupCombinations)
{
    struct Case {
        std::array<std::uint8_t, 3> lamps;
        std::array<std::uint8_t, 3> signals;
    };
    // The three bytes have to be read together: 0x02 for the straight direction is red after 0x01
    // but green after 0x48. The left byte is 0x09 when left is green, 0x48 when only others are,
    // and 0x01 when all are red. The last four rows fit no combination, so the whole group goes
    // dark.
    const Case cases[] = {
        {{0x01, 0x02, 0x04}, {R, R, R}}, {{0x09, 0x40, 0x40}, {G, R, R}}, {{0x48, 0x02, 0x40}, {R, G, R}},
        {{0x48, 0x40, 0x04}, {R, R, G}}, {{0x09, 0x02, 0x40}, {G, G, R}}, {{0x09, 0x40, 0x04}, {G, R, G}},
        {{0x48, 0x02, 0x04}, {R, G, G}}, {{0x09, 0x02, 0x04}, {G, G, G}}, {{0x00, 0x00, 0x00}, {D, D, D}},
        {{0x40, 0x00, 0x00}, {D, D, D}}, {{0x01, 0x00, 0x00}, {D, D, D}}, {{0x08, 0x00, 0x00}, {D, D, D}},
    };
    for (const auto& tc : cases) {
        const ImageBytes records =
            firstProgramThenEmpty({{0x11, 1, 1, tc.lamps[0], tc.lamps[1], tc.lamps[2]}}, 3);
        const Configuration c = decodeImageSet(images({KindTramLeft, KindTramStraight, KindTramRight}, records));
        EXPECT_EQ((std::array<std::uint8_t, 3>{c.stepSignals[0][0][0], c.stepSignals[0][0][1], c.stepSignals[0][0][2]}),
                  tc.signals)
            << int(tc.lamps[0]) << " " << int(tc.lamps[1]) << " " << int(tc.lamps[2]);
    }
}

TEST(Decoder, StrayTramDirectionsAreDark)
{
    // A group out of order, and a group cut off by N.
    const ImageBytes records = firstProgramThenEmpty({{0x11, 1, 1, 0x01, 0x02, 0x04, 0x01, 0x02}}, 5);
    ImageSet set =
        images({KindTramRight, KindTramStraight, KindTramLeft, KindTramLeft, KindTramStraight, KindTramRight}, records);
    // Six kinds but a count of 5 cut the second group off before its right direction. The records
    // have five lamps to match the count, and these are lit, so the darkness comes from the broken
    // groups and not from zero bytes.
    set[std::string(imagefile::DirectionCount)] = {5};
    const Configuration c = decodeImageSet(set);
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(c.stepSignals[0][0][d], D) << d;
    EXPECT_EQ(c.stepSignals[0][0][5], U) << "beyond N nothing is stored";
}

TEST(Decoder, EmptyProgramAndTmainZero)
{
    // Program 1: a step, a step with Tmain 0, a step, marked last. Program 2: empty.
    ImageBytes records;
    addRecord(records, 0x01, 5, 10, {0x01, 0x04});
    // Tmain 0 makes this no step: its kind is StepEmpty and the transport signal stays unset,
    // while Tmin 5 is kept. Without the 0x10 flag the program still goes on to the third record.
    addRecord(records, 0x02, 5, 0, {0x02, 0x04});
    addRecord(records, 0x11, 6, 11, {0x04, 0x00});
    addRecord(records, 0x12, 0, 0, {0x00, 0x00});
    for (int p = 2; p < ProgramCount; ++p)
        addRecord(records, 0x12, 0, 0, {0x00, 0x00});
    const Configuration c = decodeImageSet(images({KindTransport, KindTvp1}, records));
    EXPECT_EQ(c.stepTable[0][0], (StepRow{StepPhase, 5, 10, 0, 0}));
    EXPECT_EQ(c.stepTable[0][1], (StepRow{StepEmpty, 5, 0, 0, 0}));
    EXPECT_EQ(c.stepTable[0][2], (StepRow{StepPhase, 6, 11, 0, 0}));
    EXPECT_EQ(c.stepSignals[0][1][0], U);
    EXPECT_EQ(c.stepSignals[0][2][0], G);
    EXPECT_EQ(c.stepTable[1][0], (StepRow{StepEmpty, 0, 0, 0, 0}));
    EXPECT_EQ(c.stepSignals[1][0][0], U);
    EXPECT_EQ(c.stepSignals[1][0][1], D) << "a ТВП direction holds Dark in an empty program's first step";
    EXPECT_EQ(c.stepSignals[1][1][1], U);
}

// Each case lists the leading steps expected in programs 1 and 2; the second program shows whether
// the reader found the right place to continue after the damage.
TEST(Decoder, DamagedStepRecords)
{
    struct Case {
        const char* name;
        ImageBytes records;
        int n;
        std::vector<StepRow> program1;   // first steps of program 1
        std::vector<StepRow> program2;   // first steps of program 2
    };
    auto build = [](auto fill) {
        ImageBytes out;
        fill(out);
        return out;
    };
    const Case cases[] = {
        {"flags with two kinds, or none, are no step; bit 4 ends the program",
         build([](ImageBytes& o) {
             // Flags 0x03 and 0x00 give kind 0 but keep their times. In 0xF1 the bits above 0x10
             // are ignored, leaving kind 1 and the end of the program, so 0x18 opens program 2
             // with kind 4.
             addRecord(o, 0x03, 1, 9, {0x01});
             addRecord(o, 0x00, 1, 9, {0x01});
             addRecord(o, 0xF1, 2, 9, {0x01});
             addRecord(o, 0x18, 3, 9, {0x01});
         }),
         1,
         {{0, 1, 9, 0, 0}, {0, 1, 9, 0, 0}, {1, 2, 9, 0, 0}, {0, 0, 0, 0, 0}},
         {{4, 3, 9, 0, 0}}},
        {"a program without a last record ends after 321 records",
         build([](ImageBytes& o) {
             for (int s = 0; s < StepCount; ++s)
                 addRecord(o, 0x01, 1, 2, {0x01});
             addRecord(o, 0x11, 7, 7, {0x04});
         }),
         1,
         {{1, 1, 2, 0, 0}},
         {{1, 7, 7, 0, 0}, {0, 0, 0, 0, 0}}},
        {"file cut inside a record reads zeros",
         ImageBytes{0x11, 4, 5},
         1,
         {{1, 4, 5, 0, 0}},
         {{0, 0, 0, 0, 0}}},
        {"more lamp bytes than directions",
         build([](ImageBytes& o) {
             // Each record is 204 bytes long. The reader must step over all 200 lamps, though far
             // fewer directions can be stored, or program 2 would not start with times 2 and 2.
             addRecord(o, 0x11, 1, 1, std::vector<std::uint8_t>(200, 0x04));
             addRecord(o, 0x11, 2, 2, std::vector<std::uint8_t>(200, 0x01));
         }),
         200,
         {{1, 1, 1, 0, 0}},
         {{1, 2, 2, 0, 0}}},
        {"no directions at all", build([](ImageBytes& o) { addRecord(o, 0x11, 3, 3, {}); }), 0,
         {{1, 3, 3, 0, 0}}, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ImageSet set = images({KindTransport}, tc.records);
        // Replaces the count of 1 set by images, as the count decides the record length.
        set[std::string(imagefile::DirectionCount)] = {static_cast<std::uint8_t>(tc.n)};
        const Configuration c = decodeImageSet(set);
        for (std::size_t s = 0; s < tc.program1.size(); ++s)
            EXPECT_EQ(c.stepTable[0][s], tc.program1[s]) << s;
        for (std::size_t s = 0; s < tc.program2.size(); ++s)
            EXPECT_EQ(c.stepTable[1][s], tc.program2[s]) << s;
    }
}

TEST(Decoder, ReadsFromAFolderAndToleratesMissingFiles)
{
    TempFolder folder("decode");
    Configuration original = transports(2);
    setStep(original, 3, 0, StepPhase, 5, 10);
    original.stepSignals[3][0][0] = G;
    original.stepSignals[3][0][1] = R;
    original.tvp1Delay = "12";
    ASSERT_TRUE(compileImages(original, folder.path()).unwrittenFiles.empty());
    Configuration c = decodeImages(folder.path());
    EXPECT_EQ(c.stepTable[3][0], (StepRow{StepPhase, 5, 10, 0, 0}));
    EXPECT_EQ(c.tvp1Delay, "12");
    std::filesystem::remove(folder.path() / std::string(imagefile::Tvps));
    // Six bytes leave just the kind of the first direction, at byte 5.
    std::filesystem::resize_file(folder.path() / std::string(imagefile::Directions), 6);
    c = decodeImages(folder.path());
    EXPECT_EQ(c.tvp1Delay, "0");
    EXPECT_EQ(c.directionKind[0], KindTransport);
    EXPECT_EQ(c.directionKind[1], KindNone) << "cut off: reads 0";
    EXPECT_EQ(c.channelCount, 0);
    // The direction count comes from its own, intact file, so the records keep their length and
    // program 4 is still found behind the three programs before it.
    EXPECT_EQ(c.stepTable[3][0], (StepRow{StepPhase, 5, 10, 0, 0}));
}
