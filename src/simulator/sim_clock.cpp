#include "simulator/sim_clock.h"

#include <cstdio>

#include "simulator/engine_texts.h"

namespace zenod {

namespace {

constexpr std::int64_t SecondsPerDay = 86'400;
constexpr int MinutesPerDay = 1440;
constexpr int Thursday = 4;  // the weekday of 1970-01-01

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

CalendarDate civilFromDays(std::int64_t z)
{
    z += 719'468;
    const std::int64_t era = floorDiv(z, 146'097);
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : Days[m - 1];
}

bool exists(const CalendarDate& date, const TimeOfDay& time)
{
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= daysInMonth(date.year, date.month) &&
           time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
           time.second < 60;
}

std::int64_t dayOf(const SimClock& clock) { return floorDiv(clock.seconds, SecondsPerDay); }
std::int64_t secondOfDay(const SimClock& clock) { return clock.seconds - dayOf(clock) * SecondsPerDay; }

}  // namespace

int weekday(const SimClock& clock)
{
    const std::int64_t days = dayOf(clock) + (Thursday - 1);
    return static_cast<int>(days - floorDiv(days, 7) * 7) + 1;
}

int weekMinute(const SimClock& clock)
{
    return weekday(clock) * MinutesPerDay + static_cast<int>(secondOfDay(clock) / 60);
}

void advanceClock(SimClock& clock) { ++clock.seconds; }

SetClockStatus setClock(SimClock& clock, const CalendarDate& date, const TimeOfDay& time)
{
    if (!exists(date, time))
        return SetClockStatus::InvalidDate;
    const std::int64_t seconds =
        daysFromCivil(date.year, date.month, date.day) * SecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
    if (seconds < 0 || seconds > LatestSettableSeconds)
        return SetClockStatus::OutOfRange;
    clock.seconds = seconds;
    return SetClockStatus::Ok;
}

std::string_view setClockRefusalText(SetClockStatus status)
{
    switch (status) {
    case SetClockStatus::Ok: break;
    case SetClockStatus::InvalidDate: return ClockInvalidDateText;
    case SetClockStatus::OutOfRange: return ClockOutOfRangeText;
    }
    return {};
}

std::string_view setClockRefusalReason(SetClockStatus status)
{
    const std::string_view text = setClockRefusalText(status);
    return text.substr(0, text.find('\n'));
}

std::string clockText(const SimClock& clock)
{
    const CalendarDate date = civilFromDays(dayOf(clock));
    const std::int64_t second = secondOfDay(clock);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d  %02d:%02d:%02d", date.day, date.month, date.year,
                  static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    return std::string(WeekdayAbbreviations[weekday(clock) - 1]) + text;
}

}  // namespace zenod
