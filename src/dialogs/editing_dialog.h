#pragma once
// What every editing dialog of the configurator has in common: a small
// child window of the main window with a title bar and no close box, a
// fixed client area, application-modal, placed at the mouse pointer (or
// centred on the main window) and deleted when it closes.
//
// The owner creates a dialog, keeps a QPointer to it (one instance of each
// kind), places it, calls show() and reacts to QDialog::finished, which
// every way of closing emits: its buttons, and Escape, which counts as
// "Отмена". The dialogs only show values and hand them back through the
// callbacks they are given; they never touch the configuration.

#include <cstdint>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "dialogs/dialog_texts.h"

class QLabel;
class QPushButton;

namespace zenod {


class EditingDialog : public QDialog {
    Q_OBJECT
public:
    // Top-left corner at the pointer minus `offset`; a dialog that would
    // reach past the available area of the pointer's screen is moved in by
    // the overlap, so that it lies wholly on that screen.
    void placeNearPointer(QPoint pointerGlobal, QPoint offset);
    // Centred on `window` (kept on its screen likewise).
    void centreOn(QWidget* window);

protected:
    EditingDialog(const QString& title, QSize clientSize, QWidget* parent);

    // A group frame without a caption, behind the other controls.
    void addFrame(QRect area);
    QPushButton* addButton(const QString& caption, QRect area);
    QLabel* addLabel(const QString& text, QRect area);
    // "Отмена" at `area`: closes the dialog without handing anything back.
    QPushButton* addCancelButton(QRect area);

    // Once shown, the window manager's frame is known: a dialog it pushes
    // past the screen's edge is moved in again.
    void showEvent(QShowEvent* event) override;

private:
    void moveOnScreen(QRect wanted, QPoint screenPoint);
    void keepFrameOnScreen();

    QPoint screenPoint_;
    bool placed_ = false;
};

// The window's area must hold `area`: returns `area` moved in by the
// overlap on each side (the left and top edges win when it is too large).
QRect keptInside(QRect area, QRect available);

// A decimal number from the leading digits of `text` (none: 0). Values too
// large for a signed 32-bit number give its maximum rather than wrapping.
std::int32_t leadingNumber(const QString& text);

}  // namespace zenod
