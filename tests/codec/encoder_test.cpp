#include <gtest/gtest.h>

#include <vector>

#include "codec/encoder.h"
#include "codec_fixtures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

constexpr int P4 = 3;

ImageSet encode(const Configuration& c) { return encodeImages(c).files; }

ImageBytes record(const ImageSet& set, std::size_t offset, int n)
{
    const auto& bytes = file(set, imagefile::StepRecords);
    return ImageBytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + stepRecordSize(n)));
}

// One transport, the generated programs 1..3, program 4 with three steps.
Configuration workedExample()
{
    Configuration c = transports(1);
    regenerateFixedPrograms(c);
    setStep(c, P4, 0, StepPhase, 5, 10);
    setStep(c, P4, 1, StepIntermediate, 3, 3);
    setStep(c, P4, 2, StepPhase, 7, 20);
    c.stepSignals[P4][0][0] = SignalGreen;
    c.stepSignals[P4][1][0] = SignalYellow;
    c.stepSignals[P4][2][0] = SignalRed;
    return c;
}

}  // namespace

TEST(Encoder, FileSetAndSizes)
{
    const auto images = encodeImages(workedExample());
    ASSERT_EQ(images.files.size(), 10u);
    for (const ImageRegion& region : ImageRegions) {
        ASSERT_TRUE(images.files.count(std::string(region.fileName))) << region.fileName;
        if (region.size != 0) {
            EXPECT_EQ(file(images.files, region.fileName).size(), region.size) << region.fileName;
        }
    }
    EXPECT_EQ(images.internalSize, 893u);
    EXPECT_EQ(images.externalSize, 69u + 90u);
}

TEST(Encoder, WorkedExampleOfNinetyBytes)
{
    const ImageSet set = encode(workedExample());
    const auto& records = file(set, imagefile::StepRecords);
    ASSERT_EQ(records.size(), 90u);  // 18 records of 5 bytes
    const auto& offsets = file(set, imagefile::ProgramOffsets);
    const std::vector<int> expected = {0, 5, 10, 15, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85};
    for (int p = 0; p < ProgramCount; ++p)
        EXPECT_EQ(i32At(offsets, 4 * static_cast<std::size_t>(p)), expected[p]) << p;

    // Program 1: all red intermediate step of 3 s, the only and last one.
    EXPECT_EQ(record(set, 0, 1), (ImageBytes{0x12, 3, 3, 0x01, static_cast<std::uint8_t>(~(0x12 + 3 + 3 + 1))}));
    // Program 2: yellow flashing; program 3: dark.
    EXPECT_EQ(record(set, 5, 1)[3], 0x22);
    EXPECT_EQ(record(set, 10, 1)[3], 0x00);
    // Program 4's three steps; only the third is marked last.
    EXPECT_EQ(record(set, 15, 1), (ImageBytes{0x01, 5, 10, 0x04, static_cast<std::uint8_t>(~(1 + 5 + 10 + 4))}));
    EXPECT_EQ(record(set, 20, 1), (ImageBytes{0x02, 3, 3, 0x02, static_cast<std::uint8_t>(~(2 + 3 + 3 + 2))}));
    EXPECT_EQ(record(set, 25, 1), (ImageBytes{0x11, 7, 20, 0x01, static_cast<std::uint8_t>(~(0x11 + 7 + 20 + 1))}));
    // Empty programs: one 0x12 record of zeros.
    EXPECT_EQ(record(set, 30, 1), (ImageBytes{0x12, 0, 0, 0, 0xED}));
    EXPECT_EQ(record(set, 85, 1), (ImageBytes{0x12, 0, 0, 0, 0xED}));

    const auto& directions = file(set, imagefile::Directions);
    EXPECT_EQ(i32At(directions, 0), 90);
}

TEST(Encoder, CheckByteIsInverseOfSum)
{
    Configuration c = transports(1);
    setStep(c, P4, 0, StepPhase, 5, 10);
    c.stepSignals[P4][0][0] = SignalGreen;
    const ImageSet set = encode(c);
    const std::size_t offset = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
    EXPECT_EQ(record(set, offset, 1), (ImageBytes{0x11, 0x05, 0x0A, 0x04, 0xDB}));
}

