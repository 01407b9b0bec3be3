#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>
#include <QTextCursor>
#include <QScrollBar>
#include <QTabWidget>

#include "settings/window_memory.h"
#include "shell/about_window.h"
#include "shell/conflicts_area.h"
#include "shell/controller_area.h"
#include "shell/editing_area.h"
#include "shell/export_area.h"
#include "shell/file_area.h"
#include "shell/launcher.h"
#include "shell/remembered_folders.h"
#include "shell/settings.h"
#include "shell/shell_texts.h"
#include "shell/timing_area.h"
#include "shell/sumo_area.h"
#include "shell/sumo_shell_texts.h"
#include "shell/tools_area.h"
#include "views/image_view.h"
#include "views/pictures/pictures.h"

namespace zenod {

using shelltext::qt;

namespace {

void setErrorTextColour(QPlainTextEdit& errorList, const QColor& colour)
{
    QPalette palette = errorList.palette();
    palette.setColor(QPalette::Text, colour);
    errorList.setPalette(palette);
}

}  // namespace

const QString MainWindow::BaseTitle = qt(ProgramTitle);

AboutSettings defaultAboutSettings()
{
    return {QString::fromUtf8(settings::SiteUrl),
            {QString::fromUtf8(settings::PhoneLine), QString::fromUtf8(settings::EmailLine),
             QString::fromUtf8(settings::SiteLine), QString::fromUtf8(settings::TownLine)}};
}

MainWindow::MainWindow(Document& document, Services services, QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      services_(std::move(services)),
      canvasText_(gridFont()),
      diagram_(services_.pictures, canvasText_),
      directionTable_(services_.pictures, canvasText_)
{
    setWindowTitle(BaseTitle + QStringLiteral("[*]"));
    setFont(gridFont());  // the controls' font: Arial, size 8
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    buildMenus();
    // The fixed layout, in a scroll area: on a screen too small for it (a
    // laptop at 150 %, 1366 x 768 at 125 %) the window shrinks to the screen
    // and the layout scrolls, drawn at the same size.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* central = new QWidget;
    central->setFixedSize(ClientWidth, ClientHeight);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    const QTabWidget* tabs = buildMainTabs(central, ui_);
    buildDirectionsTab(mainTabPage(*tabs, MainTab::Directions), ui_, &directionTable_.image());
    buildProgramsTab(mainTabPage(*tabs, MainTab::Programs), ui_, &diagram_.image());
    // A step's header cell tells the safety findings that name the step.
    ui_.diagramView->setToolTipSource([this](QPoint at) {
        const DiagramHit hit = diagramHitAt(at.x(), at.y(), ui_.stepScrollBar->value(), ui_.directionScrollBar->value());
        return hit.area == DiagramHit::StepHeader ? stepFindings_.textOf(hit.step) : QString();
    });
    buildLinkTab(mainTabPage(*tabs, MainTab::Link), ui_);
    buildErrorArea(central, ui_);

    composeAreas();
    connectCommands();
    addDesktopConventions();

    document_.context.currentProgram = 3;
    editing_->showDocument();
    setMaximumSize(naturalSize(false));
    resize(maximumSize());
    fitOnScreen();
    restorePosition();
    redrawTimer_.setInterval(RedrawPeriod);
    connect(&redrawTimer_, &QTimer::timeout, this, &MainWindow::redrawPass);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    using C = MenuCommand;
    using namespace shelltext;
    struct Item {
        MenuCommand command;
        std::string_view caption;
    };
    auto addMenu = [this](std::string_view title, std::initializer_list<Item> items, bool separatorBeforeLast) {
        QMenu* menu = menuBar()->addMenu(qt(title));
        int index = 0;
        for (const Item& item : items) {
            if (separatorBeforeLast && ++index == int(items.size()))
                menu->addSeparator();
            QAction* action = menu->addAction(qt(item.caption));
            action->setData(numberOf(item.command));
            menuItems_[item.command] = action;
        }
    };
    addMenu(FileMenu,
            {{C::NewProject, NewProjectItem},
             {C::OpenProject, OpenProjectItem},
             {C::SaveProject, SaveProjectItem},
             {C::SaveProjectAs, SaveProjectAsItem},
             {C::Exit, ExitItem}},
            true);
    addMenu(EditMenu, {{C::Undo, UndoItem}, {C::Redo, RedoItem}}, false);
    menuItem(C::Undo)->setShortcut(QKeySequence::Undo);
    menuItem(C::Redo)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addMenu(ToolsMenu,
            {{C::Simulator, SimulatorItem},
             {C::Service, ServiceItem},
             {C::VerifyAfterWrite, VerifyAfterWriteItem},
             {C::BackupBeforeWrite, BackupBeforeWriteItem},
             {C::CompareWithController, CompareWithControllerItem},
             {C::TraceFrames, TraceFramesItem},
             {C::ExportDiagram, ExportDiagramItem},
             {C::Report, ReportItem},
             {C::DiscardUnreadSafety, DiscardSafetyItem},
             {C::ExportSumo, ExportSumoItem},
             {C::ImportCsv, ImportCsvItem},
             {C::SumoFolder, SumoFolderItem}},
            false);
    addMenu(HelpMenu, {{C::Help, HelpItem}, {C::Site, SiteItem}, {C::About, AboutItem}}, false);
}

// Each area gets what it works on; the window keeps the glue between them.
void MainWindow::composeAreas()
{
    using C = MenuCommand;
    ProjectFileDialogs* dialogs = services_.fileDialogs;
    if (!dialogs) {
        ownFileDialogs_ = std::make_unique<QtProjectFileDialogs>(this);
        dialogs = ownFileDialogs_.get();
    }
    rememberedFolders_ = std::make_unique<RememberedFolderDialogs>(*dialogs, services_.settingsFile);
    ProjectFileDialogs& fileDialogs = *rememberedFolders_;
    Prompter& prompter = services_.prompter;

    editing_ = std::make_unique<EditingArea>(
        document_, prompter,
        EditingArea::Wiring{services_.pictures, *this, ui_, diagram_, directionTable_, *menuItem(C::Undo),
                           *menuItem(C::Redo), [this] { files_->projectCommands().colourDelayFields(); },
                           [this](std::string_view chapter) { openHelp(chapter); }});

    conflicts_ = std::make_unique<ConflictsArea>(
        document_, editing_->editor(),
        ConflictsArea::Wiring{*mainTabPage(*ui_.mainTabs, MainTab::Conflicts), services_.pictures, canvasText_,
                              [this] {
                                  setWindowModified(document_.modified);
                                  editing_->updateUndoItems();
                              },
                              {},
                              [this](std::string_view chapter) { openHelp(chapter); },
                              services_.programDir});

    timing_ = std::make_unique<TimingArea>(
        document_, editing_->editor(),
        TimingArea::Wiring{*mainTabPage(*ui_.mainTabs, MainTab::Timing),
                           [this] {
                               setWindowModified(document_.modified);
                               editing_->updateUndoItems();
                           },
                           [this](int program) { ui_.programBox->setCurrentIndex(program); }});

    sumo_ = std::make_unique<SumoArea>(document_, editing_->editor(), prompter,
                                       SumoArea::Wiring{*this, timing_->content(), fileDialogs,
                                                        services_.settingsFile, [this] {
                                                            setWindowModified(document_.modified);
                                                            editing_->updateUndoItems();
                                                        }});

    auto* fileMenu = qobject_cast<QMenu*>(menuItem(C::Exit)->parent());
    files_ = std::make_unique<FileArea>(
        document_, prompter,
        FileArea::Wiring{fileDialogs, *this, services_.programDir, editing_->editor(), services_.settingsFile,
                        *fileMenu,
                        {*menuItem(C::NewProject), *menuItem(C::OpenProject), *menuItem(C::SaveProject),
                         *menuItem(C::SaveProjectAs)}});
    menuItems_[C::RecentProjects] = files_->recentProjectsMenu()->menuAction();
    files_->recentProjectsMenu()->menuAction()->setData(numberOf(C::RecentProjects));

    ControllerArea::Wiring link{services_.pictures, services_.launcher, *this, ui_,
                               {*menuItem(C::Service), *menuItem(C::CompareWithController),
                                *menuItem(C::VerifyAfterWrite), *menuItem(C::BackupBeforeWrite),
                                *menuItem(C::TraceFrames)},
                               fileDialogs, services_.programDir, services_.settingsFile};
    link.pcClock = services_.pcClock;
    link.servicePasswords = services_.servicePasswords;
    link.askServicePassword = services_.askServicePassword;
    link.showErrorLines = [this](const QStringList& lines, bool append) { showErrorLines(lines, append); };
    link.saveProject = [this] {
        switch (files_->projectCommands().saveProject()) {
        case SaveOutcome::Saved: return ProjectSaveResult::Saved;
        case SaveOutcome::Cancelled: return ProjectSaveResult::Cancelled;
        case SaveOutcome::Failed: break;
        }
        return ProjectSaveResult::Failed;
    };
    link.configurationReplaced = [this] {
        files_->projectCommands().colourDelayFields();
        configurationReplaced();
    };
    link.openProject = [this](const QString& path) { files_->projectCommands().openChosenProject(path); };
    controller_ = std::make_unique<ControllerArea>(document_, prompter, std::move(link));

    tools_ = std::make_unique<ToolsArea>(
        document_, prompter,
        ToolsArea::Wiring{services_.pictures, *this, fileDialogs, services_.programDir,
                         [this](const QStringList& lines) {
                             // Every line is there; the first is shown, the scroll bar tells of the rest.
                             showErrorLines(lines, false);
                             ui_.errorList->verticalScrollBar()->setValue(0);
                         },
                         [this] { return editing_->editingDialog() != nullptr; },
                         [this] { openHelp(manualchapter::Simulator); }});
    exports_ = std::make_unique<ExportArea>(document_, prompter, fileDialogs, services_.pictures);
    exports_->setEvaluations([this] { return sumo_->reportEvaluations(); });
}

void MainWindow::connectCommands()
{
    using C = MenuCommand;
    connect(menuItem(C::Exit), &QAction::triggered, this, &QWidget::close);
    connect(menuItem(C::Help), &QAction::triggered, this, [this] { openHelp(chapterInFront()); });
    connect(menuItem(C::Site), &QAction::triggered, this, &MainWindow::openSite);
    connect(menuItem(C::About), &QAction::triggered, this, &MainWindow::openAbout);
    connect(ui_.testButton, &QPushButton::clicked, tools_.get(), &ToolsArea::runTest);
    connect(menuItem(C::Simulator), &QAction::triggered, tools_.get(), &ToolsArea::startSimulation);
    connect(menuItem(C::DiscardUnreadSafety), &QAction::triggered, tools_.get(), &ToolsArea::discardUnreadSafety);
    // Offered only while the project has a companion file that did not read.
    auto* toolsMenu = qobject_cast<QMenu*>(menuItem(C::Simulator)->parent());
    menuItem(C::DiscardUnreadSafety)->setEnabled(false);
    connect(toolsMenu, &QMenu::aboutToShow, this,
            [this] { menuItem(MenuCommand::DiscardUnreadSafety)->setEnabled(tools_->safetyUnread()); });
    connect(menuItem(C::ExportDiagram), &QAction::triggered, this, [this] { exports_->exportDiagram(); });
    connect(menuItem(C::Report), &QAction::triggered, this, [this] { exports_->writeReport(); });
    connect(menuItem(C::ExportSumo), &QAction::triggered, sumo_.get(), &SumoArea::exportToSumo);
    connect(menuItem(C::ImportCsv), &QAction::triggered, sumo_.get(), &SumoArea::importCsv);
    connect(menuItem(C::SumoFolder), &QAction::triggered, sumo_.get(), &SumoArea::chooseSumoFolder);
    // The delay fields are the file commands', their undo steps the editing's.
    for (const auto& [field, which] :
         {std::pair{ui_.tvp1DelayField, DelayField::Tvp1}, std::pair{ui_.tvp2DelayField, DelayField::Tvp2}})
        connect(field, &QLineEdit::textEdited, this, [this, which](const QString& text) {
            files_->projectCommands().delayFieldEdited(which, text);
            editing_->updateUndoItems();
        });
}

QAction* MainWindow::menuItem(MenuCommand command) const
{
    const auto it = menuItems_.find(command);
    return it == menuItems_.end() ? nullptr : it->second;
}

void MainWindow::showTab(MainTab tab)
{
    showMainTab(*ui_.mainTabs, tab);
}

void MainWindow::startRedrawLoop()
{
    redrawTimer_.start();
}

void MainWindow::stopRedrawLoop()
{
    redrawTimer_.stop();
}

void MainWindow::redrawPass()
{
    setWindowModified(document_.modified);
    menuItem(MenuCommand::DiscardUnreadSafety)->setEnabled(tools_->safetyUnread());
    if (!errorLinesStale_ && !ui_.errorList->document()->isEmpty() &&
        editing_->editor().history().changeCount() != errorLinesChanges_)
        markErrorLinesStale();
    if (isMinimized())
        return;
    Configuration& config = document_.project.config;
    switch (shownMainTab(*ui_.mainTabs).value_or(MainTab::Link)) {
    case MainTab::Directions:
        directionTable_.drawDirectionTable(config, ui_.directionTableScroll->value());
        ui_.directionTableView->refresh();
        break;
    case MainTab::Programs: {
        const int program = document_.context.currentProgram;
        diagram_.drawDiagramCells(config, program, ui_.stepScrollBar->value(), ui_.directionScrollBar->value());
        diagram_.drawDirectionColumn(config, ui_.directionScrollBar->value());
        stepFindings_.update(document_.project, program);
        diagram_.drawDiagramHeader(config, program, ui_.stepScrollBar->value(), stepFindings_.flagged());
        ui_.diagramView->refresh();
        break;
    }
    case MainTab::Conflicts: conflicts_->refresh(); break;
    case MainTab::Timing:
        timing_->refresh();
        sumo_->refresh();
        break;
    case MainTab::Link: break;
    }
}

void MainWindow::showErrorLines(const QStringList& lines, bool append)
{
    if (!append || errorLinesStale_)
        ui_.errorList->clear();
    if (errorLinesStale_) {
        setErrorTextColour(*ui_.errorList, Qt::black);
        errorLinesStale_ = false;
    }
    for (const QString& line : lines)
        ui_.errorList->appendPlainText(line);
    errorLinesChanges_ = editing_->editor().history().changeCount();
}

// An edit after "Тест" (or a write, or a read) leaves the verdict about a
// configuration that is no longer there: it turns grey under a line that
// says so, until the next check.
void MainWindow::markErrorLinesStale()
{
    errorLinesStale_ = true;
    setErrorTextColour(*ui_.errorList, Qt::darkGray);
    QTextCursor top(ui_.errorList->document());
    top.movePosition(QTextCursor::Start);
    top.insertText(shelltext::qt(shelltext::StaleVerdictLine) + u'\n');
}

// Another project is shown (opened, created, read, handed over): the
// error area's verdict was about the one before, so it goes.
void MainWindow::configurationReplaced()
{
    ui_.errorList->clear();
    if (errorLinesStale_) {
        setErrorTextColour(*ui_.errorList, Qt::black);
        errorLinesStale_ = false;
    }
    editing_->configurationReplaced();
    errorLinesChanges_ = editing_->editor().history().changeCount();
}

void MainWindow::titleChanged(const QString& title)
{
    // "[*]" is where Qt shows the unsaved-changes mark ("*") while the
    // window is marked modified.
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document_.modified);
}

void MainWindow::delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2)
{
    for (auto [field, colour] : {std::pair{ui_.tvp1DelayField, tvp1}, std::pair{ui_.tvp2DelayField, tvp2}}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, colour);
        field->setPalette(palette);
    }
}

