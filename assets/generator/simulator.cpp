// The simulator's pictures: signal heads seen on the intersection plan
// (100 x 100, white stands for transparent, so no part of a head is pure
// white), the window's button pictures and its tool icons.

#include "artwork.h"
#include "paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace zenod::artwork {
namespace {

// The shapes below use literal coordinates laid out for these sizes; changing a constant resizes
// the image but not the drawing in it.
constexpr int ObjectSide = 100;
constexpr int ButtonSide = 20;
constexpr int StepButtonWidth = 32;
constexpr int IconSide = 25;

// Also serves as the mark of an unlit face: faceBrush and pedestrianHead compare with it to choose
// their contrast.
const QColor FaceBlack{28, 28, 28};
const QColor FaceRed{230, 20, 20};
const QColor FaceYellow{255, 212, 0};
const QColor FaceGreen{0, 200, 70};
const QColor Metal{96, 96, 100};
const QColor ButtonGrey{192, 192, 192};

QImage object()
{
    return canvas(ObjectSide, ObjectSide, colour::White);
}

// The arm from the face down to the base dot on which the head stands.
void armAndBase(QPainter& p, qreal top, qreal bottom)
{
    // The gradient varies only in x, so the arm is shaded across its width whatever top and bottom
    // are.
    QLinearGradient shade(QPointF(45, 0), QPointF(55, 0));
    shade.setColorAt(0.0, Metal.lighter(140));
    shade.setColorAt(1.0, Metal.darker(140));
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(shade);
    p.drawRect(QRectF(46, top, 8, bottom - top));
    QRadialGradient dot(QPointF(47.5, bottom - 2.5), 9);
    dot.setColorAt(0.0, QColor(130, 130, 135));
    dot.setColorAt(1.0, QColor(45, 45, 48));
    p.setBrush(dot);
    // bottom is the centre of the dot and not the lowest point: with 84 the dot spans y = 76.5 to
    // 91.5. It covers the end of the arm, so it is drawn after it.
    p.drawEllipse(QPointF(50, bottom), 7.5, 7.5);
}

// Places an off-centre highlight in box, which must be in the same coordinates as the shape to be
// filled. For the vehicle face, 76 x 38 at (12, 18), the highlight lies near (36.3, 29.4) and
// fades over 57.
QBrush faceBrush(const QColor& face, const QRectF& box)
{
    QRadialGradient glow(box.center() - QPointF(box.width() * 0.18, box.height() * 0.2), box.width() * 0.75);
    // A dark face needs the larger factor to show any highlight: 28 rises to about 53 with 190,
    // but only to about 37 with 135. On a bright face, lighter() takes what exceeds full
    // brightness from the saturation, so yellow turns paler without reaching white.
    glow.setColorAt(0.0, face.lighter(face == FaceBlack ? 190 : 135));
    glow.setColorAt(0.6, face);
    glow.setColorAt(1.0, face.darker(130));
    return glow;
}

// A half disc over a flat edge at y = edge, bulging upwards.
QPainterPath halfDisc(qreal centreX, qreal edge, qreal radius)
{
    // Qt counts angles anticlockwise from three o'clock, so starting at 180 and sweeping by -180
    // goes over the top. For (50, 56, 38) the arc runs from (12, 56) through (50, 18) to (88, 56),
    // and closing the path adds the flat edge. A sweep of +180 would bulge downwards.
    QPainterPath face(QPointF(centreX - radius, edge));
    face.arcTo(QRectF(centreX - radius, edge - radius, 2 * radius, 2 * radius), 180, -180);
    face.closeSubpath();
    return face;
}

// Vehicle head: half-disc face on a short arm with a base dot. With two
// colours the upper half of the face takes the first, the lower the second.
QImage vehicleHead(const QColor& upper, const QColor& lower)
{
    QImage image = object();
    QPainter p(&image);
    prepare(p);
    // The arm comes first so that the face and the bar along its flat edge cover its upper end.
    armAndBase(p, 56, 84);
    const QPainterPath face = halfDisc(50, 56, 38);
    const QRectF box = face.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(faceBrush(upper, box));
    p.drawPath(face);
    if (lower != upper) {
        p.save();
        // The face spans y = 18 to 56, so 37 halves its height. The whole face is painted again in
        // the second colour and the clip keeps only the lower part; restore() then removes the
        // clip, which would otherwise cut the line and outline drawn next.
        p.setClipRect(QRectF(0, 37, ObjectSide, ObjectSide));
        p.setBrush(faceBrush(lower, box));
        p.drawPath(face);
        p.restore();
        p.setPen(QPen(QColor(40, 40, 40), 1.0));
        // The ends lie on the arc: 19 above the flat edge the half width is sqrt(38 * 38 - 19 *
        // 19), about 32.9, which gives 50 - 32.9 = 17.1 and 50 + 32.9 = 82.9.
        p.drawLine(QPointF(17.1, 37), QPointF(82.9, 37));
    }
    // The outline waits until both colours are down, because a fill painted later would cover its
    // inner half.
    p.setPen(QPen(QColor(30, 30, 30), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(face);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 45));
    p.drawRoundedRect(QRectF(10, 55, 80, 6), 2, 2);
    return image;
}

// Pedestrian head: a square face on a short arm; the figure in the face
// only hints at what the lamp shows.
QImage pedestrianHead(const QColor& face, bool walking)
{
    QImage image = object();
    QPainter p(&image);
    prepare(p);
    armAndBase(p, 62, 84);
    const QRectF box(25, 12, 50, 50);
    p.setPen(QPen(QColor(30, 30, 30), 2.0));
    p.setBrush(faceBrush(face, box));
    p.drawRoundedRect(box, 6, 6);
    // Centred across the face and 6 from its top and bottom edges. At 20 x 38 the figure's 10 x 20
    // grid is scaled by 2 across and 1.9 down, close to its natural shape.
    const QRectF figureBox(box.center().x() - 10, box.top() + 6, 20, 38);
    p.setPen(Qt::NoPen);
    // On a lit face the figure is a darker shade of the face colour. Darkening 28 would give only
    // 16, hard to tell from the face, so the unlit head gets a lighter grey instead.
    p.setBrush(face == FaceBlack ? QColor(62, 62, 62) : face.darker(175));
    p.drawPath(walking ? walkingFigure(figureBox) : standingFigure(figureBox));
    return image;
}

// Section head: a small half disc on a vertical bar.
QImage sectionHead(const QColor& face)
{
    QImage image = object();
    QPainter p(&image);
    prepare(p);
    QLinearGradient shade(QPointF(45, 0), QPointF(55, 0));
    shade.setColorAt(0.0, Metal.lighter(140));
    shade.setColorAt(1.0, Metal.darker(140));
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(shade);
    // The bar starts at y = 36, above the disc's flat edge at 40, so that no gap shows between
    // them; the disc painted afterwards hides the overlap. The bar takes the place of the arm and
    // base dot of the other heads.
    p.drawRoundedRect(QRectF(45.5, 36, 9, 56), 4, 4);
    const QPainterPath disc = halfDisc(50, 40, 24);
    p.setPen(QPen(QColor(30, 30, 30), 2.0));
    p.setBrush(faceBrush(face, disc.boundingRect()));
    p.drawPath(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 45));
    p.drawRoundedRect(QRectF(23, 39, 54, 5), 2, 2);
    return image;
}

