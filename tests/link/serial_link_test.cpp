// The link over a real serial port: Qt Serial Port on a pseudo-terminal with
// the Controller emulator on the other end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

#include "controller_emulator.h"
#include "fake_transport.h"
#include "link/commands.h"
#include "dialogs/exchange_dialog.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "pty_server.h"
#include "serial/serial_texts.h"
#include "support/link_failure_text.h"

namespace zenod {
namespace {

using namespace emulator;
using testing_support::RecordingPrompter;
using Clock = std::chrono::steady_clock;

class SerialLink : public testing::Test {
protected:
    void SetUp() override { startServer({}); }

    void startServer(LineOptions options)
    {
        server = std::make_unique<PtyServer>(controller, options);
        ASSERT_TRUE(server->ready()) << server->error();
        server->start();
        device = server->devicePath();
    }

    int framesReceived()
    {
        return server->withEmulator([](ControllerEmulator& e) { return static_cast<int>(e.receivedFrames().size()); });
    }
    void addFault(FaultRule rule)
    {
        server->withEmulator([&](ControllerEmulator& e) { e.addFault(rule); });
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const Message& m : prompter.messages)
            texts.push_back(m.text);
        return texts;
    }
    void prepare(std::uint8_t code, std::int64_t number, const Bytes& data)
    {
        writeRequest(link.transmitBuffer(), code, number, data);
    }

    ControllerEmulator controller;
    std::unique_ptr<PtyServer> server;
    SerialTransport transport;
    RecordingPrompter prompter;
    std::string device;
    Link link{transport, prompter, [this] { return device; }};
};

TEST_F(SerialLink, OpenLinkIdentifiesTheController)
{
    EXPECT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(prompter.messages.empty());
    const Bytes identify = server->withEmulator([](ControllerEmulator& e) { return e.receivedFrames().at(0).wire; });
    EXPECT_EQ(identify, (Bytes{0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86}));
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), (Bytes{1, 5, 2}));
    link.closeLink();
    EXPECT_FALSE(link.isOpen());
}

TEST_F(SerialLink, WritesARegionAndReadsItBack)
{
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    Bytes image(82);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(200 - i);
    for (std::int64_t offset : {1, 42}) {
        const auto from = image.begin() + (offset - 1);
        prepare(6, offset, Bytes(from, from + MaxWriteRegionBytes));
        ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    }
    EXPECT_EQ(server->withEmulator([](ControllerEmulator& e) { return e.regionImage(6); }), Bytes(image.begin(), image.begin() + 64));
    prepare(25, 41, {0});
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), Bytes(image.begin() + 40, image.begin() + 64));
}

TEST_F(SerialLink, ReadsTheJournalAtItsSixDigitAddresses)
{
    Journal journal;
    for (std::size_t i = 0; i < journal.records.size(); ++i)
        journal.records[i] = static_cast<std::uint8_t>(i);
    journal.newest = 3;
    server->withEmulator([&](ControllerEmulator& e) { e.journal() = journal; });
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    prepare(CommandReadJournalHead, 1, {0});
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    EXPECT_EQ(link.reply().replyData[0], 3);
    prepare(CommandReadJournalBlock, JournalBaseAddress + 36 * 49, {0});
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    ASSERT_EQ(link.reply().replyLength, JournalBlockSize);
    EXPECT_EQ(link.reply().replyData[0], static_cast<std::uint8_t>(36 * 49));
}

TEST_F(SerialLink, ASilentControllerCostsSixAttemptsAndTheUserInterfaceKeepsRunning)
{
    addFault({FaultKind::Silence, -1, 0});
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    const auto start = Clock::now();
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(messages(), std::vector<std::string>{testing_support::onPort(NoAnswerText, device)});
    EXPECT_EQ(framesReceived(), MaxAttempts);
    EXPECT_GE(elapsed, MaxAttempts * AttemptTimeLimit);
    EXPECT_GE(ticks, 20);  // timers ran while the session waited
}

// The port says whether bytes were waiting when it dropped them, those the
// system holds included, so that the link can tell a line that is not quiet.
TEST_F(SerialLink, DroppingInputSaysWhetherAnythingWasWaiting)
{
    ASSERT_TRUE(transport.open(device));
    EXPECT_FALSE(transport.discardInput());
    const Bytes request = buildRequest(CommandIdentify, 1, Bytes{0});
    ASSERT_TRUE(transport.send(request));
    // The answer arrives while nobody reads it.
    while (framesReceived() < 1)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
    EXPECT_TRUE(transport.discardInput());
    EXPECT_FALSE(transport.discardInput());
    transport.close();
}

// The double send on a real line: the copy, with the answer right behind
// it, is asked again; the reply taken is the request's own.
TEST_F(SerialLink, ACopyOfTheAnswerBeforeIsNotTakenForTheNextReply)
{
    server->withEmulator([](ControllerEmulator& e) {
        e.setRegionImage(1, Bytes(168, 0x11));
        e.addFault({FaultKind::DoubleSend, 1, 2});
    });
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    link.beginStage();
    server->withEmulator([](ControllerEmulator& e) {
        Bytes image(168);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i);
        e.setRegionImage(1, image);
    });
    for (std::int64_t address : {1, 41}) {
        prepare(20, address, {0});
        ASSERT_EQ(link.exchange(40), LinkStatus::Ok);
        EXPECT_EQ(link.reply().replyData[0], address - 1) << address;
    }
    EXPECT_EQ(link.confirmStage(), LinkStatus::Ok);
}

