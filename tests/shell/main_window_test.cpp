#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <functional>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "link/configuration_transfer.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "settings/settings_write.h"
#include "shell/about_window.h"
#include "dialogs/editing_dialog.h"
#include "shell/conflicts_area.h"
#include <QTableWidget>

#include "shell/timing_area.h"
#include "views/image_view.h"
#include "shell/shell_texts.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

QStringList captions(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("|") : QString::number(action->data().toInt()) + " " + action->text());
    return result;
}

QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}  // namespace

// The window on screens of every size: as large as its layout where that
// fits, else the screen's free area with the layout scrolling; centred, the
// frame never above or left of the free area. The frame: 8 pixels, a title
// bar of 31. A 1280 x 680 area at 150 % of a 1920 x 1080 screen (less the
// task bar) leaves 1264 x 641 at (8, 31) inside the frame: the 980 x 660
// window gets 980 x 641, its left edge at 8 + (1264 - 980) / 2 = 150, its
// top at 31.
TEST(FittedWindowGeometry, TheWindowFitsEveryScreen)
{
    const QSize natural(980, 660);
    const QMargins frame(8, 31, 8, 8);
    struct Case {
        const char* screen;
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {"1920 x 1080 at 100 %", {0, 0, 1920, 1040}, {470, 202, 980, 660}},
        {"1920 x 1080 at 150 %", {0, 0, 1280, 680}, {150, 31, 980, 641}},
        {"1366 x 768 at 100 %", {0, 0, 1366, 728}, {193, 46, 980, 660}},
        {"1366 x 768 at 125 %", {0, 0, 1093, 582}, {57, 31, 980, 543}},
        {"1280 x 720 at 175 %", {0, 0, 731, 388}, {8, 31, 715, 349}},
        {"a second screen left of the first", {-1366, 0, 1366, 728}, {-1172, 46, 980, 660}},
    };
    for (const Case& c : cases) {
        const QRect client = fittedWindowGeometry(natural, frame, c.available);
        EXPECT_EQ(client, c.expected) << c.screen;
        EXPECT_TRUE(c.available.contains(client.marginsAdded(frame))) << c.screen;
    }
}

// The offscreen platform's screen (800 x 600) is smaller than the layout:
// the window fits it and scrolls.
TEST_F(MainWindowTest, OnASmallScreenTheLayoutScrolls)
{
    const QRect available = window->screen()->availableGeometry();
    ASSERT_LT(available.width(), 980);
    EXPECT_TRUE(available.contains(window->geometry())) << "window at " << window->x() << "," << window->y();
    const auto* scroll = qobject_cast<const QScrollArea*>(window->centralWidget());
    ASSERT_NE(scroll, nullptr);
    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 980 - scroll->viewport()->width());
}

