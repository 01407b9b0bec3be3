#pragma once
// The traffic companion file "<project name>.traffic.json" beside a project
// file. Other tools write it too, so its shape is fixed:
//
//   {"format": "zenod-traffic", "version": 1,
//    "approaches": ["Север", "Восток", "Юг", "Запад"],
//    "directions": [[1, {"lanes": 2, "saturation": 1800, "approach": "Север",
//                        "movements": ["straight", "right"]}],
//                   [2, {}], [5, {"crossing": "Юг"}]],
//    "programs": [[4, {"flows": [[1, 600], [2, 300]], "lost_time": 2,
//                      "cycle": [25, 120], "saturation_aim": 0.9,
//                      "split": [[1, {"straight": 0.8, "right": 0.2}]]}]]}
//
// Directions are numbered from 1 as on screen, programs 4..16. A direction's
// "approach" and a pedestrian direction's "crossing" name an approach of
// "approaches" by its name (names are unique), so that the file reads the
// same to a person and a renamed or reordered list cannot silently point
// elsewhere. Every key may be left out and then has its default. Keys this
// program does not know are kept and written back, at every level: the top,
// a direction's entry, a program's entry.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/traffic_table.h"

namespace zenod {

inline constexpr std::string_view TrafficFileSuffix = ".traffic.json";
inline constexpr std::string_view TrafficFormatName = "zenod-traffic";
inline constexpr int TrafficFormatVersion = 1;
// Far above any real file (63 directions, 13 programs): a larger one is not read.
inline constexpr std::size_t MaxTrafficFileBytes = std::size_t{16} << 20;
// Nesting of lists and objects deeper than this (the known keys need 5) is
// not read: kept keys are written back, and their writing recurses.
inline constexpr int MaxTrafficDepth = 32;

// The ranges of the values are the model's (traffic_table.h).

// "<folder>/<name>.traffic.json" for "<folder>/<name>.ptm" (any extension).
std::filesystem::path trafficFilePath(const std::filesystem::path& projectPath);

enum class TrafficFileStatus {
    Absent,          // no companion file: the project has no traffic
    Ok,
    CannotOpen,      // it exists but cannot be read (a folder, no access, too large)
    Damaged,         // not JSON, or not the shape above
    UnknownVersion,  // "format" is ours but "version" is one this program does not know
};

struct TrafficParseResult {
    TrafficFileStatus status = TrafficFileStatus::Damaged;
    TrafficTable table;   // valid when Ok
    std::string problem;  // Russian, for every status but Ok and Absent
};

// Parses a companion file's text. Never throws.
TrafficParseResult parseTrafficFile(std::string_view text);

// The file's text for a table: the known keys in the order above, then the
// kept ones; ends with a newline. parseTrafficFile gives the table back.
std::string serializeTrafficFile(const TrafficTable& table);

// Reads the companion file of a project file.
TrafficParseResult readTrafficFile(const std::filesystem::path& projectPath);

}  // namespace zenod
