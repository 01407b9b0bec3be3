// The configurator's icon for the desktop (menus, file managers, the
// window list): a lit signal head beside a piece of the step grid on the
// night blue of the logo. Drawn once a size, on a 256-unit square scaled
// to it; the small sizes leave the grid and the road out and show the
// head larger.

#include "artwork.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace zenod::artwork {
namespace {

constexpr qreal Units = 256;
// Below this size in pixels the grid would be a blur of colour.
constexpr int SmallestDetailedSize = 48;

void ground(QPainter& p, qreal margin, bool road)
{
    const QRectF square(margin, margin, Units - 2 * margin, Units - 2 * margin);
    QLinearGradient night(square.topLeft(), square.bottomRight());
    night.setColorAt(0.0, QColor(22, 70, 135));
    night.setColorAt(1.0, QColor(10, 30, 70));
    QPainterPath shape;
    shape.addRoundedRect(square, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(night);
    p.drawPath(shape);
    if (!road)
        return;
    p.setClipPath(shape);
    // A road with its centre line along the bottom edge, as in the logo.
    p.fillRect(QRectF(0, Units - margin - 30, Units, 30), QColor(38, 42, 50));
    p.setBrush(QColor(230, 200, 40));
    for (qreal x = margin + 10; x < Units; x += 48)
        p.drawRect(QRectF(x, Units - margin - 17, 26, 5));
    p.setClipping(false);
}

void signalHead(QPainter& p, const QRectF& box, bool halos)
{
    const QColor lamps[] = {colour::LampRed, colour::LampYellow, colour::LampGreen};
    const qreal pitch = box.height() / 3;
    const qreal radius = qMin(box.width(), pitch) * 0.36;
    auto centre = [&](int i) { return QPointF(box.center().x(), box.top() + pitch * (i + 0.5)); };
    if (halos) {
        for (int i = 0; i < 3; ++i) {
            QRadialGradient halo(centre(i), radius * 2.1);
            QColor glow = lamps[i];
            glow.setAlpha(120);
            halo.setColorAt(0.0, glow);
            glow.setAlpha(0);
            halo.setColorAt(1.0, glow);
            p.setPen(Qt::NoPen);
            p.setBrush(halo);
            p.drawEllipse(centre(i), radius * 2.1, radius * 2.1);
        }
    }
    drawHousing(p, box, box.width() * 0.22);
    for (int i = 0; i < 3; ++i)
        drawLamp(p, centre(i), radius, lamps[i], true);
}

// Three directions over four steps, in the colours of the step grid.
void stepGrid(QPainter& p, const QRectF& box)
{
    const QColor rows[3][4] = {
        {colour::Green, colour::Green, colour::Yellow, colour::Red},
        {colour::Red, colour::Red, colour::Yellow, colour::Green},
        {colour::Red, colour::Green, colour::Green, colour::Red},
    };
    const qreal gap = 6;
    const qreal w = (box.width() - 3 * gap) / 4;
    const qreal h = (box.height() - 2 * gap) / 3;
    p.setPen(QPen(colour::TileFrame, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            p.setBrush(rows[r][c]);
            p.drawRoundedRect(QRectF(box.left() + c * (w + gap), box.top() + r * (h + gap), w, h), 4, 4);
        }
}

}  // namespace

QImage appIcon(int size)
{
    QImage image = transparentCanvas(size, size);
    QPainter p(&image);
    prepare(p);
    p.scale(size / Units, size / Units);
    const bool detailed = size >= SmallestDetailedSize;
    ground(p, detailed ? 8 : 0, detailed);
    if (detailed) {
        signalHead(p, QRectF(30, 30, 72, 180), true);
        stepGrid(p, QRectF(122, 62, 110, 116));
    } else {
        signalHead(p, QRectF(74, 8, 108, 220), false);
    }
    return image;
}

}  // namespace zenod::artwork