TEST_F(MainWindowTest, WindowMenusAndPopups)
{
    const auto* scroll = qobject_cast<const QScrollArea*>(window->centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget()->size(), QSize(980, 640));
    EXPECT_EQ(window->maximumSize(), QSize(980, 640 + window->menuBar()->sizeHint().height()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Конфигуратор ДК 'Зенод'[*]"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Файл"));
    EXPECT_EQ(captions(menus[0]->menu()), (QStringList{"10 Создать", "11 Открыть", "12 Сохранить",
                                                       "13 Сохранить как", "|", "30 Последние проекты", "|",
                                                       "14 Выход"}));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Правка"));
    EXPECT_EQ(captions(menus[1]->menu()), (QStringList{"22 Отменить", "23 Повторить"}));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Инструменты"));
    EXPECT_EQ(captions(menus[2]->menu()),
              (QStringList{"18 Имитатор", "19 Сервис", "20 Проверять после записи", "21 Сохранять копию перед записью",
                           "24 Сравнить с ДК", "25 Журнал кадров обмена", "26 Экспорт диаграммы…", "27 Отчёт…",
                           "28 Продолжить без таблиц безопасности", "31 Экспорт в SUMO…", "32 Импорт из CSV…",
                           "33 Папка SUMO…"}));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("Помощь"));
    EXPECT_EQ(captions(menus[3]->menu()), (QStringList{"15 Справка", "16 Сайт", "17 О программе"}));
    for (const auto& [command, keys] : {std::pair{MenuCommand::NewProject, "Ctrl+N"}, std::pair{MenuCommand::OpenProject, "Ctrl+O"},
                                        std::pair{MenuCommand::SaveProject, "Ctrl+S"},
                                        std::pair{MenuCommand::SaveProjectAs, "Ctrl+Shift+S"},
                                        std::pair{MenuCommand::Exit, "Ctrl+Q"}, std::pair{MenuCommand::Help, "F1"}})
        EXPECT_EQ(window->menuItem(command)->shortcuts(), QList<QKeySequence>{QKeySequence(QString::fromLatin1(keys))})
            << numberOf(command);
    EXPECT_EQ(window->testShortcut()->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F5)});
    EXPECT_EQ(window->menuItem(MenuCommand::Undo)->shortcuts(), QList<QKeySequence>{QKeySequence::Undo});
    EXPECT_EQ(window->menuItem(MenuCommand::Redo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

    EXPECT_EQ(captions(window->editing().directionPopup()),
              (QStringList{"1 Удалить направление", "3 Сбросить все номера каналов", "2 Отмена"}));
    EXPECT_EQ(captions(window->editing().stepPopup()),
              (QStringList{"1 Вставить до", "2 Вставить после", "3 Удалить", "5 Удалить все", "4 Отмена"}));
    EXPECT_EQ(captions(window->editing().calendarPopup()),
              (QStringList{"1 Добавить", "2 Редактировать", "3 Удалить", "4 Отмена"}));
}

// "Проверять после записи" and "Сохранять копию перед записью": on until
// unchecked, followed by the write at once and kept for the next start.
TEST_F(MainWindowTest, TheWriteSafeguardsAreOnByDefaultAndTheirCheckBoxesPersist)
{
    QAction* verify = window->menuItem(MenuCommand::VerifyAfterWrite);
    QAction* backup = window->menuItem(MenuCommand::BackupBeforeWrite);
    ASSERT_TRUE(verify->isCheckable() && backup->isCheckable());
    EXPECT_TRUE(verify->isChecked());
    EXPECT_TRUE(backup->isChecked());
    EXPECT_TRUE(window->controller().configurationTransfer().options().verifyAfterWrite);
    EXPECT_TRUE(window->controller().configurationTransfer().options().backupBeforeWrite);

    verify->trigger();

    EXPECT_FALSE(window->controller().configurationTransfer().options().verifyAfterWrite);
    EXPECT_TRUE(window->controller().configurationTransfer().options().backupBeforeWrite);
    EXPECT_EQ(loadWriteSafeguards(settingsFile), (WriteSafeguards{false, true}));

    backup->trigger();
    verify->trigger();
    makeWindow();
    EXPECT_TRUE(window->menuItem(MenuCommand::VerifyAfterWrite)->isChecked());
    EXPECT_FALSE(window->menuItem(MenuCommand::BackupBeforeWrite)->isChecked());
    EXPECT_TRUE(window->controller().configurationTransfer().options().verifyAfterWrite);
    EXPECT_FALSE(window->controller().configurationTransfer().options().backupBeforeWrite);
}

// "Журнал кадров обмена": off until checked, kept for the next start
// beside the safeguards of a write.
TEST_F(MainWindowTest, TheFrameTraceIsOffByDefaultAndItsCheckBoxPersists)
{
    QAction* trace = window->menuItem(MenuCommand::TraceFrames);
    ASSERT_TRUE(trace->isCheckable());
    EXPECT_FALSE(trace->isChecked());
    EXPECT_FALSE(window->menuItem(MenuCommand::CompareWithController)->isCheckable());
    EXPECT_EQ(window->controller().traceFilePath(), programDir / "trace.txt");

    trace->trigger();

    EXPECT_EQ(loadWriteSafeguards(settingsFile), (WriteSafeguards{true, true, true}));
    makeWindow();
    EXPECT_TRUE(window->menuItem(MenuCommand::TraceFrames)->isChecked());
    EXPECT_TRUE(window->menuItem(MenuCommand::VerifyAfterWrite)->isChecked());
}

TEST_F(MainWindowTest, EachTabIsFoundByItsNameWithItsControls)
{
    const MainControls& c = ui();
    const std::tuple<MainTab, QString, QWidget*> tabs[] = {
        {MainTab::Link, QStringLiteral("Связь с ДК"), c.writeButton},
        {MainTab::Directions, QStringLiteral("Направления,каналы,календарь"), c.directionTableView},
        {MainTab::Programs, QStringLiteral("Программы,фазы,такты"), c.diagramView},
        {MainTab::Conflicts, QStringLiteral("Конфликты"), window->conflicts().grid()},
        {MainTab::Timing, QStringLiteral("Расчёт цикла"), window->timing().directionTable()},
    };
    for (const auto& [tab, caption, control] : tabs) {
        QWidget* page = mainTabPage(*c.mainTabs, tab);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(c.mainTabs->tabText(c.mainTabs->indexOf(page)), caption);
        EXPECT_TRUE(page->isAncestorOf(control)) << caption.toStdString();
        window->showTab(tab);
        EXPECT_EQ(c.mainTabs->currentWidget(), page);
        EXPECT_EQ(shownMainTab(*c.mainTabs), tab);
    }
    QTabWidget other;
    other.addTab(new QWidget, QStringLiteral("x"));
    EXPECT_EQ(mainTabPage(other, MainTab::Programs), nullptr);
    EXPECT_EQ(shownMainTab(other), std::nullopt);
}

TEST_F(MainWindowTest, ControlsAtTheirPlaces)
{
    const MainControls& c = ui();
    ASSERT_EQ(c.mainTabs->count(), 5);
    EXPECT_EQ(c.mainTabs->tabText(0), QStringLiteral("Направления,каналы,календарь"));
    EXPECT_EQ(c.mainTabs->tabText(1), QStringLiteral("Программы,фазы,такты"));
    EXPECT_EQ(c.mainTabs->tabText(2), QStringLiteral("Конфликты"));
    EXPECT_EQ(c.mainTabs->tabText(3), QStringLiteral("Расчёт цикла"));
    EXPECT_EQ(c.mainTabs->tabText(4), QStringLiteral("Связь с ДК"));

    const std::pair<QWidget*, QRect> places[] = {
        {c.mainTabs, {5, 25, 970, 470}},
        {c.directionTableView, {5, 15, 294, 395}},
        {c.directionTableScroll, {305, 15, 20, 400}},
        {c.channelCountBox, {340, 30, 45, 20}},
        {c.tvp1DelayField, {340, 95, 45, 20}},
        {c.tvp2DelayField, {340, 140, 45, 20}},
        {c.weekdayTabs, {460, 25, 300, 30}},
        {c.calendarList, {460, 55, 300, 350}},
        {c.copyDayBox, {800, 345, 45, 20}},
        {c.copyDayButton, {800, 375, 45, 20}},
        {c.diagramView, {5, 15, 825, 395}},
        {c.stepScrollBar, {0, 415, 830, 25}},
        {c.directionScrollBar, {835, 10, 20, 400}},
        {c.programBox, {870, 25, 65, 20}},
        {c.copyProgramBox, {870, 375, 65, 20}},
        {c.copyProgramButton, {870, 405, 45, 20}},
        {c.writeButton, {40, 65, 85, 20}},
        {c.readButton, {40, 90, 85, 20}},
        {c.readJournalButton, {40, 115, 85, 20}},
        {c.infoButton, {35, 170, 85, 20}},
        {c.bootLoaderButton, {35, 195, 85, 20}},
        {c.systemDateField, {20, 310, 130, 20}},
        {c.controllerDateField, {20, 350, 131, 20}},
        {c.readClockButton, {20, 378, 130, 20}},
        {c.syncClockButton, {20, 405, 130, 20}},
        {c.journalList, {185, 45, 435, 355}},
        {c.saveJournalButton, {495, 405, 130, 20}},
        {c.errorList, {15, 520, 900, 85}},
        {c.testButton, {925, 520, 45, 20}},
    };
    for (const auto& [widget, rect] : places) {
        // An image view's picture fills the place, inside its frame.
        const auto* view = qobject_cast<const ImageView*>(widget);
        const QRect placed = view ? view->contentsRect().translated(view->pos()) : widget->geometry();
        EXPECT_EQ(placed, rect) << widget->metaObject()->className();
    }

    const std::pair<QPushButton*, const char*> buttons[] = {
        {c.writeButton, "Записать в ДК"},   {c.readButton, "Читать из ДК"},
        {c.readJournalButton, "Читать журнал"}, {c.infoButton, "Инф.о ДК"},
        {c.bootLoaderButton, "Загрузчик"},  {c.readClockButton, "Читать время и дату"},
        {c.syncClockButton, "Синхр.часы"},  {c.saveJournalButton, "Сохранить в файл"},
        {c.testButton, "Тест"},             {c.copyDayButton, "Ok"},
        {c.copyProgramButton, "Ok"},
    };
    for (const auto& [widget, text] : buttons)
        EXPECT_EQ(widget->text(), QString::fromUtf8(text));

    QStringList frames;
    for (const QGroupBox* box : window->findChildren<QGroupBox*>())
        frames << box->title();
    for (const char* title : {"Календарь", "Конфигурация ДК", "Микропрограмма ДК", "Работа с RTC", "Журнал", "Ошибки"})
        EXPECT_TRUE(frames.contains(QString::fromUtf8(title))) << title;
    QStringList labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Кол.каналов в ДК ", "ТВП1 Задержка сек.", "ТВП2 Задержка сек.", "Копия из сут.плана",
                             "Программа № ", "Копия из пр.№", "Системная дата", "Дата счит. с ДК"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    EXPECT_TRUE(c.errorList->isReadOnly());
    EXPECT_EQ(c.errorList->palette().color(QPalette::Base), QColor(246, 239, 140));
}

TEST_F(MainWindowTest, InitialContents)
{
    const MainControls& c = ui();
    EXPECT_EQ(comboItems(c.channelCountBox), (QStringList{"8", "16", "24", "32", "40", "48", "56", "64"}));
    EXPECT_EQ(c.channelCountBox->currentText(), "64");
    EXPECT_EQ(c.tvp1DelayField->text(), "0");
    EXPECT_EQ(c.tvp2DelayField->text(), "0");
    EXPECT_EQ(c.programBox->count(), 16);
    EXPECT_EQ(c.programBox->itemText(0), QStringLiteral("1 (КК)"));
    EXPECT_EQ(c.programBox->itemText(1), QStringLiteral("2 (ЖМ)"));
    EXPECT_EQ(c.programBox->itemText(2), QStringLiteral("3 (ОС)"));
    EXPECT_EQ(c.programBox->itemText(15), QStringLiteral("16"));
    EXPECT_EQ(c.programBox->currentText(), "4");
    EXPECT_EQ(document.context.currentProgram, 3);
    EXPECT_EQ(comboItems(c.copyProgramBox).first(), "4");
    EXPECT_EQ(comboItems(c.copyProgramBox).last(), "16");
    EXPECT_EQ(c.copyProgramBox->count(), 13);
    EXPECT_EQ(c.copyDayBox->currentText(), QStringLiteral("Пн"));
    EXPECT_EQ(c.weekdayTabs->count(), 7);
    EXPECT_EQ(c.weekdayTabs->tabText(6), QStringLiteral("Вс"));
    EXPECT_EQ(c.weekdayTabs->currentIndex(), 0);
    ASSERT_EQ(c.calendarList->topLevelItemCount(), 24);
    EXPECT_EQ(c.calendarList->headerItem()->text(0), QStringLiteral("ЧЧ:ММ"));
    EXPECT_EQ(c.calendarList->headerItem()->text(1), QStringLiteral("Прог.№"));
    EXPECT_EQ(c.calendarList->columnWidth(0), 55);
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(c.calendarList->topLevelItem(row)->text(0), "");
    EXPECT_EQ(c.journalList->columnCount(), 4);
    EXPECT_EQ(c.journalList->headerItem()->text(3), QStringLiteral("Событие"));
    EXPECT_EQ(c.directionTableScroll->maximum(), 62);
    EXPECT_EQ(c.stepScrollBar->maximum(), 320);
    EXPECT_EQ(c.directionScrollBar->maximum(), 62);
    EXPECT_TRUE(c.systemDateField->text().isEmpty());
}

// "Тест", then an edit: the verdict is about a configuration that is gone.
// The next redraw marks it so (a line above it, the text grey), and the next
// check replaces it; a redraw without an edit changes nothing.
TEST_F(MainWindowTest, AnEditAfterTheTestMarksTheVerdictStale)
{
    const auto text = [&] { return ui().errorList->toPlainText(); };
    const QString stale = QString::fromUtf8(shelltext::StaleVerdictLine.data(), qsizetype(shelltext::StaleVerdictLine.size()));
    QTest::mouseClick(ui().testButton, Qt::LeftButton);
    const QString verdict = text();
    ASSERT_FALSE(verdict.isEmpty());
    window->redrawPass();
    EXPECT_EQ(text(), verdict);
    EXPECT_FALSE(window->errorLinesStale());

    QTest::keyClicks(ui().tvp1DelayField, QStringLiteral("2"));  // typed: an edit through the editor
    ASSERT_TRUE(document.modified);
    window->redrawPass();
    EXPECT_TRUE(window->errorLinesStale());
    EXPECT_EQ(text(), stale + u'\n' + verdict);
    EXPECT_NE(ui().errorList->palette().color(QPalette::Text), QColor(Qt::black));
    window->redrawPass();
    EXPECT_EQ(text(), stale + u'\n' + verdict) << "marked once";

    QTest::mouseClick(ui().testButton, Qt::LeftButton);
    EXPECT_EQ(text(), verdict);
    EXPECT_FALSE(window->errorLinesStale());
    EXPECT_EQ(ui().errorList->palette().color(QPalette::Text), QColor(Qt::black));

    // Undo is a change too.
    window->menuItem(MenuCommand::Undo)->trigger();
    window->redrawPass();
    EXPECT_TRUE(window->errorLinesStale());
}

TEST_F(MainWindowTest, ProgramBoxChoosesShownProgram)
{
    ui().programBox->setCurrentIndex(7);
    EXPECT_EQ(document.context.currentProgram, 7);
}

TEST_F(MainWindowTest, ChannelCountQuestionBothAnswers)
{
    config().directionKind[0] = KindTransport;
    config().directionChannels[0] = {62, 61, 17, 0, 0, 0, 0};
    QComboBox* box = ui().channelCountBox;

    prompter.answers = {Answer::No};
    box->setCurrentIndex(1);  // "16"
    emit box->activated(1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание!");
    EXPECT_EQ(prompter.shown[0].text,
              "Номера каналов, имеющие значения выше установленного, будут сброшены в нуль\n"
              "Изменить количество каналов в ДК?\n");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(box->currentText(), "64");
    EXPECT_EQ(config().channelCount, 64);
    EXPECT_EQ(config().directionChannels[0][0], 62);
    EXPECT_FALSE(document.modified);

    prompter.answers = {Answer::Yes};
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(config().channelCount, 16);
    EXPECT_EQ(config().directionChannels[0], (std::array<std::uint8_t, 7>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(config().directionMarks[0], 16);
}

TEST_F(MainWindowTest, CalendarListShowsTheChosenDay)
{
    config().calendar[0][0] = {0, 7, 4};
    config().calendar[0][1] = {30, 22, 2};
    config().calendar[3][0] = {5, 6, 12};
    window->editing().refreshCalendarList();
    QTreeWidget* list = ui().calendarList;
    EXPECT_EQ(list->topLevelItem(0)->text(0), "07:00");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "04");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "22:30");
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("02(ЖМ)"));
    for (int row = 2; row < 24; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(0), "");
        EXPECT_EQ(list->topLevelItem(row)->text(1), "");
    }
    ui().weekdayTabs->setCurrentIndex(3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "06:05");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "12");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "");
}

