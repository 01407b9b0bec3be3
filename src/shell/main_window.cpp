#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "checker/checker.h"
#include "compare/configuration_diff.h"
#include "files/qt_path.h"
#include "link/configuration_transfer.h"
#include "link/controller_commands.h"
#include "settings/settings_passwords.h"
#include "settings/settings_write.h"
#include "settings/window_memory.h"
#include "dialogs/exchange_dialog.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "model/calendar_text.h"
#include "shell/about_window.h"
#include "views/image_view.h"
#include "shell/launcher.h"
#include "shell/link_trace_file.h"
#include "shell/remembered_folders.h"
#include "views/pictures/pictures.h"
#include "shell/settings.h"
#include "project/project_texts.h"
#include "report/diagram_export.h"
#include "report/report_pdf.h"
#include "report/report_texts.h"

namespace zenod {

const QString MainWindow::BaseTitle = QString::fromUtf8(ProgramTitle.data(), qsizetype(ProgramTitle.size()));

namespace {

constexpr int ChannelCountSteps = 8;
const QStringList WeekdayNames = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                                  QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"),
                                  QStringLiteral("Вс")};
const QColor ErrorListBackground{246, 239, 140};

template <typename W>
W* place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

// A caption above a field: its text at the top, clear of the field below.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int width, int height)
{
    auto* caption = place(new QLabel(text, parent), x, y, width, height);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return caption;
}

// An image view whose inside, within its 1-pixel frame, is exactly the
// picture's width x height at (x, y).
ImageView* imageView(QWidget* parent, const QImage* canvas, int x, int y, int width, int height)
{
    auto* view = new ImageView(parent);
    const int frame = view->frameWidth();
    view->setGeometry(x - frame, y - frame, width + 2 * frame, height + 2 * frame);
    view->setCanvas(canvas);
    return view;
}

// Moves a scroll bar by whole wheel notches, as many lines a notch as the
// desktop says.
void scrollBy(QScrollBar* bar, int notches)
{
    if (notches != 0)
        bar->setValue(bar->value() + notches * QApplication::wheelScrollLines());
}

QPushButton* button(QWidget* parent, const QString& text, int x, int y, int width, int height)
{
    return place(new QPushButton(text, parent), x, y, width, height);
}

QGroupBox* frame(QWidget* parent, const QString& title, int x, int y, int width, int height)
{
    return place(new QGroupBox(title, parent), x, y, width, height);
}

QLineEdit* digitsField(QWidget* parent, int x, int y, int width, int height)
{
    auto* field = place(new QLineEdit(parent), x, y, width, height);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

QTreeWidget* columnList(QWidget* parent, const QStringList& headers, const QList<int>& widths)
{
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setUniformRowHeights(true);
    return list;
}

}  // namespace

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
      editor_(document_, services_.prompter),
      canvasText_(gridFont()),
      diagram_(services_.pictures, canvasText_),
      directionTable_(services_.pictures, canvasText_)
{
    setWindowTitle(BaseTitle + QStringLiteral("[*]"));
    setFont(gridFont());  // the controls' font: Arial, size 8
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    buildMenus();
    buildPopups();
    auto* central = new QWidget(this);
    central->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(central);

    ui_.mainTabs = place(new QTabWidget(central), 5, 25, 970, 470);
    auto* directionsPage = new QWidget;
    auto* programsPage = new QWidget;
    auto* linkPage = new QWidget;
    ui_.mainTabs->addTab(directionsPage, QStringLiteral("Направления,каналы,календарь"));
    ui_.mainTabs->addTab(programsPage, QStringLiteral("Программы,фазы,такты"));
    ui_.mainTabs->addTab(linkPage, QStringLiteral("Связь с ДК"));
    buildDirectionsTab(directionsPage);
    buildProgramsTab(programsPage);
    buildLinkTab(linkPage);
    buildErrorArea(central);

    ProjectFileDialogs* dialogs = services_.fileDialogs;
    if (!dialogs) {
        ownFileDialogs_ = std::make_unique<QtProjectFileDialogs>(this);
        dialogs = ownFileDialogs_.get();
    }
    rememberedFolders_ = std::make_unique<RememberedFolderDialogs>(*dialogs, services_.settingsFile);
    fileDialogs_ = rememberedFolders_.get();
    projectCommands_ = std::make_unique<ProjectCommands>(document_, services_.prompter, *fileDialogs_, *this,
                                                         services_.programDir, editor_);
    buildControllerLink();
    buildControllerCommands();
    connectCommands();
    addDesktopConventions();

    document_.context.currentProgram = 3;
    showDocument();
    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    restorePosition();
    redrawTimer_.setInterval(RedrawPeriod);
    connect(&redrawTimer_, &QTimer::timeout, this, &MainWindow::redrawPass);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    using C = MenuCommand;
    struct Item {
        MenuCommand command;
        const char* caption;
    };
    auto addMenu = [this](const QString& title, std::initializer_list<Item> items, bool separatorBeforeLast) {
        QMenu* menu = menuBar()->addMenu(title);
        int index = 0;
        for (const Item& item : items) {
            if (separatorBeforeLast && ++index == int(items.size()))
                menu->addSeparator();
            QAction* action = menu->addAction(QString::fromUtf8(item.caption));
            action->setData(numberOf(item.command));
            menuItems_[item.command] = action;
        }
    };
    addMenu(QStringLiteral("Файл"),
            {{C::NewProject, "Создать"},
             {C::OpenProject, "Открыть"},
             {C::SaveProject, "Сохранить"},
             {C::SaveProjectAs, "Сохранить как"},
             {C::Exit, "Выход"}},
            true);
    addMenu(QStringLiteral("Правка"), {{C::Undo, "Отменить"}, {C::Redo, "Повторить"}}, false);
    menuItem(C::Undo)->setShortcut(QKeySequence::Undo);
    menuItem(C::Redo)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addMenu(QStringLiteral("Инструменты"),
            {{C::Simulator, "Имитатор"},
             {C::Service, "Сервис"},
             {C::VerifyAfterWrite, "Проверять после записи"},
             {C::BackupBeforeWrite, "Сохранять копию перед записью"},
             {C::CompareWithController, "Сравнить с ДК"},
             {C::TraceFrames, "Журнал кадров обмена"},
             {C::ExportDiagram, "Экспорт диаграммы…"},
             {C::Report, "Отчёт…"}},
            false);
    addMenu(QStringLiteral("Помощь"), {{C::Help, "Справка"}, {C::Site, "Сайт"}, {C::About, "О программе"}}, false);
}

void MainWindow::buildPopups()
{
    auto popup = [this](auto items) {
        auto* menu = new QMenu(this);
        for (const auto& [item, caption] : items)
            menu->addAction(QString::fromUtf8(caption))->setData(numberOf(item));
        return menu;
    };
    using D = DirectionPopupItem;
    using S = StepPopupItem;
    using K = CalendarPopupItem;
    directionPopup_ = popup(std::initializer_list<std::pair<D, const char*>>{
        {D::DeleteDirection, "Удалить направление"}, {D::ResetChannels, "Сбросить все номера каналов"}, {D::Cancel, "Отмена"}});
    stepPopup_ = popup(std::initializer_list<std::pair<S, const char*>>{{S::InsertBefore, "Вставить до"},
                                                                         {S::InsertAfter, "Вставить после"},
                                                                         {S::Delete, "Удалить"},
                                                                         {S::DeleteAll, "Удалить все"},
                                                                         {S::Cancel, "Отмена"}});
    calendarPopup_ = popup(std::initializer_list<std::pair<K, const char*>>{
        {K::Add, "Добавить"}, {K::Edit, "Редактировать"}, {K::Delete, "Удалить"}, {K::Cancel, "Отмена"}});
    for (auto [menu, chosen] : {std::pair{directionPopup_, &MainWindow::directionPopupChosen},
                                std::pair{stepPopup_, &MainWindow::stepPopupChosen},
                                std::pair{calendarPopup_, &MainWindow::calendarPopupChosen}})
        connect(menu, &QMenu::triggered, this, [this, chosen](QAction* action) { (this->*chosen)(action->data().toInt()); });
}

void MainWindow::buildDirectionsTab(QWidget* page)
{
    frame(page, QStringLiteral("Календарь"), 450, 5, 440, 410);
    frame(page, QString(), 770, 315, 110, 90);

    ui_.directionTableView = imageView(page, &directionTable_.image(), 5, 15, directiontable::Width,
                                       directiontable::Height);
    ui_.directionTableScroll = place(new QScrollBar(Qt::Vertical, page), 305, 15, 20, 400);
    ui_.directionTableScroll->setRange(0, DirectionCount - 1);
    ui_.directionTableScroll->setPageStep(directiontable::VisibleRows);

    label(page, QStringLiteral("Кол.каналов в ДК "), 340, 15, 100, 20);
    ui_.channelCountBox = place(new QComboBox(page), 340, 30, 45, 20);
    for (int k = 1; k <= ChannelCountSteps; ++k)
        ui_.channelCountBox->addItem(QString::number(8 * k));
    label(page, QStringLiteral("ТВП1 Задержка сек."), 340, 80, 120, 20);
    ui_.tvp1DelayField = digitsField(page, 340, 95, 45, 20);
    label(page, QStringLiteral("ТВП2 Задержка сек."), 340, 125, 120, 20);
    ui_.tvp2DelayField = digitsField(page, 340, 140, 45, 20);

    ui_.weekdayTabs = place(new QTabBar(page), 460, 25, 300, 30);
    for (const QString& day : WeekdayNames)
        ui_.weekdayTabs->addTab(day);
    ui_.calendarList = place(columnList(page, {QStringLiteral("ЧЧ:ММ"), QStringLiteral("Прог.№")}, {55, 55}), 460,
                             55, 300, 350);
    ui_.calendarList->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int slot = 0; slot < SlotCount; ++slot)
        ui_.calendarList->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString()}));

    label(page, QStringLiteral("Копия из сут.плана"), 775, 325, 100, 20);
    ui_.copyDayBox = place(new QComboBox(page), 800, 345, 45, 20);
    ui_.copyDayBox->addItems(WeekdayNames);
    ui_.copyDayButton = button(page, QStringLiteral("Ok"), 800, 375, 45, 20);
}

