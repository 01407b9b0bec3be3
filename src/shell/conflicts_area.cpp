#include "shell/conflicts_area.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>
#include <algorithm>

#include "dialogs/suggest_conflicts_dialog.h"
#include "dialogs/dialog_texts.h"
#include "model/text_format.h"
#include "shell/launcher.h"
#include "checker/intergreen_calculation.h"
#include "shell/intergreen_dialog.h"
#include "shell/intergreen_texts.h"
#include "shell/shell_texts.h"
#include "views/grid_drawing.h"

namespace zenod {

using namespace conflictgrid;
using shelltext::qt;

namespace {

// The colours of the cells (CellLook), the selection and the lines.
struct LookColours {
    ConflictsGrid::CellLook look;
    QColor fill;
    std::string_view legend;
};
const LookColours Looks[] = {
    {ConflictsGrid::CellLook::Conflict, QColor(226, 74, 74), shelltext::LegendConflict},
    {ConflictsGrid::CellLook::IntergreenMissing, QColor(255, 186, 48), shelltext::LegendIntergreenMissing},
    {ConflictsGrid::CellLook::BelowRequired, QColor(150, 0, 150), shelltext::LegendBelowRequired},
    {ConflictsGrid::CellLook::NoConflict, QColor(255, 255, 255), shelltext::LegendNoConflict},
    {ConflictsGrid::CellLook::Diagonal, QColor(128, 128, 128), shelltext::LegendDiagonal},
};
const QColor GridLine{190, 190, 190};
const QColor HeaderFill{212, 208, 200};
const QColor MinGreenFill{224, 244, 224};
const QColor SelectionFrame{0, 0, 200};
// The strip at the bottom of a conflict cell with the intergreen the chosen
// program gives: black on white, red where it is short.
const QColor GivenStrip{255, 255, 255};
const QColor GivenEnough{0, 0, 0};
const QColor GivenShort{210, 0, 0};
constexpr int GivenStripHeight = 13;
constexpr int SelectionWidth = 3;

QColor fillOf(ConflictsGrid::CellLook look)
{
    for (const LookColours& entry : Looks)
        if (entry.look == look)
            return entry.fill;
    return Qt::white;
}

// The number of a direction as its label shows it: tram rows with the
// ordinal of their group after a dot.
QString directionNumber(const Configuration& config, int d)
{
    return QString::fromStdString(directionLabel(config, d));
}

}  // namespace

ConflictsGrid::ConflictsGrid(Document& document, Editor& editor, const Pictures& pictures, const CanvasText& text,
                             std::function<void()> edited, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      editor_(editor),
      pictures_(pictures),
      text_(text),
      edited_(std::move(edited))
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(text.font());
    horizontalScrollBar()->setSingleStep(CellSize);
    verticalScrollBar()->setSingleStep(CellSize);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ConflictsGrid::refresh()
{
    if (givenChanged()) {
        takeGiven();
        viewport()->update();
    }
    if (shown_ && document_.project.config.directionKind == kinds_ && document_.project.safety == safety_)
        return;
    // Changed elsewhere (an undo, another tab, a project opened): digits
    // typed next begin a new number.
    typed_ = -1;
    rebuild();
}

void ConflictsGrid::rebuild()
{
    const Configuration& config = document_.project.config;
    kinds_ = config.directionKind;
    safety_ = document_.project.safety;
    directions_ = safetyDirections(config);
    for (auto& row : required_)
        row.fill(NoIntergreen);
    if (safety_ && safety_->geometry)
        for (const IntergreenPair& pair : planIntergreens(config, *safety_).pairs)
            if (pair.requiredSeconds)
                required_[pair.from][pair.to] = static_cast<std::int16_t>(std::min(*pair.requiredSeconds, 9999));
    shown_ = true;
    const int count = int(directions_.size());
    if (count == 0) {
        row_ = -1;
        column_ = 0;
    } else {
        row_ = std::clamp(row_, 0, count - 1);
        column_ = std::clamp(column_, MinGreenColumn, count - 1);
    }
    updateScrollRange();
    viewport()->update();
}

void ConflictsGrid::showProgram(int program)
{
    program_ = program >= FirstCheckedProgram && program < ProgramCount ? program : -1;
    takeGiven();
    viewport()->update();
}

bool ConflictsGrid::givenChanged() const
{
    if (program_ < 0)
        return false;
    const Configuration& config = document_.project.config;
    return !given_ || config.directionKind != kinds_ || config.stepTable[program_] != givenSteps_ ||
           config.stepSignals[program_] != givenSignals_;
}

void ConflictsGrid::takeGiven()
{
    if (program_ < 0) {
        given_.reset();
        return;
    }
    const Configuration& config = document_.project.config;
    givenSteps_ = config.stepTable[program_];
    givenSignals_ = config.stepSignals[program_];
    given_ = std::make_unique<ProgramIntergreens>(givenIntergreens(config, program_));
}

void ConflictsGrid::updateScrollRange()
{
    const int count = int(directions_.size());
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, CellsX + count * CellSize - area.width()));
    horizontalScrollBar()->setPageStep(std::max(CellSize, area.width() - CellsX));
    verticalScrollBar()->setRange(0, std::max(0, HeaderHeight + count * CellSize - area.height()));
    verticalScrollBar()->setPageStep(std::max(CellSize, area.height() - HeaderHeight));
}

void ConflictsGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ConflictsGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    refresh();
}

QRect ConflictsGrid::cellRect(int row, int column) const
{
    const int y = HeaderHeight + row * CellSize - verticalScrollBar()->value();
    if (column == MinGreenColumn)
        return {LabelWidth, y, MinGreenWidth, CellSize};
    return {CellsX + column * CellSize - horizontalScrollBar()->value(), y, CellSize, CellSize};
}

ConflictsGrid::CellLook ConflictsGrid::lookOf(int row, int column) const
{
    if (row == column)
        return CellLook::Diagonal;
    const auto& safety = document_.project.safety;
    const int i = directions_[row], j = directions_[column];
    if (!safety || !safety->conflicts(i, j))
        return CellLook::NoConflict;
    const int entered = safety->intergreen[i][j], required = required_[i][j];
    if (entered != NoIntergreen && required != NoIntergreen && entered < required)
        return CellLook::BelowRequired;
    return entered == NoIntergreen && required == NoIntergreen ? CellLook::IntergreenMissing : CellLook::Conflict;
}

QString ConflictsGrid::cellText(int row, int column) const
{
    const auto& safety = document_.project.safety;
    if (!safety || row < 0 || row >= int(directions_.size()) || column >= int(directions_.size()))
        return {};
    const int i = directions_[row];
    if (column == MinGreenColumn)
        return safety->minGreen[i] ? QString::number(safety->minGreen[i]) : QString();
    if (column == row || !safety->conflicts(i, directions_[column]))
        return {};
    const int seconds = safety->intergreen[i][directions_[column]], required = required_[i][directions_[column]];
    if (seconds == NoIntergreen)
        return required == NoIntergreen ? QString() : QStringLiteral("(%1)").arg(required);
    if (required != NoIntergreen && seconds < required)
        return QStringLiteral("%1<%2").arg(seconds).arg(required);
    return QString::number(seconds);
}

ConflictsGrid::PairCell ConflictsGrid::pairCell(int row, int column) const
{
    PairCell shown;
    if (row < 0 || column < 0 || row >= int(directions_.size()) || column >= int(directions_.size()))
        return shown;
    shown.look = lookOf(row, column);
    if (shown.look != CellLook::Conflict && shown.look != CellLook::IntergreenMissing &&
        shown.look != CellLook::BelowRequired)
        return shown;
    const Configuration& config = document_.project.config;
    const int i = directions_[row], j = directions_[column];
    // What the programs are held to: the matrix value, or the time calculated
    // from the geometry when that is larger (NoIntergreen: neither).
    const int required = std::max<int>(document_.project.safety->intergreen[i][j], required_[i][j]);
    const std::string from = directionNumber(config, i).toStdString(), to = directionNumber(config, j).toStdString();
    shown.required = cellText(row, column);
    std::string tip = required == NoIntergreen ? formatText(shelltext::PairNoRequiredTip, {from, to})
                                               : formatText(shelltext::PairRequiredTip, {from, to, std::to_string(required)});
    if (given_) {
        const std::string program = std::to_string(given_->program + 1);
        const GivenIntergreen& pair = given_->pairs[i][j];
        if (pair.shortestSeconds == NoGivenIntergreen)
            tip += "; " + formatText(shelltext::PairNotGivenTip, {program});
        else {
            shown.given = QString::number(pair.shortestSeconds);
            shown.givenShort = required != NoIntergreen && pair.shortestSeconds < required;
            tip += "; " + formatText(shelltext::PairGivenTip, {program, std::to_string(pair.shortestSeconds),
                                                               std::to_string(pair.atStep + 1)});
        }
    }
    shown.toolTip = QString::fromStdString(tip);
    return shown;
}

void ConflictsGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (directions_.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(viewport()->rect().adjusted(10, 10, -10, -10), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         qt(shelltext::NoSafetyDirections));
        return;
    }
    paintCells(painter, event->rect());
    paintHeaders(painter);
}

void ConflictsGrid::paintCells(QPainter& painter, const QRect& visible)
{
    const int count = int(directions_.size());
    const int hx = horizontalScrollBar()->value(), vy = verticalScrollBar()->value();
    // Only the cells in sight.
    const int firstRow = std::max(0, (visible.top() - HeaderHeight + vy) / CellSize);
    const int lastRow = std::min(count - 1, (visible.bottom() - HeaderHeight + vy) / CellSize);
    const int firstColumn = std::max(0, (visible.left() - CellsX + hx) / CellSize);
    const int lastColumn = std::min(count - 1, (visible.right() - CellsX + hx) / CellSize);
    painter.save();
    painter.setClipRect(QRect(CellsX, HeaderHeight, viewport()->width(), viewport()->height()));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            paintPairCell(painter, cellRect(r, c), pairCell(r, c));
    if (row_ >= 0 && column_ != MinGreenColumn) {
        painter.setPen(QPen(SelectionFrame, SelectionWidth));
        painter.drawRect(cellRect(row_, column_).adjusted(1, 1, -2, -2));
    }
    painter.restore();
}

// One pair cell: its colour, IG(i, j) and, with a program chosen, the
// intergreen that program gives in a strip along the bottom.
void ConflictsGrid::paintPairCell(QPainter& painter, const QRect& cell, const PairCell& shown) const
{
    painter.fillRect(cell, fillOf(shown.look));
    QRect numberArea = cell;
    if (!shown.given.isEmpty()) {
        const QRect strip(cell.left() + 2, cell.bottom() - GivenStripHeight, cell.width() - 4, GivenStripHeight - 1);
        numberArea.setBottom(strip.top() - 1);
        painter.fillRect(strip, GivenStrip);
        QFont small = painter.font();
        small.setBold(shown.givenShort);
        painter.save();
        painter.setFont(small);
        painter.setPen(shown.givenShort ? GivenShort : GivenEnough);
        painter.drawText(strip, Qt::AlignCenter, shown.given);
        painter.restore();
    }
    painter.setPen(GridLine);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (!shown.required.isEmpty()) {
        painter.setPen(shown.look == CellLook::Conflict || shown.look == CellLook::BelowRequired ? Qt::white
                                                                                                 : Qt::black);
        painter.drawText(numberArea, Qt::AlignCenter, shown.required);
    }
}

void ConflictsGrid::paintHeaders(QPainter& painter)
{
    const Configuration& config = document_.project.config;
    const int count = int(directions_.size());
    const int width = viewport()->width(), height = viewport()->height();
    // The labels and minimum greens, which scroll up and down only.
    painter.save();
    painter.setClipRect(QRect(0, HeaderHeight, CellsX, height));
    for (int r = 0; r < count; ++r) {
        const QRect minGreen = cellRect(r, MinGreenColumn);
        if (minGreen.bottom() < HeaderHeight || minGreen.top() > height)
            continue;
        drawDirectionLabel(painter, minGreen.top(), config, directions_[r], pictures_, text_);
        painter.fillRect(minGreen, MinGreenFill);
        painter.setPen(GridLine);
        painter.drawRect(minGreen.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(minGreen, Qt::AlignCenter, cellText(r, MinGreenColumn));
        if (r == row_ && column_ == MinGreenColumn) {
            painter.setPen(QPen(SelectionFrame, SelectionWidth));
            painter.drawRect(minGreen.adjusted(1, 1, -2, -2));
        }
    }
    painter.restore();
    // The column numbers, which scroll sideways only.
    painter.fillRect(QRect(0, 0, width, HeaderHeight), HeaderFill);
    painter.save();
    painter.setClipRect(QRect(CellsX, 0, width, HeaderHeight));
    painter.setPen(Qt::black);
    for (int c = 0; c < count; ++c) {
        const QRect cell = cellRect(0, c);
        if (cell.right() < CellsX || cell.left() > width)
            continue;
        const QRect heading(cell.left(), 0, CellSize, HeaderHeight);
        painter.drawRect(heading.adjusted(0, 0, -1, -1));
        painter.drawText(heading, Qt::AlignCenter, directionNumber(config, directions_[c]));
    }
    painter.restore();
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, LabelWidth, HeaderHeight), Qt::AlignCenter, qt(shelltext::ConflictsCorner));
    painter.drawText(QRect(LabelWidth, 0, MinGreenWidth, HeaderHeight), Qt::AlignCenter,
                     qt(shelltext::MinGreenHeading));
}