TEST_F(MainWindowTest, OpenedProjectIsShown)
{
    char pattern[] = "/tmp/zenod-shell-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    programDir = dir;
    makeWindow();
    Configuration opened = Configuration::startValues();
    opened.channelCount = 32;
    opened.tvp1Delay = "300";
    opened.tvp2Delay = "";
    opened.calendar[0][0] = {15, 8, 5};
    opened.directionKind[0] = KindTransport;
    ASSERT_EQ(writeProject(dir / "cross5.ptm", Project{opened, {}}), ProjectWriteStatus::Ok);
    ui().directionTableScroll->setValue(7);

    ASSERT_TRUE(window->files().projectCommands().openProjectAt(QString::fromStdString((dir / "cross5.ptm").string())));
    EXPECT_EQ(ui().channelCountBox->currentText(), "32");
    EXPECT_EQ(ui().tvp1DelayField->text(), "300");
    EXPECT_EQ(ui().tvp1DelayField->palette().color(QPalette::Base), QColor(243, 1, 26));
    EXPECT_EQ(ui().tvp2DelayField->text(), "");
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(0), "08:15");
    EXPECT_EQ(ui().directionTableScroll->value(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Конфигуратор ДК 'Зенод'  -  cross5.ptm[*]"));
    EXPECT_FALSE(document.modified);

    config().channelCount = 60;  // not in the list: the box shows nothing rather than a wrong count
    window->editing().showDocument();
    EXPECT_EQ(ui().channelCountBox->currentIndex(), -1);
    std::filesystem::remove_all(dir);
}

TEST_F(MainWindowTest, DelayFieldsKeepTheirTextInTheConfiguration)
{
    ui().tvp1DelayField->setText("");
    QTest::keyClicks(ui().tvp1DelayField, "4a56");
    EXPECT_EQ(ui().tvp1DelayField->text(), "456");  // digits only
    EXPECT_EQ(config().tvp1Delay, "456");
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(ui().tvp1DelayField->palette().color(QPalette::Base), QColor(243, 1, 26));
    QTest::keyClick(ui().tvp1DelayField, Qt::Key_Backspace);
    EXPECT_EQ(ui().tvp1DelayField->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(MainWindowTest, CreateKeepsTheChannelCountAndMarksModified)
{
    config().channelCount = 16;
    config().directionKind[0] = KindTransport;
    window->menuItem(MenuCommand::NewProject)->trigger();
    EXPECT_EQ(config().directionKind[0], KindNone);
    EXPECT_EQ(config().channelCount, 16);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(ui().channelCountBox->currentText(), "16");
}

TEST_F(MainWindowTest, HelpSiteAndLoaderStartFromTheProgramFolder)
{
    QTemporaryDir folder;
    programDir = pathOf(folder.path());
    QFile(folder.filePath(QStringLiteral("help.chm"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("BootLoader.exe"))).open(QIODevice::WriteOnly);
    about.siteUrl = QStringLiteral("https://zenod.example");
    makeWindow();
    window->menuItem(MenuCommand::Help)->trigger();
    window->menuItem(MenuCommand::Site)->trigger();
    ui().bootLoaderButton->click();
    EXPECT_EQ(launcher.files, QStringList{folder.filePath(QStringLiteral("help.chm"))});
    EXPECT_EQ(launcher.urls, QStringList{"https://zenod.example"});
    EXPECT_EQ(launcher.programs, QStringList{folder.filePath(QStringLiteral("BootLoader.exe"))});
    EXPECT_TRUE(prompter.shown.empty());

    about.siteUrl.clear();  // no address set when the program was built: "Сайт" does nothing
    makeWindow();
    window->menuItem(MenuCommand::Site)->trigger();
    EXPECT_EQ(launcher.urls, QStringList{"https://zenod.example"});

    // No program for the address or the help file: said, with what was to open.
    about.siteUrl = QStringLiteral("https://zenod.example");
    makeWindow();
    launcher.succeeds = false;
    window->menuItem(MenuCommand::Site)->trigger();
    window->menuItem(MenuCommand::Help)->trigger();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "Сайт");
    EXPECT_EQ(prompter.shown[0].text, "Адрес сайта открыть не удалось: в системе не задана программа для веб-страниц "
                                      "(браузер).\nhttps://zenod.example");
    EXPECT_EQ(prompter.shown[1].title, "Справка");
    EXPECT_NE(prompter.shown[1].text.find("help.chm"), std::string::npos) << prompter.shown[1].text;
}

// Without a help file or a manual "Справка" says where it looked, never nothing.
TEST_F(MainWindowTest, HelpThatIsMissingSaysWhereItWasLookedFor)
{
    programDir = "/opt/zenod";
    makeWindow();
    window->menuItem(MenuCommand::Help)->trigger();
    EXPECT_TRUE(launcher.files.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Справка");
    EXPECT_EQ(prompter.shown[0].text, "Справка не найдена. Файл справки искался здесь:\n" +
                                          QDir::toNativeSeparators(QStringLiteral("/opt/zenod/help.chm")).toStdString());
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);

    // The manual's contents in every folder it may be in, after the help file.
    prompter.shown.clear();
    const QStringList folders{QStringLiteral("/opt/zenod/manual"), QStringLiteral("/usr/share/doc/zenod/manual")};
    openHelp(launcher, prompter, {{QStringLiteral("/opt/zenod/help.chm")}, folders}, manualchapter::Simulator);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "Справка не найдена. Файл справки искался здесь:\n" +
                  QDir::toNativeSeparators(QStringLiteral("/opt/zenod/help.chm")).toStdString() + "\n" +
                  QDir::toNativeSeparators(QStringLiteral("/opt/zenod/manual/index.html")).toStdString() + "\n" +
                  QDir::toNativeSeparators(QStringLiteral("/usr/share/doc/zenod/manual/index.html")).toStdString());
    EXPECT_TRUE(launcher.urls.isEmpty());
}

namespace {

// A manual's folder with the contents and the pages given.
QString makeManual(const QString& folder, const QStringList& pages)
{
    EXPECT_TRUE(QDir().mkpath(folder));
    for (const QString& page : pages) {
        QFile file(QDir(folder).filePath(page));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    return folder;
}

QString urlOf(const QString& file) { return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded); }

}  // namespace

// F1 with no help file opens the installed manual's contents in the browser,
// as a file address (a folder with a space and Cyrillic in its name).
TEST_F(MainWindowTest, F1WithoutAHelpFileOpensTheManualsContents)
{
    QTemporaryDir root;
    const QString installed = makeManual(root.filePath(QStringLiteral("Программа ДК/manual")), {"index.html"});
    programDir = pathOf(root.path());
    makeWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Without manual folders given, F1 finds nothing and says so.
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(launcher.urls.isEmpty());

    prompter.shown.clear();
    MainWindow::Services services{prompter, launcher, loadedPictures(), about, programDir, &fileDialogs};
    services.settingsFile = settingsFile;
    services.manualFolders = {root.filePath(QStringLiteral("absent")), installed};
    window = std::make_unique<MainWindow>(document, std::move(services));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(launcher.files.isEmpty());
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls[0], urlOf(installed + QStringLiteral("/index.html")));
    EXPECT_EQ(QUrl(launcher.urls[0]).toLocalFile(), QDir(installed).filePath(QStringLiteral("index.html")));
}

// Which page opens: the help file comes first, a chapter asked for opens its
// page when a manual has it, else what "Справка" opens.
TEST(OpenHelp, TheHelpFileThenTheChapterThenTheContents)
{
    QTemporaryDir root;
    const QString help = root.filePath(QStringLiteral("help.chm"));
    QFile(help).open(QIODevice::WriteOnly);
    const QString withChapter = makeManual(root.filePath(QStringLiteral("a")), {"index.html", "simulator.html"});
    const QString contentsOnly = makeManual(root.filePath(QStringLiteral("b")), {"index.html"});
    const QString absent = root.filePath(QStringLiteral("none"));
    struct Case {
        const char* what;
        HelpPlaces places;
        std::string_view chapter;
        QStringList files, urls;
    };
    const Case cases[] = {
        {"the help file before the manual", {{help}, {withChapter}}, {}, {help}, {}},
        {"the manual when the help file is not there", {{absent + "/help.chm"}, {absent, contentsOnly, withChapter}}, {},
         {}, {urlOf(contentsOnly + "/index.html")}},
        {"a chapter before the help file", {{help}, {withChapter}}, manualchapter::Simulator, {},
         {urlOf(withChapter + "/simulator.html")}},
        {"a chapter in a later folder", {{}, {contentsOnly, withChapter}}, manualchapter::Simulator, {},
         {urlOf(withChapter + "/simulator.html")}},
        {"a chapter no manual has: the help file", {{help}, {contentsOnly}}, manualchapter::Simulator, {help}, {}},
        {"a chapter no manual has: the contents", {{}, {contentsOnly}}, manualchapter::Simulator, {},
         {urlOf(contentsOnly + "/index.html")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompter prompter;
        RecordingLauncher launcher;
        openHelp(launcher, prompter, c.places, c.chapter);
        EXPECT_EQ(launcher.files, c.files);
        EXPECT_EQ(launcher.urls, c.urls);
        EXPECT_TRUE(prompter.shown.empty());
    }
}

// Where the manual is looked for beside a program: the Windows folder, the
// Linux installation, and the build tree only for a program run from it.
TEST(OpenHelp, ManualFoldersBesideTheProgram)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    EXPECT_EQ(manualFolderCandidates(bin),
              (QStringList{bin + "/manual", root.filePath(QStringLiteral("usr/share/doc/zenod/manual"))}));

    // The program of a build tree (build/src/shell) finds the manual built there.
    const QString program = root.filePath(QStringLiteral("build/src/shell"));
    ASSERT_EQ(manualFolderCandidates(program).size(), 2) << "not a build tree yet";
    QDir().mkpath(program);
    QFile(root.filePath(QStringLiteral("build/CMakeCache.txt"))).open(QIODevice::WriteOnly);
    const QStringList folders = manualFolderCandidates(program);
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[2], root.filePath(QStringLiteral("build/docs/manual/html")));
}

TEST_F(MainWindowTest, AboutWindow)
{
    window->menuItem(MenuCommand::About)->trigger();
    AboutWindow* about = window->aboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе..."));
    EXPECT_EQ(about->size(), QSize(390, 290));
    EXPECT_FALSE(about->isModal());
    const QStringList lines = about->text().split('\n');
    QStringList contacts = defaultAboutSettings().contactLines;
    contacts.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    ASSERT_EQ(lines.size(), 3 + contacts.size());
    EXPECT_EQ(lines[0], QStringLiteral("Программа: Конфигуратор 'Зенод'"));
    EXPECT_EQ(lines[1], QStringLiteral("Версия: 1.02"));
    EXPECT_EQ(lines[2], QStringLiteral("Класс : 2"));
    EXPECT_EQ(lines.mid(3), contacts);
    window->menuItem(MenuCommand::About)->trigger();  // a second open shows the same window
    EXPECT_EQ(window->aboutWindow(), about);
}

TEST_F(MainWindowTest, ExitQuestion)
{
    QSignalSpy ends(window.get(), &MainWindow::programEnds);

    document.modified = true;
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(window->exitProgram());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Выход");
    EXPECT_EQ(prompter.shown[0].text, "файл не был сохранен. Сохранить его сейчас?");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNoCancel);

    // Yes, and the file cannot be written: the unsaved work stays open.
    prompter.answers = {Answer::Yes};
    fileDialogs.saveAnswers = {QStringLiteral("/nonexistent-folder/cross.ptm")};
    EXPECT_FALSE(window->exitProgram());
    EXPECT_EQ(prompter.shown.back().text, "При записи произошла ошибка.\nФайл сохранить не удалось.\n"
                                          "/nonexistent-folder/cross.ptm\nПапка для файла не существует.");

    // Yes, and the user cancels the save dialog: the program ends all the same.
    prompter.answers = {Answer::Yes};
    fileDialogs.saveAnswers = {std::nullopt};
    EXPECT_TRUE(window->exitProgram());

    window->startRedrawLoop();
    prompter.answers = {Answer::No};
    window->show();
    window->close();
    EXPECT_EQ(ends.count(), 1);
    EXPECT_FALSE(window->redrawLoopActive());
    EXPECT_TRUE(fileDialogs.saveAnswers.empty());
}