void MainWindow::buildProgramsTab(QWidget* page)
{
    frame(page, QString(), 865, 345, 90, 90);
    ui_.diagramView = imageView(page, &diagram_.image(), 5, 15, diagram::Width, diagram::Height);
    ui_.stepScrollBar = place(new QScrollBar(Qt::Horizontal, page), 0, 415, 830, 25);
    ui_.stepScrollBar->setRange(0, StepCount - 1);
    ui_.stepScrollBar->setPageStep(diagram::VisibleSteps);
    ui_.directionScrollBar = place(new QScrollBar(Qt::Vertical, page), 835, 10, 20, 400);
    ui_.directionScrollBar->setRange(0, DirectionCount - 1);
    ui_.directionScrollBar->setPageStep(diagram::VisibleDirections);

    label(page, QStringLiteral("Программа № "), 870, 10, 100, 20);
    ui_.programBox = place(new QComboBox(page), 870, 25, 65, 20);
    for (int p = 0; p < ProgramCount; ++p)
        ui_.programBox->addItem(QString::fromStdString(programName(p)));
    label(page, QStringLiteral("Копия из пр.№"), 870, 355, 90, 20);
    ui_.copyProgramBox = place(new QComboBox(page), 870, 375, 65, 20);
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        ui_.copyProgramBox->addItem(QString::number(p + 1));
    ui_.copyProgramButton = button(page, QStringLiteral("Ok"), 870, 405, 45, 20);
}

