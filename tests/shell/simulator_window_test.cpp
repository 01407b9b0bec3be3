// The simulator window over the real engine and plan: its controls, the
// checker's gate, mounting heads by the background menu, the mouse rules
// while running and paused, the wheel, screenshots, and what survives a
// closing.

#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <map>
#include <set>

#include "crossroads.h"
#include "crossroads_plan.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "simulator/simulator_window.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

class SimulatorWindowTest : public ::testing::Test {
protected:
    QTemporaryDir programDir;
    Configuration config = examples::buildCrossroads();
    SimulatorMemory memory;
    ScriptedPrompter prompter;
    ScriptedFileDialogs fileDialogs;
    int modifiedMarks = 0;
    Bytes plan;  // the project's
    std::unique_ptr<SimulatorWindow> window;

    void SetUp() override { open(); }

    void open()
    {
        window.reset();
        SimulatorServices services{loadedPictures(), prompter, fileDialogs, pathOf(programDir.path()), plan,
                                   programDir.filePath("project.ptm"), [this] { ++modifiedMarks; }};
        window = std::make_unique<SimulatorWindow>(config, memory, std::move(services));
        window->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
    }
    void closeAndReopen()
    {
        window->close();
        open();
    }
    const SimulatorWindow::Controls& ui() const { return window->controls(); }

    // A right click on empty space at `pos`, then the mount item of direction index i.
    std::int32_t mountAt(QPoint pos, int i)
    {
        window->mouseMoved(pos, Qt::NoButton);
        window->mouseReleased(pos, Qt::RightButton, pos);
        EXPECT_TRUE(window->backgroundMenu()->isVisible());
        window->backgroundMenu()->close();
        window->menuItemChosen(MountItemBase + i);
        const PlanObject& head = window->plan().objects().back().isLabel() ? window->plan().objects().end()[-2]
                                                                          : window->plan().objects().back();
        return head.id;
    }
    const PlanObject& object(std::int32_t id) { return *window->plan().find(id); }

    // The background menu's item of this id.
    QAction* backgroundItem(int id) const
    {
        for (QAction* action : window->backgroundMenu()->actions())
            if (!action->menu() && action->data().toInt() == id)
                return action;
        return nullptr;
    }
    // How many heads stand for each direction 1..63.
    std::map<int, int> headsByDirection()
    {
        std::map<int, int> heads;
        for (const PlanObject& o : window->plan().objects())
            if (o.isHead())
                ++heads[o.direction];
        return heads;
    }
};

// The pixels of `shown` that differ from `frame`, as the rows they lie in.
std::set<int> rowsDiffering(const QImage& shown, const QImage& frame)
{
    std::set<int> rows;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                rows.insert(y);
    return rows;
}

TEST_F(SimulatorWindowTest, ControlsAtTheirPlaces)
{
    EXPECT_EQ(window->windowTitle(), "Имитатор");
    EXPECT_EQ(window->size(), QSize(500, 600));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    const Place places[] = {
        {reinterpret_cast<QWidget*>(ui().drawingArea), {0, 0, 500, 500}},
        {ui().dateField, {10, 510, 85, 20}},      {ui().timeField, {10, 540, 85, 25}},
        {ui().clock, {100, 510, 120, 20}},        {ui().setClockButton, {105, 540, 95, 20}},
        {ui().tvp1Button, {235, 530, 20, 20}},   {ui().tvp2Button, {265, 530, 20, 20}},
        {ui().tvp1Delay, {235, 555, 20, 15}},    {ui().tvp2Delay, {265, 555, 20, 15}},
        {ui().startButton, {305, 530, 20, 20}},   {ui().pauseButton, {330, 530, 20, 20}},
        {ui().stopButton, {355, 530, 20, 20}},    {ui().stepButton, {305, 555, 32, 20}},
        {ui().programValue, {435, 515, 45, 15}},  {ui().stepValue, {435, 535, 45, 15}},
        {ui().timeValue, {435, 555, 45, 15}},     {ui().closeButton, {410, 575, 75, 20}},
    };
    for (const Place& p : places)
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->metaObject()->className();
    EXPECT_EQ(ui().tvp1Delay->text(), "000");
    EXPECT_EQ(ui().setClockButton->text(), "Установить");
    EXPECT_EQ(ui().closeButton->text(), "Закрыть");
    EXPECT_EQ(ui().startButton->toolTip(), "Пуск");
    EXPECT_EQ(ui().pauseButton->toolTip(), "Пауза");
    EXPECT_EQ(ui().stopButton->toolTip(), "Стоп");
    EXPECT_EQ(ui().stepButton->toolTip(), "шаг вперед");
    EXPECT_EQ(ui().dateField->displayFormat(), "dd/MM/yyyy");

    EXPECT_EQ(actionTexts(window->backgroundMenu()),
              (QStringList{"Загрузить план перекрестка", "Смонтировать объект", "Расставить светофоры", "Скриншот"}));
    EXPECT_EQ(actionTexts(window->objectMenu()), (QStringList{"Демонтировать обьект", "Повернуть", "Маштаб"}));
    // The example: streets, crossings, the tram group and the arrow; not the ТВП panel.
    EXPECT_EQ(actionTexts(window->backgroundMenu()->actions()[1]->menu()),
              (QStringList{"Напр.№1 Транспортный", "Напр.№2 Транспортный", "Напр.№3 Пешеходный",
                           "Напр.№4 Пешеходный", "Напр.№5.1-7.1 Трамвайный", "Напр.№8 Допсекция зеленый"}));
}