TEST_F(MainWindowTest, UnmodifiedExitAsksNothing)
{
    EXPECT_TRUE(window->exitProgram());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowTest, CalendarPopupSetsContext)
{
    EXPECT_EQ(window->editing().popupContext(), PopupContext::None);
    window->editing().showCalendarPopup(QPoint(10, 10));
    EXPECT_EQ(window->editing().popupContext(), PopupContext::Calendar);
    window->editing().calendarPopup()->close();
}

// The error area belongs to the project shown: whatever replaces the
// project clears the verdict of the one before, stale or not; a failed open
// leaves it.
TEST_F(MainWindowTest, AnotherProjectClearsTheVerdictOfTheOneBefore)
{
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("другой.ptm"));
    ASSERT_EQ(writeProject(pathOf(other), Project{}), ProjectWriteStatus::Ok);
    const struct {
        const char* name;
        std::function<void()> replace;
        bool cleared;
    } cases[] = {
        {"Открыть", [&] { window->files().projectCommands().openProjectAt(other); }, true},
        {"Создать", [&] { window->files().projectCommands().newProject(); }, true},
        {"a dropped file",
         [&] {
             window->files().openDropped(other);
             EXPECT_TRUE(QTest::qWaitFor([&] { return document.currentFile == other.toStdString(); }));
         },
         true},
        {"handed over by a second start",
         [&] {
             window->show();
             window->files().openHandedOver(other, *window);
             EXPECT_TRUE(QTest::qWaitFor([&] { return document.currentFile == other.toStdString(); }));
         },
         true},
        {"a file that does not open", [&] { window->files().projectCommands().openProjectAt(other + "-нет"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.modified = false;
        document.currentFile.clear();
        ui().testButton->click();
        window->editing().editor().toggleConflict(0, 1);  // an edit after it leaves it grey and marked
        window->redrawPass();
        ASSERT_TRUE(window->errorLinesStale());
        document.modified = false;
        prompter.shown.clear();
        c.replace();
        if (c.cleared) {
            EXPECT_TRUE(ui().errorList->toPlainText().isEmpty()) << ui().errorList->toPlainText().toStdString();
            EXPECT_FALSE(window->errorLinesStale());
            window->redrawPass();  // and stays empty: nothing is marked stale over nothing
            EXPECT_TRUE(ui().errorList->toPlainText().isEmpty());
        } else {
            EXPECT_FALSE(ui().errorList->toPlainText().isEmpty());
        }
    }
}

TEST_F(MainWindowTest, TestButtonShowsTheVerdict)
{
    ui().errorList->setPlainText("old text");
    ui().testButton->click();
    EXPECT_EQ(ui().errorList->toPlainText(), QStringLiteral("Установите направление\nТаблицы безопасности: не заданы"));
    EXPECT_FALSE(document.modified);
}

// The mouse wheel over a grid scrolls it; a click on a scroll bar's track
// moves by what the grid shows whole.
TEST_F(MainWindowTest, WheelScrollsTheGridsAndTheTrackPagesThem)
{
    const int lines = QApplication::wheelScrollLines();
    auto turn = [](QWidget* view, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(50, 150);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    };
    turn(ui().directionTableView, {0, -120});  // one notch towards the user
    EXPECT_EQ(ui().directionTableScroll->value(), lines);
    turn(ui().directionTableView, {0, 120});
    EXPECT_EQ(ui().directionTableScroll->value(), 0);

    turn(ui().diagramView, {0, -240});
    EXPECT_EQ(ui().directionScrollBar->value(), 2 * lines);
    EXPECT_EQ(ui().stepScrollBar->value(), 0);
    turn(ui().diagramView, {0, -120}, Qt::ShiftModifier);  // Shift: along the steps
    EXPECT_EQ(ui().stepScrollBar->value(), lines);
    turn(ui().diagramView, {-120, 0});  // a tilting wheel
    EXPECT_EQ(ui().stepScrollBar->value(), 2 * lines);
    turn(ui().diagramView, {0, -60});  // half a notch of a fine wheel: not yet
    EXPECT_EQ(ui().directionScrollBar->value(), 2 * lines);
    turn(ui().diagramView, {0, -60});
    EXPECT_EQ(ui().directionScrollBar->value(), 3 * lines);

    EXPECT_EQ(ui().stepScrollBar->pageStep(), 12);
    EXPECT_EQ(ui().directionScrollBar->pageStep(), 8);
    EXPECT_EQ(ui().directionTableScroll->pageStep(), 10);
    ui().stepScrollBar->setValue(0);
    ui().stepScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ui().stepScrollBar->value(), 12);
}

TEST_F(MainWindowTest, TheTitleMarksUnsavedChanges)
{
    window->redrawPass();
    EXPECT_FALSE(window->isWindowModified());
    document.modified = true;
    window->redrawPass();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("[*]")));  // where Qt puts the "*"

    prompter.answers = {Answer::Yes};
    window->menuItem(MenuCommand::NewProject)->trigger();  // "Создать": unnamed and modified
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Конфигуратор ДК 'Зенод'[*]"));
    EXPECT_TRUE(window->isWindowModified());
    document.modified = false;
    window->redrawPass();
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(MainWindowTest, ASelectedCalendarEntryStaysWithItsDay)
{
    config().calendar[0][0] = {0, 7, 4};
    config().calendar[1][0] = {30, 9, 5};
    window->editing().showDocument();
    ui().calendarList->setCurrentItem(ui().calendarList->topLevelItem(0));
    ASSERT_EQ(ui().calendarList->selectedItems().size(), 1);
    ui().weekdayTabs->setCurrentIndex(1);
    EXPECT_TRUE(ui().calendarList->selectedItems().isEmpty());
    EXPECT_EQ(ui().calendarList->currentItem(), nullptr);
    EXPECT_EQ(ui().calendarList->topLevelItem(0)->text(0), "09:30");
}

