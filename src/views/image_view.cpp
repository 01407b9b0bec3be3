#include "image_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace zenod {

ImageView::ImageView(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::setCanvas(const QImage* canvas)
{
    canvas_ = canvas;
    update();
}

void ImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, palette().window());
    if (canvas_) {
        painter.setClipRect(inside);
        painter.drawImage(inside.topLeft(), *canvas_);
    }
    painter.end();
    QFrame::paintEvent(event);
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint() - contentsRect().topLeft();
    if (event->button() == Qt::LeftButton)
        emit clicked(pos, LeftClick);
    else if (event->button() == Qt::RightButton)
        emit clicked(pos, RightClick);
}

}  // namespace zenod
