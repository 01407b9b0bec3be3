#include "project_commands.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

#include "checker/delay_value.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "project/project_format.h"
#include "project/project_texts.h"
#include "shell/shell_texts.h"

namespace zenod {

namespace {

constexpr const char* Cp1251 = "windows-1251";

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// --- Pure helpers ------------------------------------------------------------

QString fileNamePart(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}

QString titleFor(const QString& currentFile)
{
    const QString name = fileNamePart(currentFile);
    if (name.isEmpty())
        return fromUtf8(ProgramTitle);  // an unnamed project: no separator left dangling
    return fromUtf8(ProgramTitle) + fromUtf8(TitleSeparator) + name;
}

QString withProjectExtension(const QString& path)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    if (extension.compare(fromUtf8(ProjectExtension), Qt::CaseInsensitive) == 0)
        return path;
    return path + u'.' + fromUtf8(ProjectExtension);
}

QColor delayFieldColour(const std::string& delayText)
{
    return parseDelay(delayText).withinLimit() ? DelayAcceptedColour : DelayTooLargeColour;
}

QString delayFieldText(const Configuration& config, DelayField field)
{
    const std::string& bytes = field == DelayField::Tvp1 ? config.tvp1Delay : config.tvp2Delay;
    QStringDecoder decoder(Cp1251);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string delayTextFromField(const QString& fieldText)
{
    QStringEncoder encoder(Cp1251);
    if (!encoder.isValid())
        return fieldText.toLatin1().toStdString();
    const QByteArray bytes = encoder.encode(fieldText);
    return bytes.toStdString();
}

// --- Commands ----------------------------------------------------------------

ProjectCommands::ProjectCommands(Document& document, Prompter& prompter, ProjectFileDialogs& dialogs,
                                 ProjectViews& views, std::filesystem::path programDir, Editor& editor)
    : document_(document),
      prompter_(prompter),
      dialogs_(dialogs),
      views_(views),
      programDir_(std::move(programDir)),
      editor_(editor)
{
}

void ProjectCommands::newProject()
{
    if (document_.modified && !confirm(NewProjectTitle, std::string(NewProjectQuestion)))
        return;
    removePlanFile(programDir_);
    document_.project.plan.clear();
    document_.project.safety.reset();
    document_.project.unreadSafety.reset();
    document_.project.traffic.reset();
    document_.modified = true;
    document_.currentFile.clear();
    updateTitle();
    document_.project.config = newProjectConfiguration(document_.project.config.channelCount);
    colourDelayFields();
    views_.configurationReplaced();
}

void ProjectCommands::openProject()
{
    if (document_.modified && !confirm(OpenProjectTitle, std::string(OpenProjectQuestion)))
        return;
    if (const std::optional<QString> path = dialogs_.chooseFileToOpen(dialogRequest(OpenDialogTitle)))
        openProjectAt(*path);
}

bool ProjectCommands::openChosenProject(const QString& path)
{
    if (document_.modified && !confirm(OpenProjectTitle, std::string(OpenProjectQuestion)))
        return false;
    return openProjectAt(path);
}

bool ProjectCommands::openProjectAt(const QString& path)
{
    ProjectReadResult read = readProject(pathOf(path));
    if (read.status != ProjectReadStatus::Ok) {
        warn(readFailureText(read.status));
        return false;
    }
    document_.project = std::move(read.project);
    // The program folder's plan file follows the project opened; one that
    // cannot be written there costs nothing, the plan is kept in memory.
    recreatePlanFile(programDir_, document_.project.plan);
    colourDelayFields();
    document_.modified = false;
    document_.currentFile = path.toStdString();
    updateTitle();
    views_.configurationReplaced();
    views_.projectFileUsed(path);
    if (read.truncated)
        warn(truncatedFileText());
    if (document_.project.unreadSafety)
        prompter_.tell(std::string(WarningTitle),
                       safetyReadFailureText(pathOf(path), read) + "\n" + std::string(shelltext::DiscardSafetyAdvice),
                       MessageIcon::Warning);
    if (companionPresentButUnread(read.trafficStatus))
        prompter_.tell(std::string(WarningTitle), trafficReadFailureText(pathOf(path), read), MessageIcon::Warning);
    return true;
}

SaveOutcome ProjectCommands::saveProject() { return save(false); }

SaveOutcome ProjectCommands::saveProjectAs() { return save(true); }

// Asks for a name until the user picks a new file, agrees to replace an
// existing one, or cancels. The open file itself is replaced without asking
// unless the user chose "Сохранить как".
SaveOutcome ProjectCommands::save(bool alwaysAskForName)
{
    bool useCurrentFile = !alwaysAskForName && !document_.currentFile.empty();
    for (;;) {
        QString chosen;
        if (useCurrentFile) {
            chosen = QString::fromStdString(document_.currentFile);
        } else {
            const std::optional<QString> path = dialogs_.chooseFileToSave(dialogRequest(SaveDialogTitle));
            if (!path)
                return SaveOutcome::Cancelled;
            chosen = *path;
        }
        const QString target = withProjectExtension(chosen);
        const bool isCurrentFile = useCurrentFile && target == chosen;
        // A project there takes its safety tables with it: the question says so.
        const std::string_view tail = std::filesystem::exists(safetyFilePath(pathOf(target)))
                                          ? OverwriteWithSafetyQuestionTail
                                          : OverwriteQuestionTail;
        if (isCurrentFile || !QFileInfo::exists(target) ||
            confirm(OverwriteTitle, fileNamePart(target).toStdString() + std::string(tail)))
            return writeTo(target);
        useCurrentFile = false;
    }
}

SaveOutcome ProjectCommands::writeTo(const QString& target)
{
    // A project without tables saved over another project takes the place
    // of that project's companion files too: they are written empty, and
    // the replaced ones kept aside. Not while the project's own companion
    // is unread: empty tables must not stand in for tables nobody could
    // read, so the other project's file stays, and no longer pairs.
    ProjectWriteOptions options;
    if (target.toStdString() != document_.currentFile && !document_.project.unreadSafety)
        options.withoutTables = CompanionsWithoutTables::ReplaceWithEmpty;
    std::vector<KeptCompanion> kept;
    if (const ProjectWriteStatus status = writeProject(pathOf(target), document_.project, options, &kept);
        status != ProjectWriteStatus::Ok) {
        warn(writeFailureText(pathOf(target), status,
                              serializeProject(document_.project.config, document_.project.plan).size()));
        return SaveOutcome::Failed;
    }
    if (document_.project.safety)  // the companion file beside it now holds these tables
        document_.project.unreadSafety.reset();
    document_.currentFile = target.toStdString();
    document_.modified = false;
    editor_.history().markSaved();
    updateTitle();
    views_.projectFileUsed(target);
    for (const KeptCompanion& copy : kept)
        prompter_.tell(std::string(WarningTitle), keptCompanionText(copy), MessageIcon::Information);
    return SaveOutcome::Saved;
}

void ProjectCommands::updateTitle() { views_.titleChanged(titleFor(QString::fromStdString(document_.currentFile))); }

void ProjectCommands::colourDelayFields()
{
    views_.delayFieldsRecoloured(delayFieldColour(document_.project.config.tvp1Delay),
                                 delayFieldColour(document_.project.config.tvp2Delay));
}

void ProjectCommands::delayFieldEdited(DelayField field, const QString& text)
{
    editor_.editDelayText(field == DelayField::Tvp1, delayTextFromField(text));
    colourDelayFields();
}

ExitDecision ProjectCommands::confirmExit()
{
    if (!document_.modified)
        return ExitDecision::Exit;
    switch (prompter_.ask(std::string(ExitTitle), std::string(ExitQuestion), MessageIcon::Question,
                          MessageButtons::YesNoCancel)) {
    case Answer::Yes: return saveForExit() ? ExitDecision::Exit : ExitDecision::Stay;
    case Answer::No: return ExitDecision::Exit;
    default: return ExitDecision::Stay;
    }
}

bool ProjectCommands::saveForExit() { return saveProject() != SaveOutcome::Failed; }

bool ProjectCommands::confirm(std::string_view title, std::string text)
{
    return prompter_.ask(std::string(title), std::move(text), MessageIcon::Warning, MessageButtons::YesNo) ==
           Answer::Yes;
}

FileDialogRequest ProjectCommands::dialogRequest(std::string_view title) const
{
    return {fromUtf8(title), QString::fromStdString(document_.currentFile), shelltext::qt(shelltext::ProjectFilterName),
            shelltext::qt(shelltext::ProjectFilterPattern)};
}

void ProjectCommands::warn(std::string_view text)
{
    prompter_.tell(std::string(ErrorTitle), std::string(text), MessageIcon::Warning);
}

}  // namespace zenod
