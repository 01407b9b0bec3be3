#pragma once
// The configurator's main window: menus, pop-up menus, the three tabs and
// the error area, with the commands of the first two tabs.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <vector>
#include <map>
#include <memory>

#include "dialogs/differences_dialog.h"
#include "dialogs/editing_dialog.h"
#include "model/document.h"
#include "model/editor.h"
#include "simulator/simulator_window.h"
#include "model/prompter.h"
#include "shell/project_commands.h"
#include "shell/menu_commands.h"
#include "views/direction_table.h"
#include "views/time_diagram.h"
#include "settings/settings_write.h"
#include "settings/recent_projects.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QScrollBar;
class QTabBar;
class QTabWidget;
class QTreeWidget;

namespace zenod {

class AboutWindow;
class ImageView;
class Launcher;
class Pictures;
class ClockSource;
class ConfigurationTransfer;
class ControllerCommands;
class ServicePasswordStore;
struct JournalRow;
class ExchangeDialogHost;
class Link;
class LinkTraceFile;
class RememberedFolderDialogs;
class SerialTransport;

struct AboutSettings {
    QString siteUrl;
    QStringList contactLines;  // telephone, e-mail, web address, town and year
};
AboutSettings defaultAboutSettings();

// The main window's controls, by their role.
struct MainControls {
    QTabWidget* mainTabs = nullptr;
    // Tab 1
    ImageView* directionTableView = nullptr;
    QScrollBar* directionTableScroll = nullptr;
    QComboBox* channelCountBox = nullptr;
    QLineEdit* tvp1DelayField = nullptr;
    QLineEdit* tvp2DelayField = nullptr;
    QTabBar* weekdayTabs = nullptr;
    QTreeWidget* calendarList = nullptr;
    QComboBox* copyDayBox = nullptr;
    QPushButton* copyDayButton = nullptr;
    // Tab 2
    ImageView* diagramView = nullptr;
    QScrollBar* stepScrollBar = nullptr;
    QScrollBar* directionScrollBar = nullptr;
    QComboBox* programBox = nullptr;
    QComboBox* copyProgramBox = nullptr;
    QPushButton* copyProgramButton = nullptr;
    // Tab 3
    QPushButton* writeButton = nullptr;
    QPushButton* readButton = nullptr;
    QPushButton* readJournalButton = nullptr;
    QPushButton* infoButton = nullptr;
    QPushButton* bootLoaderButton = nullptr;
    QLineEdit* systemDateField = nullptr;
    QLineEdit* controllerDateField = nullptr;
    QPushButton* readClockButton = nullptr;
    QPushButton* syncClockButton = nullptr;
    QTreeWidget* journalList = nullptr;
    QPushButton* saveJournalButton = nullptr;
    // Error area
    QPlainTextEdit* errorList = nullptr;
    QPushButton* testButton = nullptr;
};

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
        QString settingsFile;
    };

    static constexpr int ClientWidth = 980;
    static constexpr int ClientHeight = 640;
    static constexpr std::chrono::milliseconds RedrawPeriod{150};
    static const QString BaseTitle;

    MainWindow(Document& document, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    const MainControls& controls() const { return ui_; }
    QAction* menuItem(MenuCommand command) const;
    QMenu* directionPopup() const { return directionPopup_; }
    QMenu* stepPopup() const { return stepPopup_; }
    QMenu* calendarPopup() const { return calendarPopup_; }
    PopupContext popupContext() const { return popupContext_; }
    const QImage& diagramImage() const { return diagram_.image(); }
    const QImage& directionImage() const { return directionTable_.image(); }
    AboutWindow* aboutWindow() const { return about_; }
    // The editing dialog open now (at most one: each is modal), or null.
    EditingDialog* editingDialog() const { return editingDialog_; }
    Editor& editor() { return editor_; }

    // The 150 ms redraw of the visible tab.
    void startRedrawLoop();
    void stopRedrawLoop();
    bool redrawLoopActive() const { return redrawTimer_.isActive(); }
    void redrawPass();

    // Shows the document again after it was replaced or changed as a whole:
    // channel count, delay fields, calendar list, both grids.
    void showDocument();

    // The "Файл" commands, the project on the command line and the delay fields.
    ProjectCommands& projectCommands() { return *projectCommands_; }
    // "Записать в ДК" and "Читать из ДК" over the Controller link.
    ConfigurationTransfer& configurationTransfer() { return *transfer_; }
    // The journal, clock, information and service commands.
    ControllerCommands& controllerCommands() { return *commands_; }

    // ProjectViews
    void configurationReplaced() override;
    void titleChanged(const QString& title) override;
    void delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2) override;
    // Puts the file first in "Последние проекты" and keeps the list.
    void projectFileUsed(const QString& path) override;

    // "Последние проекты": one item a recent project, a missing file greyed.
    QMenu* recentProjectsMenu() const { return recentMenu_; }
    void refreshRecentProjects();
    // F5, the "Тест" button's key.
    QAction* testShortcut() const { return testShortcut_; }

    // Commands.
    void chooseShownProgram();
    void redrawCells();
    void redrawDirectionTable();
    // A click on the step grid (eventType 0 left, 1 right) at `pos` in the
    // picture; dialogs and pop-up menus open at `globalPos`.
    void diagramClick(QPoint pos, int eventType, QPoint globalPos);
    void directionTableClick(QPoint pos, int eventType, QPoint globalPos);
    void changeChannelCount();
    // The pop-up menus' items, by the item's number.
    void directionPopupChosen(int item);
    void stepPopupChosen(int item);
    void calendarPopupChosen(int item);
    void copyProgram();
    void copyDayPlan();
    // The editing dialogs; each does nothing while an editing dialog is open.
    void openStepProperties(QPoint globalPos);
    void openCellDialog(CellVariant variant, QPoint globalPos);
    void openDirectionKindDialog(QPoint globalPos);
    void openDirectionCellDialog(int d, int c, QPoint globalPos);
    void openAddAlarm();
    void openEditAlarm();
    // "Имитатор": the checker's gate, then the simulator window.
    void startSimulation();
    SimulatorWindow* simulatorWindow() const { return simulator_; }
    // "Правка": takes the last edit back, or does it again.
    void undo();
    void redo();
    void refreshCalendarList();
    void showCalendarPopup(QPoint globalPos);
    void openHelp();
    void openSite();
    void runBootLoader();
    void openAbout();
    // "Тест": the checker's verdict replaces the ErrorList's text.
    void runTest();
    void showErrorLines(const QStringList& lines, bool append);
    void closeAbout();
    // "Сохранить в файл": the listed journal rows to a text file.
    void saveJournal();
    // "Сервис": asks for the password and runs the operation it selects.
    void runService();
    // The check boxes of the write's safeguards and the transfer follow `safeguards`.
    void applyWriteSafeguards(const WriteSafeguards& safeguards);
    // A check box changed: the transfer follows it and the setting is stored.
    void changeWriteSafeguards();
    // "Сравнить с ДК": reads the Controller's configuration into memory and
    // shows how the open project differs from it.
    void compareWithController();
    // "Экспорт диаграммы…": the shown program's whole time diagram as a PNG,
    // SVG or PDF file, by the chosen file's extension.
    void exportDiagram();
    // "Отчёт…": the commissioning report of the project as an A4 PDF.
    void writeReport();
    // The differences window of the last comparison, or null.
    DifferencesDialog* differencesDialog() const { return differences_; }
    // "Журнал кадров обмена": the file of the last command's frames.
    std::filesystem::path traceFilePath() const;
    // The rows the JournalList shows.
    std::vector<JournalRow> listedJournal() const;
    // The exit question; true when the program may end. Answering Yes saves
    // the project; when that save fails to write, the program stays open.
    bool exitProgram();

