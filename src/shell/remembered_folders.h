#pragma once
// The file dialogs with a memory: a dialog for a kind of file (told by its
// filter's pattern: projects, journals, screenshots, plan pictures) starts
// in the folder a file of that kind was last chosen in, also after a
// restart, unless the command suggests a file of its own in a folder (the
// open project). Without such a folder it starts in the folder the command
// suggests, else in the user's documents folder: never in the working
// folder, which for a program started from the desktop is nobody's choice.
// A file name suggested without a folder is kept in the folder chosen.

#include <QString>

#include "dialogs/file_dialogs.h"

namespace zenod {

// The user's documents folder (the home folder when there is none).
QString documentsFolder();

class RememberedFolderDialogs : public ProjectFileDialogs {
public:
    // `settingsFile` empty: the program's settings store; otherwise that INI file.
    // `startFolder` empty: the user's documents folder.
    RememberedFolderDialogs(ProjectFileDialogs& dialogs, QString settingsFile, QString startFolder = {});

    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override;

private:
    // The request as the dialog is shown it.
    FileDialogRequest startingInLastFolder(const FileDialogRequest& request) const;
    std::optional<QString> remember(const FileDialogRequest& request, std::optional<QString> chosen);

    ProjectFileDialogs& dialogs_;
    QString settingsFile_;
    QString startFolder_;
};

}  // namespace zenod
