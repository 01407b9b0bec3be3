#pragma once
// The "Файл" commands ("Создать", "Открыть", "Сохранить", "Сохранить как"),
// the project named on the command line, the window title, the ТВП delay
// fields and the save offered at exit. They work on the Document and reach
// the window only through the small interfaces below, so that tests can
// script them and the main window only wires them up.

#include <QColor>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/editor.h"
#include "model/prompter.h"
#include "project/project_texts.h"

namespace zenod {

enum class DelayField { Tvp1, Tvp2 };

// What the main window must show again after a command.
class ProjectViews {
public:
    virtual ~ProjectViews() = default;
    // The Configuration was replaced as a whole ("Создать" or an opened file):
    // show both delay texts (delayFieldText; putting them into the fields is
    // not an edit), refresh the Calendar list, scroll the direction panel to
    // the top and redraw it, and show ChannelCount in the channel-count box.
    virtual void configurationReplaced() = 0;
    virtual void titleChanged(const QString& title) = 0;
    virtual void delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2) = 0;
    // A project file was opened or saved (for "Последние проекты").
    virtual void projectFileUsed(const QString& /*path*/) {}
};

enum class SaveOutcome {
    Saved,
    Cancelled,  // the user closed a dialog or answered No; nothing changed
    Failed,     // the file could not be written; the error has been shown
};

enum class ExitDecision { Exit, Stay };

inline const QColor DelayTooLargeColour{243, 1, 26};
inline const QColor DelayAcceptedColour{255, 255, 255};

// --- Pure helpers ------------------------------------------------------------

// The window title for a CurrentFile: the program's title, the separator and
// the file's name without its folder ("/" and "\" both separate folders);
// the program's title alone when there is no file.
QString titleFor(const QString& currentFile);
// The name part of a path.
QString fileNamePart(const QString& path);
// The save target for a chosen name: unchanged when its extension is "ptm"
// in any letter case, otherwise with ".ptm" appended.
QString withProjectExtension(const QString& path);
// Red for a delay the checker refuses (above 255 s), white otherwise.
QColor delayFieldColour(const std::string& delayText);
// A delay text of the Configuration (Windows-1251) for its field, and back.
QString delayFieldText(const Configuration& config, DelayField field);
std::string delayTextFromField(const QString& fieldText);

// --- The commands --------------------------------------------------------------

class ProjectCommands {
public:
    // Delay edits go through `editor`, so that they can be undone.
    ProjectCommands(Document& document, Prompter& prompter, ProjectFileDialogs& dialogs, ProjectViews& views,
                    std::filesystem::path programDir, Editor& editor);

    // "Создать": after confirmation when there are unsaved changes, empties
    // the Configuration (the channel count stays), deletes the plan file and
    // leaves an unnamed project marked modified.
    void newProject();
    // "Открыть": after confirmation when there are unsaved changes, asks for
    // a file and opens it.
    void openProject();
    // Opens the project at `path` (also the first command-line parameter).
    // True when it was opened; on failure the message has been shown and
    // nothing changed.
    bool openProjectAt(const QString& path);
    // "Открыть" with the file already chosen (a recent project, a dropped
    // file): the question about unsaved changes, then openProjectAt.
    bool openChosenProject(const QString& path);
    // "Сохранить": to CurrentFile without asking, else to a file chosen in
    // the save dialog.
    SaveOutcome saveProject();
    // "Сохранить как": always through the save dialog.
    SaveOutcome saveProjectAs();

    void updateTitle();
    void colourDelayFields();
    // The user changed the text of a delay field.
    void delayFieldEdited(DelayField field, const QString& text);

    // The exit question. Stay when the user cancels it, or asked to save and
    // the file could not be written; Exit otherwise (also when the user
    // cancelled the save dialog).
    ExitDecision confirmExit();
    // The Yes branch of the exit question: saves, and tells whether the exit
    // may go on (false only when writing failed).
    bool saveForExit();

private:
    SaveOutcome save(bool alwaysAskForName);
    SaveOutcome writeTo(const QString& target);
    bool confirm(std::string_view title, std::string text);
    FileDialogRequest dialogRequest(std::string_view title) const;
    void warn(std::string_view text);

    Document& document_;
    Prompter& prompter_;
    ProjectFileDialogs& dialogs_;
    ProjectViews& views_;
    std::filesystem::path programDir_;
    Editor& editor_;
};

}  // namespace zenod
