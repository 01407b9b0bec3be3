#include "launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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

QStringList helpFileCandidates(const std::filesystem::path& programDir)
{
    const std::u8string helpFile = (programDir / "help.chm").u8string();
    return {QDir::cleanPath(QString::fromUtf8(reinterpret_cast<const char*>(helpFile.data()), qsizetype(helpFile.size())))};
}

void openHelp(Launcher& launcher, Prompter& prompter, const QStringList& candidates)
{
    for (const QString& file : candidates) {
        if (QFileInfo(file).isFile()) {
            launcher.openFile(file);
            return;
        }
    }
    QString text = shelltext::qt(shelltext::HelpMissingText);
    for (const QString& file : candidates)
        text += u'\n' + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    prompter.tell(std::string(shelltext::HelpItem), text.toStdString(), MessageIcon::Warning);
}

}  // namespace zenod