void MainWindow::buildLinkTab(QWidget* page)
{
    frame(page, QStringLiteral("Конфигурация ДК"), 10, 20, 150, 125);
    frame(page, QStringLiteral("Микропрограмма ДК"), 10, 150, 150, 85);
    frame(page, QStringLiteral("Работа с RTC"), 10, 274, 150, 161);
    frame(page, QStringLiteral("Журнал"), 165, 20, 470, 415);

    ui_.writeButton = button(page, QStringLiteral("Записать в ДК"), 40, 65, 85, 20);
    ui_.readButton = button(page, QStringLiteral("Читать из ДК"), 40, 90, 85, 20);
    ui_.readJournalButton = button(page, QStringLiteral("Читать журнал"), 40, 115, 85, 20);
    ui_.infoButton = button(page, QStringLiteral("Инф.о ДК"), 35, 170, 85, 20);
    ui_.bootLoaderButton = button(page, QStringLiteral("Загрузчик"), 35, 195, 85, 20);
    label(page, QStringLiteral("Системная дата"), 20, 293, 115, 15);
    ui_.systemDateField = place(new QLineEdit(page), 20, 310, 130, 20);
    label(page, QStringLiteral("Дата счит. с ДК"), 20, 334, 115, 15);
    ui_.controllerDateField = place(new QLineEdit(page), 20, 350, 131, 20);
    ui_.readClockButton = button(page, QStringLiteral("Читать время и дату"), 20, 378, 130, 20);
    ui_.syncClockButton = button(page, QStringLiteral("Синхр.часы"), 20, 405, 130, 20);

    ui_.journalList = place(columnList(page,
                                       {QStringLiteral("Время,дата"), QStringLiteral("Канал"),
                                        QStringLiteral("Направление"), QStringLiteral("Событие")},
                                       {120, 60, 80, 400}),
                            185, 45, 435, 355);
    ui_.journalList->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected:!active { background: palette(highlight); color: palette(highlighted-text); }"));
    ui_.saveJournalButton = button(page, QStringLiteral("Сохранить в файл"), 495, 405, 130, 20);
}

void MainWindow::buildErrorArea(QWidget* central)
{
    frame(central, QStringLiteral("Ошибки"), 5, 500, 970, 115);
    ui_.errorList = place(new QPlainTextEdit(central), 15, 520, 900, 85);
    ui_.errorList->setReadOnly(true);
    QPalette palette = ui_.errorList->palette();
    palette.setColor(QPalette::Base, ErrorListBackground);
    palette.setColor(QPalette::Text, Qt::black);
    ui_.errorList->setPalette(palette);
    ui_.testButton = button(central, QStringLiteral("Тест"), 925, 520, 45, 20);
}

