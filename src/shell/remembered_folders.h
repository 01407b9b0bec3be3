#pragma once
// The file dialogs with a memory: a dialog for a kind of file (told by its
// filter's pattern: projects, journals, screenshots, plan pictures) starts
// in the folder a file of that kind was last chosen in, also after a
// restart, unless the command suggests a file of its own (the open project).

#include <QString>

#include "dialogs/file_dialogs.h"

namespace zenod {

class RememberedFolderDialogs : public ProjectFileDialogs {
public:
    // `settingsFile` empty: the program's settings store; otherwise that INI file.
    RememberedFolderDialogs(ProjectFileDialogs& dialogs, QString settingsFile)
        : dialogs_(dialogs), settingsFile_(std::move(settingsFile))
    {
    }

    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override;

private:
    // The request as the dialog is shown it.
    FileDialogRequest startingInLastFolder(const FileDialogRequest& request) const;
    std::optional<QString> remember(const FileDialogRequest& request, std::optional<QString> chosen);

    ProjectFileDialogs& dialogs_;
    QString settingsFile_;
};

}  // namespace zenod
