#include "shell/intergreen_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "checker/intergreen_table.h"
#include "model/text_format.h"
#include "shell/intergreen_texts.h"
#include "shell/shell_texts.h"
#include "simulator/plan_objects.h"

namespace zenod {

using shelltext::qt;
namespace text = intergreentext;

namespace {

QString qs(const std::string& value) { return QString::fromStdString(value); }

// A combo box as the editor of a column whose cells name one of a few values.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QStringList choices, QObject* parent) : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(choices_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList choices_;
};

// A typed number: a point or a comma before the decimals; none when the
// cell is empty or shows "—".
struct Typed {
    bool valid = true;
    std::optional<double> value;
};
Typed typedNumber(const QString& cell)
{
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty() || trimmed == QStringLiteral("—"))
        return {};
    bool ok = false;
    const double value = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return {false, std::nullopt};
    return {true, value};
}

QStringList turnNames()
{
    return {qs(pathTurnName(PathTurn::Straight)), qs(pathTurnName(PathTurn::Wide)), qs(pathTurnName(PathTurn::Tight))};
}
QStringList userNames()
{
    return {qs(roadUserName(RoadUser::Car)), qs(roadUserName(RoadUser::Tram)), qs(roadUserName(RoadUser::Bicycle)),
            qs(roadUserName(RoadUser::Pedestrian))};
}

QTableWidgetItem* cell(const QString& value, bool editable)
{
    auto* item = new QTableWidgetItem(value);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

bool isEditablePairColumn(IntergreenColumn column)
{
    return column == IntergreenColumn::Turn || column == IntergreenColumn::ClearingMetres ||
           column == IntergreenColumn::EnteringMetres || column == IntergreenColumn::Own ||
           column == IntergreenColumn::Reason;
}

}  // namespace

// --- The plan ------------------------------------------------------------------

IntergreenPlanCanvas::IntergreenPlanCanvas(QWidget* parent) : QWidget(parent)
{
    setFixedSize(PlanAreaSize, PlanAreaSize);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void IntergreenPlanCanvas::setBackground(const QImage& background)
{
    background_ = background;
    update();
}

void IntergreenPlanCanvas::setMarks(IntergreenMarks marks)
{
    marks_ = std::move(marks);
    update();
}

void IntergreenPlanCanvas::render(QPainter& painter) const
{
    painter.drawImage(0, 0, background_);
    if (!marks_.scaleStart || !rect().contains(pointer_.toPoint())) {
        drawIntergreenMarks(painter, marks_);
        return;
    }
    IntergreenMarks withPointer = marks_;
    withPointer.pointer = PlanPoint{pointer_.x(), pointer_.y()};
    drawIntergreenMarks(painter, withPointer);
}

void IntergreenPlanCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter);
}

void IntergreenPlanCanvas::mouseMoveEvent(QMouseEvent* event)
{
    pointer_ = event->position();
    if (marks_.scaleStart)
        update();
    emit pointerMoved(pointer_);
}

void IntergreenPlanCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    emit picked(PlanPoint{std::round(at.x()), std::round(at.y())});
}

void IntergreenPlanCanvas::leaveEvent(QEvent* event)
{
    pointer_ = QPointF(-1, -1);
    if (marks_.scaleStart)
        update();
    QWidget::leaveEvent(event);
}

// --- The dialog ----------------------------------------------------------------

