/*
 * Checks the configuration model's functions on small hand-made inputs. A test usually takes the
 * start values, writes a few cells of the public arrays directly, calls one function and compares
 * both the cells that must change and their neighbours that must not. Nothing is shared between
 * tests, so they can run in any order. The last test leaves the configuration alone and checks how
 * calendar entries and program numbers are turned into display text.
 */
#include <gtest/gtest.h>

#include "model/configuration.h"
#include "model/document.h"

using namespace zenod;

TEST(StartValues, FreshDocument)
{
    const Document doc;
    const Configuration& c = doc.project.config;
    for (int d = 0; d < DirectionCount; ++d) {
        EXPECT_EQ(c.directionKind[d], 0);
        for (int cell = 0; cell < CellCount; ++cell) {
            EXPECT_EQ(c.directionChannels[d][cell], 0);
            EXPECT_EQ(c.directionControl[d][cell], 0);
        }
    }
    for (const auto& program : c.stepTable)
        for (const auto& step : program)
            EXPECT_EQ(step[FieldKind], StepEmpty);
    for (const auto& day : c.calendar)
        for (const auto& entry : day)
            EXPECT_EQ(entry, (CalendarEntry{128, 128, 128}));
    EXPECT_EQ(c.channelCount, 64);
    EXPECT_EQ(c.tvp1Delay, "0");
    EXPECT_EQ(c.tvp2Delay, "0");
    EXPECT_EQ(doc.context.currentProgram, 3);
    EXPECT_EQ(doc.context.currentStep, 0);
    EXPECT_EQ(doc.context.currentDirection, 0);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.currentFile.empty());
}

TEST(RecomputeFreeChannels, NothingUsedListsOneToSixtyTwo)
{
    Configuration c = Configuration::startValues();
    recomputeFreeChannels(c);
    // Entry 0 is 62 and entry 61 is 1: the highest free channel comes first. Channels 63 and 64
    // are left out although the count is 64, and the unused last entry is 0.
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ(c.directionMarks[i], 62 - i) << i;
    EXPECT_EQ(c.directionMarks[62], 0);
}

TEST(RecomputeFreeChannels, UsedChannelsAreNotFreeAndLowCountResets)
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {62, 61, 60, 0, 0, 0, 0};
    c.directionChannels[1][0] = 64;  // from a file: kept with 64 channels
    recomputeFreeChannels(c);
    EXPECT_EQ(c.directionMarks[0], 59);
    EXPECT_EQ(c.directionChannels[1][0], 64);

    // Lowering the count alone changes no row; the next recompute zeroes each number above 8. So
    // 62, 61, 60 and 64 go, and of the new row 9 and 200 go while 8 and 3 stay and count as used.
    c.channelCount = 8;
    c.directionChannels[2] = {9, 8, 3, 200, 0, 0, 0};
    recomputeFreeChannels(c);
    EXPECT_EQ(c.directionChannels[0], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(c.directionChannels[1][0], 0);
    EXPECT_EQ(c.directionChannels[2], (std::array<std::uint8_t, 7>{0, 8, 3, 0, 0, 0, 0}));
    // Free: 7, 6, 5, 4, 2, 1 in descending order, then zeros.
    const std::array<std::uint8_t, 7> expected{7, 6, 5, 4, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c.directionMarks[i], expected[i]) << i;
    for (int i = 7; i < DirectionCount; ++i)
        EXPECT_EQ(c.directionMarks[i], 0);
}

TEST(RegenerateFixedPrograms, SignalsByKindAndYellowLamp)
{
    Configuration c = Configuration::startValues();
    const std::uint8_t kinds[] = {KindTransport, KindTransport, KindPedestrian, KindSectionRed, KindSectionYellow,
                                  KindSectionGreen, KindTramLeft, KindTramStraight, KindTramRight, KindTvp1,
                                  KindTramSignal};
    for (int d = 0; d < 11; ++d)
        c.directionKind[d] = kinds[d];
    c.directionChannels[1][CellYellow] = 5;  // only the second transport has a yellow lamp
    c.stepSignals[0][0][9] = SignalRed;      // Tvp and tram signal rows keep their value
    c.stepSignals[2][0][10] = SignalGreen;
    regenerateFixedPrograms(c);

    // The fields are kind, Tmin, Tmain, elapsed time and phase number. With a single intermediate
    // step the elapsed time equals its Tmain (3, 1 and 1) and the phase number stays 0.
    EXPECT_EQ(c.stepTable[0][0], (StepRow{2, 3, 3, 3, 0}));
    EXPECT_EQ(c.stepTable[1][0], (StepRow{2, 1, 1, 1, 0}));
    EXPECT_EQ(c.stepTable[2][0], (StepRow{2, 1, 1, 1, 0}));
    // One column per direction in the order of kinds above. A lamp that is missing decides the
    // value: the yellow and green sections have no red lamp and get 7 here, and the first
    // transport has no yellow channel, so it gets 7 in the next row where the second gets 4.
    const std::uint8_t allRed[] = {1, 1, 1, 1, 7, 7, 1, 1, 1, 1, 0};
    const std::uint8_t flashing[] = {7, 4, 7, 7, 4, 7, 7, 7, 7, 0, 0};
    const std::uint8_t dark[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 3};
    for (int d = 0; d < 11; ++d) {
        EXPECT_EQ(c.stepSignals[0][0][d], allRed[d]) << d;
        EXPECT_EQ(c.stepSignals[1][0][d], flashing[d]) << d;
        EXPECT_EQ(c.stepSignals[2][0][d], dark[d]) << d;
    }
    EXPECT_EQ(c.stepTable[0][1][FieldKind], StepEmpty);  // other steps untouched
}

