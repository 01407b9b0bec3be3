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
#include "traffic_file.h"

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
    // The traffic companion file, in the same way: Ok puts it into
    // project.traffic; any status but Ok and Absent opens the project without
    // it (trafficReadFailureText).
    TrafficFileStatus trafficStatus = TrafficFileStatus::Absent;
    std::string trafficProblem;
};

// Writes the project atomically; on failure the file at `path` is unchanged.
// Every file that belongs to the project is written here, as one set: the
// project file and, when the project has safety tables, their companion
// file, and when it has traffic, the traffic companion file. A project
// without one of them leaves that companion file there untouched. A
// companion file that is about to be replaced but does not read as one
// (damaged, an unknown version) is first copied beside it as
// "<name>.safety.json.bad" (or ".bad2", ...): its path goes to `keptCopy`
// (the traffic file's to `keptTrafficCopy`).
ProjectWriteStatus writeProject(const std::filesystem::path& path, const Project& project,
                                std::filesystem::path* keptCopy = nullptr,
                                std::filesystem::path* keptTrafficCopy = nullptr);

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
