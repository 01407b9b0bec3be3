#pragma once
// The main window's controls by their role, the five tabs by name, and the
// building of each tab's page: where every control sits and what it says.
// The page of "Конфликты" is filled by the window's conflicts area, that of
// "Расчёт цикла" by its timing area.

#include <QImage>
#include <QTabWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTreeWidget;
class QWidget;

namespace zenod {

class ImageView;
class PortBox;

// The main window's tabs, in the order they are shown.
enum class MainTab { Directions, Programs, Conflicts, Timing, Link };

// The main window's controls, by their role.
struct MainControls {
    QTabWidget* mainTabs = nullptr;
    // "Направления,каналы,календарь"
    ImageView* directionTableView = nullptr;
    QScrollBar* directionTableScroll = nullptr;
    QComboBox* channelCountBox = nullptr;
    QLineEdit* tvp1DelayField = nullptr;
    QLineEdit* tvp2DelayField = nullptr;
    QTabBar* weekdayTabs = nullptr;
    QTreeWidget* calendarList = nullptr;
    QComboBox* copyDayBox = nullptr;
    QPushButton* copyDayButton = nullptr;
    // "Программы,фазы,такты"
    ImageView* diagramView = nullptr;
    QScrollBar* stepScrollBar = nullptr;
    QScrollBar* directionScrollBar = nullptr;
    QComboBox* programBox = nullptr;
    QComboBox* copyProgramBox = nullptr;
    QPushButton* copyProgramButton = nullptr;
    // "Связь с ДК"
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
    PortBox* portBox = nullptr;  // "Порт ДК"
    // The error area
    QPlainTextEdit* errorList = nullptr;
    QPushButton* testButton = nullptr;
};

// The page of `tab` among `tabs`' pages (each page is named after its tab),
// or null when `tabs` has none of that name.
QWidget* mainTabPage(const QTabWidget& tabs, MainTab tab);
// Brings `tab` to the front.
void showMainTab(QTabWidget& tabs, MainTab tab);
// The tab in front, or nothing when the front page is none of the five.
std::optional<MainTab> shownMainTab(const QTabWidget& tabs);

// The five tabs with their pages, at the window's place for them.
QTabWidget* buildMainTabs(QWidget* central, MainControls& ui);
// The controls of each page. The views show the given pictures.
void buildDirectionsTab(QWidget* page, MainControls& ui, const QImage* directionTable);
void buildProgramsTab(QWidget* page, MainControls& ui, const QImage* diagram);
void buildLinkTab(QWidget* page, MainControls& ui);
// "Ошибки" with "Тест", below the tabs.
void buildErrorArea(QWidget* central, MainControls& ui);

}  // namespace zenod
