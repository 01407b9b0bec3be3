#pragma once
// The texts of the simulation engine and its clock (UTF-8).

#include <string_view>

namespace zenod {

inline constexpr std::string_view ClockInvalidDateText = "Такой даты или времени не существует.\nЧасы не изменены.";
inline constexpr std::string_view ClockOutOfRangeText =
    "Часы имитатора принимают даты с 01.01.1970 00:00:00 по 19.01.2038 03:14:07.\nЧасы не изменены.";

// The weekday abbreviations of the clock text, Monday first.
inline constexpr std::string_view WeekdayAbbreviations[7] = {"Пн.", "Вт.", "Ср.", "Чт.", "Пт.", "Сб.", "Вс."};

}  // namespace zenod
