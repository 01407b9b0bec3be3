#pragma once
// The link's serial port on the Win32 communications API (Windows only).
// Plain C++: the command-line tool and the tests use it as it is; the
// configurator's SerialTransport waits through its event loop instead
// (waitForCompletion), so the window stays live during a reply's wait.
//
// Reads are overlapped: a read asks for the bytes already waiting, or else
// for one byte with the time left to the deadline as its timeout, so it ends
// as soon as anything arrives; nothing spins and no thread is ever ended by
// force.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "link/transport.h"

namespace zenod {

inline constexpr unsigned long Win32LinkBaudRate = 57600;
inline constexpr unsigned long Win32LinkQueueSize = 255;
// A write may take at most 10 ms plus 100 ms a byte.
inline constexpr std::chrono::milliseconds WriteTimeoutBase{10};
inline constexpr std::chrono::milliseconds WriteTimeoutPerByte{100};
// How long past a read's own timeout its completion is awaited before the
// port counts as gone (a driver that never completes the read).
inline constexpr std::chrono::milliseconds ReadCompletionGrace{2000};

// "COM12", "com3" or "\\.\COM12" -> "\\.\COM12"; other names as they are.
std::wstring win32DevicePath(const std::string& device);

class Win32SerialPort : public LinkTransport {
public:
    Win32SerialPort();
    ~Win32SerialPort() override;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    // 57600 baud, 8 data bits, no parity, 1 stop bit, no flow control, RTS
    // and DTR inactive, queues of 255 bytes, through the device namespace.
    bool open(const std::string& device) override;
    void close() override;
    bool isOpen() const override;
    bool discardInput() override;
    bool send(std::span<const std::uint8_t> bytes) override;
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override;
    LinkTime now() const override;

    // The system's reason of the last failed open, e.g. "не существует".
    const std::string& lastError() const { return lastError_; }
    std::string openFailureReason() const override { return lastError_; }
    // Why the line failed while the port was open ("устройство отключено
    // или неисправно"); empty while it has not.
    std::string lineFailureReason() const override { return lineFailure_; }

protected:
    enum class WaitResult { Signalled, TimedOut };
    // Waits until `event` (a manual-reset event handle) is signalled or
    // `timeout` has passed. The default blocks the calling thread.
    virtual WaitResult waitForCompletion(void* event, std::chrono::milliseconds timeout);

private:
    bool setReadTimeout(std::chrono::milliseconds total);
    // Closes the port after the line failed, keeping the first reason.
    void lose(std::string_view reason);

    void* handle_;       // HANDLE; INVALID_HANDLE_VALUE when closed
    void* readEvent_;    // manual-reset events of the overlapped I/O
    void* writeEvent_;
    std::string lastError_;
    std::string lineFailure_;
};

}  // namespace zenod
