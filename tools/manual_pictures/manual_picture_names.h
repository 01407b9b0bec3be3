#pragma once
// The pictures of the user manual, by file name: every one the manual may
// show, made by zenod-manual-pictures from the program's own windows.

#include <array>
#include <string_view>

namespace zenod::manual {

inline constexpr std::array<std::string_view, 15> PictureNames{
    "window-directions.png", "window-programs.png", "window-conflicts.png", "window-link.png",
    "test-verdict.png",      "step-dialog.png",     "exchange-dialog.png",  "differences.png",
    "simulator-empty.png",   "simulator-running.png", "report-page1.png",   "diagram.png",
    "intergreen-dialog.png", "window-timing.png", "sumo-results.png",
};

// The list of what was produced, one name a line, beside the pictures.
inline constexpr std::string_view ProducedListName = "pictures.txt";

}  // namespace zenod::manual