TEST(ClearDirectionSignals, OnlyTheGivenProgramAndRow)
{
    Configuration c = Configuration::startValues();
    for (int p : {3, 4})
        for (int s : {0, 320})
            for (int d : {4, 5})
                c.stepSignals[p][s][d] = SignalGreen;
    clearDirectionSignals(c, 3, 4);
    EXPECT_EQ(c.stepSignals[3][0][4], SignalUnset);
    EXPECT_EQ(c.stepSignals[3][320][4], SignalUnset);
    EXPECT_EQ(c.stepSignals[3][0][5], SignalGreen);
    EXPECT_EQ(c.stepSignals[4][0][4], SignalGreen);
    // Program indexes end at 15 and direction indexes at 62, so both calls are one past the end
    // and must return before touching the arrays.
    clearDirectionSignals(c, 16, 4);  // out of range: nothing
    clearDirectionSignals(c, 3, 63);
}

TEST(SortCalendarDay, OrdersByTimeEmptyLast)
{
    Configuration c = Configuration::startValues();
    c.calendar[2][23] = {0, 18, 5};
    // An entry holds minute, hour, program, so this is 06:30. It must come before 12:00 although
    // its minute is larger: the hour is compared first.
    c.calendar[2][0] = {30, 6, 4};
    c.calendar[2][10] = {0, 12, 2};
    sortCalendarDay(c);
    EXPECT_EQ(c.calendar[2][0], (CalendarEntry{30, 6, 4}));
    EXPECT_EQ(c.calendar[2][1], (CalendarEntry{0, 12, 2}));
    EXPECT_EQ(c.calendar[2][2], (CalendarEntry{0, 18, 5}));
    for (int slot = 3; slot < SlotCount; ++slot)
        EXPECT_FALSE(isOccupied(c.calendar[2][slot]));
}

TEST(StepTimes, ElapsedAndPhaseNumbers)
{
    Configuration c = Configuration::startValues();
    // The 99s, 7s and 5s are stale results that must be overwritten. The running time goes 10, 13,
    // then 13 + 20 = 33 and 33 + 1 = 34: a call step shows 0 and adds nothing, and the empty step
    // 4 does not end the count. Only phases are numbered: 1, 2, 3.
    c.stepTable[5][0] = {StepPhase, 5, 10, 99, 99};
    c.stepTable[5][1] = {StepIntermediate, 0, 3, 0, 0};
    c.stepTable[5][2] = {StepTvp1, 0, 5, 7, 7};
    c.stepTable[5][3] = {StepPhase, 7, 20, 0, 0};
    c.stepTable[5][5] = {StepPhase, 1, 1, 0, 0};  // after an empty step: still counted
    c.stepTable[5][6] = {42, 1, 1, 5, 5};         // unknown kind
    recomputeStepTimes(c, 5);
    EXPECT_EQ(c.stepTable[5][0][FieldElapsed], 10);
    EXPECT_EQ(c.stepTable[5][1][FieldElapsed], 13);
    EXPECT_EQ(c.stepTable[5][2][FieldElapsed], 0);
    EXPECT_EQ(c.stepTable[5][3][FieldElapsed], 33);
    EXPECT_EQ(c.stepTable[5][0][FieldPhaseNumber], 1);
    EXPECT_EQ(c.stepTable[5][1][FieldPhaseNumber], 0);
    EXPECT_EQ(c.stepTable[5][2][FieldPhaseNumber], 0);
    EXPECT_EQ(c.stepTable[5][3][FieldPhaseNumber], 2);
    EXPECT_EQ(c.stepTable[5][5][FieldPhaseNumber], 3);
    EXPECT_EQ(c.stepTable[5][5][FieldElapsed], 34);
    EXPECT_EQ(c.stepTable[5][6][FieldElapsed], 0);
    EXPECT_EQ(c.stepTable[5][6][FieldPhaseNumber], 0);
}

