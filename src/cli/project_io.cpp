#include "project_io.h"

#include "project/project_file.h"

namespace zenod::cli {

namespace {

// The configurator's file messages.
constexpr std::string_view ErrorTitle = "Ошибка";
constexpr std::string_view WarningTitle = "Внимание";
constexpr std::string_view ReadErrorText = "При чтении произошла ошибка.\nФайл открыть не удалось.\n\n";
constexpr std::string_view FormatErrorText = "Формат файла не поддерживается";
constexpr std::string_view TooLargeFileText =
    "При чтении произошла ошибка.\nФайл слишком большой для файла проекта (больше 64 МБ).";
static_assert(MaxProjectFileBytes == std::size_t{64} << 20, "TooLargeFileText names the limit");
constexpr std::string_view WriteErrorText = "При записи произошла ошибка.\nФайл сохранить не удалось.\n";
constexpr std::string_view TruncatedFileText =
    "Файл проекта неполный: он обрывается раньше, чем положено.\n"
    "Недостающие данные заменены нулями.";

std::string textWithPath(std::string_view text, const QString& path)
{
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return std::string(text) + "\n" + path.toStdString();
}

}  // namespace

std::filesystem::path pathOf(const QString& argument) { return pathFromUtf8(argument.toStdString()); }

void tellFileError(Prompter& prompter, std::string_view text, const QString& path)
{
    prompter.tell(std::string(ErrorTitle), textWithPath(text, path), MessageIcon::Error);
}

std::optional<Configuration> loadProject(const QString& path, Prompter& prompter)
{
    ProjectReadResult result = readProjectFile(pathOf(path));
    switch (result.status) {
    case ProjectReadStatus::CannotOpen: tellFileError(prompter, ReadErrorText, path); return std::nullopt;
    case ProjectReadStatus::BadFormat: tellFileError(prompter, FormatErrorText, path); return std::nullopt;
    case ProjectReadStatus::TooLarge: tellFileError(prompter, TooLargeFileText, path); return std::nullopt;
    case ProjectReadStatus::Ok: break;
    }
    if (result.truncated)
        prompter.tell(std::string(WarningTitle), textWithPath(TruncatedFileText, path), MessageIcon::Warning);
    return std::move(result.config);
}

bool canSaveProject(const QString& path, Prompter& prompter)
{
    const std::filesystem::path file = pathOf(path);
    removeStaleTemporaries(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    if (canReplace(file))
        return true;
    tellFileError(prompter, WriteErrorText, path);
    return false;
}

bool saveProject(const QString& path, const Configuration& config, Prompter& prompter)
{
    if (writeProjectFile(pathOf(path), config, {}) == ProjectWriteStatus::Ok)
        return true;
    tellFileError(prompter, WriteErrorText, path);
    return false;
}

}  // namespace zenod::cli