IntergreenDialog::IntergreenDialog(Document& document, Editor& editor, Wiring wiring, QWidget* parent)
    : QDialog(parent), document_(document), editor_(editor), wiring_(std::move(wiring))
{
    setWindowTitle(qt(text::Title));
    setModal(true);

    // The plan, what a click on it sets, and the pointer.
    auto* pickFrame = new QGroupBox(qt(text::PickFrame));
    auto* pickLayout = new QVBoxLayout(pickFrame);
    picks_ = new QButtonGroup(this);
    const std::pair<Pick, std::string_view> pickButtons[] = {
        {Pick::Scale, text::PickScale}, {Pick::StopLine, text::PickStopLine}, {Pick::ConflictPoint, text::PickConflictPoint}};
    for (const auto& [which, caption] : pickButtons) {
        auto* button = new QRadioButton(qt(caption));
        picks_->addButton(button, int(which));
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        if (which == Pick::Scale) {
            row->addWidget(new QLabel(qt(text::ScaleMetresLabel)));
            scaleMetres_ = new QDoubleSpinBox;
            scaleMetres_->setRange(0.1, 1000);
            scaleMetres_->setDecimals(1);
            scaleMetres_->setValue(10);
            row->addWidget(scaleMetres_);
        } else if (which == Pick::StopLine) {
            stopLineDirection_ = new QComboBox;
            row->addWidget(stopLineDirection_);
        }
        row->addStretch();
        pickLayout->addLayout(row);
    }
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(qt(text::ScaleLabel)));
    scale_ = new QDoubleSpinBox;
    scale_->setRange(0, 10);
    scale_->setDecimals(4);
    scale_->setSingleStep(0.001);
    scale_->setKeyboardTracking(false);
    scaleRow->addWidget(scale_);
    scaleRow->addStretch();
    pickLayout->addLayout(scaleRow);
    picks_->button(int(pick_))->setChecked(true);
    connect(picks_, &QButtonGroup::idClicked, this, [this](int id) { setPick(Pick(id)); });
    connect(scale_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!filling_ && std::abs(value - geometry().scaleMetresPerPixel) > 1e-9) {
            editor_.setPlanScale(value);
            afterEdit();
        }
    });
    connect(stopLineDirection_, &QComboBox::currentIndexChanged, this, [this] { updateCanvas(); });

    canvas_ = new IntergreenPlanCanvas;
    connect(canvas_, &IntergreenPlanCanvas::picked, this, &IntergreenDialog::planClicked);
    pointerLine_ = new QLabel;
    connect(canvas_, &IntergreenPlanCanvas::pointerMoved, this, [this](QPointF at) {
        const QString x = QString::number(std::lround(at.x())), y = QString::number(std::lround(at.y()));
        if (scaleStart_ && geometry().scaleMetresPerPixel > 0) {
            const double metres = pixelDistance(*scaleStart_, {at.x(), at.y()}) * geometry().scaleMetresPerPixel;
            pointerLine_->setText(qt(formatText(text::PointerMetres, {x.toStdString(), y.toStdString(),
                                                                       decimalPointText(metres, 1)})));
        } else {
            pointerLine_->setText(qt(formatText(text::PointerAt, {x.toStdString(), y.toStdString()})));
        }
    });
    auto* left = new QVBoxLayout;
    left->addWidget(pickFrame);
    left->addWidget(canvas_);
    left->addWidget(pointerLine_);
    left->addStretch();

    // The method and the tables.
    method_ = new QComboBox;
    method_->addItem(qs(intergreenMethodName(IntergreenMethod::ClearingEntering)), int(IntergreenMethod::ClearingEntering));
    method_->addItem(qs(intergreenMethodName(IntergreenMethod::BrakingClearing)), int(IntergreenMethod::BrakingClearing));
    connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        editor_.setIntergreenMethod(IntergreenMethod(method_->itemData(index).toInt()));
        afterEdit();
    });
    formula_ = new QLabel;
    formula_->setWordWrap(true);
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(new QLabel(qt(text::MethodLabel)));
    methodRow->addWidget(method_);
    methodRow->addStretch();

    const auto table = [this](QTableWidget*& into) {
        into = new QTableWidget(this);
        into->setSelectionBehavior(QAbstractItemView::SelectRows);
        into->setSelectionMode(QAbstractItemView::SingleSelection);
        into->verticalHeader()->setVisible(false);
        into->verticalHeader()->setDefaultSectionSize(22);
        into->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    };
    table(pairs_);
    table(directions_);
    table(parameters_);
    connect(pairs_, &QTableWidget::itemChanged, this, &IntergreenDialog::pairEdited);
    connect(directions_, &QTableWidget::itemChanged, this, &IntergreenDialog::directionEdited);
    connect(parameters_, &QTableWidget::itemChanged, this, &IntergreenDialog::parameterEdited);
    connect(pairs_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0 || row >= int(plan_.pairs.size()))
            return;
        selected_ = std::pair{plan_.pairs[row].from, plan_.pairs[row].to};
        updateCanvas();
    });
    directions_->setItemDelegateForColumn(1, new ChoiceDelegate(userNames(), this));

    const auto framed = [](std::string_view title, QWidget* inside) {
        auto* frame = new QGroupBox(qt(title));
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(inside);
        return frame;
    };
    auto* lower = new QHBoxLayout;
    lower->addWidget(framed(text::DirectionsFrame, directions_), 1);
    lower->addWidget(framed(text::ParametersFrame, parameters_), 1);
    auto* right = new QVBoxLayout;
    right->addLayout(methodRow);
    right->addWidget(formula_);
    right->addWidget(framed(text::PairsFrame, pairs_), 3);
    right->addLayout(lower, 2);

    auto* undo = new QPushButton(qt(text::UndoButton));
    auto* redo = new QPushButton(qt(text::RedoButton));
    auto* close = new QPushButton(qt(text::CloseButton));
    const auto takeBack = [this](bool forward) {
        if (forward ? editor_.redo() : editor_.undo())
            afterEdit();
    };
    // Enter commits a table cell; it never presses a button.
    for (QPushButton* button : {undo, redo, close})
        button->setAutoDefault(false);
    connect(undo, &QPushButton::clicked, this, [takeBack] { takeBack(false); });
    connect(redo, &QPushButton::clicked, this, [takeBack] { takeBack(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, [takeBack] { takeBack(false); });
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, this, [takeBack] { takeBack(true); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undo);
    buttons->addWidget(redo);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(buttons);
    resize(1500, 900);

    loadPlanPicture();
    refresh();
}

const IntergreenGeometry& IntergreenDialog::geometry() const
{
    static const IntergreenGeometry none;
    const auto& safety = document_.project.safety;
    return safety && safety->geometry ? *safety->geometry : none;
}

void IntergreenDialog::loadPlanPicture()
{
    canvas_->setBackground(intergreenPlanBackground(wiring_.pictures, document_.project.plan,
                                                    document_.project.config.directionKind, wiring_.programDir,
                                                    qt(text::NoPlan)));
}

void IntergreenDialog::refresh()
{
    const Configuration& config = document_.project.config;
    plan_ = planIntergreens(config, document_.project.safety.value_or(SafetyTable::empty()));
    if (!document_.project.safety || !document_.project.safety->geometry)
        plan_.method = geometry().method;
    shownDirections_.clear();
    for (const int d : safetyDirections(config))
        if (d < shownDirectionCount(config))
            shownDirections_.push_back(d);
    if (selected_ && std::none_of(plan_.pairs.begin(), plan_.pairs.end(), [&](const IntergreenPair& p) {
            return p.from == selected_->first && p.to == selected_->second;
        }))
        selected_.reset();
    if (!selected_ && !plan_.pairs.empty())
        selected_ = std::pair{plan_.pairs.front().from, plan_.pairs.front().to};

    filling_ = true;
    method_->setCurrentIndex(method_->findData(int(plan_.method)));
    formula_->setText(qs(intergreenFormula(plan_.method)));
    scale_->setValue(geometry().scaleMetresPerPixel);
    const int chosen = stopLineDirection_->currentData().isValid() ? stopLineDirection_->currentData().toInt() : -1;
    stopLineDirection_->clear();
    for (const int d : shownDirections_)
        stopLineDirection_->addItem(QStringLiteral("№") + qs(directionLabel(document_.project.config, d)), d);
    if (const int at = stopLineDirection_->findData(chosen); at >= 0)
        stopLineDirection_->setCurrentIndex(at);
    buildPairsTable();
    buildDirectionsTable();
    buildParametersTable();
    filling_ = false;
    updateCanvas();
}

void IntergreenDialog::buildPairsTable()
{
    const std::vector<IntergreenColumn> columns = intergreenColumns(plan_.method);
    pairs_->clear();
    pairs_->setColumnCount(int(columns.size()));
    pairs_->setRowCount(int(plan_.pairs.size()));
    QStringList headers;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        headers << qs(intergreenHeader(columns[c]));
        pairs_->setItemDelegateForColumn(int(c), nullptr);
    }
    pairs_->setHorizontalHeaderLabels(headers);
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == IntergreenColumn::Turn)
            pairs_->setItemDelegateForColumn(int(c), new ChoiceDelegate(turnNames(), pairs_));
    int selectedRow = -1;
    for (int r = 0; r < int(plan_.pairs.size()); ++r) {
        const IntergreenPair& pair = plan_.pairs[r];
        for (int c = 0; c < int(columns.size()); ++c) {
            QTableWidgetItem* item = cell(qs(intergreenCell(pair, columns[c])), isEditablePairColumn(columns[c]));
            item->setData(Qt::UserRole, int(columns[c]));
            if (columns[c] == IntergreenColumn::Required && pair.belowRequired())
                item->setBackground(QColor(255, 186, 48));
            if (!pair.result)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            pairs_->setItem(r, c, item);
        }
        if (selected_ && pair.from == selected_->first && pair.to == selected_->second)
            selectedRow = r;
    }
    pairs_->resizeColumnsToContents();
    if (selectedRow >= 0) {
        pairs_->setCurrentCell(selectedRow, 0);
        pairs_->scrollToItem(pairs_->item(selectedRow, 0));
    }
}

