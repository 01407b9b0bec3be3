// The configuration write and read end to end: Qt Serial Port on a
// pseudo-terminal with the Controller emulator on the other end, inside the
// real exchange dialog.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "link/configuration_transfer.h"
#include "dialogs/exchange_dialog.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "pty_server.h"
#include "support/scripted_prompter.h"
#include "serial/serial_texts.h"
#include "support/link_failure_text.h"

namespace zenod {
namespace {

using namespace emulator;
using zenod::testing::ScriptedPrompter;
using zenod::testing::TempFolder;

class SerialTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ready()) << server.error();
        server.start();
        device = server.devicePath();
        mainWindow.resize(400, 300);
        mainWindow.show();
        document.project.config = examples::buildCrossroads();
    }

    TransferHooks hooks()
    {
        TransferHooks h;
        h.openExchangeDialog = [this] { host.openExchangeDialog(); };
        h.closeExchangeDialog = [this] {
            dialogWasOpen = host.isOpen();
            host.closeExchangeDialog();
        };
        return h;
    }

    template <class F>
    auto withController(F f)
    {
        return server.withEmulator(f);
    }
    std::vector<ReceivedFrame> frames()
    {
        return withController([](ControllerEmulator& e) {
            return std::vector<ReceivedFrame>(e.receivedFrames().begin(), e.receivedFrames().end());
        });
    }
    std::size_t frameCount()
    {
        return withController([](ControllerEmulator& e) { return e.receivedFrames().size(); });
    }

    // Presses "Отмена" once the Controller has had `frames` requests.
    void cancelAfter(std::size_t count)
    {
        QObject::connect(&watcher, &QTimer::timeout, [this, count] {
            if (host.isOpen() && frameCount() >= count && host.dialog()->cancelButton()->isEnabled())
                QTest::mouseClick(host.dialog()->cancelButton(), Qt::LeftButton);
        });
        watcher.start(5);
    }

    TempFolder programDir{"serial-transfer"};
    ControllerEmulator controller;
    PtyServer server{controller};
    std::string device;
    SerialTransport transport;
    ScriptedPrompter prompter;
    Link link{transport, prompter, [this] { return device; }};
    QWidget mainWindow;
    ExchangeDialogHost host{&mainWindow, link, {}};
    Document document;
    bool dialogWasOpen = false;
    ConfigurationTransfer transfer{document, prompter, programDir.path(), link, hooks(), plainWriteOptions()};
    QTimer watcher;
};

TEST_F(SerialTransfer, WhatIsWrittenIsStoredAndComesBackDecoded)
{
    const Configuration original = document.project.config;
    const EncodedImages images = encodeImages(original);

    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_FALSE(transport.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());

    std::vector<std::uint8_t> codes;
    for (const ReceivedFrame& frame : frames()) {
        EXPECT_TRUE(frame.wellFormed);
        if (codes.empty() || codes.back() != frame.code)
            codes.push_back(frame.code);
    }
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{35, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(withController([&](ControllerEmulator& e) { return e.regionImage(region.writeCode); }),
                  images.files.at(std::string(region.fileName)))
            << region.fileName;

    document.project.config = Configuration::startValues();
    document.modified = false;
    withController([](ControllerEmulator& e) { e.clearReceivedFrames(); });
    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);
    EXPECT_EQ(document.project.config, decodeImageSet(images.files));
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(readImageFiles(programDir.path()).files, images.files);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(transport.isOpen());
}

TEST_F(SerialTransfer, AControllerFallingSilentEndsTheReadWithItsMessageWhileTheWindowKeepsRunning)
{
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    withController([](ControllerEmulator& e) {
        e.clearReceivedFrames();
        e.addFault({FaultKind::Silence, -1, static_cast<int>(e.answeredRequests()) + 25});
    });
    document.project.config.channelCount = 24;
    document.modified = true;
    prompter.answers = {Answer::No};
    const Configuration before = document.project.config;
    const ImageSet imagesBefore = readImageFiles(programDir.path()).files;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);

    EXPECT_EQ(transfer.readConfiguration(), TransferResult::LinkFailed);

    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, testing_support::onPort(NoAnswerText, device));
    EXPECT_EQ(frameCount(), 25u + MaxAttempts);
    EXPECT_EQ(document.project.config, before);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(readImageFiles(programDir.path()).files, imagesBefore);
    EXPECT_GE(ticks, 20);  // six silent seconds, and the timers ran all along
    EXPECT_FALSE(transport.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(SerialTransfer, TheCancelButtonStopsAWriteAtTheFrameInProgress)
{
    withController([](ControllerEmulator& e) { e.addFault({FaultKind::Silence, -1, 30}); });
    cancelAfter(31);
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::LinkFailed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, std::string(CancelledText) + "\n\n" + std::string(PartlyWrittenText) + "\n" +
                                          std::string(DoNotLeaveText));
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    EXPECT_LT(frameCount(), 30u + MaxAttempts);  // ended before the attempts ran out
    EXPECT_FALSE(transport.isOpen());
    EXPECT_FALSE(host.isOpen());
}

TEST_F(SerialTransfer, TheCancelButtonStopsAReadAndChangesNothing)
{
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    withController([](ControllerEmulator& e) {
        e.clearReceivedFrames();
        e.addFault({FaultKind::Silence, -1, static_cast<int>(e.answeredRequests()) + 20});
    });
    document.project.config.channelCount = 24;
    const Configuration before = document.project.config;
    cancelAfter(21);
    EXPECT_EQ(transfer.readConfiguration(), TransferResult::LinkFailed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, CancelledText);
    EXPECT_EQ(document.project.config, before);
    EXPECT_FALSE(transport.isOpen());
}

TEST_F(SerialTransfer, ACablePulledDuringAWriteEndsItAsALinkFailure)
{
    withController([](ControllerEmulator& e) { e.addFault({FaultKind::HangUp, 1, 20}); });
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::LinkFailed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              testing_support::onPort(NoCableText, device, serialtext::PortGone) + "\n\n" +
                  std::string(PartlyWrittenText) + "\n" + std::string(DoNotLeaveText));
    EXPECT_EQ(frameCount(), 21u);
    EXPECT_FALSE(transport.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
}

}  // namespace
}  // namespace zenod
