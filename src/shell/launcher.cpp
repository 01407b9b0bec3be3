#include "launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "files/qt_path.h"
#include "shell/shell_texts.h"

namespace zenod {

bool DesktopLauncher::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopLauncher::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool DesktopLauncher::startProgram(const QString& path)
{
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void openSiteAddress(Launcher& launcher, Prompter& prompter, const QString& url)
{
    if (!launcher.openUrl(url))
        prompter.tell(std::string(shelltext::SiteItem), (shelltext::qt(shelltext::NoBrowserText) + u'\n' + url).toStdString(),
                      MessageIcon::Warning);
}

void startBootLoader(Launcher& launcher, Prompter& prompter, const QString& program)
{
    const QString shown = QDir::toNativeSeparators(program);
    if (!QFileInfo(program).isFile()) {
        prompter.tell(std::string(shelltext::BootLoaderTitle),
                      (shelltext::qt(shelltext::BootLoaderMissingText) + u'\n' + shown).toStdString(), MessageIcon::Warning);
        return;
    }
    if (!launcher.startProgram(program))
        prompter.tell(std::string(shelltext::BootLoaderTitle),
                      (shelltext::qt(shelltext::BootLoaderNotStartedText) + u'\n' + shown).toStdString(), MessageIcon::Warning);
}

namespace {

QString fromPath(const std::filesystem::path& path)
{
    return QDir::cleanPath(qtPathOf(path));
}

constexpr QLatin1StringView ManualContents("index.html");

// The address of `chapter` (or of the contents) in the first folder that has
// its page, with the chapter's section as the fragment; empty when none has.
QString manualPage(const QStringList& folders, std::string_view chapter)
{
    const QString named = QString::fromUtf8(chapter.data(), qsizetype(chapter.size()));
    const qsizetype hash = named.indexOf(u'#');
    const QString section = hash < 0 ? QString() : named.mid(hash + 1);
    const QString page = chapter.empty() ? QString(ManualContents) : named.left(hash) + QStringLiteral(".html");
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(page);
        if (!QFileInfo(file).isFile())
            continue;
        QUrl url = QUrl::fromLocalFile(file);
        if (!section.isEmpty())
            url.setFragment(section);
        return url.toString(QUrl::FullyEncoded);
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
    const auto noProgramFor = [&prompter](const QString& file) {
        prompter.tell(std::string(shelltext::HelpItem),
                      (shelltext::qt(shelltext::HelpNotOpenedText) + u'\n' + QDir::toNativeSeparators(file)).toStdString(),
                      MessageIcon::Warning);
    };
    // A page of the manual is already an address (with its section).
    const auto openPage = [&](const QString& address) {
        if (!launcher.openUrl(address))
            noProgramFor(QUrl(address).toLocalFile());
    };
    if (!chapter.empty()) {
        if (const QString page = manualPage(places.manualFolders, chapter); !page.isEmpty()) {
            openPage(page);
            return;
        }
    }
    for (const QString& file : places.helpFiles) {
        if (QFileInfo(file).isFile()) {
            if (!launcher.openFile(file))
                noProgramFor(file);
            return;
        }
    }
    if (const QString contents = manualPage(places.manualFolders, {}); !contents.isEmpty()) {
        openPage(contents);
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