void IntergreenDialog::buildDirectionsTable()
{
    const std::string_view headers[] = {text::DirectionColumn, text::UserColumn, text::SpeedColumn,
                                        text::CrossingColumn, text::StopLineColumn, text::LeastGreenColumn};
    directions_->clear();
    directions_->setColumnCount(int(std::size(headers)));
    QStringList labels;
    for (const std::string_view header : headers)
        labels << qt(header);
    directions_->setHorizontalHeaderLabels(labels);
    directions_->setRowCount(int(shownDirections_.size()));
    const IntergreenGeometry& g = geometry();
    for (int r = 0; r < int(shownDirections_.size()); ++r) {
        const int d = shownDirections_[r];
        const DirectionTraffic traffic =
            directionTraffic(g, plan_.parameters, d, document_.project.config.directionKind[d]);
        const auto found = g.directions.find(d);
        const DirectionGeometry entry = found == g.directions.end() ? DirectionGeometry{} : found->second;
        directions_->setItem(r, 0, cell(QStringLiteral("№") + qs(directionLabel(document_.project.config, d)), false));
        directions_->setItem(r, 1, cell(qs(roadUserName(traffic.user)), true));
        directions_->setItem(r, 2, cell(qs(decimalPointText(traffic.speed, 1)), true));
        directions_->setItem(r, 3, cell(entry.crossingMetres ? qs(decimalPointText(*entry.crossingMetres, 1)) : QStringLiteral("—"),
                                        traffic.user == RoadUser::Pedestrian));
        directions_->setItem(r, 4, cell(entry.stopLine ? QStringLiteral("%1, %2").arg(entry.stopLine->x).arg(entry.stopLine->y)
                                                       : QStringLiteral("—"), false));
        directions_->setItem(r, 5, cell(plan_.leastGreenSeconds[d] ? QString::number(plan_.leastGreenSeconds[d])
                                                                   : QStringLiteral("—"), false));
    }
    directions_->resizeColumnsToContents();
}

