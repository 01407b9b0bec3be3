// The exchange dialog's animation: a PC and the Controller's cabinet
// joined by a cable along which data packets travel, six frames towards
// the Controller (request), six frames back (reply).

#include "artwork.h"
#include "paint.h"

#include <QLinearGradient>

namespace zenod::artwork {
namespace {

constexpr int Side = 100;
// An even split of the animation: frames below this number are the request, the rest the reply.
// Both packets() and controller() choose by it.
constexpr int FramesPerWay = assets::ExchangeFrameCount / 2;
constexpr int PacketCount = 3;

const QColor RequestColour{0, 118, 222};
const QColor ReplyColour{240, 128, 0};

void background(QPainter& p)
{
    QLinearGradient sky(QPointF(0, 0), QPointF(0, Side));
    sky.setColorAt(0.0, QColor(226, 236, 248));
    sky.setColorAt(1.0, QColor(248, 250, 253));
    p.fillRect(QRect(0, 0, Side, Side), sky);
}

// Only the progress bar depends on the frame; the rest of the picture must stay identical from
// frame to frame, or the computer would seem to jump.
void computer(QPainter& p, int frame)
{
    // Stand and keyboard first, the monitor over them.
    p.setPen(QPen(QColor(55, 58, 64), 0.8));
    p.setBrush(QColor(120, 124, 132));
    p.drawRect(QRectF(22, 43, 6, 7));
    p.drawRoundedRect(QRectF(14, 49.5, 22, 3.5), 1.5, 1.5);
    QLinearGradient keys(QPointF(0, 56), QPointF(0, 63));
    keys.setColorAt(0.0, QColor(222, 224, 228));
    keys.setColorAt(1.0, QColor(170, 174, 180));
    p.setBrush(keys);
    p.drawRoundedRect(QRectF(7, 56, 36, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 124, 132));
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 10; ++k)
            p.drawRect(QRectF(9 + k * 3.3, 57.6 + row * 2.4, 2.2, 1.4));