void MainWindow::openHelp(std::string_view chapter)
{
    zenod::openHelp(services_.launcher, services_.prompter,
                    {helpFileCandidates(services_.programDir), services_.manualFolders}, chapter);
}

std::string_view MainWindow::chapterInFront() const
{
    switch (shownMainTab(*ui_.mainTabs).value_or(MainTab::Directions)) {
    case MainTab::Directions: return manualchapter::DirectionsTab;
    case MainTab::Programs: return manualchapter::ProgramsTab;
    case MainTab::Conflicts: return manualchapter::ConflictsTab;
    case MainTab::Timing: return manualchapter::TimingTab;
    case MainTab::Link: return manualchapter::LinkTab;
    }
    return {};
}

void MainWindow::openSite()
{
    if (!services_.about.siteUrl.isEmpty())  // no address was set when the program was built
        openSiteAddress(services_.launcher, services_.prompter, services_.about.siteUrl);
}

void MainWindow::openAbout()
{
    if (!about_) {
        about_ = new AboutWindow(services_.pictures.logo(), services_.about.contactLines, this);
        connect(about_, &QObject::destroyed, this, [this] { about_ = nullptr; });
    }
    about_->show();
    about_->raise();
}

void MainWindow::closeAbout()
{
    if (about_)
        about_->close();
}

