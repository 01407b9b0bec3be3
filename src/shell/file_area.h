#pragma once
// The "Файл" menu's area of the window: its commands over ProjectCommands,
// "Последние проекты", a .ptm file dropped on the window and the question
// at exit. The recent projects and a dropped file open as "Открыть" does.

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/editor.h"
#include "model/prompter.h"
#include "settings/recent_projects.h"
#include "shell/project_commands.h"

class QAction;
class QMenu;
class QMimeData;
class QTimer;
class QWidget;

namespace zenod {

// The one project file a drag carries, or nothing: several files, or a file
// of another kind, are not taken.
std::optional<QString> draggedProjectFile(const QMimeData* data);

class FileArea : public QObject {
    Q_OBJECT
public:
    // The items of "Файл" the area answers.
    struct Items {
        QAction& newProject;
        QAction& openProject;
        QAction& saveProject;
        QAction& saveProjectAs;
    };
    struct Wiring {
        ProjectFileDialogs& fileDialogs;
        // The window's views; a project file used goes to "Последние проекты" here.
        ProjectViews& views;
        std::filesystem::path programDir;
        // The delay fields' edits go through it, so that they can be undone.
        Editor& editor;
        // "Последние проекты" is kept here; the program's settings store when empty.
        QString settingsFile;
        // "Последние проекты" goes at the end of this menu.
        QMenu& fileMenu;
        Items items;
    };

    FileArea(Document& document, Prompter& prompter, Wiring wiring);

    // The "Файл" commands, the project on the command line and the delay fields.
    ProjectCommands& projectCommands() { return commands_; }

    // "Последние проекты": one item a recent project, a missing file greyed.
    QMenu* recentProjectsMenu() const { return recentMenu_; }
    void refreshRecentProjects();
    // Puts the file first in "Последние проекты" and keeps the list.
    void projectFileUsed(const QString& path);
    // A dropped project opens once the drop is over, so that its questions
    // do not hold the program the file came from.
    void openDropped(const QString& path);
    // A project handed over by a second start of the program opens as
    // "Открыть" does, once `window` is free: no dialog, message or menu of
    // the program open, no command running. A later hand-over replaces one
    // still waiting.
    void openHandedOver(const QString& path, const QWidget& window);
    // The exit question; true when the program may end. Answering Yes saves
    // the project; when that save fails to write, the program stays open.
    bool exitConfirmed();

private:
    // The window's views, with the files used taken into the recent list.
    class Views : public ProjectViews {
    public:
        Views(ProjectViews& window, FileArea& area);
        void configurationReplaced() override;
        void titleChanged(const QString& title) override;
        void delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2) override;
        void projectFileUsed(const QString& path) override;

    private:
        ProjectViews& window_;
        FileArea& area_;
    };

    Views views_;
    ProjectCommands commands_;
    QString settingsFile_;
    QMenu* recentMenu_ = nullptr;
    RecentProjects recent_;
    QString handedOver_;
    QTimer* handOverWait_ = nullptr;
};

}  // namespace zenod
