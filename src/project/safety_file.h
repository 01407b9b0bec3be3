#pragma once
// The safety companion file "<project name>.safety.json" beside a project
// file. Other tools write it too, so its shape is fixed:
//
//   {"format": "zenod-safety", "version": 1,
//    "project_sha256": "<64 hex digits>",
//    "conflicts": [[1, 3], [2, 4]],
//    "intergreen": [[1, 3, 5], [3, 1, 4]],
//    "min_green": [[1, 7]],
//    "geometry": {"method": "clearing_entering", "scale": 0.08,
//                 "directions": [[1, {"user": "car", "speed": 50, "stop_line": [212, 340]}]],
//                 "pairs": [[1, 3, {"clearing": 18.5, "entering": 9.0, "turn": "straight"}]],
//                 "parameters": {}}}
//
// Directions are numbered from 1 as on screen; "conflicts" names each pair
// once (lower number first), "intergreen" holds [from, to, seconds] of
// conflicting pairs, "min_green" [direction, seconds]. "project_sha256"
// is the SHA-256 of the project file the companion was saved with (see
// project_files.h); a file without it (written by another tool) pairs with
// any project. Keys this program does not know are kept and written back.
// "geometry" (optional) is what the intergreen times are calculated from
// (model/intergreen_geometry.h): directions [number, {...}], conflicting
// pairs [from, to, {...}] with the distances in metres, points in pixels of
// the plan's 500 x 500 area.
//
// A file is read only within fixed limits, checked in one pass before
// anything is built from it: nesting no deeper than MaxSafetyFileDepth
// and no more than MaxSafetyFileKeys other keys in all its objects. Past either
// it is Damaged, with the limit named.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/safety_table.h"

namespace zenod {

inline constexpr std::string_view SafetyFileSuffix = ".safety.json";
inline constexpr std::string_view SafetyFormatName = "zenod-safety";
inline constexpr int SafetyFormatVersion = 1;
// Far above any real table (63 × 62 pairs): a larger file is not read.
inline constexpr std::size_t MaxSafetyFileBytes = std::size_t{16} << 20;
// The limits every companion is read within (companion_json.h).
inline constexpr std::size_t MaxSafetyFileDepth = 64;
inline constexpr std::size_t MaxSafetyFileKeys = 100000;

// "<folder>/<name>.safety.json" for "<folder>/<name>.ptm" (any extension).
std::filesystem::path safetyFilePath(const std::filesystem::path& projectPath);

// How a companion file of a project read (every companion: project_files.h).
enum class CompanionFileStatus {
    Absent,          // no companion file: the project has no such tables
    Ok,
    CannotOpen,      // it exists but cannot be read (a folder, no access, too large)
    Damaged,         // not JSON, past the limits, or not the shape of its format
    UnknownVersion,  // "format" is ours but "version" is one this program does not know
    OtherProject,    // it reads, but records another project file than the one beside it
};
using SafetyFileStatus = CompanionFileStatus;

// Whether a companion file is there but its tables could not be taken:
// every status but Ok and Absent, including any added later, so that a new
// way of failing blocks the checks until someone decides otherwise.
constexpr bool companionPresentButUnread(SafetyFileStatus status)
{
    return status != SafetyFileStatus::Ok && status != SafetyFileStatus::Absent;
}

struct SafetyParseResult {
    SafetyFileStatus status = SafetyFileStatus::Damaged;
    SafetyTable table = SafetyTable::empty();  // valid when Ok
    std::string problem;                       // Russian, for Damaged and UnknownVersion
    std::string projectSha256;                 // recorded "project_sha256"; empty when none
};

// Parses a companion file's text. Never throws.
SafetyParseResult parseSafetyFile(std::string_view text);

// The file's text for a table: the known keys in the order above, then the
// kept ones; ends with a newline. parseSafetyFile gives the table back.
// "project_sha256" is written when a digest is given.
std::string serializeSafetyFile(const SafetyTable& table, std::string_view projectSha256 = {});

}  // namespace zenod