void IntergreenDialog::buildParametersTable()
{
    const std::string_view headers[] = {text::ParameterColumn, text::ValueColumn, text::UnitColumn,
                                        text::DefaultColumn, text::KeyColumn};
    parameters_->clear();
    parameters_->setColumnCount(int(std::size(headers)));
    QStringList labels;
    for (const std::string_view header : headers)
        labels << qt(header);
    parameters_->setHorizontalHeaderLabels(labels);
    const ParameterMethod method = plan_.method == IntergreenMethod::BrakingClearing ? ParameterMethod::BrakingClearing
                                                                                      : ParameterMethod::ClearingEntering;
    std::vector<const IntergreenParameterInfo*> shown;
    for (const IntergreenParameterInfo& info : intergreenParameterInfos())
        if (info.method == method || info.method == ParameterMethod::Both)
            shown.push_back(&info);
    parameters_->setRowCount(int(shown.size()));
    const IntergreenParameters defaults;
    const IntergreenGeometry& g = geometry();
    for (int r = 0; r < int(shown.size()); ++r) {
        const IntergreenParameterInfo& info = *shown[r];
        const std::string key(info.key);
        QTableWidgetItem* label = cell(qt(info.label), false);
        label->setData(Qt::UserRole, qs(key));
        parameters_->setItem(r, 0, label);
        parameters_->setItem(r, 1, cell(g.parameters.count(key) ? qs(parameterText(plan_.parameters, info)) : QString(), true));
        parameters_->setItem(r, 2, cell(qt(info.unit), false));
        parameters_->setItem(r, 3, cell(qs(parameterText(defaults, info)), false));
        parameters_->setItem(r, 4, cell(qs(key), false));
    }
    parameters_->resizeColumnsToContents();
}

