#include "shell/timing_area.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "model/calendar_text.h"
#include "shell/shell_texts.h"
#include "timing/timing_texts.h"

namespace zenod {

using shelltext::qt;

namespace {

// The height the tab's rows take at least: the page scrolls below it.
constexpr int ContentMinimumHeight = 860;

// The bar column's data: x as written and proposed (infinity: no green),
// and the aimed degree.
constexpr int DegreeNowRole = Qt::UserRole, DegreeProposedRole = Qt::UserRole + 1, AimRole = Qt::UserRole + 2;
// The bar's scale ends at this degree of saturation; above it the bar is full.
constexpr double BarScaleEnd = 1.2;
const QColor BarWithin{70, 150, 70};
const QColor BarAbove{220, 40, 40};
const QColor AimLine{0, 0, 0};
const QColor OversaturatedText{200, 0, 0};
const QColor EditableFill{255, 255, 225};

// Two bars a row, x as written above, as proposed below, against a line at
// the aimed degree; red above it.
class SaturationBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant aim = index.data(AimRole);
        if (!aim.isValid())
            return;
        const QRect area = option.rect.adjusted(4, 3, -4, -3);
        const auto barOf = [&](int role, int top, int height) {
            const double x = index.data(role).toDouble();
            const double share = std::isfinite(x) ? std::min(x, BarScaleEnd) / BarScaleEnd : 1.0;
            painter->fillRect(QRect(area.left(), top, int(std::lround(area.width() * share)), height),
                              x > aim.toDouble() ? BarAbove : BarWithin);
        };
        painter->save();
        const int half = area.height() / 2;
        barOf(DegreeNowRole, area.top(), half - 1);
        painter->setOpacity(0.55);
        barOf(DegreeProposedRole, area.top() + half + 1, area.height() - half - 1);
        painter->setOpacity(1);
        const int aimX = area.left() + int(std::lround(area.width() * std::min(aim.toDouble(), BarScaleEnd) / BarScaleEnd));
        painter->setPen(QPen(AimLine, 2));
        painter->drawLine(aimX, option.rect.top() + 1, aimX, option.rect.bottom() - 1);
        painter->restore();
    }
};

// A table that tells whether one of its cells is being edited.
class FigureTable : public QTableWidget {
public:
    bool editing() const { return state() == EditingState; }
};

// The tables' column widths, the last column taking what is left.
constexpr int DirectionColumnWidths[] = {38, 48, 42, 64, 46, 46, 78, 46, 46, 78};
constexpr int PhaseColumnWidths[] = {34, 44, 46, 46};

QTableWidget* table(std::span<const std::string_view> headers, std::span<const int> widths)
{
    auto* widget = new FigureTable;
    widget->setColumnCount(int(headers.size()));
    QStringList captions;
    for (std::string_view header : headers)
        captions << qt(header);
    widget->setHorizontalHeaderLabels(captions);
    widget->verticalHeader()->hide();
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed widths: sizing to the contents at every change would measure
    // every cell again.
    widget->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < int(widths.size()); ++c)
        widget->setColumnWidth(c, widths[c]);
    widget->horizontalHeader()->setStretchLastSection(true);
    widget->horizontalHeader()->setMinimumSectionSize(30);
    return widget;
}

// The cell's item, made once and then only given new text: a table of
// fresh items would be laid out again at every change.
QTableWidgetItem* cellItem(QTableWidget& table, int row, int column, bool editable = false)
{
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table.setItem(row, column, item);
    }
    const Qt::ItemFlags flags = editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->flags() != flags) {
        item->setFlags(flags);
        item->setBackground(editable ? QBrush(EditableFill) : QBrush());
    }
    return item;
}

void setCell(QTableWidget& table, int row, int column, const QString& text, bool editable = false)
{
    QTableWidgetItem* item = cellItem(table, row, column, editable);
    if (item->text() != text)
        item->setText(text);
}

QString decimal(double value, int decimals) { return QString::fromStdString(decimalText(value, decimals)); }

// A figure as the engineer types it: digits with a comma or a point; empty: none.
std::optional<double> typedNumber(const QString& text, bool& ok)
{
    QString t = text.trimmed();
    ok = true;
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = t.toDouble(&ok);
    return value;
}

QString directionNumber(const Configuration& config, int d)
{
    QString number = QString::number(d + 1);
    if (isTramKind(config.directionKind[d]))
        number += QLatin1Char('.') + QString::number(tramGroupOrdinal(config, d));
    return number;
}

