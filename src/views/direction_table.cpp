/*
 * Paints the direction table into an image kept between calls and maps mouse points back to
 * directions and cells. The constructor paints the header strip, so the pictures must be loaded by
 * then; redraws cover just the rows beneath it. Redrawing also edits the configuration, and
 * painting and hit testing rely on the same cell geometry, so the two must change together.
 */
#include "direction_table.h"

#include <QPainter>

#include "views/pictures/pictures.h"
#include "views/grid_drawing.h"

namespace zenod {

using namespace directiontable;

namespace {
const QColor White{255, 255, 255};
}  // namespace

DirectionTable::DirectionTable(const Pictures& pictures, const CanvasText& text)
    : pictures_(pictures), text_(text), image_(Width, Height, QImage::Format_RGB32)
{
    drawFrame();
}

void DirectionTable::drawFrame()
{
    image_.fill(grid::Background);
    QPainter painter(&image_);
    painter.drawImage(0, 0, pictures_.headerLabel());
    for (int c = 0; c < CellCount; ++c)
        painter.drawImage(cellX(c), 0, pictures_.lampPicture(c));
}

void DirectionTable::drawDirectionTable(Configuration& config, int scroll)
{
    for (int i = 0; i <= Rows; ++i)
        drawRow(config, i, i + scroll);
}

void DirectionTable::drawRow(Configuration& config, int row, int d)
{
    const int y = rowY(row);
    const bool inside = d >= 0 && d < DirectionCount;
    const int kind = inside ? config.directionKind[d] : int(KindOutside);
    drawDirectionLabel(image_, y, config, d, pictures_, text_);
    // Clearing comes before the cell loop, so a channel number that was just dropped is not
    // written into its cell again.
    if (inside)
        zeroUnusedChannels(config, d);
    // A kind that uses no cells at all shows its stored monitor modes; greying applies where the
    // kind uses some cells but not this one.
    const bool kindHasCells = cellsUsedBy(kind) != 0;
    for (int c = 0; c < CellCount; ++c) {
        const QImage* picture = &pictures_.outsideCell();
        if (inside) {
            picture = &pictures_.monitorCell(config.directionControl[d][c]);
            if (kindHasCells && !usesCell(kind, c))
                picture = &pictures_.monitorCell(MonitorGreyed);
        }
        {
            // This painter must be closed before text_.write opens its own on the same image: Qt
            // allows one active painter per device.
            QPainter painter(&image_);
            painter.drawImage(cellX(c), y, *picture);
        }
        if (inside && config.directionChannels[d][c] != 0)
            text_.write(image_, cellX(c) + 10, y + 10, QString::number(config.directionChannels[d][c]), grid::Text, White);
    }
}

bool DirectionTable::hitTest(int x, int y, int scroll, Hit& hit)
{
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return false;
    if (x < LabelWidth) {
        if (y < CellSize)
            return false;
        hit = {(y + CellSize * scroll) / CellSize - 1, -1};
    } else {
        if (x == LabelWidth || y <= CellSize)
            return false;
        // With scroll 5 the point (100, 80) gives direction (80 - 33 + 165) / 33 = 6 and cell (100
        // - 63) / 33 = 1.
        hit = {(y - CellSize + CellSize * scroll) / CellSize, (x - LabelWidth) / CellSize};
    }
    // hit may already be filled in when this is false, so callers must go by the return value.
    return hit.direction >= 0 && hit.direction < DirectionCount && hit.cell < CellCount;
}

}  // namespace zenod