TEST_F(MainWindowTest, CaptionsSitAtTheTopOfTheirPlaces)
{
    const QStringList captions = {QStringLiteral("Кол.каналов в ДК "), QStringLiteral("ТВП1 Задержка сек."),
                                  QStringLiteral("ТВП2 Задержка сек."), QStringLiteral("Программа № "),
                                  QStringLiteral("Копия из пр.№"), QStringLiteral("Копия из сут.плана"),
                                  QStringLiteral("Системная дата"), QStringLiteral("Дата счит. с ДК")};
    for (const QString& text : captions) {
        const QList<QLabel*> found = window->findChildren<QLabel*>();
        const auto it = std::find_if(found.begin(), found.end(), [&](QLabel* l) { return l->text() == text; });
        ASSERT_NE(it, found.end()) << text.toStdString();
        EXPECT_EQ((*it)->alignment(), Qt::AlignLeft | Qt::AlignTop) << text.toStdString();
    }
}

namespace {

// A manual with every page a chapter of the window names.
class HelpChaptersTest : public MainWindowTest {
protected:
    QTemporaryDir root;
    QString manual;

    void SetUp() override
    {
        manual = makeManual(root.filePath(QStringLiteral("manual")),
                            {"index.html", "intersection.html", "programs.html", "safety.html", "controller.html",
                             "calendar.html", "simulator.html"});
        MainWindow::Services services{prompter, launcher, loadedPictures(), about, programDir, &fileDialogs};
        services.settingsFile = settingsFile;
        services.manualFolders = {manual};
        window = std::make_unique<MainWindow>(document, std::move(services));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString chapterUrl(const char* pageAndSection) const
    {
        const QString named = QString::fromLatin1(pageAndSection);
        const qsizetype hash = named.indexOf(u'#');
        QUrl url = QUrl::fromLocalFile(QDir(manual).filePath(named.left(hash) + QStringLiteral(".html")));
        if (hash >= 0)
            url.setFragment(named.mid(hash + 1));
        return url.toString(QUrl::FullyEncoded);
    }
    // F1 pressed in `widget` (the window or a dialog, active) opens exactly `expected`.
    void expectF1Opens(QWidget* widget, const char* expected)
    {
        launcher.urls.clear();
        widget->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), widget);
        QTest::keyClick(widget, Qt::Key_F1);
        EXPECT_EQ(launcher.urls, QStringList{chapterUrl(expected)});
        EXPECT_TRUE(prompter.shown.empty());
    }
};

}  // namespace

