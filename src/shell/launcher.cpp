#include "launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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

}  // namespace zenod
