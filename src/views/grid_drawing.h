#pragma once
// What both grids of the main window draw alike: the grid font, short texts
// on a background, and the label of a direction row.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "model/configuration.h"

namespace zenod {

class Pictures;

namespace grid {
inline const QColor Background{63, 236, 205};
inline const QColor Text{0, 0, 0};
}  // namespace grid

// Writes short texts on a canvas in the drawing font with a background
// colour behind them, as the grids of the main window do.
class CanvasText {
public:
    explicit CanvasText(QFont font);
    const QFont& font() const { return font_; }
    void write(QImage& canvas, int x, int y, const QString& text, const QColor& colour, const QColor& background) const;
    // The same with a painter already open on the canvas (an image, an SVG
    // or a PDF page); it leaves the painter's font and pen changed.
    void write(QPainter& painter, int x, int y, const QString& text, const QColor& colour,
               const QColor& background) const;

private:
    QFont font_;
    int height_;
};

// The drawing font of the grids and the window's controls: the layout's
// font (layout_font.h, metric-compatible with Arial), 11 pixels.
QFont gridFont();

// The label of a direction row at `y` in the label column: the picture of its
// kind (KindOutside for rows beyond the table) and, for a counted direction,
// its number, with the TramGroup's ordinal after a dot for tram directions.
void drawDirectionLabel(QImage& canvas, int y, const Configuration& config, int d, const Pictures& pictures,
                        const CanvasText& text);
void drawDirectionLabel(QPainter& painter, int y, const Configuration& config, int d, const Pictures& pictures,
                        const CanvasText& text);

}  // namespace zenod
