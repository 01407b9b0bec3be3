#pragma once
// ProgramDir: the folder where the configurator keeps the plan file, the
// Controller image files and the plan pictures.

#include <filesystem>
#include <optional>

namespace zenod {

struct ProgramDirSources {
    std::optional<std::filesystem::path> override;  // ZENOD_PROGRAM_DIR, when set and not empty
    std::filesystem::path executableDir;            // the folder of the running executable
    std::filesystem::path userDataDir;              // a per-user data folder
};

// The override when given; otherwise the executable's folder when it is
// writable (a program unpacked by the user) and not a folder the system's
// programs share, else the per-user folder (an installed program).
std::filesystem::path chooseProgramDir(const ProgramDirSources& sources,
                                       bool (*isWritable)(const std::filesystem::path&));

bool isWritableDirectory(const std::filesystem::path& dir);

// A folder the installed programs of the whole system share (/usr/bin and
// the like): writable for root, but never a place for a program's files.
bool isSharedProgramFolder(const std::filesystem::path& dir);

}  // namespace zenod
