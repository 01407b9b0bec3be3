#pragma once
// The time diagram of one program: a column per step, a row per direction,
// a header band with the step's number, kind and times.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <bitset>

#include "model/configuration.h"
#include "views/grid_drawing.h"

namespace zenod {

namespace diagram {
inline constexpr int CellWidth = 63;
inline constexpr int CellHeight = 33;
inline constexpr int Width = 825;
inline constexpr int Height = 395;
inline constexpr int HeaderRows = 3;
inline constexpr int Columns = Width / CellWidth;  // columns 0..13 are drawn
inline constexpr int Rows = Height / CellHeight;   // rows 0..11 are drawn
using grid::Background;
using grid::Text;
inline const QColor PhaseLabel{255, 0, 0};
inline const QColor CallLabel{0, 128, 0};
inline const QColor PhaseBar{0, 0, 255};
inline const QColor StepBar{32, 178, 170};
// The step number's band of a flagged step.
inline const QColor FlaggedStep{255, 150, 120};

// Left edge of step column c and top edge of direction row r in the picture.
constexpr int columnX(int c) { return CellWidth * (c + 1); }
constexpr int rowY(int r) { return CellHeight * (r + HeaderRows); }
// Steps and directions the picture shows whole: a page of the scroll bars.
inline constexpr int VisibleSteps = (Width - columnX(0)) / CellWidth;
inline constexpr int VisibleDirections = (Height - rowY(0)) / CellHeight;
}  // namespace diagram

// A part of one program's time diagram: `columns` step columns from
// firstStep and `rows` direction rows from firstDirection, the label column
// at x 0 and the header band at y 0, on a picture of `size` (the frame's
// lines and the bars between steps run to its edges). The window's picture
// is the part of 14 columns and 12 rows at the scroll bars' positions; an
// exported diagram is the part of every used step and direction.
struct DiagramPart {
    int program = 0;
    int firstStep = 0;
    int columns = 0;
    int firstDirection = 0;
    int rows = 0;
    QSize size;
    // Steps whose header cell stands out (the steps a safety finding names).
    std::bitset<StepCount> flaggedSteps{};
};

// The picture that holds `columns` step columns and `rows` direction rows
// whole, with the line closing the last column.
QSize diagramPartSize(int columns, int rows);

// The routines the window and the exports draw with, onto any painter (an
// image, an SVG or a PDF page). They read the Configuration only: the caller
// keeps its derived fields current (normaliseCallRows, recomputeStepTimes).
namespace diagram {
// The background, the header band's lines and captions, and the lines
// between columns.
void drawFrame(QPainter& painter, const CanvasText& text, const DiagramPart& part);
void drawCells(QPainter& painter, const Pictures& pictures, const Configuration& config, const DiagramPart& part);
void drawLabels(QPainter& painter, const Pictures& pictures, const CanvasText& text, const Configuration& config,
                const DiagramPart& part);
// The header band and the bars between steps.
void drawHeader(QPainter& painter, const CanvasText& text, const Configuration& config, const DiagramPart& part);
// All four, in the order the window draws them.
void drawPart(QPainter& painter, const Pictures& pictures, const CanvasText& text, const Configuration& config,
              const DiagramPart& part);
}  // namespace diagram

// What a click at (x, y) of the picture lands on, with the scroll bars at
// stepScroll and directionScroll.
struct DiagramHit {
    enum Area { None, Cell, Label, StepHeader };
    Area area = None;
    int step = -1;
    int direction = -1;
};
DiagramHit diagramHitAt(int x, int y, int stepScroll, int directionScroll);

class TimeDiagram {
public:
    TimeDiagram(const Pictures& pictures, const CanvasText& text);

    const QImage& image() const { return image_; }

    // The fixed frame, drawn once.
    void drawDiagramFrame();
    // normaliseCallRows, then every visible tile.
    void drawDiagramCells(Configuration& config, int program, int stepScroll, int directionScroll);
    void drawDirectionColumn(const Configuration& config, int directionScroll);
    // The header band and the bars between steps, the step numbers of
    // `flagged` steps on their own colour; recomputes the derived step
    // fields of the program shown.
    void drawDiagramHeader(Configuration& config, int program, int stepScroll,
                           const std::bitset<StepCount>& flagged = {});

private:
    // The window's part at the given scroll positions.
    DiagramPart shownPart(int program, int stepScroll, int directionScroll) const;

    const Pictures& pictures_;
    const CanvasText& text_;
    QImage image_;
};

}  // namespace zenod
