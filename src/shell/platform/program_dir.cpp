#include "program_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zenod {

std::filesystem::path chooseProgramDir(const ProgramDirSources& sources,
                                       bool (*isWritable)(const std::filesystem::path&))
{
    // The override wins without a write test; an empty one counts as not given.
    if (sources.override && !sources.override->empty())
        return *sources.override;
    if (!isSharedProgramFolder(sources.executableDir) && isWritable(sources.executableDir))
        return sources.executableDir;
    return sources.userDataDir;
}

bool isSharedProgramFolder(const std::filesystem::path& dir)
{
#ifdef _WIN32
    (void)dir;
    return false;
#else
    // Normalising is purely textual, so "/usr/local/../bin/" becomes "/usr/bin/". The trailing
    // slash makes it a different path from "/usr/bin", hence the second comparison below.
    const std::filesystem::path folder = dir.lexically_normal();
    for (const char* shared : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                               "/usr/local/sbin", "/usr/local/games"})
        if (folder == shared || folder == std::filesystem::path(shared) / "")
            return true;
    return false;
#endif
}

bool isWritableDirectory(const std::filesystem::path& dir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return false;
#ifdef _WIN32
    // Windows' access() looks only at the read-only attribute, never at the
    // folder's permissions: Program Files passes it for a user who may not
    // write there. Creating a file is the one answer; it goes when closed.
    const std::filesystem::path probe = dir / L".zenod-write-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;  // another start's probe: the folder takes files
    CloseHandle(file);
    return true;
#else
    return ::access(dir.c_str(), W_OK) == 0;
#endif
}

}  // namespace zenod
