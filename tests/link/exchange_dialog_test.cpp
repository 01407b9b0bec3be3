#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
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
