/*
 * Paints the basic shapes that pictures are put together from: blank images, frames, lamps,
 * housings, a hand, two pedestrians and a tram head. The figures are composed in a small unit
 * grid, merged into one outline and then stretched into the caller's box. Apart from drawFrame,
 * which opens its own painter on the image, the draw functions use the caller's painter and leave
 * their last pen and brush set on it. Smooth edges depend on prepare having been called on that
 * painter first.
 */
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace zenod::artwork {

QImage canvas(int width, int height, const QColor& fill)
{
    // QImage leaves new pixels uninitialised, so the fill must come before anything is blended
    // onto them.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& painter)
{
    // Hints belong to a painter and not to its image, so this has to be repeated for each new
    // QPainter.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

void drawFrame(QImage& image, const QColor& colour, int thickness, int inset)
{
    QPainter p(&image);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 below. With a 100
    // pixel wide image, inset 2 and thickness 3, outer runs from 2 to 97 and the right strip
    // starts at 97 - 3 + 1 = 95, covering 95 to 97. The strips overlap in the corners, so a
    // translucent colour would come out denser there.
    const QRect outer = image.rect().adjusted(inset, inset, -inset, -inset);
    const int w = outer.width();
    const int h = outer.height();
    p.fillRect(QRect(outer.left(), outer.top(), w, thickness), colour);
    p.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, w, thickness), colour);
    p.fillRect(QRect(outer.left(), outer.top(), thickness, h), colour);
    p.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, h), colour);
}

void drawLamp(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, bool lit)
{
    // The parameter does not hide the namespace of the same name: before :: the compiler looks up
    // only namespaces and types.
    const QColor base = lit ? colour : colour::LampOff;
    // The highlight sits up and to the left. For radius 10 it is offset by (-3.5, -4) and fades
    // over 13.5, so the lower right rim, about 15.3 away, keeps the darkest colour.
    QRadialGradient glow(centre + QPointF(-radius * 0.35, -radius * 0.4), radius * 1.35);
    glow.setColorAt(0.0, lit ? base.lighter(150) : QColor(95, 95, 95));
    glow.setColorAt(0.55, base);
    glow.setColorAt(1.0, base.darker(lit ? 135 : 160));
    // The rim grows with the lamp, but below radius 5 it stays at 0.6 so that small lamps keep a
    // visible edge.
    p.setPen(QPen(QColor(10, 10, 10), qMax<qreal>(0.6, radius * 0.12)));
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void drawHousing(QPainter& p, const QRectF& box, qreal radius)
{
    // The gradient axis is horizontal: HousingTop colours the left edge and HousingBottom the
    // right one.
    QLinearGradient shade(box.topLeft(), box.topRight());
    shade.setColorAt(0.0, colour::HousingTop);
    shade.setColorAt(0.45, QColor(38, 38, 38));
    shade.setColorAt(1.0, colour::HousingBottom);
    p.setPen(QPen(QColor(0, 0, 0), 0.8));
    p.setBrush(shade);
    p.drawRoundedRect(box, radius, radius);
}

namespace {

// Maps a path drawn in a w x h unit box into box.
QPainterPath fitted(const QPainterPath& unit, qreal w, qreal h, const QRectF& box)
{
    // Qt applies the step added last first, so points are scaled and then moved. With a 20 x 28
    // box at (20, 30) and a 10 x 14 unit box, (5, 7) becomes (10, 14) and then (30, 44). Swapping
    // the calls would scale the offset as well.
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / w, box.height() / h);
    return t.map(unit);
}

// Turns a line into the area its pen would cover, so that it can be merged with other shapes and
// scaled with them. The round caps reach half the width beyond both ends.
QPainterPath stroke(const QPainterPath& line, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath segment(QPointF a, QPointF b, qreal width)
{
    QPainterPath line(a);
    line.lineTo(b);
    return stroke(line, width);
}

}  // namespace

QPainterPath handPath(const QRectF& box)
{
    // Unit box 10 x 14: the index finger up, three folded fingers, the thumb
    // across the palm, the wrist below.
    QPainterPath hand;
    // The parts overlap; under the default odd-even rule the overlaps would become holes.
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(2.6, 0.0, 2.5, 8.0), 1.25, 1.25);    // index finger
    hand.addRoundedRect(QRectF(2.2, 5.6, 7.6, 6.6), 1.8, 1.8);      // palm
    hand.addRoundedRect(QRectF(5.0, 4.6, 1.75, 3.2), 0.85, 0.85);   // middle finger
    hand.addRoundedRect(QRectF(6.55, 4.9, 1.7, 3.0), 0.85, 0.85);   // ring finger
    hand.addRoundedRect(QRectF(8.05, 5.3, 1.7, 2.8), 0.85, 0.85);   // little finger
    hand.addPath(segment({1.3, 6.6}, {3.4, 9.6}, 2.2));             // thumb
    hand.addRoundedRect(QRectF(3.0, 11.6, 6.2, 2.4), 0.6, 0.6);     // wrist
    // Merging before the path is used keeps the pen in drawHand from tracing the edges of the
    // parts inside the hand.
    return fitted(hand.simplified(), 10.0, 14.0, box);
}