TEST(Encoder, StepFlagsAndLastRecord)
{
    struct Case {
        const char* name;
        std::vector<int> kinds;
        std::vector<std::uint8_t> flags;
    };
    const Case cases[] = {
        {"each kind", {StepPhase, StepIntermediate, StepTvp1, StepTvp2}, {0x01, 0x02, 0x04, 0x18}},
        {"empty program", {}, {0x12}},
        {"only an intermediate step", {StepIntermediate}, {0x12}},
        {"steps after a gap are not encoded", {StepPhase, StepEmpty, StepPhase}, {0x11}},
        {"unknown kind ends the program", {StepPhase, 9, StepPhase}, {0x11}},
        {"negative kind ends the program", {StepPhase, StepPhase, -3}, {0x01, 0x11}},
        {"unknown first kind gives an empty program", {7, StepPhase}, {0x12}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Configuration c = transports(1);
        for (std::size_t s = 0; s < tc.kinds.size(); ++s)
            setStep(c, P4, static_cast<int>(s), tc.kinds[s], 1, 1);
        const ImageSet set = encode(c);
        const auto& offsets = file(set, imagefile::ProgramOffsets);
        const auto begin = static_cast<std::size_t>(i32At(offsets, 4 * P4));
        const auto end = static_cast<std::size_t>(i32At(offsets, 4 * (P4 + 1)));
        ASSERT_EQ(end - begin, tc.flags.size() * 5);
        for (std::size_t i = 0; i < tc.flags.size(); ++i)
            EXPECT_EQ(record(set, begin + 5 * i, 1)[0], tc.flags[i]) << i;
    }
}

TEST(Encoder, FullProgramEndsAtStep321)
{
    Configuration c = transports(1);
    for (int s = 0; s < StepCount; ++s)
        setStep(c, P4, s, StepPhase, 1, 1);
    const ImageSet set = encode(c);
    const auto begin = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
    EXPECT_EQ(record(set, begin + 5 * 319, 1)[0], 0x01);
    EXPECT_EQ(record(set, begin + 5 * 320, 1)[0], 0x11);
    EXPECT_EQ(file(set, imagefile::StepRecords).size(), 5u * (15 + 321));
}

TEST(Encoder, TimesKeepTheirLowEightBits)
{
    Configuration c = transports(1);
    setStep(c, P4, 0, StepPhase, -1, 300);
    const ImageSet set = encode(c);
    const auto begin = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
    const auto r = record(set, begin, 1);
    EXPECT_EQ(r[1], 255);
    EXPECT_EQ(r[2], 44);
}

TEST(Encoder, LampBytesByKindAndSignal)
{
    // Columns: Unset, Red, Yellow, Green, YellowFlashing, GreenFlashing, RedYellow, Dark, 8, Locked, 200
    const std::vector<std::uint8_t> signals = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200};
    struct Case {
        int kind;
        std::vector<std::uint8_t> lamp;
    };
    const Case cases[] = {
        {KindTransport, {0, 0x01, 0x02, 0x04, 0x22, 0x44, 0x03, 0, 0, 0, 0}},
        {KindPedestrian, {0, 0x01, 0, 0x04, 0, 0x44, 0, 0, 0, 0, 0}},
        {KindTramSignal, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {KindSectionRed, {0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {KindSectionYellow, {0, 0, 0x02, 0, 0x22, 0, 0, 0, 0, 0, 0}},
        {KindSectionGreen, {0, 0, 0, 0x04, 0, 0x44, 0, 0, 0, 0, 0}},
        {KindTramLeft, {0, 0x40, 0, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {KindTramStraight, {0, 0x40, 0, 0x02, 0, 0, 0, 0, 0, 0, 0}},
        {KindTramRight, {0, 0x40, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}},
        {KindTvp1, {0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {KindTvp2, {0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.kind);
        // The direction under test is direction 2, behind a transport, so a
        // lone tram kind is not part of a TramGroup.
        Configuration c = transports(1);
        c.directionKind[1] = static_cast<std::uint8_t>(tc.kind);
        for (std::size_t i = 0; i < signals.size(); ++i) {
            setStep(c, P4, static_cast<int>(i), StepPhase, 1, 1);
            c.stepSignals[P4][i][1] = signals[i];
        }
        const ImageSet set = encode(c);
        const auto begin = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
        for (std::size_t i = 0; i < signals.size(); ++i)
            EXPECT_EQ(record(set, begin + 6 * i, 2)[4], tc.lamp[i]) << "signal " << int(signals[i]);
    }
}

TEST(Encoder, TramGroupBytes)
{
    constexpr std::uint8_t R = SignalRed, G = SignalGreen, D = SignalDark;
    struct Case {
        std::array<std::uint8_t, 3> signals;
        std::array<std::uint8_t, 3> lamps;
    };
    const Case cases[] = {
        {{G, R, R}, {0x09, 0x40, 0x40}}, {{R, R, R}, {0x01, 0x02, 0x04}}, {{D, D, D}, {0, 0, 0}},
        {{R, G, R}, {0x48, 0x02, 0x40}}, {{R, R, G}, {0x48, 0x40, 0x04}}, {{G, G, G}, {0x09, 0x02, 0x04}},
        {{G, D, D}, {0x09, 0, 0}},       {{R, D, D}, {0x40, 0, 0}},
    };
    for (const auto& tc : cases) {
        Configuration c = transports(1);
        c.directionKind[1] = KindTramLeft;
        c.directionKind[2] = KindTramStraight;
        c.directionKind[3] = KindTramRight;
        setStep(c, P4, 0, StepPhase, 1, 1);
        c.stepSignals[P4][0][0] = SignalRed;
        for (int k = 0; k < 3; ++k)
            c.stepSignals[P4][0][1 + k] = tc.signals[k];
        const ImageSet set = encode(c);
        const auto begin = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
        const auto r = record(set, begin, 4);
        EXPECT_EQ(r[3], 0x01) << "the transport direction is untouched";
        EXPECT_EQ((std::array<std::uint8_t, 3>{r[4], r[5], r[6]}), tc.lamps);
    }
}

TEST(Encoder, TramKindsOutsideAGroupGetNoGroupRule)
{
    // Kind 9 first, and a group out of order: no group rule, nothing outside the record.
    Configuration c = transports(0);
    c.directionKind[0] = KindTramRight;
    c.directionKind[1] = KindTramRight;
    c.directionKind[2] = KindTramStraight;
    c.directionKind[3] = KindTramRight;
    setStep(c, P4, 0, StepPhase, 1, 1);
    c.stepSignals[P4][0].fill(SignalRed);
    const ImageSet set = encode(c);
    const auto begin = static_cast<std::size_t>(i32At(file(set, imagefile::ProgramOffsets), 4 * P4));
    const auto r = record(set, begin, 4);
    EXPECT_EQ((std::array<std::uint8_t, 4>{r[3], r[4], r[5], r[6]}), (std::array<std::uint8_t, 4>{0x40, 0x40, 0x40, 0x40}));
}

TEST(Encoder, DirectionCountCountsKindsAnywhere)
{
    Configuration c = Configuration::startValues();
    c.directionKind = {};
    const int counted[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13};
    for (int i = 0; i < 11; ++i)
        c.directionKind[2 * i + 1] = static_cast<std::uint8_t>(counted[i]);
    c.directionKind[40] = 10;
    c.directionKind[41] = 11;
    c.directionKind[42] = 200;
    EXPECT_EQ(file(encode(c), imagefile::DirectionCount), ImageBytes{11});
}

TEST(Encoder, TvpFile)
{
    Configuration c = transports(1);
    c.directionKind[1] = KindTvp1;
    c.directionChannels[1][CellGreen] = 9;
    c.directionKind[2] = KindTvp1;  // the last one found wins
    c.directionChannels[2][CellGreen] = 11;
    c.directionKind[3] = KindTvp2;
    c.directionChannels[3][CellGreen] = 12;
    c.tvp1Delay = "300";
    c.tvp2Delay = "17";
    EXPECT_EQ(file(encode(c), imagefile::Tvps), (ImageBytes{11, 12, 44, 17}));
    c.directionKind[3] = KindNone;  // the ТВП2 direction removed
    c.tvp1Delay = "";
    c.tvp2Delay = "abc";
    EXPECT_EQ(file(encode(c), imagefile::Tvps), (ImageBytes{11, 0, 0, 0}));
}

TEST(Encoder, TvpUseOfScheduledPrograms)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> programBytes;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"program 5 with ТВП1", {5}, 0x01},
        {"program 6 with ТВП2", {6}, 0x02},
        {"both", {6, 5}, 0x03},
        {"program 4 without", {4}, 0x00},
        {"program bytes 0, 17, 100 and 128 name nothing", {0, 17, 100, 128}, 0x00},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Configuration c = transports(1);
        setStep(c, 4, 0, StepPhase, 1, 1);
        setStep(c, 4, 200, StepTvp1, 1, 1);  // all 321 steps are looked at
        setStep(c, 5, 0, StepTvp2, 1, 1);
        for (std::size_t i = 0; i < tc.programBytes.size(); ++i)
            c.calendar[1][i] = {0, static_cast<std::uint8_t>(i), tc.programBytes[i]};
        EXPECT_EQ(file(encode(c), imagefile::TvpUse), ImageBytes{tc.expected});
    }
}

TEST(Encoder, ChannelMap)
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {1, 2, 3, 4, 0, 0, 9};  // cell 3 replaces cell 0; cell 6 ignored (not kind 7)
    c.directionKind[1] = KindPedestrian;
    c.directionChannels[1] = {5, 0, 6, 0, 0, 0, 0};
    c.directionKind[60] = KindTramLeft;
    c.directionChannels[60] = {0, 0, 0, 20, 0, 0, 23};
    c.directionKind[61] = KindTramStraight;
    c.directionChannels[61] = {0, 0, 0, 0, 21, 0, 23};
    c.directionKind[62] = KindTramRight;
    c.directionChannels[62] = {0, 0, 0, 0, 0, 22, 23};
    const ImageSet set = encode(c);
    const auto& map = file(set, imagefile::ChannelMap);
    ASSERT_EQ(map.size(), 255u);
    auto at = [&](int n, int code) { return map[static_cast<std::size_t>((n << 2 | code) - 1)]; };
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 0);
    EXPECT_EQ(map[2], 0);
    EXPECT_EQ(map[3], 4) << "byte 3 is direction 1 lamp code 0, from cell 3";
    EXPECT_EQ(at(1, 1), 2);
    EXPECT_EQ(at(1, 2), 3);
    EXPECT_EQ(at(1, 3), 0);
    EXPECT_EQ(map[7], 5) << "byte 7 is direction 2 lamp code 0";
    EXPECT_EQ(at(2, 2), 6);
    EXPECT_EQ(at(61, 0), 20);
    EXPECT_EQ(at(61, 3), 23);
    EXPECT_EQ(at(62, 1), 21);
    EXPECT_EQ(at(62, 3), 0);
    EXPECT_EQ(at(63, 2), 22);
    EXPECT_EQ(map[254], 0) << "byte 254 is direction 63 lamp code 3: kind 9 has none";
    c.directionKind[62] = KindTramLeft;
    EXPECT_EQ(file(encode(c), imagefile::ChannelMap)[254], 23);
}

TEST(Encoder, Masks)
{
    Configuration c = transports(2);
    c.directionControl[0] = {MonitorVoltage, MonitorCurrent, MonitorOff, MonitorCurrent, 1, 2, 1};
    c.directionControl[1] = {MonitorCurrent, MonitorVoltage, MonitorCurrent, 0, 0, 0, 0};
    c.directionControl[62] = {MonitorGreyed, MonitorVoltage, MonitorVoltage, 0, 0, 0, 0};
    const ImageSet set = encode(c);
    const auto& masks = file(set, imagefile::Masks);
    ASSERT_EQ(masks.size(), 64u);
    EXPECT_EQ(masks[0], 0x01 | 0x20);
    EXPECT_EQ(masks[1], 0x10 | 0x02 | 0x40);
    EXPECT_EQ(masks[62], 0x02 | 0x04);
    EXPECT_EQ(masks[63], 0);
}

TEST(Encoder, CalendarLists)
{
    Configuration c = transports(1);
    c.calendar[0][0] = {30, 6, 4};
    c.calendar[0][1] = {EmptyEntry, 7, 5};      // minute 0x80: not listed whatever the rest holds
    c.calendar[0][2] = {0, 12, 6};
    c.calendar[6][0] = {59, 23, 16};
    c.calendar[3][5] = {99, 99, 2};             // below 100: listed as it is
    const ImageSet set = encode(c);
    const auto& times = file(set, imagefile::CalendarTimes);
    const auto& programs = file(set, imagefile::ProgramNumbers);
    ASSERT_EQ(times.size(), 336u);
    ASSERT_EQ(programs.size(), 168u);
    EXPECT_EQ(u16At(times, 0), 1440 + 6 * 60 + 30);
    EXPECT_EQ(u16At(times, 2), 1440 + 12 * 60);
    EXPECT_EQ(u16At(times, 4), 4 * 1440 + 99 * 60 + 99);
    EXPECT_EQ(u16At(times, 6), 11519);
    EXPECT_EQ((ImageBytes(programs.begin(), programs.begin() + 5)), (ImageBytes{4, 6, 2, 16, 0}));
    for (std::size_t j = 4; j < 168; ++j) {
        EXPECT_EQ(u16At(times, 2 * j), 0);
        EXPECT_EQ(programs[j], 0);
    }
}

TEST(Encoder, CalendarFullAndEmpty)
{
    Configuration c = transports(1);
    for (int day = 0; day < DayCount; ++day)
        for (int slot = 0; slot < SlotCount; ++slot)
            c.calendar[day][slot] = {static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(slot), 4};
    ImageSet set = encode(c);
    for (std::size_t j = 0; j < 168; ++j) {
        const int day = static_cast<int>(j) / 24, slot = static_cast<int>(j) % 24;
        EXPECT_EQ(u16At(file(set, imagefile::CalendarTimes), 2 * j), (day + 1) * 1440 + slot * 61);
        EXPECT_EQ(file(set, imagefile::ProgramNumbers)[j], 4);
    }
    set = encode(transports(1));
    EXPECT_EQ(file(set, imagefile::CalendarTimes), ImageBytes(336, 0));
    EXPECT_EQ(file(set, imagefile::ProgramNumbers), ImageBytes(168, 0));
}

TEST(Encoder, DirectionsFile)
{
    Configuration c = transports(63);
    c.directionKind[10] = KindTvp2;
    c.channelCount = 64;
    fillSteps(c, 16);
    const ImageSet set = encode(c);
    const auto& bytes = file(set, imagefile::Directions);
    ASSERT_EQ(bytes.size(), 69u);
    EXPECT_EQ(i32At(bytes, 0), 16 * 67);
    EXPECT_EQ(bytes[4], 64);
    EXPECT_EQ(bytes[68], 64);
    for (int d = 0; d < 63; ++d)
        EXPECT_EQ(bytes[5 + static_cast<std::size_t>(d)], d == 10 ? KindTvp2 : KindTransport);
}

TEST(Encoder, ExternalLimitBoundary)
{
    struct Case {
        int directions;
        int records;
        std::size_t externalSize;
        bool fits;
    };
    const Case cases[] = {
        {63, 1491, 99966, true},   // the most records that fit with 63 directions
        {63, 1492, 100033, false},
        {24, 3569, 100001, false},  // 69 + 3569 x 28
        {39, 2324, 100001, false},  // 69 + 2324 x 43
        {24, 3568, 99973, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.records);
        Configuration c = transports(tc.directions);
        fillSteps(c, tc.records);
        const auto images = encodeImages(c);
        EXPECT_EQ(images.externalSize, tc.externalSize);
        EXPECT_EQ(images.fitsController(), tc.fits);
    }
    // No record size reaches exactly 100000 (99931 = 13 x 7687); the limit itself:
    EncodedImages sized;
    sized.externalSize = 100000;
    EXPECT_TRUE(sized.fitsController());
    sized.externalSize = 100001;
    EXPECT_FALSE(sized.fitsController());
}

TEST(Encoder, EncodesAnythingAFileCanHold)
{
    // Every table filled with a byte pattern: the encoder stays in its tables
    // and produces the ten files of their sizes.
    Configuration c;
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {(p * 7 + s) % 11 - 3, -s, s * 1000, -1, 1 << 30};
            for (int d = 0; d < DirectionCount; ++d)
                c.stepSignals[p][s][d] = static_cast<std::uint8_t>(p * 31 + s * 7 + d);
        }
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = static_cast<std::uint8_t>(d % 15 == 14 ? 255 : d % 15);
        c.directionChannels[d].fill(static_cast<std::uint8_t>(200 + d % 50));
        c.directionControl[d].fill(static_cast<std::uint8_t>(d % 4));
    }
    for (auto& day : c.calendar)
        for (auto& entry : day)
            entry = {42, 42, 99};
    c.tvp1Delay = std::string(1000, '9');
    const auto images = encodeImages(c);
    for (const ImageRegion& region : ImageRegions)
        if (region.size != 0) {
            EXPECT_EQ(file(images.files, region.fileName).size(), region.size) << region.fileName;
        }
    EXPECT_EQ(images.internalSize, 893u);
}