bool ConflictsGrid::cellAt(QPoint pos, int& row, int& column) const
{
    const int count = int(directions_.size());
    if (pos.y() < HeaderHeight || pos.x() < LabelWidth)
        return false;
    row = (pos.y() - HeaderHeight + verticalScrollBar()->value()) / CellSize;
    if (pos.x() < CellsX)
        column = MinGreenColumn;
    else
        column = (pos.x() - CellsX + horizontalScrollBar()->value()) / CellSize;
    return row < count && column < count;
}

void ConflictsGrid::select(int row, int column)
{
    const int count = int(directions_.size());
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    column = std::clamp(column, MinGreenColumn, count - 1);
    if (row != row_ || column != column_)
        typed_ = -1;
    row_ = row;
    column_ = column;
    ensureSelectedVisible();
    viewport()->update();
}

void ConflictsGrid::ensureSelectedVisible()
{
    const QRect cell = cellRect(row_, column_);
    const QSize area = viewport()->size();
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    if (column_ != MinGreenColumn) {
        if (cell.left() < CellsX)
            across->setValue(across->value() - (CellsX - cell.left()));
        else if (cell.right() >= area.width())
            across->setValue(across->value() + cell.right() - area.width() + 1);
    }
    if (cell.top() < HeaderHeight)
        down->setValue(down->value() - (HeaderHeight - cell.top()));
    else if (cell.bottom() >= area.height())
        down->setValue(down->value() + cell.bottom() - area.height() + 1);
}

void ConflictsGrid::mousePressEvent(QMouseEvent* event)
{
    // Any button only selects: a conflict changes by a key or a double click.
    int row = 0, column = 0;
    if (cellAt(event->position().toPoint(), row, column))
        select(row, column);
}

void ConflictsGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    int row = 0, column = 0;
    if (event->button() != Qt::LeftButton || !cellAt(event->position().toPoint(), row, column))
        return;
    select(row, column);
    if (column == MinGreenColumn || column == row)
        return;
    const int from = directions_[row], to = directions_[column];
    const auto& safety = document_.project.safety;
    if (safety && safety->conflicts(from, to))
        emit pairActivated(from, to);
    else
        toggleSelected();
}

bool ConflictsGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    int row = 0, column = 0;
    const QString tip = cellAt(help->pos(), row, column) ? pairCell(row, column).toolTip : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport(), cellRect(row, column));
    return true;
}

