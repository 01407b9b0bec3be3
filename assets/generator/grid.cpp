// Step-grid tiles (63 x 33) and the direction table's cells (33 x 33).
// Solid fills are set without antialiasing so that every tile keeps its
// exact colour at the centre and its one-pixel frame.

#include "artwork.h"
#include "paint.h"

namespace zenod::artwork {
namespace {

constexpr int TileWidth = 63;
constexpr int TileHeight = 33;
constexpr int CellSide = 33;

QImage solidTile(const QColor& fill)
{
    QImage tile = canvas(TileWidth, TileHeight, fill);
    drawFrame(tile, colour::TileFrame);
    return tile;
}

// Vertical bars on white, 5 pixels wide every 9 pixels, one of them over
// the centre column, inset from the top and bottom.
QImage flashingTile(const QColor& bar)
{
    QImage tile = solidTile(colour::White);
    QPainter p(&tile);
    const int centre = TileWidth / 2;
    for (int x = centre - 27; x <= centre + 27; x += 9)
        p.fillRect(QRect(x - 2, 3, 5, TileHeight - 6), bar);
    return tile;
}

QImage redYellowTile()
{
    QImage tile = solidTile(colour::Yellow);
    QPainter p(&tile);
    prepare(p);
    p.setClipRect(QRect(1, 1, TileWidth - 2, TileHeight - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::Red);
    const QPointF upperLeft[] = {{1, 1}, {TileWidth - 1, 1}, {1, TileHeight - 1}};
    p.drawPolygon(upperLeft, 3);
    return tile;
}

// A circle with a slash from upper left to lower right, in grey on white.
QImage darkTile()
{
    QImage tile = solidTile(colour::White);
    QPainter p(&tile);
    prepare(p);
    const QPointF centre(TileWidth / 2.0, TileHeight / 2.0);
    const qreal r = 11.5;
    p.setPen(QPen(colour::SignGrey, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
    const qreal d = r * 0.7071;
    p.setPen(QPen(colour::SignGrey, 3.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
    return tile;
}

QImage solidCell(const QColor& fill)
{
    QImage cell = canvas(CellSide, CellSide, fill);
    drawFrame(cell, colour::TileFrame);
    return cell;
}

// White with a two-pixel coloured frame inside the tile frame.
QImage monitorCell(const QColor& ring)
{
    QImage cell = solidCell(colour::White);
    drawFrame(cell, ring, 2, 1);
    return cell;
}

// A lamp of the header row on the background turquoise.
QImage headerLamp(const QColor& lampColour)
{
    QImage cell = solidCell(colour::Background);
    QPainter p(&cell);
    prepare(p);
    const QPointF centre(CellSide / 2.0, CellSide / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(centre, 12.5, 12.5);
    drawLamp(p, centre, 10.0, lampColour, true);
    return cell;
}

QImage headerTramLamp(TramLamps lit)
{
    QImage cell = solidCell(colour::Background);
    QPainter p(&cell);
    prepare(p);
    drawTramHead(p, QRectF(3.5, 5.5, 26, 22), lit, colour::TramOff);
    return cell;
}

}  // namespace

void addGridPictures(Painters& painters)
{
    slot(painters, PictureId::TileBlank) = [] { return solidTile(colour::White); };
    slot(painters, PictureId::TileHeader) = [] { return solidTile(colour::Background); };
    slot(painters, PictureId::TileRed) = [] { return solidTile(colour::Red); };
    slot(painters, PictureId::TileYellow) = [] { return solidTile(colour::Yellow); };
    slot(painters, PictureId::TileGreen) = [] { return solidTile(colour::Green); };
    slot(painters, PictureId::TileYellowFlashing) = [] { return flashingTile(colour::Yellow); };
    slot(painters, PictureId::TileGreenFlashing) = [] { return flashingTile(colour::Green); };
    slot(painters, PictureId::TileRedYellow) = [] { return redYellowTile(); };
    slot(painters, PictureId::TileDark) = [] { return darkTile(); };
    slot(painters, PictureId::TileGrey) = [] { return solidTile(colour::Grey); };
    slot(painters, PictureId::TilePink) = [] { return solidTile(colour::Pink); };

    slot(painters, PictureId::LampRed) = [] { return headerLamp(colour::LampRed); };
    slot(painters, PictureId::LampYellow) = [] { return headerLamp(colour::LampYellow); };
    slot(painters, PictureId::LampGreen) = [] { return headerLamp(colour::LampGreen); };
    slot(painters, PictureId::LampTramUpperLeft) = [] { return headerTramLamp({.upperLeft = true}); };
    slot(painters, PictureId::LampTramUpperMiddle) = [] { return headerTramLamp({.upperMiddle = true}); };
    slot(painters, PictureId::LampTramUpperRight) = [] { return headerTramLamp({.upperRight = true}); };
    slot(painters, PictureId::LampTramLower) = [] { return headerTramLamp({.lower = true}); };

    slot(painters, PictureId::MonitorOff) = [] { return solidCell(colour::White); };
    slot(painters, PictureId::MonitorVoltage) = [] { return monitorCell(colour::VoltageFrame); };
    slot(painters, PictureId::MonitorCurrent) = [] { return monitorCell(colour::CurrentFrame); };
    slot(painters, PictureId::MonitorGreyed) = [] { return solidCell(colour::DarkGrey); };
    slot(painters, PictureId::CellOutside) = [] { return solidCell(colour::Grey); };
}

}  // namespace zenod::artwork
