#pragma once
// The simulator window "Имитатор": the plan with its signal heads above,
// the simulated clock, the ТВП call buttons and the run controls below. It
// wires its buttons, two timers and the mouse to the engine's run controls
// (engine_run.h) and the plan's operations (plan_objects.h), and repaints
// the drawing area when something changed. When the project has safety
// tables, a SafetyMonitor watches every second the engine runs: a violation
// met when a step is entered outlines the heads involved on the plan and is
// told in a line under the controls, until the next step is entered without
// one or "Стоп".

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/bytes.h"
#include "model/configuration.h"
#include "model/prompter.h"
#include "model/safety_table.h"
#include "simulator/engine_run.h"
#include "simulator/plan_objects.h"
#include "simulator/plan_view.h"
#include "simulator/safety_monitor.h"

class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTimeEdit;

namespace zenod {

class Pictures;
class ProjectFileDialogs;
class PlanCanvas;

// What outlives the window within one run of the program.
struct SimulatorMemory {
    SimClock clock;
    QString rememberedDate;  // the date field's text at the last closing
    QTime rememberedTime;    // its time field's value; null until the window has closed once
};

struct SimulatorServices {
    const Pictures& pictures;
    Prompter& prompter;
    ProjectFileDialogs& fileDialogs;
    std::filesystem::path programDir;  // holds "imit.snt" and the "shem" folder
    // The project's plan: the window opens on it and puts the plan back into
    // it (and into ProgramDir's "imit.snt") when it closes.
    Bytes& plan;
    QString currentFile;               // the screenshot dialog starts in its folder
    std::function<void()> markModified;
    // The project's safety tables, when it has them: the run is watched
    // against them. Without them the window is as it always was.
    std::optional<SafetyTable> safety = {};
    // F1: the user manual's chapter on the simulator; F1 does nothing when
    // not given.
    std::function<void()> openHelp = {};
};

inline constexpr QRgb DrawingAreaBackground = 0xFF00007D;  // RGB (0, 0, 125)
// The words of a safety violation under the controls.
inline constexpr QRgb SafetyLineColour = 0xFFC00000;

// The object menu's and background menu's item ids.
enum SimulatorMenuItem : int {
    UnmountItem = 2,
    LoadPlanItem = 3,
    MountItemBase = 1000,  // + direction index
    ScreenshotItem = 2000,
    PlaceHeadsItem = 2001,   // "Расставить светофоры"
    RotateItemFirst = 2002,  // 2002..2005 clockwise 45..180, 2006..2009 counter-clockwise
    ScaleItemFirst = 2010,   // 2010..2014: 400, 200, 100, 50, 25 %
};

class SimulatorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 500;
    static constexpr int ClientHeight = 600;
    // With safety tables the window is this much taller: the line that
    // tells a violation, under the controls.
    static constexpr int SafetyLineHeight = 54;

    struct Controls {
        PlanCanvas* drawingArea = nullptr;
        QDateEdit* dateField = nullptr;
        QTimeEdit* timeField = nullptr;
        QLabel* clock = nullptr;
        QPushButton* setClockButton = nullptr;
        QPushButton* tvp1Button = nullptr;
        QPushButton* tvp2Button = nullptr;
        QLabel* tvp1Delay = nullptr;
        QLabel* tvp2Delay = nullptr;
        QPushButton* startButton = nullptr;
        QPushButton* pauseButton = nullptr;
        QPushButton* stopButton = nullptr;
        QPushButton* stepButton = nullptr;
        QLabel* programValue = nullptr;
        QLabel* stepValue = nullptr;
        QLabel* timeValue = nullptr;
        QPushButton* closeButton = nullptr;
        QLabel* safetyLine = nullptr;  // only with safety tables
    };

    // Opens on `config` (which must have passed the checker and outlive the
    // window): the plan from the project's, the engine reset, the clock as
    // `memory` keeps it.
    SimulatorWindow(const Configuration& config, SimulatorMemory& memory, SimulatorServices services,
                    QWidget* parent = nullptr);
    ~SimulatorWindow() override;

    const Controls& controls() const { return ui_; }
    QMenu* objectMenu() const { return objectMenu_; }
    QMenu* backgroundMenu() const { return backgroundMenu_; }
    PlanObjects& plan() { return plan_; }
    SimulationRun& run() { return *run_; }
    // The drawing area as the last frame shows it.
    const QImage& frame() const { return frame_; }
    // The violations of the step last entered, outlined and told while it
    // runs; none without safety tables.
    const std::vector<SafetyFinding>& shownViolations() const { return violations_; }
    // The one-second and half-second timers run only while the simulation does.
    bool timersActive() const { return secondTimer_.isActive() && flashTimer_.isActive(); }

    // The mouse on the drawing area, at (x, y) of it; called by the area's
    // events. `buttons` and `modifiers` are those held after the event.
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mousePressed(QPoint pos, Qt::MouseButton button);
    void mouseReleased(QPoint pos, Qt::MouseButton button, QPoint globalPos);
    void wheelTurned(QPoint pos, int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // A menu item of either menu, by its id.
    void menuItemChosen(int id);
    // "Скриншот": the drawing area as a 500 x 500 BMP file.
    void saveScreenshot();
    // "Загрузить план перекрестка": a PNG from ProgramDir's "shem" folder.
    void choosePlanPicture();
    // "Установить".
    void setClockFromFields();
    // The line across the drawing area that says how to begin: shown while
    // the plan shows nothing (no plan picture, no head) and the simulation
    // is not running; empty otherwise.
    QString startHint() const;

signals:
    // The window has closed and written the plan file.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // The safety monitor beside the engine, when the project has tables.
    void watchSafety();
    void watchTick(const EngineState& state, bool stepEntered);
    void showViolations(std::vector<SafetyFinding> violations);
    // "Стоп": the run stops and nothing stays outlined.
    void stop();
    void apply(const RunResult& result);
    void showReadouts();
    void renderFrame();
    bool insideFrame(QPoint pos) const;
    bool running() const { return run_->runState() == RunState::Running; }
    void warnRunning();
    void modified();
    // The clock from the date and time fields; a refusal is told only when asked.
    void applyClockFields(bool tellRefusal);
    // Only what may be done now is offered: while running only "Скриншот".
    void prepareBackgroundMenu();
    // After a mount: the heads' pictures, the project marked.
    void headsMounted();

    const Configuration& config_;
    SimulatorMemory& memory_;
    SimulatorServices services_;
    Controls ui_;
    PlanObjects plan_;
    PlanView view_;
    std::unique_ptr<SimulationRun> run_;
    std::unique_ptr<SafetyMonitor> monitor_;
    std::vector<SafetyFinding> violations_;
    QImage frame_;
    QMenu* objectMenu_ = nullptr;
    QMenu* backgroundMenu_ = nullptr;
    QTimer secondTimer_;
    QTimer flashTimer_;
    std::int32_t selectedHead_ = NoObject;
    QPoint mountPoint_;
    bool popupJustOpened_ = false;
    bool warning_ = false;
    bool closing_ = false;
};

// The drawing area: shows the window's last frame and hands the mouse on.
class PlanCanvas : public QWidget {
    Q_OBJECT
public:
    PlanCanvas(SimulatorWindow& window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SimulatorWindow& window_;
};

// The mount submenu's items: (direction index, caption) for each direction
// from the first up to the first empty row whose kind can be mounted.
std::vector<std::pair<int, QString>> mountItems(const Configuration& config);

// The screenshot name for a chosen one: ".bmp" appended unless it ends so
// (in any letter case).
QString withBmpExtension(const QString& path);

}  // namespace zenod
