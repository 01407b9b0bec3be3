#include "project_io.h"

#include "project/project_format.h"

#include "project/project_file.h"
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

std::optional<Configuration> loadProject(const QString& path, Prompter& prompter)
{
    ProjectReadResult result = readProject(pathOf(path));
    if (result.status != ProjectReadStatus::Ok) {
        tellFileError(prompter, readFailureText(result.status), path);
        return std::nullopt;
    }
    if (result.truncated)
        prompter.tell(std::string(WarningTitle), textWithPath(TruncatedFileFacts, path), MessageIcon::Warning);
    return std::move(result.project.config);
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
    const Project project{config, {}};
    const ProjectWriteStatus status = writeProject(pathOf(path), project);
    if (status == ProjectWriteStatus::Ok)
        return true;
    prompter.tell(std::string(ErrorTitle),
                  writeFailureText(pathOf(path), status, serializeProject(config, {}).size()), MessageIcon::Error);
    return false;
}

}  // namespace zenod::cli
