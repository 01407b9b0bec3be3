#include "controller_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "link/link_texts.h"

namespace zenod {

namespace {

constexpr int DaysInWeek = 7;
constexpr int LargestYearByte = 255;

class SystemClockSource : public ClockSource {
public:
    ClockReading now() const override
    {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &seconds);
#else
        localtime_r(&seconds, &local);
#endif
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                std::min(local.tm_sec, 59),  // a leap second is shown as the one before it
                local.tm_wday == 0 ? DaysInWeek : local.tm_wday};
    }
};

std::uint8_t clockByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, LargestYearByte)); }

}  // namespace

ClockReading clockReading(const ClockBytes& b)
{
    return {ClockYearBase + b[ClockYear], b[ClockMonth], b[ClockDay], b[ClockHour],
            b[ClockMinute], b[ClockSecond], b[ClockWeekday]};
}

ClockBytes clockBytes(const ClockReading& r)
{
    ClockBytes bytes{};
    bytes[ClockSecond] = clockByte(r.second);
    bytes[ClockMinute] = clockByte(r.minute);
    bytes[ClockHour] = clockByte(r.hour);
    bytes[ClockWeekday] = clockByte(r.weekday);
    bytes[ClockDay] = clockByte(r.day);
    bytes[ClockMonth] = clockByte(r.month);
    bytes[ClockYear] = clockByte(r.year - ClockYearBase);
    return bytes;
}

bool isValidClock(const ClockReading& r)
{
    using namespace std::chrono;
    const year_month_day date{year{r.year}, month{static_cast<unsigned>(std::max(r.month, 0))},
                              day{static_cast<unsigned>(std::max(r.day, 0))}};
    return r.month >= 1 && r.day >= 1 && date.ok() && r.hour >= 0 && r.hour <= 23 && r.minute >= 0
        && r.minute <= 59 && r.second >= 0 && r.second <= 59;
}

std::string weekdayName(int weekday)
{
    if (weekday < 1 || weekday > DaysInWeek)
        return {};
    return std::string(ClockWeekdayNames[weekday - 1]);
}

ClockText clockText(const ClockReading& r)
{
    char date[64];
    std::snprintf(date, sizeof date, " %02d.%02d.%04d  %02d:%02d:%02d", r.day, r.month, r.year, r.hour, r.minute,
                  r.second);
    ClockText result{weekdayName(r.weekday) + date, isValidClock(r)};
    if (!result.valid)
        result.text += InvalidClockMark;
    return result;
}

std::unique_ptr<ClockSource> systemClockSource() { return std::make_unique<SystemClockSource>(); }

}  // namespace zenod
