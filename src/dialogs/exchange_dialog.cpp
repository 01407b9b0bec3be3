#include "exchange_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "link/link.h"

namespace zenod {

namespace {

constexpr QSize DialogSize{110, 145};
constexpr QRect PictureRect{5, 5, 100, 100};
constexpr QRect CancelRect{5, 110, 100, 30};

}  // namespace

ExchangeDialog::ExchangeDialog(const QList<QImage>& frames, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    for (const QImage& image : frames)
        frames_.append(QPixmap::fromImage(image));
    setWindowTitle(QString::fromUtf8(ExchangeDialogTitle));
    setFixedSize(DialogSize);
    picture_ = new QLabel(this);
    picture_->setGeometry(PictureRect);
    if (!frames_.isEmpty())
        picture_->setPixmap(frames_.front());
    cancel_ = new QPushButton(QString::fromUtf8(ExchangeCancelCaption), this);
    cancel_->setGeometry(CancelRect);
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

void ExchangeDialogHost::openExchangeDialog()
{
    if (isOpen())
        return;
    dialog_ = new ExchangeDialog(frames_, mainWindow_);
    QObject::connect(dialog_, &ExchangeDialog::cancelRequested, [&link = link_] { link.requestCancel(); });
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

void ExchangeDialogHost::closeExchangeDialog()
{
    if (ExchangeDialog* dialog = dialog_.data()) {
        dialog->animation_.stop();
        dialog->closing_ = true;
        dialog->close();
        delete dialog;
    }
    dialog_.clear();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    link_.closeLink();
}

}  // namespace zenod