// F1 (and "Справка") opens the manual's chapter of the tab in front, at its
// section; in an editing dialog, the dialog's own.
TEST_F(HelpChaptersTest, F1OpensTheChapterOfTheTabInFront)
{
    const std::pair<MainTab, const char*> tabs[] = {
        {MainTab::Directions, "intersection#intersection-direction-table"},
        {MainTab::Programs, "programs#programs-step-grid"},
        {MainTab::Conflicts, "safety#safety-conflict-matrix"},
        {MainTab::Link, "controller"},
    };
    for (const auto& [tab, expected] : tabs) {
        SCOPED_TRACE(expected);
        showTab(tab);
        expectF1Opens(window.get(), expected);
    }
    launcher.urls.clear();
    showTab(MainTab::Programs);
    window->menuItem(MenuCommand::Help)->trigger();
    EXPECT_EQ(launcher.urls, QStringList{chapterUrl("programs#programs-step-grid")});
}

TEST_F(HelpChaptersTest, F1InAnEditingDialogOpensItsChapter)
{
    config().directionKind[0] = KindTransport;
    config().stepTable[3][0] = {StepPhase, 1, 5, 0, 0};
    document.context.currentProgram = 3;
    document.context.currentStep = 0;
    document.context.currentDirection = 0;
    EditingArea& editing = window->editing();
    const QPoint at(300, 300);
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* chapter;
    };
    const Case cases[] = {
        {"step properties", [&] { editing.openStepProperties(at); }, "programs#programs-step-properties"},
        {"cell signal", [&] { editing.openCellDialog(CellVariant::A, at); }, "programs#programs-cell-signals"},
        {"direction kind", [&] { editing.openDirectionKindDialog(at); }, "intersection#intersection-direction-kinds"},
        {"direction cell", [&] { editing.openDirectionCellDialog(0, CellGreen, at); },
         "intersection#intersection-lamp-wiring"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EditingDialog* dialog = editing.editingDialog();
        ASSERT_NE(dialog, nullptr);
        expectF1Opens(dialog, c.chapter);
        dialog->reject();
        QTRY_COMPARE(editing.editingDialog(), nullptr);
    }

    // "Предложить по программам": its list, its chapter.
    config().directionKind[1] = KindTransport;
    showTab(MainTab::Conflicts);
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        expectF1Opens(dialog, "safety#safety-suggest-conflicts");
        pressed = true;
        QMetaObject::invokeMethod(dialog, "reject");
    });
    window->conflicts().suggestButton()->click();
    EXPECT_TRUE(pressed);
}
