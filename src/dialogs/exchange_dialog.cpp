#include "exchange_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "link/link.h"

namespace zenod {

namespace {

constexpr QSize DialogSize{110, 145};
constexpr QRect PictureRect{5, 5, 100, 100};
constexpr QRect CancelRect{5, 110, 100, 30};
// With the progress: the stage, the bar and the line right of the picture.
constexpr QSize ProgressDialogSize{380, 145};
constexpr QRect StageRect{115, 10, 260, 20};
constexpr QRect BarRect{115, 34, 260, 22};
constexpr QRect LineRect{115, 60, 260, 20};
constexpr QRect ProgressCancelRect{275, 110, 100, 30};
// The repeat of an unanswered request: over the foot of the picture, or
// below the progress line.
constexpr QRect AttemptRect{5, 87, 100, 18};
constexpr QRect ProgressAttemptRect{115, 84, 160, 20};

// "8 600", "12 345 678": groups of three digits, joined by a no-break space.
QString groupedDigits(std::size_t value)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

}  // namespace

QString exchangeStageText(TransferStage stage)
{
    switch (stage) {
    case TransferStage::Backup: return QString::fromUtf8(dialogtext::StageBackup);
    case TransferStage::Write: return QString::fromUtf8(dialogtext::StageWrite);
    case TransferStage::Verify: return QString::fromUtf8(dialogtext::StageVerify);
    case TransferStage::Read: return QString::fromUtf8(dialogtext::StageRead);
    }
    return {};
}

QString exchangeProgressText(const TransferProgress& progress)
{
    QString line = groupedDigits(progress.done);
    if (progress.totalKnown)
        line += QString::fromUtf8(dialogtext::ProgressOf) + groupedDigits(progress.total);
    line += QString::fromUtf8(dialogtext::ProgressBytes);
    if (progress.left) {
        const auto seconds = progress.left->count();
        line += QString::fromUtf8(dialogtext::ProgressTimeLeft).arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
    }
    return line;
}

ExchangeDialog::ExchangeDialog(const QList<QImage>& frames, QWidget* parent, ExchangeLayout layout)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    const bool withProgress = layout == ExchangeLayout::WithProgress;
    for (const QImage& image : frames)
        frames_.append(QPixmap::fromImage(image));
    setWindowTitle(QString::fromUtf8(ExchangeDialogTitle));
    setFixedSize(withProgress ? ProgressDialogSize : DialogSize);
    picture_ = new QLabel(this);
    picture_->setGeometry(PictureRect);
    if (!frames_.isEmpty())
        picture_->setPixmap(frames_.front());
    if (withProgress) {
        stage_ = new QLabel(this);
        stage_->setGeometry(StageRect);
        bar_ = new QProgressBar(this);
        bar_->setGeometry(BarRect);
        bar_->setRange(0, 100);
        bar_->setValue(0);
        line_ = new QLabel(this);
        line_->setGeometry(LineRect);
    }
    attempt_ = new QLabel(this);
    attempt_->setGeometry(withProgress ? ProgressAttemptRect : AttemptRect);
    attempt_->setAlignment(withProgress ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    attempt_->setAutoFillBackground(!withProgress);  // readable over the animation
    attempt_->hide();
    cancel_ = new QPushButton(QString::fromUtf8(ExchangeCancelCaption), this);
    cancel_->setGeometry(withProgress ? ProgressCancelRect : CancelRect);
    connect(cancel_, &QPushButton::clicked, this, &ExchangeDialog::onCancel);
    animation_.setInterval(ExchangeAnimationInterval);
    connect(&animation_, &QTimer::timeout, this, &ExchangeDialog::advanceAnimation);
}

void ExchangeDialog::advanceAnimation()
{
    if (frames_.isEmpty())
        return;
    frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
    picture_->setPixmap(frames_[frame_]);
}

void ExchangeDialog::showProgress(const TransferProgress& progress)
{
    if (!bar_)
        return;
    stage_->setText(exchangeStageText(progress.stage));
    if (progress.totalKnown) {
        bar_->setRange(0, 100);
        bar_->setValue(std::min(progress.percent(), 100));
    } else {
        bar_->setRange(0, 0);  // busy: how far is not known yet
    }
    line_->setText(exchangeProgressText(progress));
}

void ExchangeDialog::showAttempt(int attempt)
{
    attempt_->setVisible(attempt > 1);
    attempt_->setText(attempt > 1 ? QString::fromUtf8(ExchangeRetryText).arg(attempt).arg(MaxAttempts)
                                  : QString());
}

void ExchangeDialog::onCancel()
{
    cancel_->setEnabled(false);  // the press is taken; the attempt in progress ends first
    emit cancelRequested();
}

void ExchangeDialog::closeEvent(QCloseEvent* event)
{
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void ExchangeDialog::reject()
{
    if (closing_)
        QDialog::reject();
}

ExchangeDialogHost::ExchangeDialogHost(QWidget* mainWindow, Link& link, QList<QImage> frames)
    : mainWindow_(mainWindow), link_(link), frames_(std::move(frames))
{
}

ExchangeDialogHost::~ExchangeDialogHost()
{
    if (isOpen())
        closeExchangeDialog();
}

void ExchangeDialogHost::openExchangeDialog(ExchangeLayout layout)
{
    if (isOpen())
        return;
    dialog_ = new ExchangeDialog(frames_, mainWindow_, layout);
    QObject::connect(dialog_, &ExchangeDialog::cancelRequested, [&link = link_] { link.requestCancel(); });
    link_.setAttemptObserver([dialog = dialog_](int attempt) {
        if (dialog)
            dialog->showAttempt(attempt);
    });
    if (mainWindow_) {
        mainWindow_->setEnabled(false);
        QRect area = dialog_->geometry();
        area.moveCenter(mainWindow_->geometry().center());
        dialog_->move(area.topLeft());
    }
    dialog_->setEnabled(true);
    dialog_->animation_.start();
    dialog_->show();
}

void ExchangeDialogHost::showProgress(const TransferProgress& progress)
{
    if (ExchangeDialog* dialog = dialog_.data())
        dialog->showProgress(progress);
}

void ExchangeDialogHost::closeExchangeDialog()
{
    if (ExchangeDialog* dialog = dialog_.data()) {
        dialog->animation_.stop();
        dialog->closing_ = true;
        dialog->close();
        delete dialog;
    }
    dialog_.clear();
    link_.setAttemptObserver({});
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    link_.closeLink();
}

}  // namespace zenod
