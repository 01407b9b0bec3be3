#pragma once
// An image view with a border that shows a canvas drawn elsewhere and reports
// clicks in the canvas's own coordinates.

#include <QFrame>
#include <QImage>
#include <functional>

namespace zenod {

class ImageView : public QFrame {
    Q_OBJECT
public:
    enum ClickType { LeftClick = 0, RightClick = 1 };

    explicit ImageView(QWidget* parent = nullptr);
    // The canvas stays owned by the caller; refresh() shows its current pixels.
    void setCanvas(const QImage* canvas);
    void refresh() { update(); }
    // Where on the screen the mouse was pressed last: dialogs opened by a
    // click are placed from there.
    QPoint lastPressGlobal() const { return lastPressGlobal_; }
    // The tooltip at a point of the canvas (none: empty); unset, no tooltips.
    void setToolTipSource(std::function<QString(QPoint canvasPos)> source) { toolTipSource_ = std::move(source); }

signals:
    void clicked(QPoint canvasPos, int clickType);
    // The mouse wheel turned by whole notches: right/down positive. With
    // Shift held, a vertical wheel counts as horizontal.
    void wheelTurned(int horizontalNotches, int verticalNotches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    const QImage* canvas_ = nullptr;
    QPoint wheelRest_;
    QPoint lastPressGlobal_;
    std::function<QString(QPoint)> toolTipSource_;  // fractions of a notch from high-resolution wheels
};

}  // namespace zenod