void MainWindow::connectCommands()
{
    ProjectCommands* files = projectCommands_.get();
    connect(menuItem(MenuCommand::NewProject), &QAction::triggered, this, [files] { files->newProject(); });
    connect(menuItem(MenuCommand::OpenProject), &QAction::triggered, this, [files] { files->openProject(); });
    connect(menuItem(MenuCommand::SaveProject), &QAction::triggered, this, [files] { files->saveProject(); });
    connect(menuItem(MenuCommand::SaveProjectAs), &QAction::triggered, this, [files] { files->saveProjectAs(); });
    connect(menuItem(MenuCommand::Exit), &QAction::triggered, this, &QWidget::close);
    connect(menuItem(MenuCommand::Help), &QAction::triggered, this, &MainWindow::openHelp);
    connect(menuItem(MenuCommand::Site), &QAction::triggered, this, &MainWindow::openSite);
    connect(menuItem(MenuCommand::About), &QAction::triggered, this, &MainWindow::openAbout);
    connect(ui_.bootLoaderButton, &QPushButton::clicked, this, &MainWindow::runBootLoader);
    connect(ui_.testButton, &QPushButton::clicked, this, &MainWindow::runTest);
    connect(ui_.writeButton, &QPushButton::clicked, this, [this] { transfer_->writeConfiguration(); });
    connect(ui_.readButton, &QPushButton::clicked, this, [this] { transfer_->readConfiguration(); });
    connect(ui_.readJournalButton, &QPushButton::clicked, this, [this] { commands_->readJournal(); });
    connect(ui_.saveJournalButton, &QPushButton::clicked, this, &MainWindow::saveJournal);
    connect(ui_.readClockButton, &QPushButton::clicked, this, [this] { commands_->readClock(); });
    connect(ui_.syncClockButton, &QPushButton::clicked, this, [this] { commands_->synchroniseClock(); });
    connect(ui_.infoButton, &QPushButton::clicked, this, [this] { commands_->showControllerInfo(); });
    connect(menuItem(MenuCommand::Service), &QAction::triggered, this, &MainWindow::runService);
    connect(menuItem(MenuCommand::Simulator), &QAction::triggered, this, &MainWindow::startSimulation);
    connect(menuItem(MenuCommand::CompareWithController), &QAction::triggered, this, &MainWindow::compareWithController);
    connect(menuItem(MenuCommand::ExportDiagram), &QAction::triggered, this, &MainWindow::exportDiagram);
    connect(menuItem(MenuCommand::Report), &QAction::triggered, this, &MainWindow::writeReport);
    for (const MenuCommand toggle :
         {MenuCommand::VerifyAfterWrite, MenuCommand::BackupBeforeWrite, MenuCommand::TraceFrames}) {
        menuItem(toggle)->setCheckable(true);
        connect(menuItem(toggle), &QAction::toggled, this, &MainWindow::changeWriteSafeguards);
    }

    connect(ui_.directionTableScroll, &QScrollBar::valueChanged, this, &MainWindow::redrawDirectionTable);
    connect(ui_.directionTableView, &ImageView::clicked, this, [this](QPoint pos, int type) {
        directionTableClick(pos, type, ui_.directionTableView->lastPressGlobal());
    });
    connect(ui_.diagramView, &ImageView::clicked, this,
            [this](QPoint pos, int type) { diagramClick(pos, type, ui_.diagramView->lastPressGlobal()); });
    connect(ui_.copyProgramButton, &QPushButton::clicked, this, &MainWindow::copyProgram);
    connect(ui_.copyDayButton, &QPushButton::clicked, this, &MainWindow::copyDayPlan);
    connect(menuItem(MenuCommand::Undo), &QAction::triggered, this, &MainWindow::undo);
    connect(menuItem(MenuCommand::Redo), &QAction::triggered, this, &MainWindow::redo);
    connect(ui_.channelCountBox, &QComboBox::activated, this, &MainWindow::changeChannelCount);
    connect(ui_.directionTableView, &ImageView::wheelTurned, this,
            [this](int, int vertical) { scrollBy(ui_.directionTableScroll, vertical); });
    connect(ui_.diagramView, &ImageView::wheelTurned, this, [this](int horizontal, int vertical) {
        scrollBy(ui_.stepScrollBar, horizontal);
        scrollBy(ui_.directionScrollBar, vertical);
    });
    connect(ui_.weekdayTabs, &QTabBar::currentChanged, this, [this] {
        // A selected entry belongs to the day it was chosen on.
        ui_.calendarList->clearSelection();
        ui_.calendarList->setCurrentItem(nullptr);
        refreshCalendarList();
    });
    connect(ui_.calendarList, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { showCalendarPopup(ui_.calendarList->viewport()->mapToGlobal(pos)); });

    connect(ui_.stepScrollBar, &QScrollBar::valueChanged, this, &MainWindow::redrawCells);
    connect(ui_.directionScrollBar, &QScrollBar::valueChanged, this, &MainWindow::redrawCells);
    connect(ui_.programBox, &QComboBox::currentIndexChanged, this, &MainWindow::chooseShownProgram);

    connect(ui_.tvp1DelayField, &QLineEdit::textEdited, this, [this, files](const QString& text) {
        files->delayFieldEdited(DelayField::Tvp1, text);
        updateUndoItems();
    });
    connect(ui_.tvp2DelayField, &QLineEdit::textEdited, this, [this, files](const QString& text) {
        files->delayFieldEdited(DelayField::Tvp2, text);
        updateUndoItems();
    });
    updateUndoItems();
}

