#pragma once
// Project files on disk, and the plan file "imit.snt" that travels inside
// them. Statuses come back as values; the caller tells the user.
//
// Saving:  writeProject(path, document.project)
// Opening: r = readProject(path); on Ok the Document takes r.project, and
//          recreatePlanFile(programDir, r.project.plan) gives the program
//          folder the plan file as before.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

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
    // user must be told: safetyReadFailureText). OtherProject: it records
    // another project file than this one.
    SafetyFileStatus safetyStatus = SafetyFileStatus::Absent;
    std::string safetyProblem;
    // The traffic companion file, in the same way: Ok puts it into
    // project.traffic; any status but Ok and Absent opens the project without
    // it (trafficReadFailureText).
    TrafficFileStatus trafficStatus = TrafficFileStatus::Absent;
    std::string trafficProblem;
};

// What a save does with a companion file that is there when the project
// saved holds no tables of its kind.
enum class CompanionsWithoutTables {
    LeaveAlone,        // saving over the project's own file: the companion stays as it is
    ReplaceWithEmpty,  // another project's ("Сохранить как", decode, read): written empty, kept aside first
};

struct ProjectWriteOptions {
    CompanionsWithoutTables withoutTables = CompanionsWithoutTables::LeaveAlone;
    // Called after each rename of the set (1 = the first file is in place),
    // before the next: where a test stops the save as a kill would.
    std::function<void(std::size_t renamed)> afterRename;
};

// A companion file copied aside before a save replaced it.
struct KeptCompanion {
    std::filesystem::path copy;
    std::string_view suffix;  // which companion: its suffix (".safety.json", ".traffic.json")
    bool readable = false;  // it read and paired, and was replaced by empty tables
};

// Writes the project and its companions as one set (project_files.h): on
// failure every file is as it was. A companion is written when the project
// holds its tables, or, with ReplaceWithEmpty, empty when one is there.
// Every companion written records the digest of the project file. One that
// is replaced is first copied aside ("<companion>.bad", ".bad2", ...) when
// it does not read as the companion of the project file there (damaged, an
// unknown version, another project's), and always with ReplaceWithEmpty;
// the copies go to `kept`. Stale temporary files in the folder (a save
// killed before) are removed first.
ProjectWriteStatus writeProject(const std::filesystem::path& path, const Project& project,
                                const ProjectWriteOptions& options = {}, std::vector<KeptCompanion>* kept = nullptr);
// The same, giving the first copy kept aside (if any) in `keptCopy`.
ProjectWriteStatus writeProject(const std::filesystem::path& path, const Project& project,
                                std::filesystem::path* keptCopy);

// A companion file about to be replaced is copied beside it first: as
// "<name>.safety.json.old" (or ".old2", ...) when it reads and pairs with
// the project file there (a project without tables saved over another
// project), as ".bad" (".bad2", ...) when it does not.
inline constexpr std::string_view ReplacedCompanionSuffix = ".old";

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