void setFigures(QTableWidget& table, int row, int firstColumn, const DirectionFigures& f)
{
    setCell(table, row, firstColumn, decimal(f.effectiveGreenSeconds, 0));
    setCell(table, row, firstColumn + 1,
            std::isfinite(f.degreeOfSaturation) ? decimal(f.degreeOfSaturation, 3) : qt(shelltext::NotComputed));
    setCell(table, row, firstColumn + 2, f.delaySeconds ? decimal(*f.delaySeconds, 1) : qt(timingtext::Overloaded));
    for (int c = firstColumn + 1; c <= firstColumn + 2; ++c)
        table.item(row, c)->setForeground(f.aboveAim ? QBrush(OversaturatedText) : QBrush());
}

}  // namespace

TimingArea::TimingArea(Document& document, Editor& editor, Wiring wiring)
    : document_(document), editor_(editor), wiring_(std::move(wiring))
{
    build();
}

void TimingArea::build()
{
    // The rows scroll inside the tab: the directions, the phases, where each
    // direction drives and the SUMO results each keep a few rows to read.
    QWidget& page = wiring_.page;
    auto* outer = new QVBoxLayout(&page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget;
    content_->setMinimumHeight(ContentMinimumHeight);
    scroll->setWidget(content_);
    outer->addWidget(scroll);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(8, 8, 8, 8);

    auto* inputs = new QHBoxLayout;
    rows->addLayout(inputs);
    inputs->addWidget(new QLabel(qt(shelltext::TimingProgramCaption)));
    programBox_ = new QComboBox;
    for (int p = 0; p < ProgramCount; ++p)
        programBox_->addItem(QString::fromStdString(programName(p)));
    inputs->addWidget(programBox_);
    inputs->addSpacing(16);
    inputs->addWidget(new QLabel(qt(shelltext::LostTimeCaption)));
    lostTimeBox_ = new QDoubleSpinBox;
    lostTimeBox_->setRange(0, MaxTrafficLostTime);
    lostTimeBox_->setDecimals(1);
    lostTimeBox_->setSingleStep(0.5);
    inputs->addWidget(lostTimeBox_);
    inputs->addSpacing(16);
    inputs->addWidget(new QLabel(qt(shelltext::CycleLimitsCaption)));
    cycleMinBox_ = new QSpinBox;
    cycleMaxBox_ = new QSpinBox;
    for (QSpinBox* box : {cycleMinBox_, cycleMaxBox_})
        box->setRange(1, MaxTrafficCycle);
    inputs->addWidget(cycleMinBox_);
    inputs->addWidget(new QLabel(qt(shelltext::CycleLimitsTo)));
    inputs->addWidget(cycleMaxBox_);
    inputs->addSpacing(16);
    inputs->addWidget(new QLabel(qt(shelltext::SaturationAimCaption)));
    aimBox_ = new QDoubleSpinBox;
    aimBox_->setRange(MinTrafficSaturationAim, 1);
    aimBox_->setDecimals(2);
    aimBox_->setSingleStep(0.05);
    inputs->addWidget(aimBox_);
    inputs->addStretch();

    summary_ = new QLabel;
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    rows->addWidget(summary_);
    notes_ = new QLabel;
    notes_->setWordWrap(true);
    rows->addWidget(notes_);

    tablesRow_ = new QHBoxLayout;
    rows->addLayout(tablesRow_, 1);
    auto* directionsFrame = new QGroupBox(qt(shelltext::TimingDirectionsFrame));
    (new QVBoxLayout(directionsFrame))->addWidget(directionTable_ = table(shelltext::TimingDirectionColumns, DirectionColumnWidths));
    directionTable_->setItemDelegateForColumn(ColumnBar, new SaturationBarDelegate(directionTable_));
    tablesRow_->addWidget(directionsFrame, 5);
    auto* phasesFrame = new QGroupBox(qt(shelltext::TimingPhasesFrame));
    (new QVBoxLayout(phasesFrame))->addWidget(phaseTable_ = table(shelltext::TimingPhaseColumns, PhaseColumnWidths));
    phaseTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    phaseTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tablesRow_->addWidget(phasesFrame, 2);

    buttonRow_ = new QHBoxLayout;
    rows->addLayout(buttonRow_);
    applyButton_ = new QPushButton(qt(shelltext::ApplyTimingButton));
    buttonRow_->addWidget(applyButton_);
    buttonRow_->addStretch();
    auto* method = new QLabel(qt(shelltext::TimingMethodNote));
    method->setWordWrap(true);
    rows->addWidget(method);

    connect(programBox_, &QComboBox::currentIndexChanged, this, &TimingArea::programChosen);
    connect(directionTable_, &QTableWidget::itemChanged, this, &TimingArea::cellEdited);
    connect(applyButton_, &QPushButton::clicked, this, &TimingArea::applyToProgram);
    connect(lostTimeBox_, &QDoubleSpinBox::valueChanged, this, [this] { programInputEdited(lostTimeBox_); });
    connect(cycleMinBox_, &QSpinBox::valueChanged, this, [this] { programInputEdited(cycleMinBox_); });
    connect(cycleMaxBox_, &QSpinBox::valueChanged, this, [this] { programInputEdited(cycleMaxBox_); });
    connect(aimBox_, &QDoubleSpinBox::valueChanged, this, [this] { programInputEdited(aimBox_); });
}

void TimingArea::refresh()
{
    if (static_cast<const FigureTable*>(directionTable_)->editing())
        return;
    const int p = document_.context.currentProgram;
    const std::optional<TimingInput> input = timingInputFor(document_.project, p, true);
    const bool present = document_.project.traffic && p >= 0 && p < ProgramCount &&
                         document_.project.traffic->programs[p].present;
    if (shown_ && p == shownProgram_ && present == shownPresent_ && input == shownInput_)
        return;
    // Changed elsewhere (an undo, another tab, a project opened): typing next begins a new undo step.
    if (shown_)
        lastField_ = nullptr;
    shownProgram_ = p;
    shownPresent_ = present;
    show(input);
}

void TimingArea::show(const std::optional<TimingInput>& input)
{
    shownInput_ = input;
    shown_ = true;
    result_.reset();
    if (input && shownPresent_)
        result_ = computeTiming(*input);
    const int p = shownProgram_;
    directions_ = timingDirectionsOf(document_.project.config, p);
    filling_ = true;
    {
        const QSignalBlocker blocker(programBox_);
        programBox_->setCurrentIndex(p >= 0 && p < ProgramCount ? p : -1);
    }
    fillInputs();
    fillDirections();
    fillPhases();
    filling_ = false;
}

void TimingArea::fillInputs()
{
    const int p = shownProgram_;
    const bool computable = p >= FixedProgramCount && p < ProgramCount;
    for (QWidget* field : std::initializer_list<QWidget*>{lostTimeBox_, cycleMinBox_, cycleMaxBox_, aimBox_, applyButton_})
        field->setEnabled(computable);
    applyButton_->setEnabled(result_ && !result_->phases.empty());
    static const ProgramTraffic defaults;
    const ProgramTraffic& program =
        computable && document_.project.traffic ? document_.project.traffic->programs[p] : defaults;
    for (QWidget* box : std::initializer_list<QWidget*>{lostTimeBox_, cycleMinBox_, cycleMaxBox_, aimBox_})
        box->blockSignals(true);
    lostTimeBox_->setValue(program.lostTimeSeconds);
    cycleMinBox_->setValue(program.cycleMinSeconds);
    cycleMaxBox_->setValue(program.cycleMaxSeconds);
    aimBox_->setValue(program.saturationAim);
    for (QWidget* box : std::initializer_list<QWidget*>{lostTimeBox_, cycleMinBox_, cycleMaxBox_, aimBox_})
        box->blockSignals(false);

    QStringList notes;
    QPalette palette = notes_->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    if (!computable) {
        notes << qt(shelltext::TimingFixedProgram);
    } else if (!result_) {
        notes << qt(shelltext::TimingNoFlows);
    } else {
        for (const std::string_view note : timingNotes(*result_))
            notes << qt(note);
        if (result_->oversaturated)
            palette.setColor(QPalette::WindowText, OversaturatedText);
    }
    notes_->setPalette(palette);
    notes_->setText(notes.join(QLatin1Char('\n')));
    if (result_)
        summary_->setText(qt(shelltext::TimingSummary)
                              .arg(decimal(result_->lostTimeSeconds, 1), decimal(result_->flowRatioSum, 3),
                                   decimal(result_->optimumCycleSeconds, 1))
                              .arg(result_->currentCycleSeconds)
                              .arg(result_->proposedCycleSeconds));
    else
        summary_->clear();
}

void TimingArea::fillDirections()
{
    const Configuration& config = document_.project.config;
    const int p = shownProgram_;
    const TrafficTable* traffic = document_.project.traffic ? &*document_.project.traffic : nullptr;
    QTableWidget& table = *directionTable_;
    if (table.rowCount() != int(directions_.size()))
        table.setRowCount(int(directions_.size()));
    for (int row = 0; row < int(directions_.size()); ++row) {
        const int d = directions_[row];
        const TrafficDirection direction = traffic ? traffic->directions[d] : TrafficDirection{};
        QString flowText;
        if (traffic)
            if (const std::optional<double>& flow = traffic->programs[p].flowVehPerHour[d])
                flowText = decimal(*flow, *flow == std::floor(*flow) ? 0 : 1);
        setCell(table, row, ColumnDirection, directionNumber(config, d));
        table.item(row, ColumnDirection)->setTextAlignment(Qt::AlignCenter);
        setCell(table, row, ColumnFlow, flowText, true);
        setCell(table, row, ColumnLanes, QString::number(direction.lanes), true);
        setCell(table, row, ColumnSaturation, decimal(direction.saturationPerLaneVehPerHour, 0), true);
        const DirectionTiming* figures = nullptr;
        if (result_)
            for (const DirectionTiming& t : result_->directions)
                if (t.direction == d)
                    figures = &t;
        QTableWidgetItem* bar = cellItem(table, row, ColumnBar);
        if (!figures) {
            for (int c = ColumnGreenNow; c < ColumnBar; ++c)
                setCell(table, row, c, qt(shelltext::NotComputed));
            bar->setData(AimRole, QVariant());
            continue;
        }
        setFigures(table, row, ColumnGreenNow, figures->current);
        setFigures(table, row, ColumnGreenProposed, figures->proposed);
        bar->setData(DegreeNowRole, figures->current.degreeOfSaturation);
        bar->setData(DegreeProposedRole, figures->proposed.degreeOfSaturation);
        bar->setData(AimRole, result_->saturationAim);
    }
}

void TimingArea::fillPhases()
{
    std::vector<PhaseTiming> phases;
    if (result_)
        phases = result_->phases;
    else if (shownInput_)
        for (const TimingStep& step : shownInput_->steps)
            if (step.kind == StepPhase)
                phases.push_back({step.step, 0, -1, step.tminSeconds, step.tmainSeconds, 0, 0, 0, PhaseFloor::None});
    QTableWidget& table = *phaseTable_;
    if (table.rowCount() != int(phases.size()))
        table.setRowCount(int(phases.size()));
    for (int row = 0; row < int(phases.size()); ++row) {
        const PhaseTiming& phase = phases[row];
        setCell(table, row, ColumnStep, QString::number(phase.step + 1));
        setCell(table, row, ColumnRatio, result_ ? decimal(phase.flowRatio, 3) : qt(shelltext::NotComputed));
        setCell(table, row, ColumnTmainNow, QString::number(phase.currentTmainSeconds));
        setCell(table, row, ColumnTmainProposed,
                result_ ? QString::number(phase.proposedTmainSeconds) : qt(shelltext::NotComputed));
        setCell(table, row, ColumnFloor, qt(floorText(phase.floor)));
    }
}

void TimingArea::programChosen(int index)
{
    if (filling_ || index < 0)
        return;
    document_.context.currentProgram = index;
    if (wiring_.chooseProgram)
        wiring_.chooseProgram(index);
    refresh();
}

bool TimingArea::startsEntry(const QWidget* field)
{
    const bool starts = field != lastField_;
    lastField_ = field;
    return starts;
}

void TimingArea::cellEdited(QTableWidgetItem* item)
{
    if (filling_ || !item)
        return;
    const int row = item->row(), column = item->column();
    if (row < 0 || row >= int(directions_.size()))
        return;
    const int d = directions_[row], p = shownProgram_;
    bool ok = false;
    const std::optional<double> value = typedNumber(item->text(), ok);
    lastField_ = nullptr;  // a cell's edit is one step of its own
    if (ok) {
        switch (column) {
        case ColumnFlow: editor_.setFlow(p, d, value); break;
        case ColumnLanes:
            if (value && *value == std::floor(*value))
                editor_.setLanes(d, int(*value));
            break;
        case ColumnSaturation:
            if (value)
                editor_.setSaturationPerLane(d, *value);
            break;
        default: break;
        }
    }
    // Once the cell's editor has closed: its item is replaced by the figures.
    QMetaObject::invokeMethod(this, &TimingArea::afterEdit, Qt::QueuedConnection);
}

void TimingArea::programInputEdited(QWidget* field)
{
    if (filling_)
        return;
    const int p = shownProgram_;
    const bool starts = startsEntry(field);
    if (field == lostTimeBox_)
        editor_.setLostTime(p, lostTimeBox_->value(), starts);
    else if (field == aimBox_)
        editor_.setSaturationAim(p, aimBox_->value(), starts);
    else
        editor_.setCycleLimits(p, cycleMinBox_->value(), cycleMaxBox_->value());
    const QWidget* keep = lastField_;
    afterEdit();
    lastField_ = keep;
}

void TimingArea::applyToProgram()
{
    if (!result_)
        return;
    std::vector<std::pair<int, int>> times;
    for (const PhaseTiming& phase : result_->phases)
        times.emplace_back(phase.step, phase.proposedTmainSeconds);
    editor_.applyPhaseTimes(result_->program, times);
    lastField_ = nullptr;
    afterEdit();
}

void TimingArea::afterEdit()
{
    if (wiring_.edited)
        wiring_.edited();
    // The figures follow at once, not at the next redraw pass; a refused
    // value shows the stored one again.
    shown_ = false;
    refresh();
}

}  // namespace zenod
