/*
 * Formats the time and program of a calendar slot, and program names for lists. Both slot texts go
 * through twoDigits(), which turns a hidden component into an empty string.
 */
#include "calendar_text.h"

#include <cstdio>

namespace zenod {
namespace {

constexpr int HiddenComponent = 125;

std::string twoDigits(int value)
{
    if (value >= HiddenComponent)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string calendarTimeText(const CalendarEntry& entry)
{
    const std::string hour = twoDigits(entry[EntryHour]);
    const std::string minute = twoDigits(entry[EntryMinute]);
    // One hidden part keeps the colon: hour 6 with minute 125 gives "06:".
    if (hour.empty() && minute.empty())
        return {};
    return hour + ":" + minute;
}

std::string calendarProgramText(const CalendarEntry& entry)
{
    const int program = entry[EntryProgram];
    std::string text = twoDigits(program);
    if (program == 2)
        text += "(ЖМ)";
    else if (program == 3)
        text += "(ОС)";
    return text;
}

std::string programName(int program)
{
    // Indexed from zero, unlike the numbers in calendarProgramText(): index 1 gives "2 (ЖМ)", as
    // entry value 2 gives "02(ЖМ)".
    static const char* const suffixes[FixedProgramCount] = {" (КК)", " (ЖМ)", " (ОС)"};
    std::string name = std::to_string(program + 1);
    if (program >= 0 && program < FixedProgramCount)
        name += suffixes[program];
    return name;
}

}  // namespace zenod
