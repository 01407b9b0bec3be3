#include "remembered_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/window_memory.h"

namespace zenod {

namespace {

// A suggestion that names only a folder (or nothing) leaves the start to
// the memory; one that names a file is the command's own choice.
bool suggestsOnlyAFolder(const QString& suggested)
{
    return suggested.isEmpty() || suggested.endsWith(u'/') || suggested.endsWith(u'\\') || QFileInfo(suggested).isDir();
}

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isDir(); }

}  // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

RememberedFolderDialogs::RememberedFolderDialogs(ProjectFileDialogs& dialogs, QString settingsFile, QString startFolder)
    : dialogs_(dialogs), settingsFile_(std::move(settingsFile)), startFolder_(std::move(startFolder))
{
}

FileDialogRequest RememberedFolderDialogs::startingInLastFolder(const FileDialogRequest& request) const
{
    const bool onlyAFolder = suggestsOnlyAFolder(request.suggestedFile);
    if (!onlyAFolder && QFileInfo(request.suggestedFile).isAbsolute())
        return request;
    // The folder a file of this kind was last chosen in (unless removed
    // since), else the command's folder, else the documents.
    QString folder = loadLastFolder(folderKeyOf(request.filterPattern), settingsFile_);
    if (!isFolder(folder))
        folder = onlyAFolder && isFolder(request.suggestedFile) ? request.suggestedFile : QString();
    if (folder.isEmpty())
        folder = startFolder_.isEmpty() ? documentsFolder() : startFolder_;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    FileDialogRequest shown = request;
    shown.suggestedFile = onlyAFolder ? folder : folder + QFileInfo(request.suggestedFile).fileName();
    return shown;
}

std::optional<QString> RememberedFolderDialogs::chooseFileToOpen(const FileDialogRequest& request)
{
    return remember(request, dialogs_.chooseFileToOpen(startingInLastFolder(request)));
}

std::optional<QString> RememberedFolderDialogs::chooseFileToSave(const FileDialogRequest& request)
{
    return remember(request, dialogs_.chooseFileToSave(startingInLastFolder(request)));
}

std::optional<QString> RememberedFolderDialogs::remember(const FileDialogRequest& request, std::optional<QString> chosen)
{
    if (chosen && !chosen->isEmpty())
        storeLastFolder(folderKeyOf(request.filterPattern), QFileInfo(*chosen).absolutePath(), settingsFile_);
    return chosen;
}

}  // namespace zenod
