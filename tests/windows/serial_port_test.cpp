// The Win32 serial port of the link against a wine COM port whose other end
// is serial_peer.py (run_under_wine.sh --serial-peer): an echo that hangs up
// on the byte 0xF0.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "serial/win32_serial_port.h"

namespace zenod {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t HangUp = 0xF0;

// An unset variable gives an empty name, since a null pointer must not reach std::string; SetUp
// turns that into a failure.
std::string peerPort()
{
    const char* name = std::getenv("ZENOD_TEST_COM");
    return name ? name : "";
}

// The processor time this process has used, in seconds.
double processorSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // FILETIME counts units of 100 ns in two 32-bit halves, so 5,000,000 units are 0.5 s.
    auto seconds = [](const FILETIME& t) {
        return double((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Collects bytes until `count` have come or the deadline passes.
ReceiveResult receiveAtLeast(LinkTransport& port, std::vector<std::uint8_t>& into, std::size_t count,
                             std::chrono::milliseconds within)
{
    // Set once for all the receives, so bytes that trickle in do not extend the wait.
    const LinkTime deadline = port.now() + within;
    // Stays Timeout when `into` already holds enough bytes, as nothing is received then.
    ReceiveResult result = ReceiveResult::Timeout;
    while (into.size() < count) {
        result = port.receive(into, deadline);
        if (result != ReceiveResult::Data)
            break;
    }
    return result;
}

class Win32SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(peerPort().empty()) << "run under run_under_wine.sh --serial-peer (ZENOD_TEST_COM)";
        ASSERT_TRUE(port.open(peerPort())) << port.lastError();
    }
    Win32SerialPort port;
};

TEST(Win32DevicePath, TakesComNamesIntoTheDeviceNamespace)
{
    struct Case {
        const char* name;
        const wchar_t* path;
    } cases[] = {
        {"COM3", L"\\\\.\\COM3"},
        {"com12", L"\\\\.\\COM12"},
        {"\\\\.\\COM7", L"\\\\.\\COM7"},
        {"/dev/ttyUSB0", L"/dev/ttyUSB0"},
        {"COM", L"COM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32DevicePath(c.name), c.path) << c.name;
}

TEST_F(Win32SerialPortTest, BytesGoOutAndComeBack)
{
    // The values rise from 0 to 199, so a lost, doubled or swapped byte shows in the comparison.
    std::vector<std::uint8_t> sent;
    for (int i = 0; i < 200; ++i)
        sent.push_back(std::uint8_t(i == HangUp ? 0 : i));
    ASSERT_TRUE(port.send(sent));
    std::vector<std::uint8_t> echoed;
    EXPECT_EQ(receiveAtLeast(port, echoed, sent.size(), 3s), ReceiveResult::Data);
    EXPECT_EQ(echoed, sent);
}

TEST_F(Win32SerialPortTest, QuietLineTimesOutAtTheDeadlineWithoutSpinning)
{
    std::vector<std::uint8_t> into;
    const LinkTime start = port.now();
    // A busy loop would use close to the whole 0.3 s of the wait; the limit of 0.15 s checked
    // below lies well under that.
    const double processorStart = processorSeconds();
    EXPECT_EQ(port.receive(into, start + 300ms), ReceiveResult::Timeout);
    EXPECT_TRUE(into.empty());
    EXPECT_GE(port.now() - start, 250ms);  // it waited, rather than giving up at once
    EXPECT_TRUE(port.isOpen());
    // Waiting took hardly any processor time.
    EXPECT_LT(processorSeconds() - processorStart, 0.15);
}

TEST_F(Win32SerialPortTest, PastDeadlineStillTakesWhatIsWaiting)
{
    const std::uint8_t bytes[] = {0x55, 0x0D};
    ASSERT_TRUE(port.send(bytes));
    // Time for the echo to arrive. With a limit of 0 ms the deadline is reached as soon as it is
    // set, so the receive below depends on bytes that are already waiting.
    std::this_thread::sleep_for(200ms);
    std::vector<std::uint8_t> into;
    EXPECT_EQ(receiveAtLeast(port, into, 2, 0ms), ReceiveResult::Data);
    EXPECT_EQ(into, std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
}

TEST_F(Win32SerialPortTest, DiscardDropsBytesThatAlreadyArrived)
{
    const std::uint8_t stale[] = {1, 2, 3, 4};
    ASSERT_TRUE(port.send(stale));
    // Without this wait the echo could come in after the purge and break the check for a quiet
    // line.
    std::this_thread::sleep_for(200ms);
    port.discardInput();
    std::vector<std::uint8_t> into;
    EXPECT_EQ(port.receive(into, port.now() + 300ms), ReceiveResult::Timeout);
    EXPECT_TRUE(into.empty());
    // The port still works after the purge.
    const std::uint8_t fresh[] = {9};
    ASSERT_TRUE(port.send(fresh));
    EXPECT_EQ(receiveAtLeast(port, into, 1, 2s), ReceiveResult::Data);
    EXPECT_EQ(into, std::vector<std::uint8_t>{9});
}

TEST_F(Win32SerialPortTest, VanishedPortIsReportedClosedBeforeTheDeadline)
{
    const std::uint8_t hangUp[] = {HangUp};
    ASSERT_TRUE(port.send(hangUp));
    std::vector<std::uint8_t> into;
    const LinkTime start = port.now();
    // Starts as Data to enter the loop, which passes over bytes that still arrive and ends on the
    // first other result.
    ReceiveResult result = ReceiveResult::Data;
    while (result == ReceiveResult::Data)
        result = port.receive(into, start + 5s);
    EXPECT_EQ(result, ReceiveResult::Closed);
    // One second short of the deadline, so a loss noticed only by running out the wait would fail.
    EXPECT_LT(port.now() - start, 4s);
    EXPECT_FALSE(port.isOpen());
    // A lost port must refuse to send and report Closed, not Timeout, until it is opened again.
    const std::uint8_t more[] = {1};
    EXPECT_FALSE(port.send(more));
    EXPECT_EQ(port.receive(into, port.now() + 100ms), ReceiveResult::Closed);
    // The peer brings a new line up: the same name opens again.
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(port.open(peerPort())) << port.lastError();
}

TEST(Win32SerialPortOpen, MissingPortFailsWithTheSystemsReason)
{
    Win32SerialPort port;
    EXPECT_FALSE(port.open("COM42"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.lastError(), "не существует");
    // A port that never opened must give Closed as well, so that a caller does not take it for a
    // quiet line.
    std::vector<std::uint8_t> into;
    EXPECT_EQ(port.receive(into, port.now() + 100ms), ReceiveResult::Closed);
}

}  // namespace
}  // namespace zenod
