#pragma once
// The configurator's main window: it builds the menus, the four tabs and
// the error area, runs the redraw of the shown tab, and composes the areas
// that answer the commands: the file commands, the editing, the safety
// tables ("Конфликты"), the Controller, the tools and the exports.

#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/prompter.h"
#include "shell/main_tabs.h"
#include "shell/menu_commands.h"
#include "shell/project_commands.h"
#include "shell/step_findings.h"
#include "views/direction_table.h"
#include "views/time_diagram.h"

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;

namespace zenod {

class AboutWindow;
class ClockSource;
class ConflictsArea;
class TimingArea;
class SumoArea;
class ControllerArea;
class EditingArea;
class ExportArea;
class FileArea;
class Launcher;
class Pictures;
class RememberedFolderDialogs;
class ServicePasswordStore;
class ToolsArea;

struct AboutSettings {
    QString siteUrl;
    QStringList contactLines;  // telephone, e-mail, web address, town and year
};
AboutSettings defaultAboutSettings();

// Where the main window's client area goes on a screen's free area
// `available`: its natural size, or less where the screen (less the
// window's frame) is smaller; centred, and never with its frame above or
// left of the area, so the title bar can always be reached.
QRect fittedWindowGeometry(QSize natural, QMargins frame, QRect available);

class MainWindow : public QMainWindow, public ProjectViews {
    Q_OBJECT
public:
    struct Services {
        Prompter& prompter;
        Launcher& launcher;
        const Pictures& pictures;
        AboutSettings about;
        std::filesystem::path programDir;
        // The open and save dialogs of the file commands; the window's own
        // file dialogs when not given.
        ProjectFileDialogs* fileDialogs = nullptr;
        // The PC's clock for "Работа с RTC"; the system's local time when not given.
        const ClockSource* pcClock = nullptr;
        // The service passwords; the program's settings when not given.
        const ServicePasswordStore* servicePasswords = nullptr;
        // Asks for the service password ("Сервис", "Пароль", masked); a
        // closed dialog gives an empty text. A QInputDialog when not given.
        std::function<QString()> askServicePassword = nullptr;
        // The INI file of the window's settings (the safeguards of a
        // write); the program's settings store when empty.
        QString settingsFile = {};
        // Where "Справка" looks for the user manual when there is no help
        // file (manualFolderCandidates); nowhere when not given.
        QStringList manualFolders = {};
    };

    static constexpr int ClientWidth = 980;
    static constexpr int ClientHeight = 640;
    static constexpr std::chrono::milliseconds RedrawPeriod{150};
    static const QString BaseTitle;

    MainWindow(Document& document, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const MainControls& controls() const { return ui_; }
    QAction* menuItem(MenuCommand command) const;
    const QImage& diagramImage() const { return diagram_.image(); }
    // The findings the step grid's header marks, as last drawn.
    const StepFindings& stepFindings() const { return stepFindings_; }
    const QImage& directionImage() const { return directionTable_.image(); }
    AboutWindow* aboutWindow() const { return about_; }
    // F5, the "Тест" button's key.
    QAction* testShortcut() const { return testShortcut_; }

    // The window's areas.
    FileArea& files() { return *files_; }
    EditingArea& editing() { return *editing_; }
    ConflictsArea& conflicts() { return *conflicts_; }
    TimingArea& timing() { return *timing_; }
    SumoArea& sumo() { return *sumo_; }
    ControllerArea& controller() { return *controller_; }
    ToolsArea& tools() { return *tools_; }
    ExportArea& exports() { return *exports_; }

    // Brings a tab to the front.
    void showTab(MainTab tab);
    // The 150 ms redraw of the visible tab.
    void startRedrawLoop();
    void stopRedrawLoop();
    bool redrawLoopActive() const { return redrawTimer_.isActive(); }
    void redrawPass();

    // The error area's lines: replacing its text, or after it.
    void showErrorLines(const QStringList& lines, bool append);
    // Whether the error area's text is about an earlier state of the
    // configuration (marked so by the redraw after an edit).
    bool errorLinesStale() const { return errorLinesStale_; }

    // ProjectViews
    void configurationReplaced() override;
    void titleChanged(const QString& title) override;
    void delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2) override;

    // "Справка" and F1: the help file, else the manual's contents; with a
    // chapter (manualchapter), that page of the manual first.
    void openHelp(std::string_view chapter = {});
    // The manual's chapter of the tab in front ("Справка" and F1 open it).
    std::string_view chapterInFront() const;
    void openSite();
    void openAbout();
    void closeAbout();
    // The exit question; true when the program may end (the redraw has
    // stopped then). Answering Yes saves the project; when that save fails
    // to write, the program stays open.
    bool exitProgram();

signals:
    // The user left the program; the caller ends the event loop with code 0.
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first show: the menu bar's height is the style's only now.
    void showEvent(QShowEvent* event) override;
    // One ".ptm" file dropped on the window opens as "Открыть" would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void composeAreas();
    void connectCommands();
    // The keys of the menu items and of "Тест", and the drops.
    void addDesktopConventions();
    // As large as the layout, or as the screen's free area when that is
    // smaller, centred on it with the title bar on the screen.
    void fitOnScreen();
    // The layout's size with the menu bar above it, `laidOut` or not yet.
    QSize naturalSize(bool laidOut) const;
    bool shownOnce_ = false;
    // Back where the window was left, when that is still on a screen.
    void restorePosition();

    Document& document_;
    Services services_;
    MainControls ui_;
    std::map<MenuCommand, QAction*> menuItems_;
    CanvasText canvasText_;
    TimeDiagram diagram_;
    DirectionTable directionTable_;
    // The safety findings of the program the step grid shows (its header).
    StepFindings stepFindings_;
    QTimer redrawTimer_;
    AboutWindow* about_ = nullptr;
    QAction* testShortcut_ = nullptr;
    std::unique_ptr<ProjectFileDialogs> ownFileDialogs_;
    std::unique_ptr<RememberedFolderDialogs> rememberedFolders_;
    // Declared in the order they are made; each may use the ones above it.
    std::unique_ptr<EditingArea> editing_;
    std::unique_ptr<ConflictsArea> conflicts_;
    std::unique_ptr<TimingArea> timing_;
    std::unique_ptr<SumoArea> sumo_;
    std::unique_ptr<FileArea> files_;
    std::unique_ptr<ControllerArea> controller_;
    std::unique_ptr<ToolsArea> tools_;
    std::unique_ptr<ExportArea> exports_;
    bool ending_ = false;
    // The history's change count when the error area was last written.
    std::uint64_t errorLinesChanges_ = 0;
    bool errorLinesStale_ = false;
    void markErrorLinesStale();
};

}  // namespace zenod
