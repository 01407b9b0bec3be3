#pragma once
// The copy of the Controller's configuration taken before a write: a project
// file named after the project being written and the PC's local time
// ("crossroads-2026-12-15-09-30-05.ptm"; a project never saved gives the
// time alone, "2026-12-15_09-30-05.ptm") in the backups folder, of which the
// newest BackupsKept stay.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "link/controller_clock.h"
#include "model/configuration.h"

namespace zenod {

inline constexpr std::size_t BackupsKept = 50;
inline constexpr std::string_view BackupFolderName = "backups";

// "<project>-YYYY-MM-DD-hh-mm-ss.ptm", or "YYYY-MM-DD_hh-mm-ss.ptm" without a
// project name.
std::string backupFileName(const ClockReading& time, std::string_view project = {});
// The name a backup of a write of `project` takes: its file name without
// ".ptm" (UTF-8); empty for no project.
std::string backupProjectName(const std::filesystem::path& project);

// Saves `config` as a new backup file in `folder` (created when missing),
// named after `project` (its file name without ".ptm"), never over an
// existing one, then removes the oldest backups beyond `keep`. The file gets the read and write permission bits of `project`,
// the project being written, when that is a file (a project kept from
// other users keeps its backups from them too; nothing of this on
// Windows); otherwise those of any new document. Returns the file written,
// or nothing when it could not be.
std::optional<std::filesystem::path> saveBackup(const std::filesystem::path& folder, const Configuration& config,
                                                const ClockReading& time, const std::filesystem::path& project = {},
                                                std::size_t keep = BackupsKept);

// Removes the oldest backup files of `folder` (by the time in their names,
// whatever project they are named after) until at most `keep` remain. Other
// files are left alone.
void removeOldBackups(const std::filesystem::path& folder, std::size_t keep);

}  // namespace zenod