void ConflictsGrid::keyPressEvent(QKeyEvent* event)
{
    if (row_ < 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    switch (key) {
    case Qt::Key_Left: select(row_, column_ - 1); return;
    case Qt::Key_Right: select(row_, column_ + 1); return;
    case Qt::Key_Up: select(row_ - 1, column_); return;
    case Qt::Key_Down: select(row_ + 1, column_); return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: toggleSelected(); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: clearSelected(); return;
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeDigit(key - Qt::Key_0);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ConflictsGrid::typeDigit(int digit)
{
    if (column_ == row_)
        return;
    // The digits typed into one cell make one number (and one undo step).
    // One that would take it past 255 is refused with a message and ends
    // the number: the cell keeps what it had.
    const bool goesOn = typed_ >= 0;
    const int value = goesOn ? typed_ * 10 + digit : digit;
    const bool taken = column_ == MinGreenColumn
                           ? editor_.setMinimumGreen(directions_[row_], value, !goesOn)
                           : editor_.setIntergreen(directions_[row_], directions_[column_], value, !goesOn);
    typed_ = taken ? value : -1;
    afterEdit();
}

void ConflictsGrid::clearSelected()
{
    typed_ = -1;
    if (column_ == MinGreenColumn)
        editor_.setMinimumGreen(directions_[row_], 0);
    else if (column_ != row_)
        editor_.setIntergreen(directions_[row_], directions_[column_], NoIntergreen);
    afterEdit();
}

void ConflictsGrid::toggleSelected()
{
    typed_ = -1;
    if (column_ == MinGreenColumn || column_ == row_)
        return;
    editor_.toggleConflict(directions_[row_], directions_[column_]);
    afterEdit();
}

void ConflictsGrid::afterEdit()
{
    rebuild();
    if (edited_)
        edited_();
}

ConflictsArea::ConflictsArea(Document& document, Editor& editor, Wiring wiring)
    : document_(document), editor_(editor), wiring_(std::move(wiring))
{
    QWidget& page = wiring_.page;
    grid_ = new ConflictsGrid(document, editor, wiring_.pictures, wiring_.text, wiring_.edited, &page);
    grid_->setGeometry(5, 10, 600, 425);

    // The panel beside the grid is wide enough for its texts to fit the page.
    constexpr int PanelX = 615, PanelWidth = 340;
    suggestButton_ = new QPushButton(qt(shelltext::SuggestConflictsButton), &page);
    suggestButton_->setGeometry(PanelX, 10, PanelWidth, 24);
    connect(suggestButton_, &QPushButton::clicked, this, &ConflictsArea::suggestConflicts);
    intergreenButton_ = new QPushButton(qt(intergreentext::OpenButton), &page);
    intergreenButton_->setGeometry(PanelX, 38, PanelWidth, 24);
    connect(intergreenButton_, &QPushButton::clicked, this, [this] { openIntergreens(); });
    // A double click on a conflicting pair opens its calculation there.
    connect(grid_, &ConflictsGrid::pairActivated, this,
            [this](int from, int to) { openIntergreens(std::pair{from, to}); });

    auto* programCaption = new QLabel(qt(shelltext::GivenProgramCaption), &page);
    programCaption->setGeometry(PanelX, 68, 70, 22);
    programBox_ = new QComboBox(&page);
    programBox_->setGeometry(PanelX + 72, 68, 140, 22);
    programBox_->addItem(qt(shelltext::GivenProgramNone), -1);
    for (int p = FirstCheckedProgram; p < ProgramCount; ++p)
        programBox_->addItem(QString::fromStdString(formatText(shelltext::GivenProgramItem, {std::to_string(p + 1)})), p);
    connect(programBox_, &QComboBox::currentIndexChanged, this,
            [this] { grid_->showProgram(programBox_->currentData().toInt()); });
    auto* programHint = new QLabel(qt(shelltext::GivenProgramHint), &page);
    programHint->setGeometry(PanelX, 94, PanelWidth, 46);
    programHint->setWordWrap(true);
    programHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* legend = new QGroupBox(qt(shelltext::ConflictsLegendFrame), &page);
    legend->setGeometry(PanelX, 142, PanelWidth, 140);
    int y = 26;
    for (const LookColours& entry : Looks) {
        auto* swatch = new QLabel(legend);
        swatch->setGeometry(10, y, 18, 18);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette colours = swatch->palette();
        colours.setColor(QPalette::Window, entry.fill);
        swatch->setPalette(colours);
        auto* caption = new QLabel(qt(entry.legend), legend);
        caption->setGeometry(34, y - 2, PanelWidth - 40, 22);
        caption->setWordWrap(true);
        y += 22;
    }

    auto* help = new QLabel(qt(shelltext::ConflictsHelp), &page);
    help->setGeometry(PanelX, 290, PanelWidth, 150);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ConflictsArea::openIntergreens(std::optional<std::pair<int, int>> pair)
{
    IntergreenDialog dialog(document_, editor_, {wiring_.pictures, wiring_.programDir, wiring_.edited}, &wiring_.page);
    if (pair)
        dialog.selectPair(pair->first, pair->second);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(f1, &QShortcut::activated, &dialog, [this] {
        if (wiring_.openHelp)
            wiring_.openHelp(manualchapter::IntergreenCalculation);
    });
    dialog.exec();
    grid_->refresh();
}

void ConflictsArea::suggestConflicts()
{
    Editor::ConflictChooser choose = wiring_.chooseConflicts;
    if (!choose)
        choose = [this](const std::vector<std::pair<int, int>>& pairs) {
            return chooseSuggestedConflicts(&wiring_.page, editor_.document().project.config, pairs, [this] {
                if (wiring_.openHelp)
                    wiring_.openHelp(manualchapter::SuggestConflicts);
            });
        };
    if (editor_.suggestConflicts(choose) > 0) {
        grid_->refresh();
        if (wiring_.edited)
            wiring_.edited();
    }
}

std::optional<std::vector<std::pair<int, int>>> chooseSuggestedConflicts(QWidget* parent, const Configuration& config,
                                                                         const std::vector<std::pair<int, int>>& pairs,
                                                                         const std::function<void()>& help)
{
    QStringList lines;
    for (const auto& [i, j] : pairs)
        lines << QString::fromUtf8(dialogtext::SuggestConflictsPair)
                     .arg(directionNumber(config, i), directionNumber(config, j));
    SuggestConflictsDialog dialog(lines, parent);
    if (help) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
        QObject::connect(f1, &QShortcut::activated, &dialog, help);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<std::pair<int, int>> kept;
    for (const int row : dialog.ticked())
        kept.push_back(pairs[std::size_t(row)]);
    return kept;
}

}  // namespace zenod
