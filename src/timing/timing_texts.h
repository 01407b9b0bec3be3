#pragma once
// The words and figures of the signal timing, for the window, the report,
// the command line and the check: every one of them reads a TimingResult.

#include <string>
#include <string_view>
#include <vector>

#include "signal_timing.h"

namespace zenod {

namespace timingtext {
// The check's warning (%1 program, %2 direction, %3 x, %4 the aimed degree).
inline constexpr std::string_view AboveAim =
    "( Программа № %1   Направление №%2 ) - Степень насыщения %3 больше допустимой %4";
// A direction with a flow and no effective green at all.
inline constexpr std::string_view NoGreen =
    "( Программа № %1   Направление №%2 ) - Нет эффективного зелёного: направление перегружено";
inline constexpr std::string_view Overloaded = "перегружено";
inline constexpr std::string_view Oversaturated =
    "Программа перенасыщена: Y не меньше 1, цикл взят по верхнему пределу";
inline constexpr std::string_view CallStepsNote = "Такты ТВП учтены так, как будто вызываются в каждом цикле";
inline constexpr std::string_view SharedNote =
    "Направление, которое обслуживают несколько фаз, учтено в каждой из них (расчёт с запасом)";
inline constexpr std::string_view LowerLimitNote = "Цикл поднят до нижнего предела";
inline constexpr std::string_view UpperLimitNote = "Цикл ограничен верхним пределом";
inline constexpr std::string_view NoPhases = "В программе нет тактов 'Фаза': рассчитывать нечего";
inline constexpr std::string_view FloorTmin = "Tmin";
inline constexpr std::string_view FloorMinimumGreen = "мин. зелёное";
inline constexpr std::string_view FloorCeiling = "255";
}  // namespace timingtext

// A figure with a decimal comma, as the engineer writes it ("0,97").
std::string decimalText(double value, int decimals);

// What a phase's proposed Tmain was lifted by ("" for nothing).
std::string_view floorText(PhaseFloor floor);

// The check's warnings: a line for every direction above its program's
// aimed degree of saturation, as the program is written.
std::vector<std::string> saturationWarnings(const std::vector<TimingResult>& results);

// The notes that go with a result (oversaturation, limits, ТВП, shared directions).
std::vector<std::string_view> timingNotes(const TimingResult& result);

// The figures of one program as text: inputs, C₀, L, Y, the phases and the
// directions, current and proposed.
std::string timingText(const TimingResult& result);

// Every program's figures as one JSON object for scripts.
std::string timingJson(const std::vector<TimingResult>& results);

}  // namespace zenod