QAction* MainWindow::menuItem(MenuCommand command) const
{
    const auto it = menuItems_.find(command);
    return it == menuItems_.end() ? nullptr : it->second;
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
    if (isMinimized())
        return;
    Configuration& config = document_.project.config;
    switch (ui_.mainTabs->currentIndex()) {
    case 0:
        directionTable_.drawDirectionTable(config, ui_.directionTableScroll->value());
        ui_.directionTableView->refresh();
        break;
    case 1: {
        const int program = document_.context.currentProgram;
        diagram_.drawDiagramCells(config, program, ui_.stepScrollBar->value(), ui_.directionScrollBar->value());
        diagram_.drawDirectionColumn(config, ui_.directionScrollBar->value());
        diagram_.drawDiagramHeader(config, program, ui_.stepScrollBar->value());
        ui_.diagramView->refresh();
        break;
    }
    default: break;
    }
}

// The serial link with its exchange dialog, and the write and read
// commands over it.
void MainWindow::buildControllerLink()
{
    linkTransport_ = std::make_unique<SerialTransport>();
    link_ = std::make_unique<Link>(*linkTransport_, services_.prompter, systemPortLocator());
    exchangeHost_ = std::make_unique<ExchangeDialogHost>(this, *link_, services_.pictures.exchangeFrames());
    traceFile_ = std::make_unique<LinkTraceFile>(*link_, services_.prompter, services_.programDir);
    TransferHooks hooks;
    hooks.openExchangeDialog = [this] {
        traceFile_->begin();
        exchangeHost_->openExchangeDialog(ExchangeLayout::WithProgress);
    };
    hooks.closeExchangeDialog = [this] {
        exchangeHost_->closeExchangeDialog();
        traceFile_->end();
    };
    hooks.showProgress = [this](const TransferProgress& progress) { exchangeHost_->showProgress(progress); };
    hooks.showErrorLines = [this](const std::vector<std::string>& lines, bool append) {
        QStringList texts;
        for (const std::string& line : lines)
            texts << QString::fromStdString(line);
        showErrorLines(texts, append);
    };
    hooks.saveProject = [this] {
        switch (projectCommands_->saveProject()) {
        case SaveOutcome::Saved: return ProjectSaveResult::Saved;
        case SaveOutcome::Cancelled: return ProjectSaveResult::Cancelled;
        case SaveOutcome::Failed: break;
        }
        return ProjectSaveResult::Failed;
    };
    hooks.configurationReplaced = [this] {
        projectCommands_->colourDelayFields();
        configurationReplaced();
    };
    transfer_ = std::make_unique<ConfigurationTransfer>(document_, services_.prompter, services_.programDir, *link_,
                                                        std::move(hooks));
    applyWriteSafeguards(loadWriteSafeguards(services_.settingsFile));
}

namespace {

// A clock text in its field; one whose bytes form no date in red.
void showClock(QLineEdit* field, const ClockText& clock)
{
    field->setText(QString::fromStdString(clock.text));
    field->setCursorPosition(0);  // the weekday and date in sight, not the text's end
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, clock.valid ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
    field->setPalette(palette);
}

QString askPasswordInDialog(QWidget* parent)
{
    return QInputDialog::getText(parent, QString::fromUtf8(ServiceTitle.data(), qsizetype(ServiceTitle.size())),
                                 QString::fromUtf8(ServicePasswordPrompt.data(), qsizetype(ServicePasswordPrompt.size())),
                                 QLineEdit::Password);
}

}  // namespace

