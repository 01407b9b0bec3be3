#include "remembered_folders.h"

#include <QFileInfo>

#include "settings/window_memory.h"

namespace zenod {

namespace {

// A suggestion that names only a folder (or nothing) leaves the start to
// the memory; one that names a file is the command's own choice.
bool suggestsOnlyAFolder(const QString& suggested)
{
    return suggested.isEmpty() || suggested.endsWith(u'/') || suggested.endsWith(u'\\') || QFileInfo(suggested).isDir();
}

}  // namespace

FileDialogRequest RememberedFolderDialogs::startingInLastFolder(const FileDialogRequest& request) const
{
    if (!suggestsOnlyAFolder(request.suggestedFile))
        return request;
    const QString folder = loadLastFolder(folderKeyOf(request.filterPattern), settingsFile_);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())  // a folder since removed: the command's own start
        return request;
    FileDialogRequest shown = request;
    shown.suggestedFile = folder.endsWith(u'/') ? folder : folder + u'/';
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
