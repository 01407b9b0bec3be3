#include "shell/main_tabs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>

#include "model/calendar_text.h"
#include "model/configuration.h"
#include "shell/port_selector.h"
#include "shell/shell_texts.h"
#include "views/direction_table.h"
#include "views/image_view.h"
#include "views/time_diagram.h"

namespace zenod {

using shelltext::qt;

namespace {

constexpr int ChannelCountSteps = 8;
const QColor ErrorListBackground{246, 239, 140};

// Each page's object name, by which its tab is found.
constexpr std::pair<MainTab, const char*> PageNames[] = {
    {MainTab::Directions, "directionsPage"},
    {MainTab::Programs, "programsPage"},
    {MainTab::Conflicts, "conflictsPage"},
    {MainTab::Timing, "timingPage"},
    {MainTab::Link, "linkPage"},
};

const char* pageName(MainTab tab)
{
    for (const auto& [which, name] : PageNames)
        if (which == tab)
            return name;
    return "";
}

template <typename W>
W* place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

// A caption above a field: its text at the top, clear of the field below.
QLabel* label(QWidget* parent, std::string_view text, int x, int y, int width, int height)
{
    auto* caption = place(new QLabel(qt(text), parent), x, y, width, height);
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

QPushButton* button(QWidget* parent, std::string_view text, int x, int y, int width, int height)
{
    return place(new QPushButton(qt(text), parent), x, y, width, height);
}

QGroupBox* frame(QWidget* parent, std::string_view title, int x, int y, int width, int height)
{
    return place(new QGroupBox(qt(title), parent), x, y, width, height);
}

QLineEdit* digitsField(QWidget* parent, int x, int y, int width, int height)
{
    auto* field = place(new QLineEdit(parent), x, y, width, height);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

QTreeWidget* columnList(QWidget* parent, std::initializer_list<std::string_view> headers, const QList<int>& widths)
{
    auto* list = new QTreeWidget(parent);
    QStringList captions;
    for (std::string_view header : headers)
        captions << qt(header);
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setUniformRowHeights(true);
    return list;
}

QStringList weekdayNames()
{
    QStringList names;
    for (std::string_view day : shelltext::Weekdays)
        names << qt(day);
    return names;
}

}  // namespace

QWidget* mainTabPage(const QTabWidget& tabs, MainTab tab)
{
    const QString name = QString::fromLatin1(pageName(tab));
    for (int i = 0; i < tabs.count(); ++i)
        if (QWidget* page = tabs.widget(i); page && page->objectName() == name)
            return page;
    return nullptr;
}

void showMainTab(QTabWidget& tabs, MainTab tab)
{
    if (QWidget* page = mainTabPage(tabs, tab))
        tabs.setCurrentWidget(page);
}

std::optional<MainTab> shownMainTab(const QTabWidget& tabs)
{
    const QWidget* shown = tabs.currentWidget();
    for (const auto& [tab, name] : PageNames)
        if (shown && shown->objectName() == QLatin1String(name))
            return tab;
    return std::nullopt;
}

QTabWidget* buildMainTabs(QWidget* central, MainControls& ui)
{
    ui.mainTabs = place(new QTabWidget(central), 5, 25, 970, 470);
    for (const auto& [tab, caption] : {std::pair{MainTab::Directions, shelltext::DirectionsTab},
                                       std::pair{MainTab::Programs, shelltext::ProgramsTab},
                                       std::pair{MainTab::Conflicts, shelltext::ConflictsTab},
                                       std::pair{MainTab::Timing, shelltext::TimingTab},
                                       std::pair{MainTab::Link, shelltext::LinkTab}}) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName(tab)));
        ui.mainTabs->addTab(page, qt(caption));
    }
    return ui.mainTabs;
}

void buildDirectionsTab(QWidget* page, MainControls& ui, const QImage* directionTable)
{
    frame(page, shelltext::CalendarFrame, 450, 5, 440, 410);
    frame(page, {}, 770, 315, 110, 90);

    ui.directionTableView = imageView(page, directionTable, 5, 15, directiontable::Width, directiontable::Height);
    ui.directionTableScroll = place(new QScrollBar(Qt::Vertical, page), 305, 15, 20, 400);
    ui.directionTableScroll->setRange(0, DirectionCount - 1);
    ui.directionTableScroll->setPageStep(directiontable::VisibleRows);

    label(page, shelltext::ChannelCountCaption, 340, 15, 100, 20);
    ui.channelCountBox = place(new QComboBox(page), 340, 30, 45, 20);
    for (int k = 1; k <= ChannelCountSteps; ++k)
        ui.channelCountBox->addItem(QString::number(8 * k));
    label(page, shelltext::Tvp1DelayCaption, 340, 80, 120, 20);
    ui.tvp1DelayField = digitsField(page, 340, 95, 45, 20);
    label(page, shelltext::Tvp2DelayCaption, 340, 125, 120, 20);
    ui.tvp2DelayField = digitsField(page, 340, 140, 45, 20);

    ui.weekdayTabs = place(new QTabBar(page), 460, 25, 300, 30);
    for (const QString& day : weekdayNames())
        ui.weekdayTabs->addTab(day);
    ui.calendarList = place(
        columnList(page, {shelltext::CalendarTimeColumn, shelltext::CalendarProgramColumn}, {55, 55}), 460, 55, 300,
        350);
    ui.calendarList->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int slot = 0; slot < SlotCount; ++slot)
        ui.calendarList->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString()}));

    label(page, shelltext::CopyDayCaption, 775, 325, 100, 20);
    ui.copyDayBox = place(new QComboBox(page), 800, 345, 45, 20);
    ui.copyDayBox->addItems(weekdayNames());
    ui.copyDayButton = button(page, shelltext::OkButton, 800, 375, 45, 20);
}

