#include "configuration_backup.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <system_error>
#include <vector>

#include "files/file_io.h"
#include "project/project_format.h"

namespace zenod {

namespace {

// A backup's name: the project's name and the time, or the time alone (the
// form of earlier versions), and "_N" when several fell in one second. Gives
// what sorts the backups by time: the time's digits and N.
std::optional<std::string> backupSortKey(const std::string& name)
{
    static const std::regex pattern(
        R"((?:.+-)?(\d{4})-(\d{2})-(\d{2})[-_](\d{2})-(\d{2})-(\d{2})(?:_(\d+))?\.ptm)");
    std::smatch match;
    if (!std::regex_match(name, match, pattern))
        return std::nullopt;
    std::string key;
    for (int i = 1; i <= 6; ++i)
        key += match[i].str();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08d", match[7].matched ? std::stoi(match[7].str().substr(0, 8)) : 1);
    return key + suffix;
}

// The read and write bits of the project's file, or nothing when there is
// no such file.
std::optional<std::filesystem::perms> readWriteBitsOf(const std::filesystem::path& project)
{
    using std::filesystem::perms;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(project, error);
    if (project.empty() || error || !std::filesystem::is_regular_file(status))
        return std::nullopt;
    constexpr perms ReadWrite = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                                perms::others_read | perms::others_write;
    return status.permissions() & ReadWrite;
}

}  // namespace

std::string backupFileName(const ClockReading& time, std::string_view project)
{
    char text[32];
    std::snprintf(text, sizeof text, project.empty() ? "%04d-%02d-%02d_%02d-%02d-%02d.ptm" : "-%04d-%02d-%02d-%02d-%02d-%02d.ptm",
                  time.year, time.month, time.day, time.hour, time.minute, time.second);
    return std::string(project) + text;
}

std::string backupProjectName(const std::filesystem::path& project)
{
    const std::u8string stem = project.stem().u8string();
    return {stem.begin(), stem.end()};
}

std::optional<std::filesystem::path> saveBackup(const std::filesystem::path& folder, const Configuration& config,
                                                const ClockReading& time, const std::filesystem::path& project,
                                                std::size_t keep)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string name = backupFileName(time, backupProjectName(project));
    std::filesystem::path path = folder / pathFromUtf8(name);
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 2; std::filesystem::exists(path, error); ++n)
        path = folder / pathFromUtf8(stem + "_" + std::to_string(n) + ".ptm");
    if (writeFileAtomically(path, serializeProject(config, {}), readWriteBitsOf(project)) != FileWriteStatus::Ok)
        return std::nullopt;
    removeOldBackups(folder, keep);
    return path;
}

void removeOldBackups(const std::filesystem::path& folder, std::size_t keep)
{
    std::error_code error;
    std::vector<std::pair<std::string, std::filesystem::path>> backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::u8string name = entry.path().filename().u8string();
        if (!entry.is_regular_file(error))
            continue;
        if (std::optional<std::string> key = backupSortKey(std::string(name.begin(), name.end())))
            backups.emplace_back(std::move(*key), entry.path());
    }
    if (backups.size() <= keep)
        return;
    std::sort(backups.begin(), backups.end());
    for (std::size_t i = 0; i + keep < backups.size(); ++i)
        std::filesystem::remove(backups[i].second, error);
}

}  // namespace zenod
