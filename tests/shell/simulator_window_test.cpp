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

#include "crossroads.h"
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
};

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
    EXPECT_EQ(ui().clock->text(), "??.??.??.???? ??:??:??");
    EXPECT_EQ(ui().tvp1Delay->text(), "000");
    EXPECT_EQ(ui().setClockButton->text(), "Установить");
    EXPECT_EQ(ui().closeButton->text(), "Закрыть");
    EXPECT_EQ(ui().startButton->toolTip(), "Пуск");
    EXPECT_EQ(ui().pauseButton->toolTip(), "Пауза");
    EXPECT_EQ(ui().stopButton->toolTip(), "Стоп");
    EXPECT_EQ(ui().stepButton->toolTip(), "шаг вперед");
    EXPECT_EQ(ui().dateField->displayFormat(), "dd/MM/yyyy");

    EXPECT_EQ(actionTexts(window->backgroundMenu()).front(), "Загрузить план перекрестка");
    EXPECT_EQ(actionTexts(window->backgroundMenu()).back(), "Скриншот");
    EXPECT_EQ(actionTexts(window->objectMenu()), (QStringList{"Демонтировать обьект", "Повернуть", "Маштаб"}));
    // The example: streets, crossings, the tram group and the arrow; not the ТВП panel.
    EXPECT_EQ(actionTexts(window->backgroundMenu()->actions()[1]->menu()),
              (QStringList{"Напр.№1 Транспортный", "Напр.№2 Транспортный", "Напр.№3 Пешеходный",
                           "Напр.№4 Пешеходный", "Напр.№5-7 Трамвайный", "Напр.№8 Допсекция зеленый"}));
}

TEST(SimulatorMountItems, StopAtTheFirstEmptyRowAndSkipTheTramGroupsOtherRows)
{
    Configuration config = Configuration::startValues();
    config.directionKind = {KindTransport, KindPedestrian, KindTramLeft, KindTramStraight, KindTramRight, KindNone,
                            KindSectionRed};
    std::vector<std::pair<int, QString>> expected{
        {0, "Напр.№1 Транспортный"}, {1, "Напр.№2 Пешеходный"}, {2, "Напр.№3-5 Трамвайный"}};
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

class SimulatorGateTest : public MainWindowTest {};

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

}  // namespace
