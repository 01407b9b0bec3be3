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
#include "safety_file.h"

namespace zenod {

inline constexpr std::string_view TrafficFileSuffix = ".traffic.json";
inline constexpr std::string_view TrafficFormatName = "zenod-traffic";
inline constexpr int TrafficFormatVersion = 1;
// Far above any real file (63 directions, 13 programs): a larger one is not read.
inline constexpr std::size_t MaxTrafficFileBytes = std::size_t{16} << 20;

// The ranges of the values are the model's (traffic_table.h).

// "<folder>/<name>.traffic.json" for "<folder>/<name>.ptm" (any extension).
std::filesystem::path trafficFilePath(const std::filesystem::path& projectPath);

// How it read: the status every companion shares (safety_file.h).
using TrafficFileStatus = CompanionFileStatus;

struct TrafficParseResult {
    TrafficFileStatus status = TrafficFileStatus::Damaged;
    TrafficTable table;   // valid when Ok
    std::string problem;  // Russian, for every status but Ok and Absent
    std::string projectSha256;  // the "project_sha256" it records; empty when none
};

// Parses a companion file's text. Never throws.
TrafficParseResult parseTrafficFile(std::string_view text);

// The file's text for a table: the known keys in the order above, then the
// kept ones; ends with a newline. parseTrafficFile gives the table back.
// `projectSha256`, when given, is recorded as "project_sha256" (the project
// file the companion belongs to, project_files.h).
std::string serializeTrafficFile(const TrafficTable& table, std::string_view projectSha256 = {});

}  // namespace zenod
