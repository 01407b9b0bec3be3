#include "project_texts.h"

#include "files/file_io.h"
#include "files/write_failure.h"
#include "model/text_format.h"

namespace zenod {

static_assert(MaxProjectFileBytes == std::size_t{64} << 20, "TooLargeFileText names the limit");

std::string truncatedFileText()
{
    return std::string(TruncatedFileFacts) + "\n" + std::string(TruncatedFileAdvice);
}


std::string safetyReadFailureText(const std::filesystem::path& projectPath, const ProjectReadResult& result)
{
    return formatText(SafetyReadFailureTemplate, {shownPath(safetyFilePath(projectPath)), result.safetyProblem});
}

std::string safetyKeptCopyText(const std::filesystem::path& copy)
{
    return formatText(SafetyKeptCopyTemplate, {shownPath(copy)});
}

std::string keptCompanionText(const KeptCompanion& kept)
{
    if (kept.suffix == TrafficFileSuffix)
        return kept.readable ? formatText(TrafficReplacedCopyTemplate, {shownPath(kept.copy)}) : trafficKeptCopyText(kept.copy);
    return kept.readable ? formatText(CompanionReplacedCopyTemplate, {shownPath(kept.copy)}) : safetyKeptCopyText(kept.copy);
}

std::string trafficReadFailureText(const std::filesystem::path& projectPath, const ProjectReadResult& result)
{
    return formatText(TrafficReadFailureTemplate, {shownPath(trafficFilePath(projectPath)), result.trafficProblem});
}

std::string trafficKeptCopyText(const std::filesystem::path& copy)
{
    return formatText(TrafficKeptCopyTemplate, {shownPath(copy)});
}

std::string writeFailureText(const std::filesystem::path& file, ProjectWriteStatus status, std::size_t bytes)
{
    const FileWriteStatus fileStatus =
        status == ProjectWriteStatus::WriteFailed ? FileWriteStatus::WriteFailed : FileWriteStatus::CannotCreate;
    std::string text = std::string(WriteErrorText) + shownPath(file);
    std::string_view cause;
    switch (diagnoseWriteFailure(file, fileStatus, bytes)) {
    case WriteFailureCause::Unknown: break;
    case WriteFailureCause::FolderMissing: cause = FolderMissingText; break;
    case WriteFailureCause::TargetIsFolder: cause = TargetIsFolderText; break;
    case WriteFailureCause::TargetReadOnly: cause = TargetReadOnlyText; break;
    case WriteFailureCause::FolderNotWritable: cause = FolderNotWritableText; break;
    case WriteFailureCause::DiskFull: cause = DiskFullText; break;
    case WriteFailureCause::WriteError: cause = DiskWriteErrorText; break;
    case WriteFailureCause::ReplaceFailed: cause = ReplaceFailedText; break;
    }
    if (!cause.empty())
        text += "\n" + std::string(cause);
    return text;
}

std::string_view readFailureText(ProjectReadStatus status)
{
    switch (status) {
    case ProjectReadStatus::BadFormat: return FormatErrorText;
    case ProjectReadStatus::TooLarge: return TooLargeFileText;
    case ProjectReadStatus::Ok:
    case ProjectReadStatus::CannotOpen: break;
    }
    return ReadErrorText;
}

}  // namespace zenod