    QLinearGradient bezel(QPointF(0, 13), QPointF(0, 45));
    bezel.setColorAt(0.0, QColor(78, 82, 90));
    bezel.setColorAt(1.0, QColor(40, 42, 48));
    p.setPen(QPen(QColor(25, 25, 30), 0.8));
    p.setBrush(bezel);
    p.drawRoundedRect(QRectF(5, 13, 40, 31), 3, 3);
    QLinearGradient screen(QPointF(0, 16), QPointF(0, 40));
    screen.setColorAt(0.0, QColor(60, 140, 225));
    screen.setColorAt(1.0, QColor(22, 66, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(QRectF(8, 16, 34, 24));
    // A small window with text lines and a progress bar that fills up.
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(QRectF(11, 19, 28, 18));
    p.setBrush(QColor(40, 80, 160));
    p.drawRect(QRectF(11, 19, 28, 3));
    p.setBrush(QColor(150, 158, 170));
    p.drawRect(QRectF(13, 24.5, 20, 1.4));
    p.drawRect(QRectF(13, 27.5, 14, 1.4));
    p.setPen(QPen(QColor(110, 118, 130), 0.6));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(13, 31, 24, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 70));
    // The bar runs once over both directions together. Counting from frame + 1 gives the first
    // frame a visible sliver and lets the last one fill all 23 units, which leaves half a unit of
    // the white box at each end. The 23.0 comes first so that the division is not done in
    // integers.
    p.drawRect(QRectF(13.5, 31.5, 23.0 * (frame + 1) / assets::ExchangeFrameCount, 3));
}

void controller(QPainter& p, int frame)
{
    QLinearGradient body(QPointF(63, 0), QPointF(95, 0));
    body.setColorAt(0.0, QColor(196, 200, 206));
    body.setColorAt(1.0, QColor(128, 132, 140));
    p.setPen(QPen(QColor(60, 62, 68), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(63, 10, 32, 70), 2.5, 2.5);
    p.setPen(QPen(QColor(95, 98, 105), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(66, 13, 26, 64), 1.5, 1.5);
    p.setPen(QColor(30, 40, 60));
    p.setFont(arial(11, true));
    p.drawText(QRectF(66, 14, 26, 14), Qt::AlignCenter, QStringLiteral("ДК"));
    // A row of signal lamps on the door.
    const QColor lamps[] = {colour::LampRed, colour::LampYellow, colour::LampGreen};
    // The lamps stand at x = 71.5, 79 and 86.5, so the middle one is on the cabinet's axis (63 +
    // 32 / 2 = 79).
    for (int i = 0; i < 3; ++i)
        drawLamp(p, QPointF(71.5 + i * 7.5, 35), 2.7, lamps[i], true);
    // Ventilation slots and the handle.
    p.setPen(QPen(QColor(90, 94, 100), 1.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(71, 46 + i * 3.5), QPointF(87, 46 + i * 3.5));
    p.setPen(QPen(QColor(50, 52, 58), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(89, 58), QPointF(89, 66));
    // The activity lamp blinks while data flows.
    const bool on = frame % 2 == 0;
    // The request uses a lamp green instead of the blue of its packets; the reply shares its
    // orange with them.
    const QColor activity = frame < FramesPerWay ? QColor(40, 220, 60) : ReplyColour;
    drawLamp(p, QPointF(72, 71), 2.4, activity, on);
}

// The direction of the path matters: 0 percent is at the computer's stand and 100 percent at the
// cabinet's bottom edge. packets() relies on this to tell request from reply.
QPainterPath cable()
{
    QPainterPath path(QPointF(25, 53));
    path.lineTo(25, 80);
    path.quadTo(25, 90, 35, 90);
    path.lineTo(69, 90);
    path.quadTo(79, 90, 79, 80);
    return path;
}

void packets(QPainter& p, int frame)
{
    const QPainterPath path = cable();
    p.setPen(QPen(QColor(45, 48, 56), 3.4, Qt::SolidLine, Qt::RoundCap));
    // Qt fills even an open path when a brush is set, which would paint the area enclosed by the
    // cable's bend.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(QColor(110, 116, 128), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);

    const bool request = frame < FramesPerWay;
    const QColor ink = request ? RequestColour : ReplyColour;
    // Progress within the current direction, from 0 up to but not including 1. With six frames a
    // way, frame 9 gives 3 / 6 = 0.5.
    const qreal phase = static_cast<qreal>(frame % FramesPerWay) / FramesPerWay;
    for (int k = 0; k < PacketCount; ++k) {
        // The packets keep a third of the cable between them, and each covers a third in one pass.
        // At phase 0.5 they are at 0.167, 0.5 and 0.833. A phase of 1 would put each packet where
        // the next one started, so the motion carries on evenly.
        const qreal along = (k + phase) / PacketCount;
        // Each packet trails two fading ghosts behind it.
        for (int ghost = 2; ghost >= 0; --ghost) {
            // Ghosts are painted from the farthest to the nearest, and the packet itself (ghost 0)
            // last, on top of them.
            const qreal behind = along - ghost * 0.035;
            // A ghost that has not yet entered the cable is left out; the clamp below would
            // otherwise pile it up at the starting end.
            if (behind < 0.0)
                continue;
            // The reply uses the same positions measured from the cabinet's end, so its ghosts
            // trail on the cabinet's side.
            const qreal t = request ? behind : 1.0 - behind;
            const QPointF at = path.pointAtPercent(qBound(0.0, t, 1.0));
            QColor fill = ink;
            // The nearer ghost gets alpha 90, the farther one 45. Testing for ghost 0 first also
            // keeps it out of the division.
            fill.setAlpha(ghost == 0 ? 255 : 90 / ghost);
            p.setPen(ghost == 0 ? QPen(ink.darker(150), 0.8) : Qt::NoPen);
            p.setBrush(fill);
            const qreal half = ghost == 0 ? 4.0 : 3.2;
            p.drawRoundedRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), 1.5, 1.5);
        }
    }
    // An arrow over the scene tells which way the data goes.
    p.save();
    if (!request) {
        // Together the two calls map x to Side - x, so the arrow from 38 to 61.5 becomes one from
        // 62 to 38.5, pointing left. The saved state is restored afterwards because the computer
        // and the cabinet are drawn with the same painter.
        p.translate(Side, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(38, 6), QPointF(60, 6));
    p.setBrush(ink);
    const QPointF head[] = {{61.5, 6}, {56, 2.5}, {56, 9.5}};
    p.drawPolygon(head, 3);
    p.restore();
}

QImage exchangeFrame(int frame)
{
    QImage image = canvas(Side, Side, colour::White);
    QPainter p(&image);
    prepare(p);
    background(p);
    // The cable and packets go under the computer and the cabinet, so that the keyboard hides the
    // stretch it crosses and packets slip behind the cabinet at its end.
    packets(p, frame);
    computer(p, frame);
    controller(p, frame);
    return image;
}

}  // namespace

void addExchangePictures(Painters& painters)
{
    for (int frame = 0; frame < assets::ExchangeFrameCount; ++frame)
        slot(painters, assets::offset(PictureId::Exchange00, frame)) = [frame] { return exchangeFrame(frame); };
}

}  // namespace zenod::artwork
