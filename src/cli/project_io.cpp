#include "project_io.h"

#include "cli_texts.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "project/project_format.h"
#include "project/project_texts.h"

namespace zenod::cli {

namespace {

std::string textWithPath(std::string_view text, const QString& path)
{
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return std::string(text) + "\n" + path.toStdString();
}

}  // namespace

void tellFileError(Prompter& prompter, std::string_view text, const QString& path)
{
    prompter.tell(std::string(ErrorTitle), textWithPath(text, path), MessageIcon::Error);
}

namespace {

// The project file itself; the companion file's status is left to the caller.
std::optional<ProjectReadResult> readProjectFile(const QString& path, Prompter& prompter)
{
    ProjectReadResult result = readProject(pathOf(path));
    if (result.status != ProjectReadStatus::Ok) {
        tellFileError(prompter, readFailureText(result.status), path);
        return std::nullopt;
    }
    if (result.truncated)
        prompter.tell(std::string(WarningTitle), textWithPath(TruncatedFileFacts, path), MessageIcon::Warning);
    return result;
}

bool companionRead(SafetyFileStatus status)
{
    return status == SafetyFileStatus::Ok || status == SafetyFileStatus::Absent;
}

}  // namespace

std::optional<Project> loadProject(const QString& path, Prompter& prompter)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    if (!companionRead(result->safetyStatus)) {
        prompter.tell(std::string(WarningTitle), safetyReadFailureText(pathOf(path), *result), MessageIcon::Warning);
        result->project.safety.reset();
    }
    return std::move(result->project);
}

std::optional<Project> loadProjectWithSafety(const QString& path, Prompter& prompter)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    const QString companion = qtPathOf(safetyFilePath(pathOf(path)));
    switch (result->safetyStatus) {
    case SafetyFileStatus::Ok: return std::move(result->project);
    case SafetyFileStatus::Absent: tellFileError(prompter, SafetyFileMissingText, companion); break;
    case SafetyFileStatus::CannotOpen:
    case SafetyFileStatus::Damaged:
    case SafetyFileStatus::UnknownVersion:
        tellFileError(prompter, formatText(SafetyFileUnreadTemplate, {result->safetyProblem}), companion);
        break;
    }
    return std::nullopt;
}

bool canSaveProject(const QString& path, Prompter& prompter)
{
    const std::filesystem::path file = pathOf(path);
    removeStaleTemporaries(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    if (canReplace(file))
        return true;
    prompter.tell(std::string(ErrorTitle), writeFailureText(file, ProjectWriteStatus::CannotCreate, 0),
                  MessageIcon::Error);
    return false;
}

bool saveProject(const QString& path, const Configuration& config, Prompter& prompter)
{
    const Project project{config, {}, {}};
    const ProjectWriteStatus status = writeProject(pathOf(path), project);
    if (status == ProjectWriteStatus::Ok)
        return true;
    prompter.tell(std::string(ErrorTitle),
                  writeFailureText(pathOf(path), status, serializeProject(config, {}).size()), MessageIcon::Error);
    return false;
}

}  // namespace zenod::cli
