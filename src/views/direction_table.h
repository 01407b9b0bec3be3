#pragma once
// The direction table of the first tab: a row per direction with its label
// and, per lamp, the monitor mode and the output channel.

#include <QImage>

#include "model/configuration.h"

namespace zenod {

class Pictures;
class CanvasText;

namespace directiontable {
inline constexpr int Width = 294;
inline constexpr int Height = 395;
inline constexpr int LabelWidth = 63;
inline constexpr int CellSize = 33;
inline constexpr int Rows = Height / CellSize;  // rows 0..11 are drawn
constexpr int cellX(int c) { return LabelWidth + CellSize * c; }
constexpr int rowY(int i) { return CellSize * (i + 1); }
// Directions the picture shows whole: a page of the scroll bar.
inline constexpr int VisibleRows = (Height - rowY(0)) / CellSize;
}  // namespace directiontable

class DirectionTable {
public:
    DirectionTable(const Pictures& pictures, const CanvasText& text);

    const QImage& image() const { return image_; }

    // Paints every row for the given scroll position. Cells a direction's
    // kind does not use lose their channel number.
    void drawDirectionTable(Configuration& config, int scroll);

    // The direction and cell under a point of the picture; cell -1 is the
    // label column. False when the point is on the header or outside.
    struct Hit {
        int direction = -1;
        int cell = -1;
    };
    static bool hitTest(int x, int y, int scroll, Hit& hit);

private:
    void drawFrame();
    void drawRow(Configuration& config, int row, int d);

    const Pictures& pictures_;
    const CanvasText& text_;
    QImage image_;
};

}  // namespace zenod
