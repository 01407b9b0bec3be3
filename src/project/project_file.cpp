#include "project_file.h"

#include <string>

namespace zenod {

namespace fs = std::filesystem;

ProjectWriteStatus writeProject(const fs::path& path, const Project& project)
{
    switch (writeFileAtomically(path, serializeProject(project.config, project.plan))) {
    case FileWriteStatus::Ok: return ProjectWriteStatus::Ok;
    case FileWriteStatus::CannotCreate: return ProjectWriteStatus::CannotCreate;
    case FileWriteStatus::WriteFailed:
    case FileWriteStatus::ReplaceFailed: break;
    }
    return ProjectWriteStatus::WriteFailed;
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
