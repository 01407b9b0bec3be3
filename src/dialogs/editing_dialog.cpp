/*
 * Gives application-modal dialogs a fixed client area and a place on the screen. Derived
 * constructors fill the area through the add helpers, and the owner then calls one of the two
 * placing methods before showing the dialog. Both end in moveOnScreen, which remembers the
 * reference point and sets placed_. The frame's size is not known until the window is shown, so
 * showEvent queues a second correction for a dialog that was placed.
 */
#include "editing_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace zenod {

EditingDialog::EditingDialog(const QString& title, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    setFixedSize(clientSize);
    setWindowModality(Qt::ApplicationModal);
    // Closing deletes the object, so it must be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls take the font the main window sets for its own.
    setAttribute(Qt::WA_WindowPropagation);
}

void EditingDialog::addFrame(QRect area)
{
    auto* frame = new QGroupBox(this);
    frame->setGeometry(area);
    frame->lower();
}

QPushButton* EditingDialog::addButton(const QString& caption, QRect area)
{
    auto* button = new QPushButton(caption, this);
    button->setGeometry(area);
    return button;
}

QLabel* EditingDialog::addLabel(const QString& text, QRect area)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(area);
    return label;
}

QPushButton* EditingDialog::addCancelButton(QRect area)
{
    QPushButton* cancel = addButton(QString::fromUtf8(CancelCaption), area);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

void EditingDialog::placeNearPointer(QPoint pointerGlobal, QPoint offset)
{
    moveOnScreen(QRect(pointerGlobal - offset, frameSize()), pointerGlobal);
}

void EditingDialog::centreOn(QWidget* window)
{
    // Without a window the dialog stays unplaced, and showEvent then leaves its position alone.
    if (!window)
        return;
    QRect area(QPoint(0, 0), frameSize());
    const QRect over = window->frameGeometry();
    area.moveCenter(over.center());
    moveOnScreen(area, over.center());
}

void EditingDialog::moveOnScreen(QRect wanted, QPoint screenPoint)
{
    screenPoint_ = screenPoint;
    placed_ = true;
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    // A point can lie on no screen, for example in a gap between monitors.
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        wanted = keptInside(wanted, screen->availableGeometry());
    move(wanted.topLeft());
}

void EditingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_)
        QTimer::singleShot(0, this, &EditingDialog::keepFrameOnScreen);
}

void EditingDialog::keepFrameOnScreen()
{
    QScreen* screen = QGuiApplication::screenAt(screenPoint_);
    if (!screen)
        return;
    const QRect frame = frameGeometry();
    const QRect inside = keptInside(frame, screen->availableGeometry());
    if (inside != frame)
        move(pos() + (inside.topLeft() - frame.topLeft()));
}

QRect keptInside(QRect area, QRect available)
{
    // Each step moves the rectangle without resizing it. With x from 0 to 1919 available, an area
    // at 1800 that is 260 wide ends at 2059 and moves to 1660. Left and top come last so that they
    // win.
    if (area.right() > available.right())
        area.moveRight(available.right());
    if (area.bottom() > available.bottom())
        area.moveBottom(available.bottom());
    if (area.left() < available.left())
        area.moveLeft(available.left());
    if (area.top() < available.top())
        area.moveTop(available.top());
    return area;
}

std::int32_t leadingNumber(const QString& text)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Capping at Max + 1 on each digit keeps the 64-bit product from overflowing however long
        // the text is; the final min then turns "99999999999" into 2147483647.
        value = std::min(value * 10 + (c.unicode() - u'0'), Max + 1);
    }
    return static_cast<std::int32_t>(std::min(value, Max));
}

}  // namespace zenod
