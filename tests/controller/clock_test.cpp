// The clock texts and the bytes SetClock sends, as pure functions.

#include <gtest/gtest.h>

#include "link/controller_clock.h"

namespace zenod {
namespace {

// One row of the table: the seven bytes as the Controller sends them, the text they must give and
// the verdict on the date. The verdict is about date and time alone, so a weekday outside 1 to 7
// keeps valid true and merely loses its short name, leaving a text that begins with a space.
struct TextCase {
    std::string name;
    ClockBytes bytes;  // second, minute, hour, weekday, day, month, year-2000
    std::string text;
    bool valid;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure names the case instead
// of dumping the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ControllerClockText : public testing::TestWithParam<TextCase> {};

TEST_P(ControllerClockText, ShowsWhatCame)
{
    const TextCase& c = GetParam();
    const ClockText text = clockText(clockReading(c.bytes));
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.valid, c.valid);
}

// {5, 30, 14, 3, 17, 6, 9} reads from the seconds upward: 14:30:05, weekday 3 (Ср.), 17 June, 2000
// + 9. The weekday is not compared with the date: 1 January 2000 was a Saturday, yet it passes as
// Пн. with valid true. An impossible date is still printed number by number, with the remark added
// at the end.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ControllerClockText,
    testing::Values(TextCase{"Wednesday", {5, 30, 14, 3, 17, 6, 9}, "Ср. 17.06.2009  14:30:05", true},
                    TextCase{"Monday", {0, 0, 0, 1, 1, 1, 0}, "Пн. 01.01.2000  00:00:00", true},
                    TextCase{"Sunday", {59, 59, 23, 7, 31, 12, 255}, "Вс. 31.12.2255  23:59:59", true},
                    TextCase{"WeekdayZero", {5, 30, 14, 0, 17, 6, 9}, " 17.06.2009  14:30:05", true},
                    TextCase{"WeekdayEight", {5, 30, 14, 8, 17, 6, 9}, " 17.06.2009  14:30:05", true},
                    TextCase{"LeapDay", {0, 0, 12, 4, 29, 2, 24}, "Чт. 29.02.2024  12:00:00", true},
                    TextCase{"Month13", {5, 30, 14, 3, 17, 13, 9}, "Ср. 17.13.2009  14:30:05 (неверная дата)", false},
                    TextCase{"DayZero", {5, 30, 14, 3, 0, 6, 9}, "Ср. 00.06.2009  14:30:05 (неверная дата)", false},
                    TextCase{"Second60", {60, 30, 14, 3, 17, 6, 9}, "Ср. 17.06.2009  14:30:60 (неверная дата)", false},
                    TextCase{"Hour24", {0, 0, 24, 3, 17, 6, 9}, "Ср. 17.06.2009  24:00:00 (неверная дата)", false},
                    TextCase{"February30", {0, 0, 0, 1, 30, 2, 24}, "Пн. 30.02.2024  00:00:00 (неверная дата)", false},
                    TextCase{"NotALeapYear", {0, 0, 0, 1, 29, 2, 23}, "Пн. 29.02.2023  00:00:00 (неверная дата)", false},
                    TextCase{"AllOnes", {255, 255, 255, 255, 255, 255, 255},
                             " 255.255.2255  255:255:255 (неверная дата)", false}),
    [](const auto& info) { return info.param.name; });

struct BytesCase {
    std::string name;
    ClockReading pc;
    ClockBytes bytes;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class SetClockBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(SetClockBytes, InWireOrder)
{
    EXPECT_EQ(clockBytes(GetParam().pc), GetParam().bytes);
}

// The reading runs from year to second and then weekday, the bytes from second to year. A year
// outside 2000 to 2255 does not wrap round but is held at the nearest end: 1999 gives 0 and 2300
// gives 255.
INSTANTIATE_TEST_SUITE_P(
    Readings, SetClockBytes,
    testing::Values(BytesCase{"Sunday", {2026, 3, 15, 9, 8, 7, 7}, {7, 8, 9, 7, 15, 3, 26}},
                    BytesCase{"Before2000", {1999, 12, 31, 23, 59, 58, 5}, {58, 59, 23, 5, 31, 12, 0}},
                    BytesCase{"After2255", {2300, 1, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 1, 1, 255}}),
    [](const auto& info) { return info.param.name; });

TEST(SystemClock, GivesAValidReadingWithAWeekdayFromOneToSeven)
{
    // The real clock differs on every run, so only the ranges can be checked.
    const ClockReading now = systemClockSource()->now();
    EXPECT_TRUE(isValidClock(now));
    EXPECT_GE(now.weekday, 1);
    EXPECT_LE(now.weekday, 7);
}

}  // namespace
}  // namespace zenod