void buildProgramsTab(QWidget* page, MainControls& ui, const QImage* diagramPicture)
{
    frame(page, {}, 865, 345, 90, 90);
    ui.diagramView = imageView(page, diagramPicture, 5, 15, diagram::Width, diagram::Height);
    ui.stepScrollBar = place(new QScrollBar(Qt::Horizontal, page), 0, 415, 830, 25);
    ui.stepScrollBar->setRange(0, StepCount - 1);
    ui.stepScrollBar->setPageStep(diagram::VisibleSteps);
    ui.directionScrollBar = place(new QScrollBar(Qt::Vertical, page), 835, 10, 20, 400);
    ui.directionScrollBar->setRange(0, DirectionCount - 1);
    ui.directionScrollBar->setPageStep(diagram::VisibleDirections);

    label(page, shelltext::ProgramCaption, 870, 10, 100, 20);
    ui.programBox = place(new QComboBox(page), 870, 25, 65, 20);
    for (int p = 0; p < ProgramCount; ++p)
        ui.programBox->addItem(QString::fromStdString(programName(p)));
    label(page, shelltext::CopyProgramCaption, 870, 355, 90, 20);
    ui.copyProgramBox = place(new QComboBox(page), 870, 375, 65, 20);
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        ui.copyProgramBox->addItem(QString::number(p + 1));
    ui.copyProgramButton = button(page, shelltext::OkButton, 870, 405, 45, 20);
}

void buildLinkTab(QWidget* page, MainControls& ui)
{
    frame(page, shelltext::ConfigurationFrame, 10, 20, 150, 125);
    frame(page, shelltext::FirmwareFrame, 10, 150, 150, 85);
    frame(page, shelltext::ClockFrame, 10, 274, 150, 161);
    frame(page, shelltext::JournalFrame, 165, 20, 470, 415);

    ui.writeButton = button(page, shelltext::WriteButton, 40, 65, 85, 20);
    ui.readButton = button(page, shelltext::ReadButton, 40, 90, 85, 20);
    ui.readJournalButton = button(page, shelltext::ReadJournalButton, 40, 115, 85, 20);
    ui.infoButton = button(page, shelltext::InfoButton, 35, 170, 85, 20);
    ui.bootLoaderButton = button(page, shelltext::BootLoaderButton, 35, 195, 85, 20);
    label(page, shelltext::SystemDateCaption, 20, 293, 115, 15);
    ui.systemDateField = place(new QLineEdit(page), 20, 310, 130, 20);
    label(page, shelltext::ControllerDateCaption, 20, 334, 115, 15);
    ui.controllerDateField = place(new QLineEdit(page), 20, 350, 131, 20);
    ui.readClockButton = button(page, shelltext::ReadClockButton, 20, 378, 130, 20);
    ui.syncClockButton = button(page, shelltext::SyncClockButton, 20, 405, 130, 20);

    ui.journalList = place(columnList(page,
                                      {shelltext::JournalTimeColumn, shelltext::JournalChannelColumn,
                                       shelltext::JournalDirectionColumn, shelltext::JournalEventColumn},
                                      {120, 60, 80, 400}),
                           185, 45, 435, 355);
    ui.journalList->setStyleSheet(QStringLiteral(
        "QTreeWidget::item:selected:!active { background: palette(highlight); color: palette(highlighted-text); }"));
    ui.saveJournalButton = button(page, shelltext::SaveJournalButton, 495, 405, 130, 20);

    frame(page, shelltext::PortFrame, 640, 20, 315, 55);
    ui.portBox = place(new PortBox(page), 650, 42, 295, 22);
}

void buildErrorArea(QWidget* central, MainControls& ui)
{
    frame(central, shelltext::ErrorsFrame, 5, 500, 970, 115);
    ui.errorList = place(new QPlainTextEdit(central), 15, 520, 900, 85);
    ui.errorList->setReadOnly(true);
    QPalette palette = ui.errorList->palette();
    palette.setColor(QPalette::Base, ErrorListBackground);
    palette.setColor(QPalette::Text, Qt::black);
    ui.errorList->setPalette(palette);
    ui.testButton = button(central, shelltext::TestButton, 925, 520, 45, 20);
}

}  // namespace zenod