// Lit lamps of the tram aspects 0 to 8: left, top, middle, bottom.
enum TramBit : unsigned { Left = 1, Top = 2, Middle = 4, Bottom = 8 };
// Indexed by aspect number, so the order of the rows matters. Too many rows fail to compile, but
// missing ones would become 0 and show an aspect with no lamp lit. Aspect 5, for example, is Left
// | Bottom = 1 + 8 = 9.
constexpr unsigned TramAspectLamps[assets::TramAspectCount] = {
    0,                             // 0 none
    Left | Top | Middle | Bottom,  // 1 all four
    Left | Top,                    // 2
    Left | Top | Middle,           // 3
    Top | Bottom,                  // 4
    Left | Bottom,                 // 5
    Left | Middle,                 // 6
    Left | Middle | Bottom,        // 7
    Top | Middle | Bottom,         // 8
};

// Four round lamps: one on the left joined to a column of three on the right.
QImage tramAspect(unsigned lit)
{
    QImage image = object();
    QPainter p(&image);
    prepare(p);
    const QPointF left(25, 50), top(72, 20), middle(72, 50), bottom(72, 80);
    // Both arms are drawn dark and 12 wide first, then both grey and 8 wide, which leaves a dark
    // border of 2 on either side. Finishing one arm before starting the other would run a dark
    // edge across the joint.
    p.setPen(QPen(QColor(30, 30, 30), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(left, middle);
    p.drawLine(top, bottom);
    p.setPen(QPen(QColor(88, 88, 92), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(left, middle);
    p.drawLine(top, bottom);
    const struct {
        QPointF centre;
        unsigned bit;
    } lamps[] = {{left, Left}, {top, Top}, {middle, Middle}, {bottom, Bottom}};
    // Centres in the column are 30 apart. With the pen's outer half a lamp reaches 13.5 + 1.1 =
    // 14.6, so neighbours stay 0.8 apart and the top lamp ends 5.4 below the image edge.
    const qreal r = 13.5;
    for (const auto& lamp : lamps) {
        // With lit = 9 the tests for Left (1) and Bottom (8) succeed, while Top (2) and Middle (4)
        // give 0 and stay dark.
        const bool on = (lit & lamp.bit) != 0;
        p.setPen(QPen(on ? colour::TramBlue.darker(160) : QColor(95, 95, 100), 2.2));
        p.setBrush(on ? colour::TramBlue : QColor(0, 0, 0));
        p.drawEllipse(lamp.centre, r, r);
        // A small gleam in the upper left, away from the lamp's centre.
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(150, 220, 250) : QColor(70, 70, 74));
        p.drawEllipse(lamp.centre + QPointF(-6, -6), 3.2, 2.4);
    }
    return image;
}

// --- Window buttons -----------------------------------------------------------

QImage button(int width, const QColor& fill)
{
    return canvas(width, ButtonSide, fill);
}

// The caller expresses the button's state through the two colours; the shape stays the same. The
// edge is a darker ink, which shows on green but not on black, since darker() leaves black as it
// is.
QImage playButton(const QColor& fill, const QColor& ink)
{
    QImage image = button(ButtonSide, fill);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(ink.darker(130), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    const QPointF triangle[] = {{6.5, 4.5}, {15.5, 10}, {6.5, 15.5}};
    p.drawPolygon(triangle, 3);
    return image;
}

QImage pauseButton(const QColor& fill, const QColor& ink)
{
    QImage image = button(ButtonSide, fill);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The bars cover x = 5.5 to 9 and 11 to 14.5, mirror images about the button's middle at 10.
    p.drawRoundedRect(QRectF(5.5, 4.5, 3.5, 11), 0.8, 0.8);
    p.drawRoundedRect(QRectF(11, 4.5, 3.5, 11), 0.8, 0.8);
    return image;
}

QImage stopButton()
{
    QImage image = button(ButtonSide, colour::White);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawRoundedRect(QRectF(5, 5, 10, 10), 1, 1);
    return image;
}

QImage callButton(const QString& digit, const QColor& fill)
{
    QImage image = button(ButtonSide, fill);
    QPainter p(&image);
    prepare(p);
    p.setFont(arial(15, true));
    p.setPen(QColor(0, 0, 0));
    // The whole button serves as the layout box, so the digit is centred whatever its width in the
    // font actually used.
    p.drawText(QRectF(0, 0, ButtonSide, ButtonSide), Qt::AlignCenter, digit);
    return image;
}

// Two arrowheads pointing right.
QImage forwardButton()
{
    QImage image = button(StepButtonWidth, colour::White);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(QColor(0, 0, 0), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0));
    // The first tip, at (16, 10), touches the back of the second arrowhead. Together they span x =
    // 8 to 24, centred in the 32 pixel width, which keeps the mirrored back button centred too.
    const QPointF first[] = {{8, 4.5}, {16, 10}, {8, 15.5}};
    const QPointF second[] = {{16, 4.5}, {24, 10}, {16, 15.5}};
    p.drawPolygon(first, 3);
    p.drawPolygon(second, 3);
    return image;
}

// --- Tool icons, on transparent ground -------------------------------------------

QImage magnifier(bool plus)
{
    QImage image = transparentCanvas(IconSide, IconSide);
    QPainter p(&image);
    prepare(p);
    const QPointF lens(10, 10);
    p.setPen(QPen(QColor(50, 50, 60), 4.2, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, whose rim then covers its inner end. The start at
    // (15.5, 15.5) is about 7.8 from the lens centre, inside the rim's band from 6.1 to 8.3, so
    // the two join without a gap.
    p.drawLine(QPointF(15.5, 15.5), QPointF(21.8, 21.8));
    p.setPen(QPen(QColor(120, 120, 130), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.4, 15.6), QPointF(21.4, 20.6));
    QRadialGradient glass(lens - QPointF(2.5, 2.5), 9);
    glass.setColorAt(0.0, QColor(235, 246, 255, 240));
    glass.setColorAt(1.0, QColor(150, 198, 240, 230));
    p.setPen(QPen(QColor(50, 50, 60), 2.2));
    p.setBrush(glass);
    p.drawEllipse(lens, 7.2, 7.2);
    // Flat caps end the strokes exactly 3.6 from the centre, well inside the glass. The plus
    // reuses this pen for its upright, so both strokes match.
    p.setPen(QPen(QColor(20, 70, 150), 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(lens - QPointF(3.6, 0), lens + QPointF(3.6, 0));
    if (plus)
        p.drawLine(lens - QPointF(0, 3.6), lens + QPointF(0, 3.6));
    return image;
}

QImage floppy()
{
    QImage image = transparentCanvas(IconSide, IconSide);
    QPainter p(&image);
    prepare(p);
    // The upper right corner is cut off straight, while the other three are rounded by curves
    // whose control point is the corner itself. The last curve returns to the starting point, so
    // the outline closes without closeSubpath(). Half-pixel coordinates let the 1 wide pen cover
    // whole pixels along the straight sides.
    QPainterPath body(QPointF(4.5, 2.5));
    body.lineTo(19.5, 2.5);
    body.lineTo(22.5, 5.5);
    body.lineTo(22.5, 20.5);
    body.quadTo(22.5, 22.5, 20.5, 22.5);
    body.lineTo(4.5, 22.5);
    body.quadTo(2.5, 22.5, 2.5, 20.5);
    body.lineTo(2.5, 4.5);
    body.quadTo(2.5, 2.5, 4.5, 2.5);
    QLinearGradient blue(QPointF(2.5, 2.5), QPointF(22.5, 22.5));
    blue.setColorAt(0.0, QColor(70, 125, 205));
    blue.setColorAt(1.0, QColor(28, 70, 145));
    p.setPen(QPen(QColor(18, 42, 95), 1.0));
    p.setBrush(blue);
    p.drawPath(body);
    QLinearGradient metal(QPointF(7, 0), QPointF(18, 0));
    metal.setColorAt(0.0, QColor(225, 228, 232));
    metal.setColorAt(1.0, QColor(160, 165, 172));
    p.setPen(QPen(QColor(90, 95, 105), 0.7));
    p.setBrush(metal);
    // The shutter, its slot and the label are layered over the body in that order; the slot
    // repeats the darker blue of the body, as if the disk showed through.
    p.drawRect(QRectF(7, 2.5, 11, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 70, 145));
    p.drawRect(QRectF(14, 3.8, 2.6, 4.4));
    p.setPen(QPen(QColor(120, 120, 120), 0.6));
    p.setBrush(QColor(246, 246, 240));
    p.drawRoundedRect(QRectF(5.5, 12.5, 14, 9.5), 1, 1);
    p.setPen(QPen(QColor(150, 160, 185), 0.9));
    p.drawLine(QPointF(7.5, 15.5), QPointF(17.5, 15.5));
    p.drawLine(QPointF(7.5, 18.5), QPointF(17.5, 18.5));
    return image;
}

}  // namespace

// Stores a function for each picture and paints nothing itself; the drawing happens when a stored
// function is called. The lambdas bind the colours and options, so one drawing function serves
// several pictures.
void addSimulatorPictures(Painters& painters)
{
    slot(painters, PictureId::VehicleDark) = [] { return vehicleHead(FaceBlack, FaceBlack); };
    slot(painters, PictureId::VehicleRed) = [] { return vehicleHead(FaceRed, FaceRed); };
    slot(painters, PictureId::VehicleYellow) = [] { return vehicleHead(FaceYellow, FaceYellow); };
    slot(painters, PictureId::VehicleGreen) = [] { return vehicleHead(FaceGreen, FaceGreen); };
    // The first colour goes to the upper half, so yellow is above and red below. As the two
    // differ, this is the vehicle picture that takes the split branch in vehicleHead.
    slot(painters, PictureId::VehicleRedYellow) = [] { return vehicleHead(FaceYellow, FaceRed); };
    slot(painters, PictureId::PedestrianDark) = [] { return pedestrianHead(FaceBlack, false); };
    slot(painters, PictureId::PedestrianRed) = [] { return pedestrianHead(FaceRed, false); };
    slot(painters, PictureId::PedestrianGreen) = [] { return pedestrianHead(FaceGreen, true); };
    slot(painters, PictureId::SectionDark) = [] { return sectionHead(FaceBlack); };
    slot(painters, PictureId::SectionRed) = [] { return sectionHead(FaceRed); };
    slot(painters, PictureId::SectionYellow) = [] { return sectionHead(FaceYellow); };
    slot(painters, PictureId::SectionGreen) = [] { return sectionHead(FaceGreen); };
    for (int aspect = 0; aspect < assets::TramAspectCount; ++aspect)
        slot(painters, assets::offset(PictureId::TramAspect0, aspect)) = [aspect] {
            // aspect is captured by value because the function is kept after the loop has ended; a
            // reference to the loop variable would dangle. The loop bound is also the table's
            // size, so the index stays in range.
            return tramAspect(TramAspectLamps[aspect]);
        };

    slot(painters, PictureId::ButtonStartUp) = [] { return playButton(colour::White, QColor(0, 0, 0)); };
    slot(painters, PictureId::ButtonStartDown) = [] { return playButton(ButtonGrey, QColor(0, 170, 0)); };
    slot(painters, PictureId::ButtonPauseUp) = [] { return pauseButton(colour::White, QColor(0, 0, 0)); };
    slot(painters, PictureId::ButtonPauseDown) = [] { return pauseButton(ButtonGrey, QColor(139, 0, 0)); };
    slot(painters, PictureId::ButtonStop) = [] { return stopButton(); };
    slot(painters, PictureId::ButtonCall1Idle) = [] { return callButton(QStringLiteral("1"), ButtonGrey); };
    slot(painters, PictureId::ButtonCall1Active) = [] { return callButton(QStringLiteral("1"), colour::Red); };
    slot(painters, PictureId::ButtonCall2Idle) = [] { return callButton(QStringLiteral("2"), ButtonGrey); };
    slot(painters, PictureId::ButtonCall2Active) = [] { return callButton(QStringLiteral("2"), colour::Red); };
    slot(painters, PictureId::ButtonForward) = [] { return forwardButton(); };
    // Flips left and right only, so x becomes 32 - x: the tip at 24 moves to 8 and the arrowheads
    // point left. Changes to the forward button carry over to this one.
    slot(painters, PictureId::ButtonBack) = [] { return forwardButton().mirrored(true, false); };

    slot(painters, PictureId::ToolZoomIn) = [] { return magnifier(true); };
    slot(painters, PictureId::ToolZoomOut) = [] { return magnifier(false); };
    slot(painters, PictureId::ToolSave) = [] { return floppy(); };
}

}  // namespace zenod::artwork
