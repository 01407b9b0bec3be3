#pragma once
// The copy of the Controller's configuration taken before a write: a project
// file named after the PC's local time ("2026-12-15_09-30-05.ptm") in the
// backups folder, of which the newest BackupsKept stay.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "link/controller_clock.h"
#include "model/configuration.h"

namespace zenod {

inline constexpr std::size_t BackupsKept = 50;
inline constexpr std::string_view BackupFolderName = "backups";

// "YYYY-MM-DD_hh-mm-ss.ptm"
std::string backupFileName(const ClockReading& time);

// Saves `config` as a new backup file in `folder` (created when missing),
// never over an existing one, then removes the oldest backups beyond
// `keep`. The file gets the read and write permission bits of `project`,
// the project being written, when that is a file (a project kept from
// other users keeps its backups from them too; nothing of this on
// Windows); otherwise those of any new document. Returns the file written,
// or nothing when it could not be.
std::optional<std::filesystem::path> saveBackup(const std::filesystem::path& folder, const Configuration& config,
                                                const ClockReading& time, const std::filesystem::path& project = {},
                                                std::size_t keep = BackupsKept);

// Removes the oldest backup files of `folder` (by name, which sorts by
// time) until at most `keep` remain. Other files are left alone.
void removeOldBackups(const std::filesystem::path& folder, std::size_t keep);

}  // namespace zenod
