#include "file_dialogs.h"

#include <QFileDialog>

#include "dialogs/dialog_texts.h"

namespace zenod {

namespace {

// The dialog's own texts, so that they do not depend on Qt's translations.
void nameControls(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(dialogtext::FileLookIn));
    dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8(dialogtext::FileName));
    dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8(dialogtext::FileType));
    dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptSave
                                                 ? QString::fromUtf8(dialogtext::FileSave)
                                                 : QString::fromUtf8(dialogtext::FileOpen));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8(dialogtext::FileCancel));
}

// Qt's own dialog rather than the desktop's: the desktop's speaks the
// system's language, this one Russian as the rest of the program.
std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.suggestedFile, request.qtFilter());
    // The overwrite question is the command's own.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    nameControls(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtProjectFileDialogs::chooseFileToOpen(const FileDialogRequest& request)
{
    return chooseFile(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtProjectFileDialogs::chooseFileToSave(const FileDialogRequest& request)
{
    return chooseFile(parent_, request, QFileDialog::AcceptSave);
}

}  // namespace zenod