void drawHand(QPainter& p, const QRectF& box, const QColor& colour)
{
    const qreal unit = box.width() / 10.0;
    p.setPen(QPen(colour.darker(170), qMax<qreal>(0.7, unit * 0.45), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient shade(box.topLeft(), box.topRight());
    shade.setColorAt(0.0, colour.lighter(125));
    shade.setColorAt(1.0, colour.darker(115));
    p.setBrush(shade);
    p.drawPath(handPath(box));
    // Creases between the folded fingers and the cuff line.
    p.setPen(QPen(colour.darker(170), qMax<qreal>(0.5, unit * 0.3), Qt::SolidLine, Qt::RoundCap));
    // Places the lines in the grid of handPath, so they must move with its numbers: x = 6.6 and
    // 8.1 lie where neighbouring fingers overlap, and y = 11.7 just below the top of the wrist.
    // Heights have their own scale because the box need not be 10 : 14.
    const auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * unit, box.top() + y * box.height() / 14.0); };
    p.drawLine(at(6.6, 6.0), at(6.6, 7.7));
    p.drawLine(at(8.1, 6.2), at(8.1, 7.9));
    p.drawLine(at(3.0, 11.7), at(9.2, 11.7));
}

QPainterPath standingFigure(const QRectF& box)
{
    // Unit box 10 x 20.
    QPainterPath figure;
    figure.setFillRule(Qt::WindingFill);
    figure.addEllipse(QPointF(5.0, 2.2), 2.1, 2.1);
    figure.addRoundedRect(QRectF(2.9, 4.8, 4.2, 7.6), 1.2, 1.2);
    figure.addPath(segment({2.3, 5.8}, {1.9, 11.2}, 1.5));
    figure.addPath(segment({7.7, 5.8}, {8.1, 11.2}, 1.5));
    figure.addPath(segment({4.0, 12.0}, {4.0, 19.2}, 1.9));
    figure.addPath(segment({6.0, 12.0}, {6.0, 19.2}, 1.9));
    return fitted(figure.simplified(), 10.0, 20.0, box);
}

QPainterPath walkingFigure(const QRectF& box)
{
    // Unit box 10 x 20, striding to the right.
    QPainterPath figure;
    figure.setFillRule(Qt::WindingFill);
    figure.addEllipse(QPointF(5.8, 2.2), 2.1, 2.1);
    figure.addPath(segment({5.5, 5.6}, {4.9, 11.4}, 3.4));           // body
    figure.addPath(segment({5.2, 6.4}, {2.4, 10.2}, 1.5));           // back arm
    figure.addPath(segment({5.6, 6.4}, {8.6, 9.6}, 1.5));            // front arm
    figure.addPath(segment({4.8, 11.8}, {1.8, 19.0}, 1.9));          // back leg
    figure.addPath(segment({5.0, 11.8}, {6.6, 15.2}, 1.9));          // front thigh
    // Starts where the thigh ends; the round caps of both fill the bend of the knee.
    figure.addPath(segment({6.6, 15.2}, {8.6, 19.2}, 1.9));          // front shin
    return fitted(figure.simplified(), 10.0, 20.0, box);
}

void drawTramHead(QPainter& p, const QRectF& box, TramLamps lit, const QColor& dark)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal barHeight = h * 0.46;
    const qreal stemWidth = w * 0.36;
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    head.addRoundedRect(QRectF(box.left(), box.top(), w, barHeight), h * 0.08, h * 0.08);
    head.addRoundedRect(QRectF(box.center().x() - stemWidth / 2, box.top() + barHeight * 0.6, stemWidth,
                               h - barHeight * 0.6),
                        h * 0.08, h * 0.08);
    QLinearGradient shade(box.topLeft(), box.topRight());
    shade.setColorAt(0.0, QColor(52, 52, 52));
    shade.setColorAt(0.5, QColor(20, 20, 20));
    shade.setColorAt(1.0, QColor(6, 6, 6));
    p.setPen(QPen(QColor(0, 0, 0), 0.8));
    p.setBrush(shade);
    p.drawPath(head.simplified());

    // The upper lamps sit in thirds of the width. For a 60 x 100 box r is min(10, 23) * 0.64 =
    // 6.4, and the halo of 1.5 r = 9.6 stays within the 10 available on either side of a centre.
    const qreal r = qMin(w / 6.0, barHeight / 2.0) * 0.64;
    const qreal upperY = box.top() + barHeight / 2.0;
    const qreal lowerY = box.top() + barHeight + (h - barHeight) / 2.0;
    const struct {
        QPointF centre;
        bool on;
    } lamps[] = {
        {{box.left() + w / 6.0, upperY}, lit.upperLeft},
        {{box.center().x(), upperY}, lit.upperMiddle},
        {{box.right() - w / 6.0, upperY}, lit.upperRight},
        {{box.center().x(), lowerY}, lit.lower},
    };
    for (const auto& lamp : lamps) {
        if (lamp.on) {
            QRadialGradient glow(lamp.centre, r * 1.5);
            glow.setColorAt(0.0, QColor(255, 255, 235, 150));
            glow.setColorAt(1.0, QColor(255, 255, 235, 0));
            // The halo has no outline and goes down before the lamp disc, which is drawn over it
            // after the branch.
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(lamp.centre, r * 1.5, r * 1.5);
            QRadialGradient face(lamp.centre - QPointF(r * 0.3, r * 0.3), r * 1.2);
            face.setColorAt(0.0, QColor(255, 255, 255));
            face.setColorAt(1.0, colour::TramWhite.darker(112));
            p.setBrush(face);
        } else {
            p.setBrush(dark);
        }
        p.setPen(QPen(QColor(0, 0, 0), 0.5));
        p.drawEllipse(lamp.centre, r, r);
    }
}

QFont arial(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // Pixel sizes keep the text independent of the screen's resolution. Qt takes whole numbers
    // above zero, so pixelSize must round to at least 1.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace zenod::artwork
