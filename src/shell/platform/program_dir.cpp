/*
 * Picks the folder for the program's files by trying three candidates in order, with the write
 * test passed in by the caller. The folder tests look at the file system or the path only and
 * change nothing.
 */
#include "program_dir.h"

#ifdef _WIN32
#include <io.h>
#define ZENOD_ACCESS _waccess
#define ZENOD_W_OK 2
#else
#include <unistd.h>
#define ZENOD_ACCESS ::access
#define ZENOD_W_OK W_OK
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
    return std::filesystem::is_directory(dir, ec) && ZENOD_ACCESS(dir.c_str(), ZENOD_W_OK) == 0;
}

}  // namespace zenod
