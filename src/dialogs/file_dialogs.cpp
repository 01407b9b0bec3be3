#include "file_dialogs.h"

#include <QFileDialog>

namespace zenod {

std::optional<QString> QtProjectFileDialogs::chooseFileToOpen(const FileDialogRequest& request)
{
    const QString path = QFileDialog::getOpenFileName(parent_, request.title, request.suggestedFile, request.qtFilter());
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> QtProjectFileDialogs::chooseFileToSave(const FileDialogRequest& request)
{
    // The overwrite question is the command's own.
    const QString path = QFileDialog::getSaveFileName(parent_, request.title, request.suggestedFile,
                                                      request.qtFilter(), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

}  // namespace zenod
