#pragma once
// Project files on disk, and the plan file "imit.snt" that travels inside
// them. Statuses come back as values; the caller tells the user.
//
// Saving:  writeProjectFile(path, config, readPlanFile(programDir))
// Opening: r = readProjectFile(path); on Ok replace the Configuration with
//          r.config and recreatePlanFile(programDir, r.planBytes).

#include <filesystem>
#include <string_view>

#include "files/file_io.h"
#include "project_format.h"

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
    Configuration config{};  // valid when Ok
    Bytes planBytes;         // valid when Ok; empty when the file has no plan
    bool truncated = false;  // Ok, but the file ended before its last table byte
};

// Writes the project atomically; on failure the file at `path` is unchanged.
ProjectWriteStatus writeProjectFile(const std::filesystem::path& path, const Configuration& config,
                                    ByteView planBytes);

// Reads and parses a project file. Nothing outside the result changes.
ProjectReadResult readProjectFile(const std::filesystem::path& path);

// The plan file of the program directory.
std::filesystem::path planFilePath(const std::filesystem::path& programDir);
// Its bytes; empty when it does not exist or cannot be read.
Bytes readPlanFile(const std::filesystem::path& programDir);
// Replaces it with exactly these bytes (an empty file when there are none).
bool recreatePlanFile(const std::filesystem::path& programDir, ByteView planBytes);
// Deletes it; true when it is gone afterwards.
bool removePlanFile(const std::filesystem::path& programDir);

}  // namespace zenod
