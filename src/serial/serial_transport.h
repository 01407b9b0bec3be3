#pragma once
// The link's serial port: Qt Serial Port on Linux, the Win32 communications
// API on Windows (Qt Serial Port is not built for Windows here). Waits run a
// local event loop, so the user interface (the "Отмена" button, the
// animation) stays live while a reply is awaited, and nothing spins.

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include "link/transport.h"

#ifdef _WIN32
#include "serial/win32_serial_port.h"

namespace zenod {

class SerialTransport : public QObject, public Win32SerialPort {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);

protected:
    // Keeps the event loop running until the overlapped operation's event is
    // set or the timeout passes.
    WaitResult waitForCompletion(void* event, std::chrono::milliseconds timeout) override;
};

}  // namespace zenod

#else
#include <QSerialPort>

namespace zenod {

inline constexpr qint32 LinkBaudRate = 57600;
inline constexpr qint64 LinkQueueSize = 255;

class SerialTransport : public QObject, public LinkTransport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject* parent = nullptr);
    ~SerialTransport() override;

    // 57600 baud, 8 data bits, no parity, 1 stop bit, no flow control, RTS
    // inactive. Pseudo-terminals have no modem lines: that refusal is harmless.
    bool open(const std::string& device) override;
    std::string openFailureReason() const override { return openFailure_; }
    std::string lineFailureReason() const override { return lineFailure_; }
    void close() override;
    bool isOpen() const override;
    bool discardInput() override;
    bool send(std::span<const std::uint8_t> bytes) override;
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override;
    LinkTime now() const override;

    QSerialPort& port() { return port_; }

private:
    std::string openFailure_;
    std::string lineFailure_;  // the first fatal error since the port opened
    // A vanished device makes the port report read errors over and over while
    // it still counts as open: the first fatal error schedules one close,
    // which runs from the event loop, outside the signal that reported it.
    void noteError(QSerialPort::SerialPortError error);
    void takeAvailable(std::vector<std::uint8_t>& into);

    QSerialPort port_;
    QTimer deadline_;                  // one single-shot timer per wait
    LinkTime armedFor_{};              // the deadline the timer is running for
    unsigned openCount_ = 0;     // tells a scheduled close which opening it belongs to
    bool closeScheduled_ = false;
};

}  // namespace zenod
#endif