std::optional<std::pair<int, int>> IntergreenDialog::selectedPair() const { return selected_; }

void IntergreenDialog::selectPair(int from, int to)
{
    selected_ = std::pair{from, to};
    setPick(Pick::ConflictPoint);
    refresh();
}

void IntergreenDialog::setPick(Pick pick)
{
    pick_ = pick;
    scaleStart_.reset();
    if (QAbstractButton* button = picks_->button(int(pick)))
        button->setChecked(true);
    updateCanvas();
}

void IntergreenDialog::updateCanvas()
{
    std::vector<std::pair<int, int>> shownPairs;
    for (const IntergreenPair& pair : plan_.pairs)
        shownPairs.emplace_back(pair.from, pair.to);
    IntergreenMarks scene = intergreenMarks(geometry(), shownPairs, selected_);
    scene.kinds = document_.project.config.directionKind;
    scene.scaleStart = scaleStart_;
    switch (pick_) {
    case Pick::Scale: scene.hint = qt(scaleStart_ ? text::HintScaleSecond : text::HintScaleFirst); break;
    case Pick::StopLine:
        scene.hint = stopLineDirection_->count() == 0
                         ? QString()
                         : qt(formatText(text::HintStopLine, {stopLineDirection_->currentText().mid(1).toStdString()}));
        break;
    case Pick::ConflictPoint:
        scene.hint = selected_ ? qt(formatText(text::HintConflictPoint,
                                               {directionLabel(document_.project.config, selected_->first) + " → " +
                                                directionLabel(document_.project.config, selected_->second)}))
                               : qt(text::HintNoPair);
        break;
    }
    canvas_->setMarks(std::move(scene));
}

void IntergreenDialog::afterEdit()
{
    refresh();
    if (wiring_.edited)
        wiring_.edited();
}

void IntergreenDialog::planClicked(PlanPoint point)
{
    switch (pick_) {
    case Pick::Scale:
        if (!scaleStart_) {
            scaleStart_ = point;
            updateCanvas();
            return;
        }
        if (const double pixels = pixelDistance(*scaleStart_, point); pixels >= 1) {
            scaleStart_.reset();
            editor_.setPlanScale(scaleMetres_->value() / pixels);
            afterEdit();
        }
        return;
    case Pick::StopLine:
        if (stopLineDirection_->count() == 0)
            return;
        editor_.setStopLine(stopLineDirection_->currentData().toInt(), point);
        afterEdit();
        return;
    case Pick::ConflictPoint:
        if (!selected_)
            return;
        editor_.setConflictPoint(selected_->first, selected_->second, point);
        afterEdit();
        return;
    }
}