// The journal, clock, information and service commands over the same link
// and exchange dialog.
void MainWindow::buildControllerCommands()
{
    const ClockSource* pcClock = services_.pcClock;
    if (!pcClock) {
        ownPcClock_ = systemClockSource();
        pcClock = ownPcClock_.get();
    }
    const ServicePasswordStore* passwords = services_.servicePasswords;
    if (!passwords) {
        ownPasswords_ = std::make_unique<SettingsServicePasswords>();
        passwords = ownPasswords_.get();
    }
    if (!services_.askServicePassword)
        services_.askServicePassword = [this] { return askPasswordInDialog(this); };
    ControllerHooks hooks;
    hooks.openExchangeDialog = [this] {
        traceFile_->begin();
        exchangeHost_->openExchangeDialog();
    };
    hooks.closeExchangeDialog = [this] {
        exchangeHost_->closeExchangeDialog();
        traceFile_->end();
    };
    hooks.journalRead = [this](const std::vector<JournalRow>& rows) { showJournal(rows); };
    hooks.clocksRead = [this](const ClockTexts& clocks) {
        showClock(ui_.controllerDateField, clocks.controller);
        showClock(ui_.systemDateField, clocks.system);
    };
    commands_ = std::make_unique<ControllerCommands>(*link_, services_.prompter, *pcClock, *passwords,
                                                     std::move(hooks));
}

void MainWindow::showJournal(const std::vector<JournalRow>& rows)
{
    ui_.journalList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const JournalRow& row : rows)
        items << new QTreeWidgetItem(QStringList{QString::fromStdString(row.dateTime), QString::fromStdString(row.channel),
                                                 QString::fromStdString(row.direction), QString::fromStdString(row.event)});
    ui_.journalList->addTopLevelItems(items);
}

std::vector<JournalRow> MainWindow::listedJournal() const
{
    std::vector<JournalRow> rows;
    for (int i = 0; i < ui_.journalList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui_.journalList->topLevelItem(i);
        rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString(),
                        item->text(3).toStdString()});
    }
    return rows;
}

void MainWindow::saveJournal()
{
    const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
    // The dialog starts in the folder of the project file last opened or saved.
    const std::u8string folder = pathOf(QString::fromStdString(document_.currentFile)).parent_path().u8string();
    const FileDialogRequest request{text(SaveJournalTitle), QString::fromUtf8(folder.data(), qsizetype(folder.size())),
                                    text(JournalFilterName), text(JournalFilterPattern)};
    for (;;) {
        const std::optional<QString> chosen = fileDialogs_->chooseFileToSave(request);
        if (!chosen || chosen->isEmpty())
            return;
        const std::filesystem::path file = withTextExtension(pathOf(*chosen));
        std::error_code error;
        if (std::filesystem::exists(file, error)
            && services_.prompter.show(replaceJournalFileQuestion(file)) != Answer::Yes)
            continue;
        if (!writeJournalFile(file, listedJournal()))
            services_.prompter.show(cannotWriteJournalMessage(file));
        return;
    }
}

void MainWindow::applyWriteSafeguards(const WriteSafeguards& safeguards)
{
    for (const auto& [command, on] : {std::pair{MenuCommand::VerifyAfterWrite, safeguards.verifyAfterWrite},
                                      std::pair{MenuCommand::BackupBeforeWrite, safeguards.backupBeforeWrite},
                                      std::pair{MenuCommand::TraceFrames, safeguards.traceFrames}}) {
        const QSignalBlocker quiet(menuItem(command));
        menuItem(command)->setChecked(on);
    }
    TransferOptions options = transfer_->options();
    options.verifyAfterWrite = safeguards.verifyAfterWrite;
    options.backupBeforeWrite = safeguards.backupBeforeWrite;
    transfer_->setOptions(options);
    traceFile_->setEnabled(safeguards.traceFrames);
}

void MainWindow::changeWriteSafeguards()
{
    const WriteSafeguards safeguards{menuItem(MenuCommand::VerifyAfterWrite)->isChecked(),
                                     menuItem(MenuCommand::BackupBeforeWrite)->isChecked(),
                                     menuItem(MenuCommand::TraceFrames)->isChecked()};
    applyWriteSafeguards(safeguards);
    storeWriteSafeguards(safeguards, services_.settingsFile);
}

std::filesystem::path MainWindow::traceFilePath() const { return traceFile_->path(); }

