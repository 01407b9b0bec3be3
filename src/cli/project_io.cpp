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

// A traffic file that is there but did not read is told, as opening in the
// window tells it; the project goes on without flows.
void tellUnreadTraffic(const QString& path, ProjectReadResult& result, Prompter& prompter)
{
    if (!companionPresentButUnread(result.trafficStatus))
        return;
    prompter.tell(std::string(WarningTitle), trafficReadFailureText(pathOf(path), result), MessageIcon::Warning);
    result.project.traffic.reset();
}

}  // namespace

std::optional<Project> loadProject(const QString& path, Prompter& prompter)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    if (companionPresentButUnread(result->safetyStatus))
        prompter.tell(std::string(WarningTitle), safetyReadFailureText(pathOf(path), *result), MessageIcon::Warning);
    tellUnreadTraffic(path, *result, prompter);
    return std::move(result->project);
}

std::optional<Project> loadProjectToCheck(const QString& path, Prompter& prompter, bool withoutSafety)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    if (withoutSafety) {
        result->project.safety.reset();
        result->project.unreadSafety.reset();
        prompter.tell(std::string(NoteTitle), std::string(WithoutSafetyNote), MessageIcon::Information);
    }
    tellUnreadTraffic(path, *result, prompter);
    return std::move(result->project);
}

QCommandLineOption withoutSafetyOption()
{
    return {"without-safety",
            "Check without the safety tables: the companion file PROJECT.safety.json is left out, also one that\n"
            "does not read (which otherwise stops the command with exit code 2)."};
}

void printCheckNotes(const ProjectCheck& check, Output& output)
{
    for (const std::string& warning : check.warnings)
        output.note(warning);
    output.note(check.safetyLine);
    if (check.safetyUnread)
        output.prompter().tell(std::string(ErrorTitle), std::string(SafetyUnreadAdvice), MessageIcon::Error);
}

std::optional<Project> loadProjectWithSafety(const QString& path, Prompter& prompter)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    const QString companion = qtPathOf(safetyFilePath(pathOf(path)));
    if (result->safetyStatus == SafetyFileStatus::Ok)
        return std::move(result->project);
    if (result->safetyStatus == SafetyFileStatus::Absent)
        tellFileError(prompter, SafetyFileMissingText, companion);
    else  // any other way of not reading, also one added later
        tellFileError(prompter, formatText(SafetyFileUnreadTemplate, {result->safetyProblem}), companion);
    return std::nullopt;
}

std::optional<Project> loadProjectWithTraffic(const QString& path, Prompter& prompter)
{
    auto result = readProjectFile(path, prompter);
    if (!result)
        return std::nullopt;
    // The timing reads the minimum greens from the safety tables: one that
    // did not read is told, and the project keeps it as unread.
    if (companionPresentButUnread(result->safetyStatus))
        prompter.tell(std::string(WarningTitle), safetyReadFailureText(pathOf(path), *result), MessageIcon::Warning);
    const QString companion = qtPathOf(trafficFilePath(pathOf(path)));
    if (result->trafficStatus == TrafficFileStatus::Ok)
        return std::move(result->project);
    if (result->trafficStatus == TrafficFileStatus::Absent)
        tellFileError(prompter, TrafficFileMissingText, companion);
    else
        tellFileError(prompter, formatText(TrafficFileUnreadTemplate, {result->trafficProblem}), companion);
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
    // A project rebuilt from images has no tables: companions of the project
    // it replaces are written empty and kept aside, never left to pair with it.
    const Project project{config, {}, {}, {}};
    ProjectWriteOptions options;
    options.withoutTables = CompanionsWithoutTables::ReplaceWithEmpty;
    std::vector<KeptCompanion> kept;
    const ProjectWriteStatus status = writeProject(pathOf(path), project, options, &kept);
    for (const KeptCompanion& copy : kept)
        prompter.tell(std::string(WarningTitle), keptCompanionText(copy), MessageIcon::Information);
    if (status == ProjectWriteStatus::Ok)
        return true;
    prompter.tell(std::string(ErrorTitle),
                  writeFailureText(pathOf(path), status, serializeProject(config, {}).size()), MessageIcon::Error);
    return false;
}

}  // namespace zenod::cli
