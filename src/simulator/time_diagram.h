#pragma once
// The time diagram of one program: a column per step, a row per direction,
// a header band with the step's number, kind and times.

#include <QFont>
#include <QImage>

#include "model/configuration.h"

namespace zenod {

class Pictures;

namespace diagram {
inline constexpr int CellWidth = 63;
inline constexpr int CellHeight = 33;
inline constexpr int Width = 825;
inline constexpr int Height = 395;
inline constexpr int HeaderRows = 3;
inline constexpr int Columns = Width / CellWidth;  // columns 0..13 are drawn
inline constexpr int Rows = Height / CellHeight;   // rows 0..11 are drawn
inline const QColor Background{63, 236, 205};
inline const QColor Text{0, 0, 0};
inline const QColor PhaseLabel{255, 0, 0};
inline const QColor CallLabel{0, 128, 0};
inline const QColor PhaseBar{0, 0, 255};
inline const QColor StepBar{32, 178, 170};

// Left edge of step column c and top edge of direction row r in the picture.
constexpr int columnX(int c) { return CellWidth * (c + 1); }
constexpr int rowY(int r) { return CellHeight * (r + HeaderRows); }
}  // namespace diagram

// Writes short texts on a canvas in the drawing font with a background
// colour behind them, as the grids of the main window do.
class CanvasText {
public:
    explicit CanvasText(QFont font);
    const QFont& font() const { return font_; }
    void write(QImage& canvas, int x, int y, const QString& text, const QColor& colour, const QColor& background) const;
    // Paints a run of `blanks` spaces on the background colour.
    void erase(QImage& canvas, int x, int y, int blanks, const QColor& background) const;

private:
    QFont font_;
    int height_;
    int blankWidth_;
};

// The drawing font of the grids: Arial, size 8.
QFont gridFont();

// The label of a direction row at `y` in the label column: the picture of its
// kind (KindOutside for rows beyond the table) and, for a counted direction,
// its number, with the TramGroup's ordinal after a dot for tram directions.
void drawDirectionLabel(QImage& canvas, int y, const Configuration& config, int d, const Pictures& pictures,
                        const CanvasText& text);

class TimeDiagram {
public:
    TimeDiagram(const Pictures& pictures, const CanvasText& text);

    const QImage& image() const { return image_; }

    // The fixed frame, drawn once.
    void drawDiagramFrame();
    // normaliseCallRows, then every visible tile.
    void drawDiagramCells(Configuration& config, int program, int stepScroll, int directionScroll);
    void drawDirectionColumn(const Configuration& config, int directionScroll);
    // The header band and the bars between steps; recomputes the derived
    // step fields of the program shown.
    void drawDiagramHeader(Configuration& config, int program, int stepScroll);

private:
    void drawHeaderColumn(const Configuration& config, int program, int column, int step);

    const Pictures& pictures_;
    const CanvasText& text_;
    QImage image_;
};

}  // namespace zenod