void IntergreenDialog::pairEdited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->row() >= int(plan_.pairs.size()))
        return;
    const IntergreenPair& pair = plan_.pairs[item->row()];
    const auto column = IntergreenColumn(item->data(Qt::UserRole).toInt());
    std::optional<PairGeometry> geometry = pair.geometry;
    const QString typed = item->text();
    const Typed number = typedNumber(typed);
    switch (column) {
    case IntergreenColumn::ClearingMetres:
    case IntergreenColumn::EnteringMetres:
        if (!number.valid)
            break;
        if (!number.value) {
            geometry.reset();  // no distance: nothing to calculate
            break;
        }
        if (!geometry)
            geometry.emplace();
        // A typed distance counts; the picked point would override it.
        geometry->point.reset();
        (column == IntergreenColumn::ClearingMetres ? geometry->clearingMetres : geometry->enteringMetres) =
            roundedMetres(*number.value);
        break;
    case IntergreenColumn::Turn:
        if (!geometry)
            geometry.emplace();
        for (const PathTurn turn : {PathTurn::Straight, PathTurn::Wide, PathTurn::Tight})
            if (typed == qs(pathTurnName(turn)))
                geometry->turn = turn;
        break;
    case IntergreenColumn::Own:
        if (!number.valid || (number.value && (*number.value > MaxSafetySeconds || *number.value != std::floor(*number.value))))
            break;
        if (!geometry)
            geometry.emplace();
        geometry->ownSeconds = number.value ? std::optional<int>(int(*number.value)) : std::nullopt;
        break;
    case IntergreenColumn::Reason:
        if (!geometry)
            geometry.emplace();
        geometry->reason = typed.trimmed() == QStringLiteral("—") ? std::string() : typed.trimmed().toStdString();
        break;
    default: break;
    }
    if (geometry != pair.geometry)
        editor_.setPairGeometry(pair.from, pair.to, geometry);
    // Shown again after the table has finished with the item (also when the
    // value was refused: the cell shows what the Document holds).
    QMetaObject::invokeMethod(this, [this] { afterEdit(); }, Qt::QueuedConnection);
}

void IntergreenDialog::directionEdited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->row() >= int(shownDirections_.size()))
        return;
    const int d = shownDirections_[item->row()];
    const auto found = geometry().directions.find(d);
    DirectionGeometry entry = found == geometry().directions.end() ? DirectionGeometry{} : found->second;
    const Typed number = typedNumber(item->text());
    switch (item->column()) {
    case 1:
        for (const RoadUser user : {RoadUser::Car, RoadUser::Tram, RoadUser::Bicycle, RoadUser::Pedestrian})
            if (item->text() == qs(roadUserName(user)))
                entry.user = user == defaultRoadUser(document_.project.config.directionKind[d]) ? std::nullopt
                                                                                                : std::optional(user);
        break;
    case 2:
        if (number.valid && (!number.value || *number.value > 0))
            entry.speed = number.value;
        break;
    case 3:
        if (number.valid)
            entry.crossingMetres = number.value;
        break;
    default: break;
    }
    editor_.setDirectionGeometry(d, entry);
    QMetaObject::invokeMethod(this, [this] { afterEdit(); }, Qt::QueuedConnection);
}

void IntergreenDialog::parameterEdited(QTableWidgetItem* item)
{
    if (filling_ || !item || item->column() != 1)
        return;
    const std::string key = parameters_->item(item->row(), 0)->data(Qt::UserRole).toString().toStdString();
    const Typed number = typedNumber(item->text());
    if (number.valid)
        editor_.setIntergreenParameter(key, number.value);
    QMetaObject::invokeMethod(this, [this] { afterEdit(); }, Qt::QueuedConnection);
}

}  // namespace zenod
