#pragma once
// The clock texts of "Работа с RTC" and the bytes "Синхр.часы" sends: pure
// functions, with the PC's local time behind a small interface so that
// tests can give their own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "link/commands.h"

namespace zenod {

using ClockBytes = std::array<std::uint8_t, ClockByteCount>;

// The order of the seven clock bytes on the wire.
enum ClockByte : int { ClockSecond = 0, ClockMinute, ClockHour, ClockWeekday, ClockDay, ClockMonth, ClockYear };

inline constexpr int ClockYearBase = 2000;

// A date and time with its weekday (1 Monday .. 7 Sunday), as the PC's
// clock or the Controller's gives it.
struct ClockReading {
    int year = ClockYearBase;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 1;
    bool operator==(const ClockReading&) const = default;
};

// The Controller's clock from its seven bytes (year = byte + 2000).
ClockReading clockReading(const ClockBytes& bytes);
// The seven bytes SetClock sends for a reading: the year byte is 0 for a
// year before 2000 (and 255 for one after 2255).
ClockBytes clockBytes(const ClockReading& reading);
// Whether the fields form a real date (the weekday is not checked) and a
// 24-hour time.
bool isValidClock(const ClockReading& reading);

// "Пн." .. "Вс." for weekdays 1 .. 7; empty for any other value.
std::string weekdayName(int weekday);

struct ClockText {
    std::string text;
    bool valid = true;  // false: the fields do not form a date
    bool operator==(const ClockText&) const = default;
};
// The weekday name, a space, "dd.mm.yyyy", two spaces, "hh:ii:ss". Fields
// that do not form a date are shown as they came (never turned into another
// date) and the text ends with a mark saying the date is not valid.
ClockText clockText(const ClockReading& reading);

// The PC's local date and time.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual ClockReading now() const = 0;
};

// The system's local time (Sunday counts as 7).
std::unique_ptr<ClockSource> systemClockSource();

}  // namespace zenod
