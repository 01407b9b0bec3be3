#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "fake_transport.h"
#include "dialogs/exchange_dialog.h"
#include "link/link.h"

namespace zenod {
namespace {

using namespace testing_support;

QList<QImage> numberedFrames()
{
    QList<QImage> frames;
    for (int i = 0; i < ExchangeFrameCount; ++i) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(QColor(i * 20, 255 - i * 20, i * 7));
        frames.append(image);
    }
    return frames;
}

class ExchangeDialogTest : public testing::Test {
protected:
    ExchangeDialogTest() : link(transport, prompter, [] { return std::string("/dev/null"); })
    {
        mainWindow.setGeometry(100, 100, 600, 400);
        mainWindow.show();
    }

    QImage shown(const ExchangeDialog& dialog) const
    {
        return dialog.pictureView()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    FakeTransport transport;
    RecordingPrompter prompter;
    Link link;
    QWidget mainWindow;
    QList<QImage> frames = numberedFrames();
};

TEST_F(ExchangeDialogTest, OpensItsSmallWindowOverTheDisabledMainWindow)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog();
    ExchangeDialog* dialog = host.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Обмен данными"));
    EXPECT_EQ(dialog->size(), QSize(110, 145));
    EXPECT_EQ(dialog->pictureView()->geometry(), QRect(5, 5, 100, 100));
    EXPECT_EQ(dialog->cancelButton()->geometry(), QRect(5, 110, 100, 30));
    EXPECT_EQ(dialog->cancelButton()->text(), QString::fromUtf8("Отмена"));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    // Centred on the main window (a window frame may shift it by a few pixels).
    EXPECT_LE((dialog->geometry().center() - mainWindow.geometry().center()).manhattanLength(), 6);
}

// A transfer's dialog has room right of the picture for the stage, the bar
// and the line; "Отмена" moves to the bottom right corner and works as ever.
TEST_F(ExchangeDialogTest, TheProgressLayoutFitsTheBarAndTheLineBesideThePicture)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog(ExchangeLayout::WithProgress);
    ExchangeDialog* dialog = host.dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->progressBar(), nullptr);
    EXPECT_EQ(dialog->size(), QSize(380, 145));
    EXPECT_EQ(dialog->pictureView()->geometry(), QRect(5, 5, 100, 100));
    EXPECT_EQ(dialog->cancelButton()->geometry(), QRect(275, 110, 100, 30));
    const QRect inside = dialog->rect().adjusted(5, 5, -5, -5);
    const QWidget* placed[] = {dialog->stageView(), dialog->progressBar(), dialog->progressView()};
    for (const QWidget* widget : placed) {
        EXPECT_TRUE(inside.contains(widget->geometry())) << widget->metaObject()->className();
        EXPECT_FALSE(widget->geometry().intersects(dialog->pictureView()->geometry()));
        EXPECT_FALSE(widget->geometry().intersects(dialog->cancelButton()->geometry()));
    }
    EXPECT_EQ(dialog->progressBar()->value(), 0);
    EXPECT_LE((dialog->geometry().center() - mainWindow.geometry().center()).manhattanLength(), 6);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(link.cancelRequested());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
}

TEST_F(ExchangeDialogTest, ShowsEachStageWithItsBytesPercentAndTimeLeft)
{
    using std::chrono::seconds;
    struct Row {
        TransferProgress progress;
        const char* stage;
        const char* line;  // numbers grouped by no-break spaces
        int barMaximum;  // 0: busy, the total is not known yet
        int barValue;    // of a bar that is not busy
    };
    const Row rows[] = {
        {{TransferStage::Write, 0, 8600, true, std::nullopt}, "Запись в ДК", "0 из 8\u00a0600 байт", 100, 0},
        {{TransferStage::Verify, 1240, 8600, true, seconds(32)}, "Проверка записи",
         "1\u00a0240 из 8\u00a0600 байт, осталось 0:32", 100, 14},
        {{TransferStage::Backup, 962, 962, false, std::nullopt}, "Копия конфигурации ДК", "962 байт", 0, -1},
        {{TransferStage::Read, 99999, 100000, true, seconds(75)}, "Чтение из ДК",
         "99\u00a0999 из 100\u00a0000 байт, осталось 1:15", 100, 99},
        {{TransferStage::Read, 123456, 123456, true, seconds(0)}, "Чтение из ДК",
         "123\u00a0456 из 123\u00a0456 байт, осталось 0:00", 100, 100},
    };
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog(ExchangeLayout::WithProgress);
    const ExchangeDialog& dialog = *host.dialog();
    for (const Row& row : rows) {
        host.showProgress(row.progress);
        EXPECT_EQ(dialog.stageView()->text(), QString::fromUtf8(row.stage));
        EXPECT_EQ(dialog.progressView()->text(), QString::fromUtf8(row.line));
        EXPECT_EQ(dialog.progressBar()->maximum(), row.barMaximum) << row.line;
        if (row.barMaximum != 0) {
            EXPECT_EQ(dialog.progressBar()->value(), row.barValue) << row.line;
        }
    }
}