TEST_F(SerialLink, BusyRepliesAreRetried)
{
    addFault({FaultKind::Busy, 2, 0});
    EXPECT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_EQ(link.lastSession().attempts, 3);
    EXPECT_EQ(framesReceived(), 3);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SerialLink, WrongChecksumsEndWithAMessageAfterSixAttempts)
{
    addFault({FaultKind::BadChecksum, -1, 0});
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    EXPECT_EQ(link.lastSession().status, LinkStatus::BadReply);
    EXPECT_EQ(framesReceived(), MaxAttempts);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, testing_support::onPort(BadReplyText, device));
}

TEST_F(SerialLink, NoiseBeforeTheReplyIsSkipped)
{
    addFault({FaultKind::Garbage, -1, 0});
    EXPECT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_EQ(link.lastSession().attempts, 1);
}

TEST_F(SerialLink, AControllerOfAnotherClassIsRefused)
{
    server->withEmulator([](ControllerEmulator& e) { e.setIdentity({1, 5, 3}); });
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    EXPECT_EQ(messages(), std::vector<std::string>{IncompatibleText});
}

TEST_F(SerialLink, NoDeviceOrAnUnopenableOneIsTheCableMessage)
{
    // The port tried and the system's reason follow the cable text.
    for (const auto& [name, below] :
         {std::pair{std::string(), std::string(NoAdapterFoundText)},
          std::pair{std::string("/dev/pts/zenod-absent"), std::string("Порт /dev/pts/zenod-absent: не существует.")}}) {
        prompter.messages.clear();
        device = name;
        EXPECT_EQ(link.openLink(), LinkOpenResult::Failed) << name;
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(NoCableText) + "\n" + below}) << name;
        EXPECT_FALSE(link.isOpen());
    }
    prompter.messages.clear();
    prepare(CommandIdentify, 1, {0});
    EXPECT_EQ(link.exchange(), LinkStatus::NoCable);
    EXPECT_EQ(messages(), std::vector<std::string>{NoCableText});
    EXPECT_EQ(framesReceived(), 0);
}

TEST_F(SerialLink, TheCancelButtonAnswersDuringATransferAndEndsTheSessionAfterIt)
{
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    ExchangeDialogHost host(&mainWindow, link, {});
    host.openExchangeDialog();
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    addFault({FaultKind::Silence, -1, 0});

    bool tookThePress = false;
    QTimer::singleShot(200, [&] {
        QTest::mouseClick(host.dialog()->cancelButton(), Qt::LeftButton);
        tookThePress = link.cancelRequested() && !host.dialog()->cancelButton()->isEnabled();
    });
    const auto start = Clock::now();
    prepare(CommandReadClock, 1, {0});
    EXPECT_EQ(link.exchange(), LinkStatus::Cancelled);
    EXPECT_GE(Clock::now() - start, AttemptTimeLimit);  // the attempt in progress ran to its end
    EXPECT_TRUE(tookThePress);
    EXPECT_EQ(framesReceived(), 2);  // Identify and one ReadClock attempt
    EXPECT_EQ(messages(), std::vector<std::string>{CancelledText});

    host.closeExchangeDialog();
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(SerialLink, APortThatVanishesMidReplyEndsTheSessionWithTheCableMessage)
{
    addFault({FaultKind::HangUp, -1, 0});
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    EXPECT_EQ(link.lastSession().status, LinkStatus::NoCable);
    EXPECT_EQ(link.lastSession().attempts, 2);
    // The port and why it stopped.
    EXPECT_EQ(messages(),
              std::vector<std::string>{testing_support::onPort(NoCableText, device, serialtext::PortGone)});
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(framesReceived(), 1);
}

TEST_F(SerialLink, APortThatVanishedBetweenSessionsIsNoticedAtTheNextOne)
{
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    server->hangUp();
    while (!server->hungUp())
        std::this_thread::yield();
    prepare(CommandReadClock, 1, {0});
    EXPECT_EQ(link.exchange(), LinkStatus::NoCable);
    EXPECT_LE(link.lastSession().attempts, 2);
    EXPECT_EQ(messages(),
              std::vector<std::string>{testing_support::onPort(NoCableText, device, serialtext::PortGone)});
}

// Paced through a USB adapter (bytes handed over at the end of each 1 ms USB
// frame) or a built-in UART (each byte as its last bit arrives).
class PacedSerialLink : public SerialLink, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        LineOptions line;
        line.paced = true;
        line.usbFrames = GetParam();
        startServer(line);
    }
};

TEST_P(PacedSerialLink, AFullReadTakesItsTimeOnTheLineAndArrivesWhole)
{
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    server->withEmulator([](ControllerEmulator& e) { e.setRegionImage(11, Bytes(336, 0x5A)); });
    prepare(30, 1, {0});
    const auto start = Clock::now();
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    // 7 request bytes and 84 reply bytes at 57600 baud; through USB the
    // reply's last byte (due 14.58 ms after its first) waits for the end of
    // the fifteenth USB frame.
    const auto least = GetParam() ? LineByteTime * 7 + UsbFrameTime * 15 : LineByteTime * 91;
    EXPECT_GE(Clock::now() - start, least);
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), Bytes(40, 0x5A));
}

INSTANTIATE_TEST_SUITE_P(Lines, PacedSerialLink, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Usb" : "Uart"; });

}  // namespace
}  // namespace zenod