bool MainWindow::exitProgram()
{
    if (!files_->exitConfirmed())
        return false;
    stopRedrawLoop();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While the Controller is being talked to, the exchange dialog owns the
    // program: the request is ignored and the transfer goes on.
    if (controller_ && controller_->exchangeOpen()) {
        event->ignore();
        return;
    }
    if (ending_ || !exitProgram()) {
        event->ignore();
        return;
    }
    ending_ = true;
    storeWindowPosition(pos(), services_.settingsFile);
    closeAbout();
    event->accept();
    emit programEnds();
}

void MainWindow::addDesktopConventions()
{
    using C = MenuCommand;
    for (const auto& [command, keys] : {std::pair{C::NewProject, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                        std::pair{C::OpenProject, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                        std::pair{C::SaveProject, QKeySequence(Qt::CTRL | Qt::Key_S)},
                                        std::pair{C::SaveProjectAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                                        std::pair{C::Exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                        std::pair{C::Help, QKeySequence(Qt::Key_F1)}})
        menuItem(command)->setShortcut(keys);

    testShortcut_ = new QAction(ui_.testButton->text(), this);
    testShortcut_->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(testShortcut_);
    connect(testShortcut_, &QAction::triggered, tools_.get(), &ToolsArea::runTest);
    ui_.testButton->setToolTip(qt(shelltext::TestKeyTip));

    // The window takes the drops; its text fields hold digits and dates, not paths.
    setAcceptDrops(true);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setAcceptDrops(false);
    ui_.errorList->setAcceptDrops(false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedProjectFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = draggedProjectFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    files_->openDropped(*path);
}

QRect fittedWindowGeometry(QSize natural, QMargins frame, QRect available)
{
    const QRect inside = available.marginsRemoved(frame);
    QRect client(QPoint(), natural.boundedTo(inside.size()).expandedTo(QSize(1, 1)));
    client.moveCenter(inside.center());
    client.moveLeft(std::max(client.left(), inside.left()));
    client.moveTop(std::max(client.top(), inside.top()));
    return client;
}

QSize MainWindow::naturalSize(bool laidOut) const
{
    // Laid out, what the layout gives the menu bar (its height for the
    // window's width, not its size hint); before, the menu bar's own word.
    const int menu = laidOut ? height() - centralWidget()->height()
                             : std::max(menuBar()->heightForWidth(ClientWidth), menuBar()->sizeHint().height());
    return {ClientWidth, ClientHeight + menu};
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Polished for the platform's style and laid out, the menu bar may be
    // higher than it said when the window was made (under Windows it is):
    // the layout would scroll by those pixels. The size follows; the place
    // stays.
    const QSize natural = naturalSize(true);
    if (natural == maximumSize())
        return;
    const bool full = size() == maximumSize();
    setMaximumSize(natural);
    if (full && screen()) {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        resize(fittedWindowGeometry(natural, frame, screen()->availableGeometry()).size());
    }
}

void MainWindow::fitOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The frame's margins are known once the native window exists (on
    // Windows at once; under X11 only when a window manager has framed it).
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(fittedWindowGeometry(maximumSize(), frame, screen->availableGeometry()));
}

void MainWindow::restorePosition()
{
    const std::optional<QPoint> position = loadWindowPosition(services_.settingsFile);
    if (!position)
        return;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    if (reachableOnScreens(QRect(*position, frameGeometry().size()), screens))
        move(*position);
}

}  // namespace zenod
