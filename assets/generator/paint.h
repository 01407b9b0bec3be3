#pragma once
// Colours and drawing helpers shared by all the artwork.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace zenod::artwork {

namespace colour {
// Fixed by the look of the step grid and direction table.
inline const QColor Background{63, 236, 205};  // turquoise behind labels and texts
inline const QColor TileFrame{32, 178, 170};
inline const QColor White{255, 255, 255};
inline const QColor Red{255, 0, 0};
inline const QColor Yellow{255, 242, 0};
inline const QColor Green{0, 255, 0};
inline const QColor Grey{153, 153, 153};  // outside the table
inline const QColor Pink{255, 198, 197};  // locked
inline const QColor TramBlue{0, 162, 232};  // lit tram lamp on the plan
// Chosen for this artwork.
inline const QColor SignGrey{128, 128, 128};     // prohibition sign of the dark tile
inline const QColor DarkGrey{96, 96, 96};        // unused direction-table cell
inline const QColor VoltageFrame{0, 176, 0};
inline const QColor CurrentFrame{255, 0, 0};
inline const QColor HousingTop{70, 70, 70};
inline const QColor HousingBottom{18, 18, 18};
inline const QColor LampRed{235, 28, 36};
inline const QColor LampYellow{255, 214, 0};
inline const QColor LampGreen{20, 200, 70};
inline const QColor LampOff{40, 40, 40};
inline const QColor TramWhite{250, 250, 246};
inline const QColor TramOff{78, 78, 78};
inline const QColor HandRed{220, 30, 30};
inline const QColor CallText{0, 128, 0};
}  // namespace colour

// An opaque picture filled with one colour.
QImage canvas(int width, int height, const QColor& fill);
// A picture with an alpha channel, fully transparent.
QImage transparentCanvas(int width, int height);

// A painter with antialiasing for shapes and text.
void prepare(QPainter& painter);

// Sets a rectangular ring of the picture to an exact colour, without
// antialiasing: thickness pixels wide, inset pixels from the edge.
void drawFrame(QImage& image, const QColor& colour, int thickness = 1, int inset = 0);

// A round signal lamp with a soft highlight; dark lamps are near black.
void drawLamp(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, bool lit);
// A rounded signal-head housing, dark grey to black.
void drawHousing(QPainter& p, const QRectF& box, qreal radius);

// A hand with the index finger pointing up, fitted into box.
QPainterPath handPath(const QRectF& box);
void drawHand(QPainter& p, const QRectF& box, const QColor& colour);
// Pedestrian figures fitted into box (about 1 : 2).
QPainterPath standingFigure(const QRectF& box);
QPainterPath walkingFigure(const QRectF& box);

// The tram signal: a T-shaped black head with three lamps above one.
struct TramLamps {
    bool upperLeft = false;
    bool upperMiddle = false;
    bool upperRight = false;
    bool lower = false;
};
void drawTramHead(QPainter& p, const QRectF& box, TramLamps lit, const QColor& dark);

// A font of the family the configurator draws with.
QFont arial(qreal pixelSize, bool bold);

}  // namespace zenod::artwork