// The journal, clock and information commands: the small dialog as before,
// and progress has nowhere to go.
TEST_F(ExchangeDialogTest, ThePlainLayoutHasNoProgress)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.showProgress({});  // no dialog: nothing to do
    host.openExchangeDialog();
    EXPECT_EQ(host.dialog()->progressBar(), nullptr);
    EXPECT_EQ(host.dialog()->progressView(), nullptr);
    host.showProgress({TransferStage::Write, 5, 10, true, std::nullopt});
    EXPECT_EQ(host.dialog()->size(), QSize(110, 145));
}

TEST_F(ExchangeDialogTest, AnimatesTwelvePicturesEvery150Milliseconds)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog();
    ExchangeDialog& dialog = *host.dialog();
    EXPECT_TRUE(dialog.animationTimer().isActive());
    EXPECT_EQ(dialog.animationTimer().interval(), 150);
    EXPECT_EQ(shown(dialog), frames[0]);
    for (int step = 1; step <= ExchangeFrameCount; ++step) {
        dialog.advanceAnimation();
        const int expected = step % ExchangeFrameCount;
        ASSERT_EQ(dialog.currentFrame(), expected);
        EXPECT_EQ(shown(dialog), frames[expected]) << step;
    }
}

TEST_F(ExchangeDialogTest, TheTimerDrivesTheAnimation)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog();
    QTRY_VERIFY_WITH_TIMEOUT(host.dialog()->currentFrame() >= 2, std::chrono::milliseconds{5000}.count());
}

TEST_F(ExchangeDialogTest, CancelTellsTheLinkAndTakesThePressOnce)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog();
    QPushButton* cancel = host.dialog()->cancelButton();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(link.cancelRequested());
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(ExchangeDialogTest, TheUserCannotCloseItByHand)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    host.openExchangeDialog();
    ExchangeDialog* dialog = host.dialog();
    EXPECT_FALSE(dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(host.isOpen());
}

TEST_F(ExchangeDialogTest, ClosingRemovesTheDialogEnablesTheMainWindowAndClosesThePort)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    transport.openAlready();
    host.openExchangeDialog();
    QPointer<ExchangeDialog> dialog = host.dialog();
    host.closeExchangeDialog();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(host.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(transport.closeCount, 1);
}

TEST_F(ExchangeDialogTest, ClosingWithoutADialogStillClosesThePort)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    transport.openAlready();
    host.closeExchangeDialog();
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(ExchangeDialogTest, AScopeClosesOnEveryPath)
{
    ExchangeDialogHost host(&mainWindow, link, frames);
    transport.openAlready();
    {
        ExchangeScope scope(host);
        EXPECT_TRUE(host.isOpen());
        EXPECT_FALSE(mainWindow.isEnabled());
    }
    EXPECT_FALSE(host.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(link.isOpen());
}

// While the Controller is silent the dialog says which repeat the link is
// at, in both layouts; once a reply came, the line goes.
TEST_F(ExchangeDialogTest, ASilentControllerShowsTheRepeatAndItsNumber)
{
    const Bytes identifyReply{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06};
    for (const ExchangeLayout layout : {ExchangeLayout::Plain, ExchangeLayout::WithProgress}) {
        ExchangeDialogHost host(&mainWindow, link, frames);
        transport.openAlready();
        host.openExchangeDialog(layout);
        QLabel* attempt = host.dialog()->attemptView();
        ASSERT_NE(attempt, nullptr);
        EXPECT_FALSE(attempt->isVisibleTo(host.dialog()));
        std::vector<QString> seen;  // the line while each attempt waits
        auto look = [&] { seen.push_back(attempt->isVisibleTo(host.dialog()) ? attempt->text() : QString()); };
        transport.answers = {silence(), silence(), answer(identifyReply)};
        for (FakeAnswer& a : transport.answers)
            a.whileWaiting = look;
        ASSERT_EQ(link.identify(), LinkStatus::Ok);
        EXPECT_EQ(seen, (std::vector<QString>{QString(), QStringLiteral("повтор 2 из 6"), QStringLiteral("повтор 3 из 6")}));
        EXPECT_FALSE(attempt->isVisibleTo(host.dialog()));
        EXPECT_TRUE(attempt->geometry().right() < host.dialog()->width());
        host.closeExchangeDialog();
    }
    link.identify();  // after the dialog has gone, the link tells nobody
}

TEST_F(ExchangeDialogTest, WorksWithoutPicturesOrMainWindow)
{
    ExchangeDialogHost host(nullptr, link, {});
    host.openExchangeDialog();
    ASSERT_TRUE(host.isOpen());
    host.dialog()->advanceAnimation();
    EXPECT_EQ(host.dialog()->currentFrame(), 0);
    host.closeExchangeDialog();
    EXPECT_FALSE(host.isOpen());
}

}  // namespace
}  // namespace zenod
