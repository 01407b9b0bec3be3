#include "shell/file_area.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "shell/shell_texts.h"

namespace zenod {

using shelltext::qt;

std::optional<QString> draggedProjectFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().front().toLocalFile();
    if (QFileInfo(path).suffix().compare(QStringLiteral("ptm"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

FileArea::Views::Views(ProjectViews& window, FileArea& area) : window_(window), area_(area) {}

void FileArea::Views::configurationReplaced() { window_.configurationReplaced(); }

void FileArea::Views::titleChanged(const QString& title) { window_.titleChanged(title); }

void FileArea::Views::delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2)
{
    window_.delayFieldsRecoloured(tvp1, tvp2);
}

void FileArea::Views::projectFileUsed(const QString& path) { area_.projectFileUsed(path); }

FileArea::FileArea(Document& document, Prompter& prompter, Wiring wiring)
    : views_(wiring.views, *this),
      commands_(document, prompter, wiring.fileDialogs, views_, wiring.programDir, wiring.editor),
      settingsFile_(wiring.settingsFile)
{
    ProjectCommands* files = &commands_;
    connect(&wiring.items.newProject, &QAction::triggered, this, [files] { files->newProject(); });
    connect(&wiring.items.openProject, &QAction::triggered, this, [files] { files->openProject(); });
    connect(&wiring.items.saveProject, &QAction::triggered, this, [files] { files->saveProject(); });
    connect(&wiring.items.saveProjectAs, &QAction::triggered, this, [files] { files->saveProjectAs(); });

    // Between the file commands and "Выход" (the menu's last item), with a
    // line of its own on either side.
    recentMenu_ = new QMenu(qt(shelltext::RecentProjectsMenu), &wiring.fileMenu);
    QAction* exit = wiring.fileMenu.actions().isEmpty() ? nullptr : wiring.fileMenu.actions().constLast();
    wiring.fileMenu.insertMenu(exit, recentMenu_);
    wiring.fileMenu.insertSeparator(exit);
    // A file may have gone or come back since the list was drawn.
    connect(recentMenu_, &QMenu::aboutToShow, this, &FileArea::refreshRecentProjects);
    recent_ = loadRecentProjects(settingsFile_);
    refreshRecentProjects();
}

void FileArea::refreshRecentProjects()
{
    recentMenu_->clear();
    int number = 0;
    for (const QString& path : recent_.paths()) {
        const bool present = QFileInfo(path).isFile();
        QString caption = qt(shelltext::RecentProjectItemPattern)
                              .arg(QString::number(++number),
                                   QDir::toNativeSeparators(path).replace(u'&', QStringLiteral("&&")));
        if (!present)
            caption += qt(shelltext::MissingFileSuffix);
        QAction* item = recentMenu_->addAction(caption);
        item->setData(path);
        item->setEnabled(present);
        connect(item, &QAction::triggered, this, [this, path] { commands_.openChosenProject(path); });
    }
    recentMenu_->menuAction()->setEnabled(!recent_.paths().isEmpty());
}

void FileArea::projectFileUsed(const QString& path)
{
    recent_.add(path);
    storeRecentProjects(recent_, settingsFile_);
    refreshRecentProjects();
}

void FileArea::openDropped(const QString& path)
{
    QMetaObject::invokeMethod(this, [this, path] { commands_.openChosenProject(path); }, Qt::QueuedConnection);
}

void FileArea::openHandedOver(const QString& path, const QWidget& window)
{
    using namespace std::chrono_literals;
    handedOver_ = path;
    if (!handOverWait_) {
        handOverWait_ = new QTimer(this);
        handOverWait_->setInterval(200ms);
    }
    handOverWait_->disconnect();
    QPointer<const QWidget> shown(&window);
    connect(handOverWait_, &QTimer::timeout, this, [this, shown] {
        // A question, a transfer or the simulator holds the program: the
        // project waits, so that nothing opens in the middle of them.
        if (shown && (!shown->isEnabled() || QApplication::activeModalWidget() || QApplication::activePopupWidget()))
            return;
        handOverWait_->stop();
        const QString path = std::exchange(handedOver_, QString());
        if (shown && !path.isEmpty())
            commands_.openChosenProject(path);
    });
    handOverWait_->start();
}

bool FileArea::exitConfirmed() { return commands_.confirmExit() == ExitDecision::Exit; }

}  // namespace zenod
