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

std::string_view textOf(const Bytes& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A companion file that is there but does not read as one is copied aside
// before anything replaces it. False when it could not be kept. `reads`
// judges its bytes as opening would.
template <typename Reads>
bool keepUnreadableCompanion(const fs::path& companion, const Reads& reads, fs::path* keptCopy)
{
    std::error_code error;
    if (!fs::is_regular_file(companion, error))
        return true;
    // Read once, whole (a copy needs every byte).
    const FileContents old = readWholeFile(companion, MaxProjectFileBytes);
    if (old.status != FileReadStatus::Ok)
        return false;
    if (reads(old.bytes))
        return true;
    for (int n = 1; n < 1000; ++n) {
        fs::path copy = companion;
        copy += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
        if (fs::exists(fs::symlink_status(copy, error)))
            continue;
        if (writeFileAtomically(copy, old.bytes) != FileWriteStatus::Ok)
            return false;
        if (keptCopy)
            *keptCopy = copy;
        return true;
    }
    return false;
}

bool safetyCompanionReads(const Bytes& bytes)
{
    return bytes.size() <= MaxSafetyFileBytes && parseSafetyFile(textOf(bytes)).status == SafetyFileStatus::Ok;
}

bool trafficCompanionReads(const Bytes& bytes)
{
    return bytes.size() <= MaxTrafficFileBytes && parseTrafficFile(textOf(bytes)).status == TrafficFileStatus::Ok;
}

ByteView bytesOf(const std::string& text)
{
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

ProjectWriteStatus writeProject(const fs::path& path, const Project& project, fs::path* keptCopy,
                                fs::path* keptTrafficCopy)
{
    if (!project.safety && !project.traffic)
        return statusOf(writeFileAtomically(path, serializeProject(project.config, project.plan)));
    if (project.safety && !keepUnreadableCompanion(safetyFilePath(path), safetyCompanionReads, keptCopy))
        return ProjectWriteStatus::CannotCreate;
    if (project.traffic && !keepUnreadableCompanion(trafficFilePath(path), trafficCompanionReads, keptTrafficCopy))
        return ProjectWriteStatus::CannotCreate;
    const std::string safety = project.safety ? serializeSafetyFile(*project.safety) : std::string();
    const std::string traffic = project.traffic ? serializeTrafficFile(*project.traffic) : std::string();
    FileSetWrite set;
    std::size_t staged = 0;
    const auto stage = [&](const fs::path& target, ByteView bytes) {
        const FileWriteStatus status = set.stage(target, bytes);
        staged += status == FileWriteStatus::Ok ? 1 : 0;
        return status;
    };
    if (const FileWriteStatus status = stage(path, serializeProject(project.config, project.plan));
        status != FileWriteStatus::Ok)
        return statusOf(status);
    if (project.safety)
        if (const FileWriteStatus status = stage(safetyFilePath(path), bytesOf(safety)); status != FileWriteStatus::Ok)
            return statusOf(status);
    if (project.traffic)
        if (const FileWriteStatus status = stage(trafficFilePath(path), bytesOf(traffic));
            status != FileWriteStatus::Ok)
            return statusOf(status);
    return set.commit() == staged ? ProjectWriteStatus::Ok : ProjectWriteStatus::WriteFailed;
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
    TrafficParseResult traffic = readTrafficFile(path);
    result.trafficStatus = traffic.status;
    result.trafficProblem = std::move(traffic.problem);
    if (traffic.status == TrafficFileStatus::Ok)
        result.project.traffic = std::move(traffic.table);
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