TEST(NormaliseCallRows, LockedOutsideOwnStepsUnsetInEmpty)
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTvp1;
    c.directionKind[1] = KindTvp2;
    const std::int32_t kinds[] = {StepEmpty, StepPhase, StepIntermediate, StepTvp1, StepTvp2, 9};
    for (int s = 0; s < 6; ++s) {
        c.stepTable[7][s][FieldKind] = kinds[s];
        c.stepSignals[7][s][0] = SignalGreen;
        c.stepSignals[7][s][1] = SignalGreen;
    }
    normaliseCallRows(c);
    // 0 is unset, 9 locked and 3 the green that was there. A call row keeps its signal only in its
    // own call step, and the unknown step kind in the last column is left alone.
    const std::uint8_t tvp1[] = {0, 9, 9, 3, 9, 3};
    const std::uint8_t tvp2[] = {0, 9, 9, 9, 3, 3};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(c.stepSignals[7][s][0], tvp1[s]) << s;
        EXPECT_EQ(c.stepSignals[7][s][1], tvp2[s]) << s;
    }
}

TEST(ZeroUnusedChannels, ByKind)
{
    struct Case {
        std::uint8_t kind;
        std::array<std::uint8_t, 7> kept;
    };
    // The cells are red, yellow, green, the three upper tram lamps and the lower one. A tram row
    // keeps its own upper lamp and the lower lamp; kinds without a known set of lamps, such as
    // 200, keep the whole row.
    const Case cases[] = {
        {KindTransport, {1, 2, 3, 0, 0, 0, 0}},   {KindPedestrian, {1, 0, 3, 0, 0, 0, 0}},
        {KindSectionYellow, {0, 2, 0, 0, 0, 0, 0}}, {KindTramStraight, {0, 0, 0, 0, 5, 0, 7}},
        {KindTvp2, {0, 0, 3, 0, 0, 0, 0}},      {KindTramSignal, {1, 2, 3, 4, 5, 6, 7}},
        {KindNone, {1, 2, 3, 4, 5, 6, 7}},          {200, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& tc : cases) {
        Configuration c = Configuration::startValues();
        c.directionKind[3] = tc.kind;
        c.directionChannels[3] = {1, 2, 3, 4, 5, 6, 7};
        zeroUnusedChannels(c, 3);
        EXPECT_EQ(c.directionChannels[3], tc.kept) << int(tc.kind);
    }
}

TEST(Helpers, TramOrdinal)
{
    Configuration c = Configuration::startValues();
    c.directionKind = {};
    for (int d : {3, 6})
        c.directionKind[d] = KindTramLeft;
    // The left rows 3 and 6 mark the groups: row 2 lies before both, row 5 after one, row 8 after
    // both.
    EXPECT_EQ(tramGroupOrdinal(c, 2), 0);
    EXPECT_EQ(tramGroupOrdinal(c, 5), 1);
    EXPECT_EQ(tramGroupOrdinal(c, 8), 2);
}

#include "model/calendar_text.h"

TEST(CalendarText, ListTexts)
{
    struct Case {
        CalendarEntry entry;
        const char* time;
        const char* program;
    };
    // Hour and minute are checked separately, so one bad value blanks only its own half, as in
    // "09:" for minute 125. A program number is printed even when it is as odd as 124.
    const Case cases[] = {
        {{5, 6, 4}, "06:05", "04"},   {{30, 22, 2}, "22:30", "02(ЖМ)"}, {{0, 0, 3}, "00:00", "03(ОС)"},
        {{0, 7, 12}, "07:00", "12"},  {{128, 128, 128}, "", ""},        {{125, 9, 124}, "09:", "124"},
        {{59, 200, 16}, ":59", "16"},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(calendarTimeText(tc.entry), tc.time);
        EXPECT_EQ(calendarProgramText(tc.entry), tc.program);
    }
    // programName takes an index from 0 while a calendar entry stores the number from 1: index 2
    // here and program 3 above both carry "ОС".
    EXPECT_EQ(programName(0), "1 (КК)");
    EXPECT_EQ(programName(2), "3 (ОС)");
    EXPECT_EQ(programName(15), "16");
}