TEST(SimulatorMountItems, StopAtTheFirstEmptyRowAndSkipTheTramGroupsOtherRows)
{
    Configuration config = Configuration::startValues();
    config.directionKind = {KindTransport, KindPedestrian, KindTramLeft, KindTramStraight, KindTramRight, KindNone,
                            KindSectionRed};
    std::vector<std::pair<int, QString>> expected{
        {0, "Напр.№1 Транспортный"}, {1, "Напр.№2 Пешеходный"}, {2, "Напр.№3.1-5.1 Трамвайный"}};
    EXPECT_EQ(mountItems(config), expected);
}

TEST_F(SimulatorWindowTest, AHeadMountedAtAPointAndItsLabelBeside)
{
    const std::int32_t head = mountAt({120, 80}, 0);
    EXPECT_EQ(object(head).x, 120);
    EXPECT_EQ(object(head).y, 80);
    const PlanObject& label = window->plan().objects().back();
    EXPECT_EQ(label.parent, head);
    EXPECT_EQ(label.x, 175);
    EXPECT_EQ(label.y, 80);
    EXPECT_GT(modifiedMarks, 0);
    // The head is drawn where it stands: the frame there is no longer the background.
    EXPECT_NE(window->frame().pixel(145, 105), DrawingAreaBackground);

    // The object menu on it: turn and scale it, then take it down.
    window->mouseMoved({140, 100}, Qt::NoButton);
    window->mouseReleased({140, 100}, Qt::RightButton, {});
    EXPECT_TRUE(window->objectMenu()->isVisible());
    window->objectMenu()->close();
    window->menuItemChosen(RotateItemFirst + 1);  // 90° clockwise
    EXPECT_EQ(object(head).angle, 90);
    window->menuItemChosen(RotateItemFirst + 4);  // 45° counter-clockwise
    EXPECT_EQ(object(head).angle, 45);
    window->menuItemChosen(ScaleItemFirst + 3);  // 50 %
    EXPECT_EQ(object(head).shownWidth(), 25);
    window->menuItemChosen(UnmountItem);
    EXPECT_EQ(window->plan().find(head), nullptr);
}

