#include "launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "files/qt_path.h"
#include "shell/shell_texts.h"

namespace zenod {

void DesktopLauncher::openFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopLauncher::openUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

void DesktopLauncher::startProgram(const QString& path)
{
    QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

namespace {

QString fromPath(const std::filesystem::path& path)
{
    return QDir::cleanPath(qtPathOf(path));
}

constexpr QLatin1StringView ManualContents("index.html");

// The page of `chapter` (or the contents) in the first folder that has it.
QString manualPage(const QStringList& folders, std::string_view chapter)
{
    const QString page = chapter.empty()
                             ? QString(ManualContents)
                             : QString::fromUtf8(chapter.data(), qsizetype(chapter.size())) + QStringLiteral(".html");
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(page);
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

}  // namespace

QStringList helpFileCandidates(const std::filesystem::path& programDir)
{
    return {fromPath(programDir / "help.chm")};
}

QStringList manualFolderCandidates(const QString& executableDir)
{
    const QDir dir(executableDir);
    QStringList folders{QDir::cleanPath(dir.filePath(QStringLiteral("manual")))};
#ifndef Q_OS_WIN
    folders << QDir::cleanPath(dir.filePath(QStringLiteral("../share/doc/zenod/manual")));
#endif
#if defined(ZENOD_BUILD_TREE_ROOT) && defined(ZENOD_BUILD_TREE_MANUAL)
    // Only from the build tree: an installed program names no folder of it.
    const QDir buildTree(dir.filePath(QStringLiteral(ZENOD_BUILD_TREE_ROOT)));
    if (buildTree.exists(QStringLiteral("CMakeCache.txt")))
        folders << QDir::cleanPath(buildTree.filePath(QStringLiteral(ZENOD_BUILD_TREE_MANUAL)));
#endif
    return folders;
}

void openHelp(Launcher& launcher, Prompter& prompter, const HelpPlaces& places, std::string_view chapter)
{
    if (!chapter.empty()) {
        if (const QString page = manualPage(places.manualFolders, chapter); !page.isEmpty()) {
            launcher.openUrl(QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded));
            return;
        }
    }
    for (const QString& file : places.helpFiles) {
        if (QFileInfo(file).isFile()) {
            launcher.openFile(file);
            return;
        }
    }
    if (const QString contents = manualPage(places.manualFolders, {}); !contents.isEmpty()) {
        launcher.openUrl(QUrl::fromLocalFile(contents).toString(QUrl::FullyEncoded));
        return;
    }
    QString text = shelltext::qt(shelltext::HelpMissingText);
    for (const QString& file : places.helpFiles)
        text += u'\n' + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    for (const QString& folder : places.manualFolders)
        text += u'\n' + QDir::toNativeSeparators(QFileInfo(QDir(folder).filePath(ManualContents)).absoluteFilePath());
    prompter.tell(std::string(shelltext::HelpItem), text.toStdString(), MessageIcon::Warning);
}

}  // namespace zenod
