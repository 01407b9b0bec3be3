#pragma once
// The simulated clock of the simulator: a date and time to the second, kept
// by the window across its openings within one run of the program.

#include <cstdint>
#include <string>
#include <string_view>

namespace zenod {

// Seconds since 1970-01-01 00:00:00. Starts at 0 (where `zenod-cli simulate`
// starts without --start; the window puts it to its date and time fields as
// it opens); `advanceClock` moves it on one second a time, `setClock` puts
// it to a date and time.
struct SimClock {
    std::int64_t seconds = 0;
    bool operator==(const SimClock&) const = default;
};

// The latest moment `setClock` accepts: 2038-01-19 03:14:07, the last second
// a signed 32-bit count of seconds holds.
inline constexpr std::int64_t LatestSettableSeconds = 2'147'483'647;

// A calendar date (month 1..12, day 1..31) and a time of day, as the
// window's date and time fields give them.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

enum class SetClockStatus {
    Ok,
    InvalidDate,   // no such date or time of day (31.02, 24:00:00): the clock is unchanged
    OutOfRange,    // before 1970-01-01 00:00:00 or after 2038-01-19 03:14:07: unchanged
};

// The weekday of the clock, Monday 1 .. Sunday 7 (1970-01-01 was a Thursday).
int weekday(const SimClock& clock);

// weekday × 1440 + hour × 60 + minute of the clock.
int weekMinute(const SimClock& clock);

// SimClock += 1 second.
void advanceClock(SimClock& clock);

// Puts the clock to the date with the time of day, in one step. Refuses a
// date or time that does not exist and any moment outside what the clock
// holds (see SetClockStatus); a refusal leaves the clock as it was.
SetClockStatus setClock(SimClock& clock, const CalendarDate& date, const TimeOfDay& time);

// What the window shows for a refused `setClock` (UTF-8); empty for Ok.
std::string_view setClockRefusalText(SetClockStatus status);
// Only why the moment was refused, the first line of that text, without
// the window's "the clock is unchanged" (UTF-8); empty for Ok.
std::string_view setClockRefusalReason(SetClockStatus status);

// The clock as the window shows it: the weekday's abbreviation directly
// followed by "dd.mm.yyyy  hh:mm:ss" (two blanks), e.g. "Чт.01.01.1970  00:00:05".
std::string clockText(const SimClock& clock);

}  // namespace zenod
