#include "time_diagram.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "views/pictures/pictures.h"
#include "views/view_texts.h"

namespace zenod {

using namespace diagram;

namespace {

QString words(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Header text rows: top edge of each text.
constexpr int StepNumberY = 2;
constexpr int KindLabelY = CellHeight / 2 + 5;
constexpr int TminY = CellHeight + 8;
constexpr int TmainY = CellHeight + 28;
constexpr int ElapsedY = CellHeight + 48;
constexpr int NumberOffsetX = 5;
constexpr int KindOffsetX = 15;
constexpr int BarWidth = 3;
constexpr int BarOffsetX = CellWidth - 7;

constexpr int HeaderHeight = HeaderRows * CellHeight;  // the header band, above the first row
constexpr int BandHeight = HeaderHeight / 5;           // one header text row, 19

bool insideSteps(int s) { return s >= 0 && s < StepCount; }
bool insideDirections(int d) { return d >= 0 && d < DirectionCount; }

// The header cell of a column as the frame left it: whatever an earlier pass
// wrote there (a longer text, a bar at its right edge) is gone.
void clearHeaderCell(QPainter& painter, int column)
{
    const int left = columnX(column) + 1;
    const int right = columnX(column + 1) - 1;
    painter.fillRect(QRect(QPoint(left, 0), QPoint(right, HeaderHeight - 1)), Background);
    painter.setPen(Text);
    for (int k = 1; k <= 4; ++k)
        painter.drawLine(left, BandHeight * k, right, BandHeight * k);
    painter.drawLine(right + 1, 0, right + 1, HeaderHeight - 1);
}

void drawHeaderColumn(QPainter& painter, const CanvasText& text, const Configuration& config, int program,
                      int column, int s, int height, bool flagged)
{
    const int x1 = columnX(column) + NumberOffsetX;
    const int x2 = columnX(column) + KindOffsetX;
    clearHeaderCell(painter, column);
    if (!insideSteps(s))
        return;
    const auto& step = config.stepTable[program][s];
    const auto kind = step[FieldKind];
    if (flagged) {
        painter.fillRect(QRect(columnX(column) + 1, 0, CellWidth - 1, BandHeight), FlaggedStep);
        painter.setPen(Text);
        painter.drawLine(columnX(column) + 1, BandHeight, columnX(column + 1) - 1, BandHeight);
    }
    if (kind >= 1)
        text.write(painter, x1, StepNumberY, QString::number(s + 1), Text, flagged ? FlaggedStep : Background);

    auto number = [&](int y, int field) { text.write(painter, x1, y, QString::number(step[field]), Text, Background); };
    switch (kind) {
    case StepPhase:
        text.write(painter, x2, KindLabelY, words(viewtext::PhaseLabel) + QString::number(step[FieldPhaseNumber]), PhaseLabel,
                   Background);
        number(TminY, FieldTmin);
        number(TmainY, FieldTmain);
        number(ElapsedY, FieldElapsed);
        break;
    case StepIntermediate:
        text.write(painter, x2, KindLabelY, words(viewtext::IntermediateLabel), Text, Background);
        number(TmainY, FieldTmain);
        number(ElapsedY, FieldElapsed);
        break;
    case StepTvp1:
    case StepTvp2:
        text.write(painter, x2, KindLabelY, words(kind == StepTvp1 ? viewtext::Tvp1Label : viewtext::Tvp2Label),
                   CallLabel, Background);
        number(TmainY, FieldTmain);
        break;
    default: break;
    }

    const auto next = config.stepTable[program][std::min(s + 1, StepCount - 1)][FieldKind];
    const bool blue = next == StepPhase || (next == StepTvp1 && kind != StepTvp1) ||
                      (next == StepTvp2 && kind != StepTvp2);
    painter.fillRect(QRect(x1 + BarOffsetX, 0, BarWidth, height), blue ? PhaseBar : StepBar);
}

bool programInside(int program) { return program >= 0 && program < ProgramCount; }

}  // namespace

QSize diagramPartSize(int columns, int rows) { return {columnX(columns) + 1, rowY(rows)}; }

namespace diagram {

void drawFrame(QPainter& painter, const CanvasText& text, const DiagramPart& part)
{
    const QSize size = part.size;
    painter.fillRect(QRect(QPoint(0, 0), size), Background);
    painter.setPen(Text);
    for (int k = 1; k <= 4; ++k)
        painter.drawLine(0, BandHeight * k, size.width() - 1, BandHeight * k);
    const int captionY[] = {5, 24, 43, 62, 81};
    for (int i = 0; i < 5; ++i)
        text.write(painter, 2, captionY[i], words(viewtext::DiagramCaptions[i]), Text, Background);
    painter.setPen(Text);
    for (int c = 0; c <= part.columns; ++c)
        painter.drawLine(columnX(c), 0, columnX(c), size.height() - 1);
}

void drawCells(QPainter& painter, const Pictures& pictures, const Configuration& config, const DiagramPart& part)
{
    const bool programValid = programInside(part.program);
    for (int r = 0; r < part.rows; ++r) {
        const int d = part.firstDirection + r;
        for (int c = 0; c < part.columns; ++c) {
            const int s = part.firstStep + c;
            int value = SignalOutside;
            if (programValid && insideSteps(s) && insideDirections(d))
                value = config.stepSignals[part.program][s][d];
            painter.drawImage(columnX(c), rowY(r), pictures.signalTile(value));
        }
    }
}

void drawLabels(QPainter& painter, const Pictures& pictures, const CanvasText& text, const Configuration& config,
                const DiagramPart& part)
{
    for (int r = 0; r < part.rows; ++r)
        drawDirectionLabel(painter, rowY(r), config, part.firstDirection + r, pictures, text);
}

void drawHeader(QPainter& painter, const CanvasText& text, const Configuration& config, const DiagramPart& part)
{
    if (!programInside(part.program))
        return;
    for (int c = 0; c < part.columns; ++c) {
        const int s = part.firstStep + c;
        drawHeaderColumn(painter, text, config, part.program, c, s, part.size.height(),
                         insideSteps(s) && part.flaggedSteps.test(std::size_t(s)));
    }
}

void drawPart(QPainter& painter, const Pictures& pictures, const CanvasText& text, const Configuration& config,
              const DiagramPart& part)
{
    drawFrame(painter, text, part);
    drawCells(painter, pictures, config, part);
    drawLabels(painter, pictures, text, config, part);
    drawHeader(painter, text, config, part);
}

}  // namespace diagram

TimeDiagram::TimeDiagram(const Pictures& pictures, const CanvasText& text)
    : pictures_(pictures), text_(text), image_(Width, Height, QImage::Format_RGB32)
{
    drawDiagramFrame();
}

DiagramPart TimeDiagram::shownPart(int program, int stepScroll, int directionScroll) const
{
    return {program, stepScroll, Columns + 1, directionScroll, Rows + 1, image_.size()};
}

void TimeDiagram::drawDiagramFrame()
{
    QPainter painter(&image_);
    diagram::drawFrame(painter, text_, shownPart(0, 0, 0));
}

void TimeDiagram::drawDiagramCells(Configuration& config, int program, int stepScroll, int directionScroll)
{
    normaliseCallRows(config);
    QPainter painter(&image_);
    diagram::drawCells(painter, pictures_, config, shownPart(program, stepScroll, directionScroll));
}

void TimeDiagram::drawDirectionColumn(const Configuration& config, int directionScroll)
{
    QPainter painter(&image_);
    diagram::drawLabels(painter, pictures_, text_, config, shownPart(0, 0, directionScroll));
}

void TimeDiagram::drawDiagramHeader(Configuration& config, int program, int stepScroll,
                                    const std::bitset<StepCount>& flagged)
{
    if (!programInside(program))
        return;
    recomputeStepTimes(config, program);
    QPainter painter(&image_);
    DiagramPart part = shownPart(program, stepScroll, 0);
    part.flaggedSteps = flagged;
    diagram::drawHeader(painter, text_, config, part);
}

DiagramHit diagramHitAt(int x, int y, int stepScroll, int directionScroll)
{
    using namespace diagram;
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return {};
    const int column = x / CellWidth - 1;  // -1: the label column
    const int row = y / CellHeight;
    const int s = column + stepScroll;
    const int d = row - HeaderRows + directionScroll;
    if (row >= HeaderRows) {
        if (d < 0 || d >= DirectionCount)
            return {};
        if (column < 0)
            return {DiagramHit::Label, -1, d};
        if (s <= StepCount - 1)
            return {DiagramHit::Cell, s, d};
        return {};
    }
    if (column >= 0 && s <= StepCount - 1)
        return {DiagramHit::StepHeader, s, -1};
    return {};
}

}  // namespace zenod
