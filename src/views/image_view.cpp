#include "image_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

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
    lastPressGlobal_ = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton)
        emit clicked(pos, LeftClick);
    else if (event->button() == Qt::RightButton)
        emit clicked(pos, RightClick);
}

bool ImageView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTipSource_)
        return QFrame::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipSource_(help->pos() - contentsRect().topLeft());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void ImageView::wheelEvent(QWheelEvent* event)
{
    constexpr int Notch = 120;  // QWheelEvent's eighths of a degree in one notch
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.x() + delta.y(), 0);
    wheelRest_ += delta;
    const QPoint notches(wheelRest_.x() / Notch, wheelRest_.y() / Notch);
    wheelRest_ -= notches * Notch;
    event->accept();
    if (!notches.isNull())
        emit wheelTurned(-notches.x(), -notches.y());
}

}  // namespace zenod
