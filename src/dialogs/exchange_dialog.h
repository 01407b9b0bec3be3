#pragma once
// The small "Обмен данными" window every Controller command shows while it
// talks to the Controller: an animation and the "Отмена" button.
//
// Use from a command of the main window:
//   host.openExchangeDialog();
//   if (link.openLink() == LinkOpenResult::Ready) { ... link.exchange() ... }
//   host.closeExchangeDialog();   // on every path; also closes the port
// or let an ExchangeScope do the last step.

#include <chrono>

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;

namespace zenod {

class Link;

inline constexpr int ExchangeFrameCount = 12;
inline constexpr std::chrono::milliseconds ExchangeAnimationInterval{150};
inline constexpr const char* ExchangeDialogTitle = "Обмен данными";
inline constexpr const char* ExchangeCancelCaption = "Отмена";

class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    // `frames`: the animation pictures (100 x 100), shown in turn.
    explicit ExchangeDialog(const QList<QImage>& frames, QWidget* parent = nullptr);

    int currentFrame() const { return frame_; }
    // Shows the next picture (the animation timer calls it every 150 ms).
    void advanceAnimation();
    const QTimer& animationTimer() const { return animation_; }
    QLabel* pictureView() const { return picture_; }
    QPushButton* cancelButton() const { return cancel_; }

signals:
    // The user pressed "Отмена"; emitted once.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;  // the user cannot close it
    void reject() override;                        // nor escape from it

private:
    void onCancel();

    QList<QPixmap> frames_;
    int frame_ = 0;
    QTimer animation_;
    QLabel* picture_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool closing_ = false;

    friend class ExchangeDialogHost;
};

// The one exchange dialog of a main window, tied to the link whose
// sessions its "Отмена" button cancels.
class ExchangeDialogHost {
public:
    ExchangeDialogHost(QWidget* mainWindow, Link& link, QList<QImage> frames);
    ~ExchangeDialogHost();
    ExchangeDialogHost(const ExchangeDialogHost&) = delete;
    ExchangeDialogHost& operator=(const ExchangeDialogHost&) = delete;

    // Shows the dialog centred on the main window and disables the main window.
    void openExchangeDialog();
    // Removes the dialog, enables the main window and closes the link's port.
    // Safe to call when the dialog is not open (it still closes the port).
    void closeExchangeDialog();
    bool isOpen() const { return !dialog_.isNull(); }
    ExchangeDialog* dialog() const { return dialog_.data(); }

private:
    QPointer<QWidget> mainWindow_;
    Link& link_;
    QList<QImage> frames_;
    QPointer<ExchangeDialog> dialog_;
};

// Calls closeExchangeDialog when the command's scope ends, whichever way.
class ExchangeScope {
public:
    explicit ExchangeScope(ExchangeDialogHost& host) : host_(host) { host_.openExchangeDialog(); }
    ~ExchangeScope() { host_.closeExchangeDialog(); }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    ExchangeDialogHost& host_;
};

}  // namespace zenod