TEST_F(SimulatorWindowTest, WhileRunningTheMouseChangesNothingAfterPauseItDrags)
{
    const std::int32_t head = mountAt({120, 80}, 0);
    ui().startButton->click();
    EXPECT_TRUE(window->timersActive());
    window->mousePressed({140, 100}, Qt::LeftButton);
    window->mouseMoved({200, 200}, Qt::LeftButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание!");
    EXPECT_EQ(prompter.shown[0].text, "Запущено моделирование.\nИзменения невозможны\nдо остановки процесса");
    EXPECT_EQ(object(head).x, 120);

    ui().pauseButton->click();
    EXPECT_FALSE(window->timersActive()) << "idle while paused";
    window->mouseMoved({140, 100}, Qt::NoButton);  // hover highlights the head and its label
    window->mousePressed({140, 100}, Qt::LeftButton);
    window->mouseMoved({150, 120}, Qt::LeftButton);
    EXPECT_EQ(object(head).x, 130);
    EXPECT_EQ(object(head).y, 100);
    EXPECT_EQ(window->plan().objects().back().x, 185) << "the label moves with its head";
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(SimulatorWindowTest, TheWheelTurnsAHeadAndWithShiftResizesIt)
{
    const std::int32_t head = mountAt({120, 80}, 0);
    window->wheelTurned({140, 100}, -120, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(object(head).angle, 45) << "a notch towards the user turns clockwise";
    window->wheelTurned({140, 100}, 120, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(object(head).angle, 0);
    window->wheelTurned({140, 100}, -120, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_NEAR(object(head).width, 50 / 1.1, 1e-3);
    window->wheelTurned({140, 100}, -60, Qt::NoButton, Qt::NoModifier);  // half a notch: nothing
    EXPECT_EQ(object(head).angle, 0);
    window->wheelTurned({400, 400}, -120, Qt::NoButton, Qt::NoModifier);  // empty space
    EXPECT_EQ(object(head).angle, 0);
}

TEST_F(SimulatorWindowTest, ScreenshotsAreBmpFilesAndAnExistingOneIsReplacedOnlyOnYes)
{
    const QString chosen = programDir.filePath("plan");
    fileDialogs.saveAnswers = {chosen};
    window->saveScreenshot();
    const QImage saved(programDir.filePath("plan.bmp"), "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(500, 500));
    EXPECT_EQ(saved.pixel(10, 10), DrawingAreaBackground);
    EXPECT_EQ(fileDialogs.saveRequests[0].title, "Сохранить скриншот");
    EXPECT_EQ(fileDialogs.saveRequests[0].filter(), "Файлы |*.bmp");

    // Again under the same name: No brings the dialog back, which is then cancelled.
    QFile::remove(programDir.filePath("plan.bmp"));
    QFile marker(programDir.filePath("plan.BMP"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("old");
    marker.close();
    fileDialogs.saveAnswers = {programDir.filePath("plan.BMP"), std::nullopt};
    prompter.answers = {Answer::No};
    window->saveScreenshot();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Подтвердить сохранение");
    EXPECT_EQ(prompter.shown[0].text, "plan.BMP уже существует.\nЗаменить?");
    EXPECT_EQ(fileDialogs.saveRequests.size(), 3u);
    QFile old(programDir.filePath("plan.BMP"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(withBmpExtension("a.Bmp"), "a.Bmp");
    EXPECT_EQ(withBmpExtension("a.bmp.png"), "a.bmp.png.bmp");
}

TEST_F(SimulatorWindowTest, TheClockSetsFromTheFieldsRefusesWhatItCannotHoldAndRunsFromThere)
{
    ui().dateField->setDate(QDate(2026, 12, 14));  // a Monday
    ui().timeField->setTime(QTime(6, 59, 58));
    ui().setClockButton->click();
    EXPECT_EQ(ui().clock->text(), QString::fromStdString(clockText(memory.clock)));
    const std::int64_t set = memory.clock.seconds;

    ui().dateField->setDate(QDate(1969, 12, 31));
    ui().setClockButton->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(memory.clock.seconds, set) << "a refused date leaves the clock";

    ui().startButton->click();
    for (int i = 0; i < 3; ++i)
        window->run().oneSecondTimer();
    EXPECT_EQ(memory.clock.seconds, set + 3);
    ui().stopButton->click();
    EXPECT_FALSE(window->timersActive());
}

TEST_F(SimulatorWindowTest, TheClockStartsAtTheDateAndTimeTheFieldsShow)
{
    // The first opening of a run: the fields show today and now, and the
    // clock is there too, not at 01.01.1970.
    const QDate date = ui().dateField->date();
    const QTime time = ui().timeField->time();
    EXPECT_GT(date.year(), 1970);
    SimClock shown;
    ASSERT_EQ(setClock(shown, {date.year(), date.month(), date.day()}, {time.hour(), time.minute(), time.second()}),
              SetClockStatus::Ok);
    EXPECT_EQ(memory.clock.seconds, shown.seconds);
    EXPECT_EQ(ui().clock->text(), QString::fromStdString(clockText(shown)));
    EXPECT_TRUE(prompter.shown.empty());

    // So the first second runs the program the Calendar gives for that moment.
    ui().startButton->click();
    window->run().oneSecondTimer();
    advanceClock(shown);
    EXPECT_EQ(window->run().readouts().program, std::to_string(selectProgram(config, shown)));

    // Remembered fields the clock cannot hold leave it as it was, without a
    // message at the opening.
    memory.clock.seconds = 1'000'000;
    memory.rememberedDate = QStringLiteral("31/12/1969");
    memory.rememberedTime = QTime(12, 0, 0);
    open();
    EXPECT_EQ(ui().dateField->date(), QDate(1969, 12, 31));
    EXPECT_EQ(memory.clock.seconds, 1'000'000);
    EXPECT_EQ(ui().clock->text(), QString::fromStdString(clockText(memory.clock)));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SimulatorWindowTest, AnEmptyPlanSaysHowToBeginUntilItShowsSomething)
{
    window->show();
    EXPECT_EQ(window->startHint(), "Правой кнопкой мыши: загрузите план перекрестка, расставьте светофоры");
    // One line across the middle of the area, over the frame and not in it
    // (a screenshot is the plan alone).
    const std::set<int> rows = rowsDiffering(ui().drawingArea->grab().toImage(), window->frame());
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(*rows.rbegin() - *rows.begin(), 2 * QFontMetrics(ui().drawingArea->font()).height());
    EXPECT_LT(QFontMetrics(ui().drawingArea->font()).horizontalAdvance(window->startHint()), PlanAreaSize - 10);
    for (int x = 0; x < PlanAreaSize; ++x)
        ASSERT_EQ(window->frame().pixel(x, *rows.begin()), DrawingAreaBackground);

    // A head: the plan shows something, the line goes; taken down, it is back.
    const std::int32_t head = mountAt({120, 80}, 0);
    EXPECT_EQ(window->startHint(), "");
    EXPECT_TRUE(rowsDiffering(ui().drawingArea->grab().toImage(), window->frame()).empty());
    window->mouseReleased({140, 100}, Qt::RightButton, {});
    window->objectMenu()->close();
    window->menuItemChosen(UnmountItem);
    ASSERT_EQ(window->plan().find(head), nullptr);
    EXPECT_NE(window->startHint(), "");

    // A plan picture alone is a plan too.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString file = programDir.filePath("junction.png");
    ASSERT_TRUE(picture.save(file, "PNG"));
    fileDialogs.openAnswers = {file};
    window->menuItemChosen(LoadPlanItem);
    EXPECT_EQ(window->startHint(), "");
    EXPECT_TRUE(rowsDiffering(ui().drawingArea->grab().toImage(), window->frame()).empty());
}

TEST_F(SimulatorWindowTest, NothingToSayWhileRunning)
{
    EXPECT_NE(window->startHint(), "");
    ui().startButton->click();
    EXPECT_EQ(window->startHint(), "");
    ui().stopButton->click();
    EXPECT_NE(window->startHint(), "");
}

TEST_F(SimulatorWindowTest, PlacingHeadsMountsOneForEachDirectionThatHasNone)
{
    mountAt({300, 300}, 1);  // direction 2 stands already
    const int marks = modifiedMarks;
    window->mouseReleased({450, 470}, Qt::RightButton, {});
    ASSERT_TRUE(window->backgroundMenu()->isVisible());
    QAction* place = backgroundItem(PlaceHeadsItem);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text(), "Расставить светофоры");
    EXPECT_TRUE(place->isEnabled());
    place->trigger();
    window->backgroundMenu()->close();

    // The example's streets, crossings, tram group and arrow, once each;
    // not the ТВП panel nor the tram group's other rows.
    EXPECT_EQ(headsByDirection(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {8, 1}}));
    int alongTheTop = 0;
    for (const PlanObject& o : window->plan().objects())
        if (o.isHead() && o.direction != 2) {
            EXPECT_EQ(o.y, PlacedHeadsTop) << int(o.direction);
            ++alongTheTop;
        }
    EXPECT_EQ(alongTheTop, 5);
    EXPECT_GT(modifiedMarks, marks);
    EXPECT_NE(window->frame().pixel(PlacedHeadsLeft + 25, PlacedHeadsTop + 25), DrawingAreaBackground);

    // Ready to drag: the first one goes with the mouse.
    const std::int32_t first = window->plan().objects().end()[-10].id;
    ASSERT_EQ(object(first).x, PlacedHeadsLeft);
    window->mouseMoved({30, 30}, Qt::NoButton);
    window->mousePressed({30, 30}, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        window->mouseMoved({30 + 10 * step, 30 + 20 * step}, Qt::LeftButton);
    EXPECT_EQ(std::pair(object(first).x, object(first).y), std::pair(PlacedHeadsLeft + 100, PlacedHeadsTop + 200));

    // Every direction has its head: the item has nothing more to do.
    window->mouseMoved({450, 470}, Qt::NoButton);
    window->mouseReleased({450, 470}, Qt::RightButton, {});
    EXPECT_FALSE(place->isEnabled());
    window->backgroundMenu()->close();
}

TEST_F(SimulatorWindowTest, AHeadMountedWhilePausedLeavesTheOthersShowingTheirSignals)
{
    const std::int32_t head = mountAt({120, 80}, 0);
    ui().dateField->setDate(QDate(1970, 1, 1));  // Thursday night: the main street green
    ui().timeField->setTime(QTime(0, 0, 0));
    ui().setClockButton->click();
    ui().startButton->click();
    ui().stepButton->click();  // the first step entered, the heads showing it
    ui().pauseButton->click();
    ASSERT_EQ(window->run().runState(), RunState::Paused);
    ASSERT_EQ(object(head).picture, ObjectPicture::ofHead(HeadVehicleGreen));
    mountAt({300, 300}, 1);
    EXPECT_EQ(object(head).picture, ObjectPicture::ofHead(HeadVehicleGreen));
}

TEST_F(SimulatorWindowTest, AScreenshotCanBeTakenWhileRunning)
{
    const std::int32_t head = mountAt({120, 80}, 0);
    window->mouseReleased({140, 100}, Qt::RightButton, {});  // the head is the selected one
    window->objectMenu()->close();
    window->mouseMoved({140, 100}, Qt::NoButton);  // hovered: tinted with its label
    ASSERT_TRUE(object(head).surface.tinted);
    window->show();
    ui().startButton->click();
    ui().startButton->click();  // while down: one second of the engine, the heads lit
    ASSERT_EQ(window->run().runState(), RunState::Running);

    // A right click offers only "Скриншот" and warns of nothing.
    QTest::mouseClick(ui().drawingArea, Qt::RightButton, {}, QPoint(400, 400));
    ASSERT_TRUE(window->backgroundMenu()->isVisible());
    EXPECT_TRUE(prompter.shown.empty());
    for (QAction* action : window->backgroundMenu()->actions())
        EXPECT_EQ(action->isEnabled(), action == backgroundItem(ScreenshotItem)) << action->text().toStdString();
    fileDialogs.saveAnswers = {programDir.filePath("running")};
    const QImage shown = window->frame().copy();
    backgroundItem(ScreenshotItem)->trigger();
    window->backgroundMenu()->close();

    const QImage saved(programDir.filePath("running.bmp"), "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown);
    EXPECT_NE(saved.pixel(145, 105), DrawingAreaBackground) << "the head as the running simulation shows it";
    for (const PlanObject& o : window->plan().objects())
        EXPECT_FALSE(o.surface.tinted) << "no hover tint left from before the start: " << o.id;
    EXPECT_EQ(window->run().runState(), RunState::Running);

    // The other items stay closed to the running simulation, and a left
    // click still warns.
    window->menuItemChosen(UnmountItem);
    window->menuItemChosen(PlaceHeadsItem);
    EXPECT_NE(window->plan().find(head), nullptr);
    EXPECT_EQ(headsByDirection().size(), 1u);
    QTest::mouseClick(ui().drawingArea, Qt::LeftButton, {}, QPoint(140, 100));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание!");
    EXPECT_EQ(std::pair(object(head).x, object(head).y), std::pair(120, 80));
}

TEST_F(SimulatorWindowTest, ClosingKeepsThePlanAndTheClockFieldsForTheNextOpening)
{
    const std::int32_t head = mountAt({120, 80}, 4);  // the tram group
    window->mouseReleased({140, 100}, Qt::RightButton, {});
    window->objectMenu()->close();
    window->menuItemChosen(RotateItemFirst + 1);
    ui().dateField->setDate(QDate(2030, 5, 6));
    ui().timeField->setTime(QTime(7, 8, 9));
    window->close();
    EXPECT_FALSE(plan.empty());
    EXPECT_EQ(readWholeFile(pathOf(programDir.path()) / "imit.snt", 1 << 20).bytes, plan) << "the folder's copy";
    // The next opening takes the project's plan, not the folder's file.
    std::filesystem::remove(pathOf(programDir.path()) / "imit.snt");
    open();
    ASSERT_NE(window->plan().find(head), nullptr) << "restored from the project's plan";
    EXPECT_EQ(object(head).angle, 90);
    EXPECT_EQ(object(head).direction, 5);
    EXPECT_EQ(ui().dateField->date(), QDate(2030, 5, 6));
    EXPECT_EQ(ui().timeField->time(), QTime(7, 8, 9));
    EXPECT_NE(ui().clock->text(), "??.??.??.???? ??:??:??") << "the clock was set from them";
}

class SimulatorGateTest : public MainWindowTest {
protected:
    SimulatorWindow* openExample()
    {
        document.project.config = examples::buildCrossroads();
        document.project.plan = examples::crossroadsPlanFileBytes(document.project.config.directionKind);
        window->menuItem(MenuCommand::Simulator)->trigger();
        return window->tools().simulatorWindow();
    }
    void closeSimulator(SimulatorWindow* simulator)
    {
        simulator->close();
        QApplication::processEvents();
        window->redrawPass();
    }
};

TEST_F(SimulatorGateTest, OnlyAConfigurationThatPassesTheCheckerIsSimulated)
{
    QTemporaryDir dir;
    programDir = pathOf(dir.path());
    makeWindow();
    window->menuItem(MenuCommand::Simulator)->trigger();
    EXPECT_EQ(window->tools().simulatorWindow(), nullptr);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].text,
              "Моделирование невозможно.\nВ конфигурации обнаружены ошибки.\nИсправьте ошибки и повторите.");

    document.project.config = examples::buildCrossroads();
    window->menuItem(MenuCommand::Simulator)->trigger();
    SimulatorWindow* simulator = window->tools().simulatorWindow();
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->isVisible());
    EXPECT_TRUE(simulator->isModal());
    simulator->close();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(programDir / "imit.snt"));
    EXPECT_FALSE(document.project.plan.empty()) << "the plan is the project's";
}

TEST_F(SimulatorGateTest, MenusShownAndClosedWithoutAnItemLeaveTheProjectUnmodified)
{
    QTemporaryDir dir;
    programDir = pathOf(dir.path());
    makeWindow();
    SimulatorWindow* simulator = openExample();
    ASSERT_NE(simulator, nullptr);
    QWidget* area = simulator->controls().drawingArea;
    // Empty space, then the main street's head: each menu shown, then closed
    // with Escape.
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(450, 470));
    ASSERT_TRUE(simulator->backgroundMenu()->isVisible());
    QTest::keyClick(simulator->backgroundMenu(), Qt::Key_Escape);
    EXPECT_FALSE(simulator->backgroundMenu()->isVisible());
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(125, 347));
    ASSERT_TRUE(simulator->objectMenu()->isVisible());
    QTest::keyClick(simulator->objectMenu(), Qt::Key_Escape);
    EXPECT_FALSE(simulator->objectMenu()->isVisible());
    closeSimulator(simulator);
    EXPECT_FALSE(document.modified);
    EXPECT_FALSE(window->isWindowModified()) << "no \"*\" in the title";

    // An item that changes the plan marks the project.
    window->menuItem(MenuCommand::Simulator)->trigger();
    simulator = window->tools().simulatorWindow();
    ASSERT_NE(simulator, nullptr);
    QTest::mouseClick(simulator->controls().drawingArea, Qt::RightButton, {}, QPoint(125, 347));
    ASSERT_TRUE(simulator->objectMenu()->isVisible());
    simulator->objectMenu()->close();
    simulator->menuItemChosen(RotateItemFirst);
    closeSimulator(simulator);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(window->isWindowModified());
}

}  // namespace
