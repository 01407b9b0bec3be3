#pragma once
// Project files on disk, and the plan file "imit.snt" that travels inside
// them. Statuses come back as values; the caller tells the user.
//
// Saving:  writeProject(path, document.project)
// Opening: r = readProject(path); on Ok the Document takes r.project, and
//          recreatePlanFile(programDir, r.project.plan) gives the program
//          folder the plan file as before.

#include <filesystem>
#include <string_view>

#include "files/file_io.h"
#include "model/document.h"
#include "project_format.h"
#include "safety_file.h"

namespace zenod {

inline constexpr std::string_view PlanFileName = "imit.snt";

// Far above any real project (427 KB of tables and a small plan): a larger
// file is refused rather than read into memory.
inline constexpr std::size_t MaxProjectFileBytes = std::size_t{64} << 20;

enum class ProjectWriteStatus {
    Ok,
    CannotCreate,  // no file could be created there (missing or read-only folder, a directory, ...)
    WriteFailed,   // the bytes could not all be written and flushed (disk full, I/O error, ...)
};

enum class ProjectReadStatus {
    Ok,
    CannotOpen,  // missing, unreadable, or a directory
    BadFormat,   // wrong header line or version byte, or too short to hold them
    TooLarge,    // larger than MaxProjectFileBytes: not read at all
};

struct ProjectReadResult {
    ProjectReadStatus status = ProjectReadStatus::CannotOpen;
    Project project;         // valid when Ok; an empty plan when the file has none
    bool truncated = false;  // Ok, but the file ended before its last table byte
    // The safety companion file: Ok puts its tables into project.safety;
    // any status but Ok and Absent opens the project without them (the
    // user must be told: safetyReadFailureText).
    SafetyFileStatus safetyStatus = SafetyFileStatus::Absent;
    std::string safetyProblem;
};

// Writes the project atomically; on failure the file at `path` is unchanged.
// Every file that belongs to the project is written here, as one set: the
// project file and, when the project has safety tables, its companion file.
// A project without them leaves a companion file there untouched. A
// companion file that is about to be replaced but does not read as one
// (damaged, an unknown version) is first copied beside it as
// "<name>.safety.json.bad" (or ".bad2", ...): its path goes to `keptCopy`.
ProjectWriteStatus writeProject(const std::filesystem::path& path, const Project& project,
                                std::filesystem::path* keptCopy = nullptr);

// A companion file that reads but is about to be replaced by tables that
// are not its own (a project without tables saved over another project) is
// first copied beside it as "<name>.safety.json.old" (or ".old2", ...),
// its path to `keptCopy`; one that does not read is left to writeProject,
// which keeps it as ".bad". False when it was there and could not be kept.
inline constexpr std::string_view ReplacedCompanionSuffix = ".old";
bool keepReplacedCompanion(const std::filesystem::path& projectPath, std::filesystem::path* keptCopy);

// Reads and parses a project file with what belongs to it. Nothing outside
// the result changes.
ProjectReadResult readProject(const std::filesystem::path& path);

// The plan file of the program directory.
std::filesystem::path planFilePath(const std::filesystem::path& programDir);
// Replaces it with exactly these bytes (an empty file when there are none).
bool recreatePlanFile(const std::filesystem::path& programDir, ByteView planBytes);
// Deletes it; true when it is gone afterwards.
bool removePlanFile(const std::filesystem::path& programDir);

}  // namespace zenod
