#include "project_file.h"

#include <string>

namespace zenod {

namespace fs = std::filesystem;

namespace {

ProjectWriteStatus statusOf(FileWriteStatus status)
{
    switch (status) {
    case FileWriteStatus::Ok: return ProjectWriteStatus::Ok;
    case FileWriteStatus::CannotCreate: return ProjectWriteStatus::CannotCreate;
    case FileWriteStatus::WriteFailed:
    case FileWriteStatus::ReplaceFailed: break;
    }
    return ProjectWriteStatus::WriteFailed;
}

// `bytes` beside `file` as "<file><suffix>" (or "<suffix>2", ...), never
// over an earlier copy. False when it could not be written.
bool keepCopy(const fs::path& file, ByteView bytes, std::string_view suffix, fs::path* keptCopy)
{
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        fs::path copy = file;
        copy += n == 1 ? std::string(suffix) : std::string(suffix) + std::to_string(n);
        if (fs::exists(fs::symlink_status(copy, error)))
            continue;
        if (writeFileAtomically(copy, bytes) != FileWriteStatus::Ok)
            return false;
        if (keptCopy)
            *keptCopy = copy;
        return true;
    }
    return false;
}

// A companion file that is there but does not read as one is copied aside
// before anything replaces it. False when it could not be kept.
bool keepUnreadableCompanion(const fs::path& projectPath, fs::path* keptCopy)
{
    const fs::path companion = safetyFilePath(projectPath);
    std::error_code error;
    if (!fs::is_regular_file(companion, error))
        return true;
    // Read once, whole (a copy needs every byte), and judged as opening would.
    const FileContents old = readWholeFile(companion, MaxProjectFileBytes);
    if (old.status != FileReadStatus::Ok)
        return false;
    if (old.bytes.size() <= MaxSafetyFileBytes &&
        parseSafetyFile(std::string_view(reinterpret_cast<const char*>(old.bytes.data()), old.bytes.size())).status ==
            SafetyFileStatus::Ok)
        return true;
    return keepCopy(companion, old.bytes, ".bad", keptCopy);
}

std::string pathText(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

ProjectWriteStatus writeProject(const fs::path& path, const Project& project, fs::path* keptCopy)
{
    if (!project.safety)
        return statusOf(writeFileAtomically(path, serializeProject(project.config, project.plan)));
    if (!keepUnreadableCompanion(path, keptCopy))
        return ProjectWriteStatus::CannotCreate;
    const std::string companion = serializeSafetyFile(*project.safety);
    FileSetWrite set;
    if (const FileWriteStatus status = set.stage(path, serializeProject(project.config, project.plan));
        status != FileWriteStatus::Ok)
        return statusOf(status);
    if (const FileWriteStatus status =
            set.stage(safetyFilePath(path), ByteView(reinterpret_cast<const std::uint8_t*>(companion.data()),
                                                     companion.size()));
        status != FileWriteStatus::Ok)
        return statusOf(status);
    return set.commit() == 2 ? ProjectWriteStatus::Ok : ProjectWriteStatus::WriteFailed;
}

bool keepReplacedCompanion(const fs::path& projectPath, fs::path* keptCopy)
{
    const fs::path companion = safetyFilePath(projectPath);
    std::error_code error;
    if (!fs::is_regular_file(companion, error))
        return true;
    const FileContents old = readWholeFile(companion, MaxProjectFileBytes);
    if (old.status != FileReadStatus::Ok)
        return false;
    if (old.bytes.size() > MaxSafetyFileBytes ||
        parseSafetyFile(std::string_view(reinterpret_cast<const char*>(old.bytes.data()), old.bytes.size())).status !=
            SafetyFileStatus::Ok)
        return true;  // writeProject keeps it as ".bad"
    return keepCopy(companion, old.bytes, ReplacedCompanionSuffix, keptCopy);
}

ProjectReadResult readProject(const fs::path& path)
{
    ProjectReadResult result;
    FileContents file = readWholeFile(path, MaxProjectFileBytes);
    if (file.status == FileReadStatus::TooLarge)
        result.status = ProjectReadStatus::TooLarge;
    if (file.status != FileReadStatus::Ok)
        return result;
    ParsedProject parsed = parseProject(file.bytes);
    if (parsed.status != ParseStatus::Ok) {
        result.status = ProjectReadStatus::BadFormat;
        return result;
    }
    result.status = ProjectReadStatus::Ok;
    result.project.config = std::move(parsed.config);
    result.project.plan = std::move(parsed.planBytes);
    result.truncated = parsed.truncated;
    SafetyParseResult safety = readSafetyFile(path);
    result.safetyStatus = safety.status;
    result.safetyProblem = std::move(safety.problem);
    if (safety.status == SafetyFileStatus::Ok)
        result.project.safety = std::move(safety.table);
    else if (companionPresentButUnread(safety.status))
        result.project.unreadSafety = UnreadCompanion{pathText(safetyFilePath(path)), result.safetyProblem};
    return result;
}

fs::path planFilePath(const fs::path& programDir) { return programDir / PlanFileName; }

bool recreatePlanFile(const fs::path& programDir, ByteView planBytes)
{
    return writeFileAtomically(planFilePath(programDir), planBytes) == FileWriteStatus::Ok;
}

bool removePlanFile(const fs::path& programDir)
{
    std::error_code error;
    fs::remove(planFilePath(programDir), error);
    return !fs::exists(planFilePath(programDir), error);
}

}  // namespace zenod
