// The About window's logo, 370 x 70: a lit signal head beside the name.

#include "artwork.h"
#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace zenod::artwork {
namespace {

constexpr int Width = 370;
constexpr int Height = 70;

void ground(QPainter& p)
{
    QLinearGradient night(QPointF(0, 0), QPointF(Width, Height));
    night.setColorAt(0.0, QColor(10, 30, 70));
    night.setColorAt(0.6, QColor(22, 70, 135));
    night.setColorAt(1.0, QColor(16, 48, 100));
    p.fillRect(QRect(0, 0, Width, Height), night);
    // A road with its centre line along the bottom edge.
    p.fillRect(QRectF(0, Height - 9, Width, 9), QColor(38, 42, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 200, 40));
    // The dashes begin at x = 60, to the right of the signal head, and the last one ends at 360,
    // inside the picture.
    for (int x = 60; x < Width; x += 26)
        p.drawRect(QRectF(x, Height - 5.5, 14, 2));
}

void signalHead(QPainter& p)
{
    const QRectF box(16, 5, 24, 57);
    const QColor lamps[] = {colour::LampRed, colour::LampYellow, colour::LampGreen};
    // All halos are painted before the housing, which then covers their middle. The housing is 24
    // wide and a halo 32, so 4 pixels of glow show on either side.
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(box.center().x(), box.top() + 10 + i * 18.5);
        QRadialGradient halo(centre, 16);
        QColor glow = lamps[i];
        glow.setAlpha(110);
        halo.setColorAt(0.0, glow);
        // Fading to the same colour at alpha 0 keeps the hue to the edge.
        glow.setAlpha(0);
        halo.setColorAt(1.0, glow);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, 16, 16);
    }
    drawHousing(p, box, 6);
    // The centres must follow the same formula as the halos above: y = 15, 33.5 and 52.
    for (int i = 0; i < 3; ++i)
        drawLamp(p, QPointF(box.center().x(), box.top() + 10 + i * 18.5), 7.6, lamps[i], true);
}

void name(QPainter& p)
{
    const QString text = QStringLiteral("Зенод");
    const QRectF box(54, 2, 170, 58);
    p.setFont(arial(46, true));
    p.setPen(QColor(0, 0, 0, 120));
    // The half-transparent black copy, shifted by 2 pixels, is the shadow and has to come before
    // the bright text.
    p.drawText(box.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, text);
    QLinearGradient shine(QPointF(0, 12), QPointF(0, 52));
    shine.setColorAt(0.0, QColor(255, 255, 255));
    shine.setColorAt(1.0, QColor(190, 214, 245));
    // Qt draws text with the pen, so the gradient has to be the pen's brush; setting it as the
    // painter's brush would not colour the letters.
    p.setPen(QPen(QBrush(shine), 1));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void caption(QPainter& p)
{
    p.setPen(QPen(QColor(255, 214, 0), 2));
    p.drawLine(QPointF(208, 14), QPointF(208, 52));
    p.setFont(arial(17, true));
    p.setPen(QColor(255, 214, 0));
    p.drawText(QRectF(218, 10, 150, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Конфигуратор"));
    p.setFont(arial(13, false));
    p.setPen(QColor(200, 222, 250));
    p.drawText(QRectF(218, 33, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("дорожного контроллера"));
}

QImage logo()
{
    QImage image = canvas(Width, Height, colour::White);
    QPainter p(&image);
    prepare(p);
    // The ground covers the whole canvas and therefore has to be the first layer.
    ground(p);
    signalHead(p);
    name(p);
    caption(p);
    return image;
}

}  // namespace

void addLogo(Painters& painters)
{
    slot(painters, PictureId::Logo) = [] { return logo(); };
}

}  // namespace zenod::artwork
