#pragma once
// Puts a ControllerEmulator on a pseudo-terminal: the configurator opens the
// terminal's device path as if it were the adapter's serial port.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "controller_emulator.h"

namespace zenod::emulator {

struct LineOptions {
    // Send at the real speed of the line (57600 baud, 10 bits a byte), and
    // let the request take its own time on the line before the reply.
    bool paced = false;
    // The Controller's own time to think before it answers.
    std::chrono::microseconds replyDelay{0};
    // Called for every request frame received (for a log).
    std::function<void(const ReceivedFrame&)> log;
    // Paced, how the bytes reach the port: once per millisecond, as a USB
    // adapter hands them over, or each one as its last bit arrives, as a
    // UART of the computer's own does.
    bool usbFrames = true;
};

inline constexpr std::chrono::nanoseconds LineByteTime{1'000'000'000LL * 10 / 57600};
// Paced bytes reach the port in groups, one group per USB frame.
inline constexpr std::chrono::nanoseconds UsbFrameTime{1'000'000};

class PtyServer {
public:
    PtyServer(ControllerEmulator& emulator, LineOptions options = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // False when no pseudo-terminal could be made; error() says why.
    bool ready() const { return master_ >= 0; }
    const std::string& error() const { return error_; }
    // The device to open, e.g. /dev/pts/4.
    const std::string& devicePath() const { return devicePath_; }

    // Serves until stop(), a hang-up fault or a failure of the terminal.
    void run();
    // Serves on a thread of its own.
    void start();
    // Ends run() (from any thread, or from a signal handler via wakeFd()),
    // once the requests that have already arrived are answered.
    void stop();
    int wakeFd() const { return wake_[1]; }
    // Drops the line at once, as a pulled cable does.
    void hangUp();
    bool hungUp() const { return hungUp_; }

    // Runs `f` on the emulator while the server is not using it.
    template <class F>
    auto withEmulator(F f)
    {
        std::lock_guard lock(mutex_);
        return f(emulator_);
    }

private:
    void send(const Bytes& bytes, std::chrono::steady_clock::time_point start);
    bool serveInput();
    void serveWaitingInput();
    void closeLine();

    ControllerEmulator& emulator_;
    LineOptions options_;
    int master_ = -1;
    int slave_ = -1;  // held open so the line stays up between the configurator's sessions
    int wake_[2] = {-1, -1};
    std::string devicePath_;
    std::string error_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> hangUpRequested_{false};
};

}  // namespace zenod::emulator
