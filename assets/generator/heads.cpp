// Direction labels (63 x 33 on turquoise; the left part stays free for the
// direction number) and the buttons of the direction-kind dialog (63 x 33
// on white).

#include "artwork.h"
#include "paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>

namespace zenod::artwork {
namespace {

constexpr int Width = 63;
constexpr int Height = 33;

using Art = void (*)(QPainter&);

// Paints one label or button from scratch: the canvas is filled first, then the art is drawn over
// it by a prepared painter.
QImage onBackground(const QColor& fill, Art art)
{
    QImage image = canvas(Width, Height, fill);
    QPainter p(&image);
    prepare(p);
    art(p);
    return image;
}

// --- The pieces, each drawn into a given box ------------------------------

void vehicleHeadVertical(QPainter& p, const QRectF& box)
{
    drawHousing(p, box, box.width() * 0.22);
    const qreal r = box.width() * 0.27;
    // Each lamp sits in the middle of its third. A box 30 high from y = 1.5 has a step of 10 and
    // centres at 6.5, 16.5 and 26.5; at a width of 15 the radius is 4.05, which leaves about 1.9
    // between lamps.
    const qreal step = box.height() / 3.0;
    const QColor lamps[] = {colour::LampRed, colour::LampYellow, colour::LampGreen};
    for (int i = 0; i < 3; ++i)
        drawLamp(p, QPointF(box.center().x(), box.top() + step * (i + 0.5)), r, lamps[i], true);
}

void vehicleHeadHorizontal(QPainter& p, const QRectF& box)
{
    drawHousing(p, box, box.height() * 0.25);
    const qreal r = box.height() * 0.36;
    // The same scheme turned on its side, red at the left. The radius follows the height here: a
    // 52 x 22 box gives 7.92 against a step of 17.33, so the lamps do not touch.
    const qreal step = box.width() / 3.0;
    const QColor lamps[] = {colour::LampRed, colour::LampYellow, colour::LampGreen};
    for (int i = 0; i < 3; ++i)
        drawLamp(p, QPointF(box.left() + step * (i + 0.5), box.center().y()), r, lamps[i], true);
}

// Two square windows, a red standing figure above a green walking one.
void pedestrianHead(QPainter& p, const QRectF& box)
{
    drawHousing(p, box, box.width() * 0.14);
    const qreal margin = box.width() * 0.1;
    // Three margins are taken from the height: above, between and below the windows. A 17 x 30 box
    // has a margin of 1.7 and windows of 12.45. The width is not checked, so a box much wider in
    // proportion would shrink the windows, and a narrow one would let them stick out.
    const qreal side = (box.height() - 3 * margin) / 2.0;
    const qreal left = box.center().x() - side / 2.0;
    const QRectF windows[] = {
        {left, box.top() + margin, side, side},
        {left, box.top() + 2 * margin + side, side, side},
    };
    for (const QRectF& window : windows) {
        p.setPen(QPen(QColor(0, 0, 0), 0.6));
        p.setBrush(QColor(12, 12, 12));
        p.drawRoundedRect(window, side * 0.12, side * 0.12);
    }
    const auto figureBox = [&](const QRectF& window) {
        // The figure takes 86 percent of the window's height and is half as wide as it is high,
        // centred: about 5.4 x 10.7 in a window of 12.45.
        const qreal h = window.height() * 0.86;
        return QRectF(window.center().x() - h / 4.0, window.center().y() - h / 2.0, h / 2.0, h);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(colour::LampRed);
    p.drawPath(standingFigure(figureBox(windows[0])));
    p.setBrush(colour::LampGreen);
    p.drawPath(walkingFigure(figureBox(windows[1])));
}

// One round lamp in a black ring.
void sectionLamp(QPainter& p, const QPointF& centre, qreal radius, const QColor& lamp)
{
    p.setPen(QPen(QColor(0, 0, 0), 0.8));
    QLinearGradient shade(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    shade.setColorAt(0.0, colour::HousingTop);
    shade.setColorAt(1.0, colour::HousingBottom);
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);
    // The lamp covers 78 percent of the radius; what is left is the ring. For a radius of 12.5 the
    // ring is 2.75 wide.
    drawLamp(p, centre, radius * 0.78, lamp, true);
}

// The text of a call panel followed by a red hand; the pair ends at right.
void callPanel(QPainter& p, const QString& text, const QColor& ink, qreal pixelSize, qreal right, qreal handHeight)
{
    const QFont font = arial(pixelSize, true);
    // The hand keeps proportions of 10 to 14, so a height of 17 gives a width of about 12.1.
    const qreal handWidth = handHeight * 10.0 / 14.0;
    const QRectF hand(right - handWidth, (Height - handHeight) / 2.0, handWidth, handHeight);
    // Measured with the font it is drawn in, so the text ends 1.5 pixels before the hand whatever
    // its length. A longer text grows to the left, and nothing here stops it from running into the
    // number's space.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(hand.left() - 1.5 - textWidth, 0, textWidth, Height), Qt::AlignLeft | Qt::AlignVCenter, text);
    drawHand(p, hand, colour::HandRed);
}

// --- Labels: the art keeps to x >= 27 ----------------------------------------

void pole(QPainter& p)
{
    QLinearGradient shade(QPointF(56, 0), QPointF(60, 0));
    shade.setColorAt(0.0, QColor(150, 150, 150));
    shade.setColorAt(1.0, QColor(85, 85, 85));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(56.5, 0, 3.5, Height));
    p.setBrush(QColor(45, 45, 45));
    // The bracket reaches from x = 52 to the pole. The heads on the labels end at 52.5, so they
    // overlap it by half a pixel and no gap shows; for that the pole is drawn before the head.
    p.drawRect(QRectF(52, 14.5, 5, 4));
}

// Kept at namespace scope so that the drawing lambdas can use them without a capture; a lambda
// with a capture would not convert to Art.
const QString Tvp1 = QStringLiteral("ТВП1");
const QString Tvp2 = QStringLiteral("ТВП2");

}  // namespace

void addHeadPictures(Painters& painters)
{
    // The helper refers to the painters only while this function runs. The lambda it stores copies
    // the function pointer and nothing else, so it can be called long after the helper is gone.
    const auto label = [&](PictureId id, Art art) {
        slot(painters, id) = [art] { return onBackground(colour::Background, art); };
    };
    label(PictureId::LabelBlank, [](QPainter&) {});
    label(PictureId::LabelTransport, [](QPainter& p) {
        pole(p);
        vehicleHeadVertical(p, QRectF(37.5, 1.5, 15, 30));
    });
    label(PictureId::LabelPedestrian, [](QPainter& p) {
        pole(p);
        pedestrianHead(p, QRectF(35.5, 1.5, 17, 30));
    });
    label(PictureId::LabelTramSignal, [](QPainter& p) { drawTramHead(p, QRectF(30.5, 3.5, 29, 26), {true, true, true, true}, colour::TramOff); });
    // A direction is shown by its upper lamp together with the lower one; the plain tram signal
    // above lights all four.
    label(PictureId::LabelTramLeft, [](QPainter& p) { drawTramHead(p, QRectF(30.5, 3.5, 29, 26), {.upperLeft = true, .lower = true}, colour::TramOff); });
    label(PictureId::LabelTramStraight, [](QPainter& p) { drawTramHead(p, QRectF(30.5, 3.5, 29, 26), {.upperMiddle = true, .lower = true}, colour::TramOff); });
    label(PictureId::LabelTramRight, [](QPainter& p) { drawTramHead(p, QRectF(30.5, 3.5, 29, 26), {.upperRight = true, .lower = true}, colour::TramOff); });
    // Centred at 45 with a radius of 12.5, the ring spans 32.5 to 57.5 and stays clear of the
    // number.
    label(PictureId::LabelSectionRed, [](QPainter& p) { sectionLamp(p, QPointF(45, 16.5), 12.5, colour::LampRed); });
    label(PictureId::LabelSectionYellow, [](QPainter& p) { sectionLamp(p, QPointF(45, 16.5), 12.5, colour::LampYellow); });
    label(PictureId::LabelSectionGreen, [](QPainter& p) { sectionLamp(p, QPointF(45, 16.5), 12.5, colour::LampGreen); });
    label(PictureId::LabelTvp1, [](QPainter& p) { callPanel(p, Tvp1, colour::CallText, 10, 61.5, 17); });
    label(PictureId::LabelTvp2, [](QPainter& p) { callPanel(p, Tvp2, colour::CallText, 10, 61.5, 17); });
    // Does not go through the label helper, since the frame is drawn on the image itself and the
    // art functions receive only a painter.
    slot(painters, PictureId::LabelOutside) = [] {
        QImage image = canvas(Width, Height, colour::Grey);
        drawFrame(image, colour::TileFrame);
        return image;
    };

    const auto button = [&](PictureId id, Art art) {
        slot(painters, id) = [art] { return onBackground(colour::White, art); };
    };
    // Buttons carry no number, so the art may use the full width and is centred on x = 31.5. This
    // leaves room for the lying head, where the label has the upright one.
    button(PictureId::KindButtonTransport, [](QPainter& p) { vehicleHeadHorizontal(p, QRectF(5.5, 5.5, 52, 22)); });
    button(PictureId::KindButtonPedestrian, [](QPainter& p) { pedestrianHead(p, QRectF(23, 1.5, 17, 30)); });
    button(PictureId::KindButtonTram, [](QPainter& p) { drawTramHead(p, QRectF(13.5, 2.5, 36, 28), {true, true, true, true}, colour::TramOff); });
    button(PictureId::KindButtonSectionRed, [](QPainter& p) { sectionLamp(p, QPointF(31.5, 16.5), 14.5, colour::LampRed); });
    button(PictureId::KindButtonSectionYellow, [](QPainter& p) { sectionLamp(p, QPointF(31.5, 16.5), 14.5, colour::LampYellow); });
    button(PictureId::KindButtonSectionGreen, [](QPainter& p) { sectionLamp(p, QPointF(31.5, 16.5), 14.5, colour::LampGreen); });
    // Larger type and hand than on the label, in black for the white ground; the hand is about 17
    // wide and ends at 59.
    button(PictureId::KindButtonTvp1, [](QPainter& p) { callPanel(p, Tvp1, QColor(0, 0, 0), 14, 59, 24); });
    button(PictureId::KindButtonTvp2, [](QPainter& p) { callPanel(p, Tvp2, QColor(0, 0, 0), 14, 59, 24); });
}

}  // namespace zenod::artwork
