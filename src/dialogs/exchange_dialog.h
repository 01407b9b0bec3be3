#pragma once
// The small "Обмен данными" window every Controller command shows while it
// talks to the Controller: an animation and the "Отмена" button; for a
// configuration transfer also a progress bar with the stage above it and a
// line with the bytes done of the total and the time left below it.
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

#include "link/transfer_progress.h"

class QLabel;
#include "dialogs/dialog_texts.h"

class QProgressBar;
class QPushButton;

namespace zenod {

class Link;

inline constexpr int ExchangeFrameCount = 12;
inline constexpr std::chrono::milliseconds ExchangeAnimationInterval{150};

// Whether the dialog has room for the progress of a transfer.
enum class ExchangeLayout { Plain, WithProgress };

// The stage above the bar: "Запись в ДК", "Проверка записи", ...
QString exchangeStageText(TransferStage stage);
// The line below it: "1 240 из 8 600 байт, осталось 0:32"; "1 240 байт"
// while the total is not known, without the time left until it is measured.
QString exchangeProgressText(const TransferProgress& progress);

class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    // `frames`: the animation pictures (100 x 100), shown in turn.
    explicit ExchangeDialog(const QList<QImage>& frames, QWidget* parent = nullptr,
                            ExchangeLayout layout = ExchangeLayout::Plain);

    int currentFrame() const { return frame_; }
    // Shows the next picture (the animation timer calls it every 150 ms).
    void advanceAnimation();
    const QTimer& animationTimer() const { return animation_; }
    QLabel* pictureView() const { return picture_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Null in the plain layout.
    QLabel* stageView() const { return stage_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* progressView() const { return line_; }
    // Shows `progress` (nothing in the plain layout). While the total is not
    // known the bar only shows that the transfer goes on.
    void showProgress(const TransferProgress& progress);
    // The link repeats a request the Controller did not answer: "повтор N из
    // 6" under the picture (or the progress line) until `attempt` is 0 (a
    // session ended).
    void showAttempt(int attempt);
    QLabel* attemptView() const { return attempt_; }

signals:
    // The user pressed "Отмена"; emitted once.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;  // the user cannot close it
    void reject() override;                        // nor escape from it

private:
    void onCancel();

    QList<QPixmap> frames_;
    QLabel* attempt_ = nullptr;
    int frame_ = 0;
    QTimer animation_;
    QLabel* picture_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* stage_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* line_ = nullptr;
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
    void openExchangeDialog(ExchangeLayout layout = ExchangeLayout::Plain);
    // Passes `progress` to the open dialog.
    void showProgress(const TransferProgress& progress);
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
