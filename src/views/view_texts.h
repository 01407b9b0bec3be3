#pragma once
// The words the grids draw (UTF-8).

#include <string_view>

namespace zenod::viewtext {

// The time diagram's row captions, top to bottom (the "T" of "T мин" is a
// Latin T).
inline constexpr std::string_view DiagramCaptions[5] = {"Такт№", "Такт вид", "T мин", "Т осн", "Время"};
// The kind label of a step: a phase with its number after "Ф ", an
// intermediate step, the two ТВП steps.
inline constexpr std::string_view PhaseLabel = "Ф ";
inline constexpr std::string_view IntermediateLabel = "ПРОМ ";
inline constexpr std::string_view Tvp1Label = "ТВП1 ";
inline constexpr std::string_view Tvp2Label = "ТВП2 ";

}  // namespace zenod::viewtext
