#include "grid_drawing.h"

#include <QFontMetrics>
#include <QPainter>

#include "layout_font.h"
#include "views/pictures/pictures.h"

namespace zenod {

using grid::Background;
using grid::Text;

namespace {

constexpr int NumberOffsetX = 5;

bool insideDirections(int d) { return d >= 0 && d < DirectionCount; }

}  // namespace

QFont gridFont()
{
    QFont font(layoutFontFamily());
    font.setPixelSize(11);  // 8 points at 96 dots per inch
    font.setStyleHint(QFont::SansSerif);
    return font;
}

CanvasText::CanvasText(QFont font) : font_(std::move(font))
{
    const QFontMetrics metrics(font_);
    height_ = metrics.height();
}

void CanvasText::write(QImage& canvas, int x, int y, const QString& text, const QColor& colour,
                       const QColor& background) const
{
    QPainter painter(&canvas);
    write(painter, x, y, text, colour, background);
}

void CanvasText::write(QPainter& painter, int x, int y, const QString& text, const QColor& colour,
                       const QColor& background) const
{
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    const QRect box(x, y, metrics.horizontalAdvance(text), height_);
    painter.fillRect(box, background);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}


void drawDirectionLabel(QImage& canvas, int y, const Configuration& config, int d, const Pictures& pictures,
                        const CanvasText& text)
{
    QPainter painter(&canvas);
    drawDirectionLabel(painter, y, config, d, pictures, text);
}

void drawDirectionLabel(QPainter& painter, int y, const Configuration& config, int d, const Pictures& pictures,
                        const CanvasText& text)
{
    const int kind = insideDirections(d) ? config.directionKind[d] : int(KindOutside);
    painter.drawImage(0, y, pictures.directionLabel(kind));
    if (!isCountedDirection(kind))
        return;
    text.write(painter, NumberOffsetX, y + 10, QString::fromStdString(directionLabel(config, d)), Text, Background);
}

}  // namespace zenod
