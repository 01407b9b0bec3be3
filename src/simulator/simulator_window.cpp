#include "simulator_window.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimeEdit>
#include <QWheelEvent>

#include "dialogs/file_dialogs.h"
#include "files/qt_path.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "simulator/engine_texts.h"
#include "simulator/plan_file.h"
#include "simulator/simulator_texts.h"
#include "views/pictures/pictures.h"

namespace zenod {

namespace {

constexpr int WheelNotch = 120;
constexpr int FrameInset = 5;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

template <typename W>
W* place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int width, int height)
{
    return place(new QLabel(text, parent), x, y, width, height);
}

QPushButton* pictureButton(QWidget* parent, const QImage& picture, const QString& tip, int x, int y, int width,
                           int height)
{
    auto* button = place(new QPushButton(parent), x, y, width, height);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(QSize(width - 4, height - 4));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString kindCaption(int kind)
{
    switch (kind) {
    case KindTransport: return qs(simtext::MountTransport);
    case KindPedestrian: return qs(simtext::MountPedestrian);
    case KindSectionRed: return qs(simtext::MountSectionRed);
    case KindSectionYellow: return qs(simtext::MountSectionYellow);
    case KindSectionGreen: return qs(simtext::MountSectionGreen);
    default: return {};
    }
}

}  // namespace

std::vector<std::pair<int, QString>> mountItems(const Configuration& config)
{
    std::vector<std::pair<int, QString>> items;
    for (const int i : mountableDirections(config.directionKind)) {
        const int kind = config.directionKind[static_cast<std::size_t>(i)];
        const QString number = qs(simtext::MountDirection) + QString::fromStdString(directionLabel(config, i));
        if (kind == KindTramLeft)
            items.emplace_back(i, number + u'-' + QString::fromStdString(directionLabel(config, i + 2)) +
                                      qs(simtext::MountTram));
        else
            items.emplace_back(i, number + kindCaption(kind));
    }
    return items;
}

QString withBmpExtension(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0
               ? path
               : path + QStringLiteral(".bmp");
}

SimulatorWindow::SimulatorWindow(const Configuration& config, SimulatorMemory& memory, SimulatorServices services,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      config_(config),
      memory_(memory),
      services_(std::move(services)),
      view_(services_.pictures),
      frame_(PlanAreaSize, PlanAreaSize, QImage::Format_RGB32)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    setWindowTitle(qs(simtext::Title));
    setWindowModality(Qt::ApplicationModal);
    resize(ClientWidth, ClientHeight);
    buildControls();
    buildMenus();
    if (services_.openHelp) {
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(help, &QShortcut::activated, this, [this] { services_.openHelp(); });
    }

    // The opening: the engine reset with its calls and delays clear, the
    // plan and its heads from the plan file, every head dark.
    run_ = std::make_unique<SimulationRun>(config_, memory_.clock, [this](int direction, int kind, int state) {
        if (direction >= 1 && direction <= DirectionCount)
            plan_.setDirectionState(static_cast<std::uint8_t>(direction), static_cast<std::uint8_t>(kind),
                                    static_cast<std::uint8_t>(state));
    });
    watchSafety();
    view_.openPlan(plan_, services_.plan, config_.directionKind, services_.programDir);
    run_->engine().resetEngine();
    plan_.refreshHeadPictures(true);

    secondTimer_.setInterval(1000);
    flashTimer_.setInterval(500);
    connect(&secondTimer_, &QTimer::timeout, this, [this] { apply(run_->oneSecondTimer()); });
    connect(&flashTimer_, &QTimer::timeout, this, [this] { apply(run_->halfSecondTimer()); });

    if (!memory_.rememberedTime.isNull()) {
        ui_.dateField->setDate(QDate::fromString(memory_.rememberedDate, ui_.dateField->displayFormat()));
        ui_.timeField->setTime(memory_.rememberedTime);
    }
    // The clock starts at the date and time the fields show (today and now
    // at the first opening), so the Calendar chooses the program for what
    // the user sees. Fields the clock cannot hold leave it as it was.
    applyClockFields(false);
    ui_.clock->setText(QString::fromStdString(clockText(memory_.clock)));
    renderFrame();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

SimulatorWindow::~SimulatorWindow() = default;

void SimulatorWindow::buildControls()
{
    const Pictures& pictures = services_.pictures;
    ui_.drawingArea = place(new PlanCanvas(*this, this), 0, 0, PlanAreaSize, PlanAreaSize);

    ui_.dateField = place(new QDateEdit(QDate::currentDate(), this), 10, 510, 85, 20);
    ui_.dateField->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui_.dateField->setCalendarPopup(true);
    ui_.timeField = place(new QTimeEdit(QTime::currentTime(), this), 10, 540, 85, 25);
    ui_.timeField->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ui_.clock = label(this, qs(simtext::UnsetClock), 100, 510, 120, 20);
    ui_.setClockButton = place(new QPushButton(qs(simtext::SetClock), this), 105, 540, 95, 20);

    place(new QGroupBox(qs(simtext::TvpGroup), this), 225, 510, 65, 65);
    ui_.tvp1Button = pictureButton(this, pictures.simulatorButton(SimulatorButton::Tvp1Idle), QString(), 235, 530, 20, 20);
    ui_.tvp2Button = pictureButton(this, pictures.simulatorButton(SimulatorButton::Tvp2Idle), QString(), 265, 530, 20, 20);
    ui_.tvp1Delay = label(this, qs(simtext::NoDelay), 235, 555, 20, 15);
    ui_.tvp2Delay = label(this, qs(simtext::NoDelay), 265, 555, 20, 15);

    place(new QGroupBox(qs(simtext::DebuggerGroup), this), 295, 510, 89, 76);
    ui_.startButton = pictureButton(this, pictures.simulatorButton(SimulatorButton::StartUp), qs(simtext::Start), 305, 530, 20, 20);
    ui_.pauseButton = pictureButton(this, pictures.simulatorButton(SimulatorButton::PauseUp), qs(simtext::Pause), 330, 530, 20, 20);
    ui_.stopButton = pictureButton(this, pictures.simulatorButton(SimulatorButton::Stop), qs(simtext::Stop), 355, 530, 20, 20);
    ui_.stepButton = pictureButton(this, pictures.simulatorButton(SimulatorButton::Forward), qs(simtext::StepForward), 305, 555, 32, 20);
    ui_.startButton->setCheckable(true);
    ui_.pauseButton->setCheckable(true);

    label(this, qs(simtext::ProgramLabel), 390, 515, 45, 15);
    label(this, qs(simtext::StepLabel), 390, 535, 45, 15);
    label(this, qs(simtext::TimeLabel), 390, 555, 45, 15);
    ui_.programValue = label(this, QString(), 435, 515, 45, 15);
    ui_.stepValue = label(this, QString(), 435, 535, 45, 15);
    ui_.timeValue = label(this, QString(), 435, 555, 45, 15);
    ui_.closeButton = place(new QPushButton(qs(simtext::Close), this), 410, 575, 75, 20);

    connect(ui_.setClockButton, &QPushButton::clicked, this, &SimulatorWindow::setClockFromFields);
    connect(ui_.tvp1Button, &QPushButton::clicked, this, [this] { apply(run_->pressCall(1)); });
    connect(ui_.tvp2Button, &QPushButton::clicked, this, [this] { apply(run_->pressCall(2)); });
    connect(ui_.startButton, &QPushButton::clicked, this, [this] { apply(run_->pressStart()); });
    connect(ui_.pauseButton, &QPushButton::clicked, this, [this] { apply(run_->pressPause()); });
    connect(ui_.stopButton, &QPushButton::clicked, this, &SimulatorWindow::stop);
    connect(ui_.stepButton, &QPushButton::clicked, this, [this] {
        if (monitor_ && run_->runState() != RunState::Stopped)
            monitor_->stepCutShort();
        apply(run_->pressStepForward());
    });
    connect(ui_.closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void SimulatorWindow::watchSafety()
{
    if (!services_.safety)
        return;
    monitor_ = std::make_unique<SafetyMonitor>(config_, *services_.safety);
    run_->engine().setTickObserver([this](const EngineState& state, bool entered) { watchTick(state, entered); });
    resize(ClientWidth, ClientHeight + SafetyLineHeight);
    ui_.safetyLine = label(this, QString(), 5, ClientHeight, ClientWidth - 10, SafetyLineHeight - 4);
    ui_.safetyLine->setWordWrap(true);
    ui_.safetyLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = ui_.safetyLine->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(SafetyLineColour));
    ui_.safetyLine->setPalette(palette);
}

void SimulatorWindow::watchTick(const EngineState& state, bool stepEntered)
{
    std::vector<SafetyFinding> met = monitor_->afterTick(state, stepEntered);
    if (stepEntered)
        showViolations(std::move(met));
}

// The first violation in words, how many more there are, all of them in the
// line's tooltip; the heads of every one outlined at the next frame.
void SimulatorWindow::showViolations(std::vector<SafetyFinding> violations)
{
    violations_ = std::move(violations);
    if (!ui_.safetyLine)
        return;
    QString text, all;
    for (const SafetyFinding& f : violations_)
        all += (all.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(safetyFindingText(config_, f));
    if (!violations_.empty()) {
        text = QString::fromStdString(safetyFindingText(config_, violations_.front()));
        if (violations_.size() > 1)
            text += QString::fromStdString(
                formatText(simtext::MoreViolations, {std::to_string(violations_.size() - 1)}));
    }
    // A stepped run's times are not the Controller's: say so above what it met.
    if (monitor_ && monitor_->timesShortenedByHand())
        text = qs(simtext::ShortenedByHand) + (text.isEmpty() ? QString() : QStringLiteral("\n") + text);
    ui_.safetyLine->setText(text);
    ui_.safetyLine->setToolTip(all);
}

void SimulatorWindow::stop()
{
    if (monitor_)
        monitor_->reset();
    showViolations({});
    apply(run_->pressStop());
}

void SimulatorWindow::buildMenus()
{
    auto item = [](QMenu* menu, const QString& text, int id) { menu->addAction(text)->setData(id); };
    objectMenu_ = new QMenu(this);
    item(objectMenu_, qs(simtext::Unmount), UnmountItem);
    QMenu* turn = objectMenu_->addMenu(qs(simtext::Turn));
    QMenu* clockwise = turn->addMenu(qs(simtext::Clockwise));
    QMenu* counter = turn->addMenu(qs(simtext::Counterclockwise));
    for (int i = 0; i < 4; ++i) {
        item(clockwise, qs(simtext::Angles[i]), RotateItemFirst + i);
        item(counter, qs(simtext::Angles[i]), RotateItemFirst + 4 + i);
    }
    QMenu* scale = objectMenu_->addMenu(qs(simtext::Scale));
    for (int i = 0; i < 5; ++i)
        item(scale, qs(simtext::Percents[i]), ScaleItemFirst + i);

    backgroundMenu_ = new QMenu(this);
    item(backgroundMenu_, qs(simtext::LoadPlan), LoadPlanItem);
    QMenu* mount = backgroundMenu_->addMenu(qs(simtext::Mount));
    for (const auto& [index, caption] : mountItems(config_))
        item(mount, caption, MountItemBase + index);
    item(backgroundMenu_, qs(simtext::PlaceHeads), PlaceHeadsItem);
    item(backgroundMenu_, qs(simtext::Screenshot), ScreenshotItem);

    for (QMenu* menu : {objectMenu_, backgroundMenu_})
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { menuItemChosen(action->data().toInt()); });
}

void SimulatorWindow::apply(const RunResult& result)
{
    if (result.clockChanged)
        ui_.clock->setText(QString::fromStdString(clockText(memory_.clock)));
    switch (result.heads) {
    case HeadsUpdate::Refresh: plan_.refreshHeadPictures(false); break;
    case HeadsUpdate::Dark: plan_.refreshHeadPictures(true); break;
    case HeadsUpdate::None: break;
    }
    // The timers run only while the simulation does: idle otherwise.
    if (running() != secondTimer_.isActive()) {
        if (running()) {
            // Nothing follows the mouse while running: no tint is left on
            // the heads and labels the running plan (and a screenshot) shows.
            plan_.endHover();
            secondTimer_.start();
            flashTimer_.start();
        } else {
            secondTimer_.stop();
            flashTimer_.stop();
        }
    }
    showReadouts();
    renderFrame();
}

void SimulatorWindow::showReadouts()
{
    const EngineReadouts readouts = run_->readouts();
    ui_.programValue->setText(QString::fromStdString(readouts.program));
    ui_.stepValue->setText(QString::fromStdString(readouts.step));
    ui_.timeValue->setText(QString::fromStdString(readouts.time));
    ui_.tvp1Delay->setText(QString::fromStdString(readouts.tvp1Delay));
    ui_.tvp2Delay->setText(QString::fromStdString(readouts.tvp2Delay));
    const Pictures& pictures = services_.pictures;
    auto icon = [&](SimulatorButton button) { return QIcon(QPixmap::fromImage(pictures.simulatorButton(button))); };
    ui_.tvp1Button->setIcon(icon(readouts.tvp1Active ? SimulatorButton::Tvp1Active : SimulatorButton::Tvp1Idle));
    ui_.tvp2Button->setIcon(icon(readouts.tvp2Active ? SimulatorButton::Tvp2Active : SimulatorButton::Tvp2Idle));
    ui_.startButton->setChecked(run_->startDown());
    ui_.pauseButton->setChecked(run_->pauseDown());
    ui_.startButton->setIcon(icon(run_->startDown() ? SimulatorButton::StartDown : SimulatorButton::StartUp));
    ui_.pauseButton->setIcon(icon(run_->pauseDown() ? SimulatorButton::PauseDown : SimulatorButton::PauseUp));
}

void SimulatorWindow::renderFrame()
{
    frame_.fill(QColor::fromRgb(DrawingAreaBackground));
    {
        QPainter painter(&frame_);
        view_.drawPlan(painter, plan_);
        if (!violations_.empty()) {
            std::vector<int> directions;
            for (const SafetyFinding& f : violations_) {
                directions.push_back(f.from);
                if (f.to >= 0)
                    directions.push_back(f.to);
            }
            drawHeadOutlines(painter, plan_, config_.directionKind, directions);
        }
    }
    ui_.drawingArea->update();
}

bool SimulatorWindow::insideFrame(QPoint pos) const
{
    return pos.x() > FrameInset && pos.x() < PlanAreaSize - FrameInset && pos.y() > FrameInset &&
           pos.y() < PlanAreaSize - FrameInset;
}

void SimulatorWindow::warnRunning()
{
    if (warning_)
        return;
    warning_ = true;
    services_.prompter.tell(std::string(simtext::RunningTitle), std::string(simtext::RunningText), MessageIcon::Warning);
    warning_ = false;
}

void SimulatorWindow::modified()
{
    if (services_.markModified)
        services_.markModified();
}

void SimulatorWindow::mouseMoved(QPoint pos, Qt::MouseButtons buttons)
{
    if (!insideFrame(pos) || running())
        return;
    plan_.setObjectPosition(CursorObjectId, pos.x(), pos.y());
    if (buttons == Qt::NoButton)
        plan_.hoverUpdate();
    if ((buttons & Qt::LeftButton) && plan_.hitTest() != NoObject && !popupJustOpened_) {
        plan_.dragHighlighted(pos.x(), pos.y());
        modified();
    } else {
        plan_.trackMouse(pos.x(), pos.y());
    }
    popupJustOpened_ = false;
    renderFrame();
}

void SimulatorWindow::mousePressed(QPoint pos, Qt::MouseButton button)
{
    if (!insideFrame(pos))
        return;
    if (running()) {
        // The right button's release offers "Скриншот", which may be taken while running.
        if (button == Qt::LeftButton)
            warnRunning();
        return;
    }
    plan_.setObjectPosition(CursorObjectId, pos.x(), pos.y());
    plan_.trackMouse(pos.x(), pos.y());
}

void SimulatorWindow::mouseReleased(QPoint pos, Qt::MouseButton button, QPoint globalPos)
{
    if (!insideFrame(pos) || button != Qt::RightButton)
        return;
    // Showing a menu changes nothing: only its items do.
    if (running()) {
        prepareBackgroundMenu();
        backgroundMenu_->popup(globalPos);
        return;
    }
    plan_.setObjectPosition(CursorObjectId, pos.x(), pos.y());
    const std::int32_t under = plan_.hitTest();
    if (under != NoObject) {
        if (plan_.objectRole(under) != 1)
            return;  // a label's right click does nothing
        popupJustOpened_ = true;
        selectedHead_ = under;
        objectMenu_->popup(globalPos);
    } else {
        mountPoint_ = pos;
        prepareBackgroundMenu();
        backgroundMenu_->popup(globalPos);
    }
}

void SimulatorWindow::prepareBackgroundMenu()
{
    const bool changes = !running();
    for (QAction* action : backgroundMenu_->actions()) {
        const int id = action->menu() ? MountItemBase : action->data().toInt();
        if (id == ScreenshotItem)
            action->setEnabled(true);
        else if (id == PlaceHeadsItem)
            action->setEnabled(changes && !plan_.directionsWithoutHead(config_.directionKind).empty());
        else
            action->setEnabled(changes);
    }
}

void SimulatorWindow::wheelTurned(QPoint pos, int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!insideFrame(pos) || running() || (delta != WheelNotch && delta != -WheelNotch))
        return;
    plan_.setObjectPosition(CursorObjectId, pos.x(), pos.y());
    const std::int32_t under = plan_.hitTest();
    if (under == NoObject)
        return;
    modified();
    const bool resize = !(buttons & Qt::LeftButton) && (modifiers & Qt::ShiftModifier);
    if (delta < 0) {  // towards the user
        if (resize)
            plan_.shrinkObject(under);
        else
            plan_.rotateObject(under, 45);
    } else {
        if (resize)
            plan_.growObject(under);
        else
            plan_.rotateObject(under, -45);
    }
    renderFrame();
}

void SimulatorWindow::menuItemChosen(int id)
{
    static constexpr int Angles[] = {45, 90, 135, 180};
    static constexpr int Percents[] = {400, 200, 100, 50, 25};
    if (id == ScreenshotItem) {
        saveScreenshot();
        return;
    }
    if (running())
        return;  // the plan stays as it is until the simulation stops
    if (id == UnmountItem) {
        plan_.unmountHead(selectedHead_);
        modified();
    } else if (id == LoadPlanItem) {
        choosePlanPicture();
    } else if (id >= RotateItemFirst && id < RotateItemFirst + 8) {
        const int k = id - RotateItemFirst;
        plan_.rotateObject(selectedHead_, k < 4 ? Angles[k] : -Angles[k - 4]);
        modified();
    } else if (id >= ScaleItemFirst && id < ScaleItemFirst + 5) {
        plan_.scaleObject(selectedHead_, Percents[id - ScaleItemFirst]);
        modified();
    } else if (id >= MountItemBase && id < MountItemBase + DirectionCount) {
        if (plan_.mountHead(config_.directionKind, id - MountItemBase, mountPoint_.x(), mountPoint_.y()))
            headsMounted();
    } else if (id == PlaceHeadsItem) {
        if (!plan_.placeMissingHeads(config_.directionKind).empty())
            headsMounted();
    }
    renderFrame();
}

void SimulatorWindow::headsMounted()
{
    // Paused, the other heads keep showing their signals; stopped, all are dark.
    plan_.refreshHeadPictures(run_->runState() == RunState::Stopped);
    modified();
}

void SimulatorWindow::saveScreenshot()
{
    const FileDialogRequest request{qs(simtext::ScreenshotTitle), qtPathOf(pathOf(services_.currentFile).parent_path()),
                                    qs(simtext::ScreenshotFilterName), qs(simtext::ScreenshotFilterPattern)};
    // What the area shows now is what is saved, however long the dialog stays.
    const QImage shot = frame_.copy();
    for (;;) {
        const std::optional<QString> chosen = services_.fileDialogs.chooseFileToSave(request);
        if (!chosen || chosen->isEmpty())
            return;
        const QString file = withBmpExtension(*chosen);
        if (QFileInfo::exists(file)) {
            const std::string name = QFileInfo(file).fileName().toStdString();
            if (services_.prompter.ask(std::string(simtext::ConfirmSaveTitle), name + std::string(simtext::ReplaceSuffix),
                                       MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
                continue;
        }
        if (!shot.save(file, "BMP"))
            services_.prompter.tell(std::string(ErrorTitle), std::string(simtext::CannotWriteScreenshot) + file.toStdString(),
                                    MessageIcon::Error);
        return;
    }
}

void SimulatorWindow::choosePlanPicture()
{
    const FileDialogRequest request{qs(simtext::PlanPictureTitle),
                                    qtPathOf(services_.programDir / std::string(PlanPictureFolder)) + u'/',
                                    qs(simtext::PlanPictureFilterName), qs(simtext::PlanPictureFilterPattern)};
    const std::optional<QString> chosen = services_.fileDialogs.chooseFileToOpen(request);
    if (!chosen || chosen->isEmpty())
        return;
    modified();  // the plan names the chosen picture even when it cannot be read
    if (!view_.loadPlanPicture(plan_, pathOf(*chosen)))
        services_.prompter.tell(std::string(ErrorTitle), std::string(simtext::CannotReadPlan) + chosen->toStdString(),
                                MessageIcon::Error);
    renderFrame();
}

void SimulatorWindow::setClockFromFields()
{
    applyClockFields(true);
    showReadouts();
}

void SimulatorWindow::applyClockFields(bool tellRefusal)
{
    const QDate date = ui_.dateField->date();
    const QTime time = ui_.timeField->time();
    const SetClockStatus status =
        run_->pressSetClock({date.year(), date.month(), date.day()}, {time.hour(), time.minute(), time.second()});
    if (status == SetClockStatus::Ok) {
        ui_.clock->setText(QString::fromStdString(clockText(memory_.clock)));
    } else if (tellRefusal) {
        services_.prompter.tell(std::string(WarningTitle), std::string(setClockRefusalText(status)),
                                MessageIcon::Warning);
    }
}

QString SimulatorWindow::startHint() const
{
    return plan_.isBlank() && !running() ? qs(simtext::StartHint) : QString();
}

void SimulatorWindow::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        secondTimer_.stop();
        flashTimer_.stop();
        memory_.rememberedDate = ui_.dateField->text();
        memory_.rememberedTime = ui_.timeField->time();
        services_.plan = planFileBytes(plan_);
        // Readers of the program folder see the plan as the simulator left it.
        recreatePlanFile(services_.programDir, services_.plan);
        emit closed();
    }
    event->accept();
}

PlanCanvas::PlanCanvas(SimulatorWindow& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlanCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, window_.frame());
    // Over the frame, not in it: a screenshot is the plan alone.
    if (const QString hint = window_.startHint(); !hint.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, hint);
    }
}

void PlanCanvas::mouseMoveEvent(QMouseEvent* event)
{
    window_.mouseMoved(event->position().toPoint(), event->buttons());
}

void PlanCanvas::mousePressEvent(QMouseEvent* event)
{
    window_.mousePressed(event->position().toPoint(), event->button());
}

void PlanCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    window_.mouseReleased(event->position().toPoint(), event->button(), event->globalPosition().toPoint());
}

void PlanCanvas::wheelEvent(QWheelEvent* event)
{
    window_.wheelTurned(event->position().toPoint(), event->angleDelta().y(), event->buttons(), event->modifiers());
    event->accept();
}

}  // namespace zenod
