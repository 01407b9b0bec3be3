#pragma once
// The texts the calendar list shows for one calendar slot.

#include <string>

#include "configuration.h"

namespace zenod {

// "06:05"; a component of 125 or more shows as an empty part, and a slot
// with both parts empty shows an empty text.
std::string calendarTimeText(const CalendarEntry& entry);

// "04", "12", "02(ЖМ)", "03(ОС)"; empty for 125 or more.
std::string calendarProgramText(const CalendarEntry& entry);

// "1 (КК)" … "16": the name of program index p in the lists that show programs.
std::string programName(int program);

}  // namespace zenod