std::optional<QString> MainWindow::chooseExportFile(const FileDialogRequest& request, const QString& defaultSuffix)
{
    for (;;) {
        std::optional<QString> chosen = fileDialogs_->chooseFileToSave(request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        if (QFileInfo(*chosen).suffix().isEmpty())
            *chosen += u'.' + defaultSuffix;
        const QString question = QFileInfo(*chosen).fileName() + QString::fromUtf8(OverwriteQuestionTail.data(), qsizetype(OverwriteQuestionTail.size()));
        if (!QFileInfo::exists(*chosen) ||
            services_.prompter.ask(std::string(OverwriteTitle), question.toStdString(), MessageIcon::Question,
                                   MessageButtons::YesNo) == Answer::Yes)
            return chosen;
    }
}

namespace {

QString fromUtf8View(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Beside the project file, named after it; a project never saved suggests
// `unnamed` in the working folder.
QString suggestedExport(const std::string& projectFile, const QString& tail, const QString& unnamed)
{
    if (projectFile.empty())
        return unnamed;
    const QFileInfo project(QString::fromStdString(projectFile));
    return project.dir().filePath(project.completeBaseName() + tail);
}

}  // namespace

void MainWindow::exportDiagram()
{
    const int program = document_.context.currentProgram;
    const QString number = QString::number(program + 1);
    const FileDialogRequest request{fromUtf8View(ExportDiagramTitle),
                                    suggestedExport(document_.currentFile, u'_' + number + QStringLiteral(".png"),
                                                    QStringLiteral("программа_") + number + QStringLiteral(".png")),
                                    fromUtf8View(ExportDiagramFilterName), fromUtf8View(ExportDiagramFilterPattern)};
    const std::optional<QString> file = chooseExportFile(request, QStringLiteral("png"));
    if (!file)
        return;
    const DiagramExport status = zenod::exportDiagram(document_.project.config, program, services_.pictures, *file);
    if (const auto message = diagramExportMessage(status, *file))
        services_.prompter.show(*message);
}

void MainWindow::writeReport()
{
    const FileDialogRequest request{fromUtf8View(ReportDialogTitle),
                                    suggestedExport(document_.currentFile, QStringLiteral(".pdf"),
                                                    QStringLiteral("отчёт.pdf")),
                                    fromUtf8View(ReportFilterName), fromUtf8View(ReportFilterPattern)};
    std::optional<QString> file = chooseExportFile(request, QStringLiteral("pdf"));
    if (!file)
        return;
    const ReportSource source{document_.currentFile,
                              QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString()};
    if (!zenod::writeReport(document_.project.config, source, services_.pictures, *file))
        services_.prompter.show(
            {std::string(ErrorTitle), std::string(WriteErrorText) + file->toStdString(), MessageIcon::Error});
}

void MainWindow::compareWithController()
{
    if (commands_->running() || transfer_->running())
        return;
    Configuration held;
    if (transfer_->readIntoMemory(held) != TransferResult::Done)
        return;  // already told
    QStringList lines;
    for (const std::string& line : differences(asControllerHolds(document_.project.config), held))
        lines << QString::fromStdString(line);
    if (differences_)
        differences_->close();
    differences_ = new DifferencesDialog(lines, this);
    differences_->show();
}

void MainWindow::runService()
{
    if (commands_->running() || transfer_->running())
        return;
    const QString entered = services_.askServicePassword();
    const QByteArray utf8 = entered.toUtf8();
    commands_->runService(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void MainWindow::showDocument()
{
    const Configuration& config = document_.project.config;
    const int countIndex = ui_.channelCountBox->findText(QString::number(config.channelCount));
    ui_.channelCountBox->setCurrentIndex(countIndex);
    ui_.tvp1DelayField->setText(delayFieldText(config, DelayField::Tvp1));
    ui_.tvp2DelayField->setText(delayFieldText(config, DelayField::Tvp2));
    {
        const QSignalBlocker blocker(ui_.programBox);
        const int program = document_.context.currentProgram;
        ui_.programBox->setCurrentIndex(program >= 0 && program < ProgramCount ? program : -1);
    }
    refreshCalendarList();
    redrawDirectionTable();
    redrawCells();
}

void MainWindow::configurationReplaced()
{
    // Steps taken on another configuration cannot be taken back on this one.
    editor_.history().clear();
    updateUndoItems();
    ui_.directionTableScroll->setValue(0);
    showDocument();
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

void MainWindow::chooseShownProgram()
{
    document_.context.currentProgram = ui_.programBox->currentIndex();
}

void MainWindow::redrawCells()
{
    diagram_.drawDiagramCells(document_.project.config, document_.context.currentProgram, ui_.stepScrollBar->value(),
                              ui_.directionScrollBar->value());
    ui_.diagramView->refresh();
}

void MainWindow::redrawDirectionTable()
{
    directionTable_.drawDirectionTable(document_.project.config, ui_.directionTableScroll->value());
    ui_.directionTableView->refresh();
}

void MainWindow::startSimulation()
{
    if (simulator_ || editingDialog_)
        return;
    if (!checkConfiguration(document_.project.config).passed()) {
        services_.prompter.tell(std::string(WarningTitle), std::string(SimulationRefusedText), MessageIcon::Warning);
        return;
    }
    SimulatorServices services{services_.pictures, services_.prompter, *fileDialogs_, services_.programDir,
                               document_.project.plan, QString::fromStdString(document_.currentFile), [this] { document_.modified = true; }};
    simulator_ = new SimulatorWindow(document_.project.config, simulatorMemory_, std::move(services), this);
    simulator_->show();
}

void MainWindow::refreshCalendarList()
{
    const int day = ui_.weekdayTabs->currentIndex();
    if (day < 0 || day >= DayCount)
        return;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const CalendarEntry& entry = document_.project.config.calendar[day][slot];
        QTreeWidgetItem* row = ui_.calendarList->topLevelItem(slot);
        row->setText(0, QString::fromStdString(calendarTimeText(entry)));
        row->setText(1, QString::fromStdString(calendarProgramText(entry)));
    }
}

void MainWindow::showCalendarPopup(QPoint globalPos)
{
    popupContext_ = PopupContext::Calendar;
    calendarPopup_->popup(globalPos);
}

void MainWindow::openHelp()
{
    services_.launcher.openFile(QString::fromStdString((services_.programDir / "help.chm").string()));
}

void MainWindow::openSite()
{
    if (!services_.about.siteUrl.isEmpty())  // no address was set when the program was built
        services_.launcher.openUrl(services_.about.siteUrl);
}

void MainWindow::runBootLoader()
{
    services_.launcher.startProgram(QString::fromStdString((services_.programDir / "BootLoader.exe").string()));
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

void MainWindow::runTest()
{
    showErrorLines({QString::fromStdString(checkConfiguration(document_.project.config).text)}, false);
}

void MainWindow::showErrorLines(const QStringList& lines, bool append)
{
    if (!append)
        ui_.errorList->clear();
    for (const QString& line : lines)
        ui_.errorList->appendPlainText(line);
}

void MainWindow::closeAbout()
{
    if (about_)
        about_->close();
}

bool MainWindow::exitProgram()
{
    if (projectCommands_->confirmExit() == ExitDecision::Stay)
        return false;
    stopRedrawLoop();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While the Controller is being talked to, the exchange dialog owns the
    // program: the request is ignored and the transfer goes on.
    if (exchangeHost_ && exchangeHost_->isOpen()) {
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

}  // namespace zenod

// --- Keys, recent projects, dropped files, the window's place -----------------

namespace zenod {

namespace {

const QString MissingFileSuffix = QStringLiteral(" (нет файла)");

// The one project file a drag carries, or nothing: several files, or a file
// of another kind, are not taken.
std::optional<QString> draggedProjectFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().front().toLocalFile();
    if (QFileInfo(path).suffix().compare(QStringLiteral("ptm"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

}  // namespace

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
    connect(testShortcut_, &QAction::triggered, this, &MainWindow::runTest);
    ui_.testButton->setToolTip(QStringLiteral("Тест (F5)"));

    // After the items of "Файл", below a line of their own.
    auto* fileMenu = qobject_cast<QMenu*>(menuItem(C::Exit)->parent());
    fileMenu->addSeparator();
    recentMenu_ = fileMenu->addMenu(QStringLiteral("Последние проекты"));
    recentMenu_->menuAction()->setData(numberOf(C::RecentProjects));
    menuItems_[C::RecentProjects] = recentMenu_->menuAction();
    // A file may have gone or come back since the list was drawn.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::refreshRecentProjects);
    recent_ = loadRecentProjects(services_.settingsFile);
    refreshRecentProjects();

    // The window takes the drops; its text fields hold digits and dates, not paths.
    setAcceptDrops(true);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setAcceptDrops(false);
    ui_.errorList->setAcceptDrops(false);
}

void MainWindow::refreshRecentProjects()
{
    recentMenu_->clear();
    int number = 0;
    for (const QString& path : recent_.paths()) {
        const bool present = QFileInfo(path).isFile();
        QString caption = QStringLiteral("&%1 ").arg(++number) + QDir::toNativeSeparators(path).replace(u'&', QStringLiteral("&&"));
        if (!present)
            caption += MissingFileSuffix;
        QAction* item = recentMenu_->addAction(caption);
        item->setData(path);
        item->setEnabled(present);
        connect(item, &QAction::triggered, this, [this, path] { projectCommands_->openChosenProject(path); });
    }
    recentMenu_->menuAction()->setEnabled(!recent_.paths().isEmpty());
}

void MainWindow::projectFileUsed(const QString& path)
{
    recent_.add(path);
    storeRecentProjects(recent_, services_.settingsFile);
    refreshRecentProjects();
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
    // Opened once the drop is over: its questions must not hold the program
    // the file came from.
    QMetaObject::invokeMethod(this, [this, file = *path] { projectCommands_->openChosenProject(file); },
                              Qt::QueuedConnection);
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