signals:
    // The user left the program; the caller ends the event loop with code 0.
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;
    // One ".ptm" file dropped on the window opens as "Открыть" would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildPopups();
    void buildDirectionsTab(QWidget* page);
    void buildProgramsTab(QWidget* page);
    void buildLinkTab(QWidget* page);
    void buildErrorArea(QWidget* central);
    void connectCommands();
    // The keys of the menu items and of "Тест", the recent projects, drops.
    void addDesktopConventions();
    // Back where the window was left, when that is still on a screen.
    void restorePosition();
    void buildControllerLink();
    void buildControllerCommands();
    void showJournal(const std::vector<JournalRow>& rows);
    // After an edit: both grids and the calendar list show the document, the
    // undo items name the steps.
    void afterEdit();
    void updateUndoItems();
    // Shows `dialog` as the one editing dialog; `closed` runs when it closes
    // by any of its buttons.
    void showEditingDialog(EditingDialog* dialog, std::function<void()> closed);
    int calendarDay() const;
    // The file an export writes, with the overwrite question; nothing when
    // the user cancelled.
    std::optional<QString> chooseExportFile(const FileDialogRequest& request, const QString& defaultSuffix);
    int selectedCalendarSlot() const;

    Document& document_;
    Services services_;
    Editor editor_;
    QPointer<EditingDialog> editingDialog_;
    SimulatorMemory simulatorMemory_;
    QPointer<SimulatorWindow> simulator_;
    bool dayFullPending_ = false;
    MainControls ui_;
    std::map<MenuCommand, QAction*> menuItems_;
    QMenu* directionPopup_ = nullptr;
    QMenu* stepPopup_ = nullptr;
    QMenu* calendarPopup_ = nullptr;
    PopupContext popupContext_ = PopupContext::None;
    CanvasText canvasText_;
    TimeDiagram diagram_;
    DirectionTable directionTable_;
    QTimer redrawTimer_;
    AboutWindow* about_ = nullptr;
    std::unique_ptr<ProjectFileDialogs> ownFileDialogs_;
    std::unique_ptr<ProjectCommands> projectCommands_;
    std::unique_ptr<SerialTransport> linkTransport_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<ExchangeDialogHost> exchangeHost_;
    std::unique_ptr<LinkTraceFile> traceFile_;
    QPointer<DifferencesDialog> differences_;
    std::unique_ptr<ConfigurationTransfer> transfer_;
    std::unique_ptr<ClockSource> ownPcClock_;
    std::unique_ptr<ServicePasswordStore> ownPasswords_;
    std::unique_ptr<ControllerCommands> commands_;
    std::unique_ptr<RememberedFolderDialogs> rememberedFolders_;
    ProjectFileDialogs* fileDialogs_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* testShortcut_ = nullptr;
    RecentProjects recent_;
    bool ending_ = false;
};

}  // namespace zenod
