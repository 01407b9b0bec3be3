#include "serial_transport.h"
#include "serial/serial_texts.h"

#include <QCoreApplication>

#include <sys/ioctl.h>


namespace zenod {

namespace {

bool isFatal(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
}

// Why Qt Serial Port could not open a device, in the user's words. Qt says
// PermissionError both for a device held by another program (its lock) and
// for one the user may not open.
std::string reasonOf(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError: return std::string(serialtext::PortMissing);
    case QSerialPort::PermissionError: return std::string(serialtext::PortBusy);
    case QSerialPort::NoError: return {};
    default: return std::string(serialtext::PortErrorCode) + std::to_string(int(error));
    }
}

// Why an open port failed, in the user's words.
std::string lineReasonOf(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError: return std::string(serialtext::PortGone);
    case QSerialPort::WriteError: return std::string(serialtext::PortWriteFailed);
    default: return std::string(serialtext::PortErrorCode) + std::to_string(int(error));
    }
}

}  // namespace

SerialTransport::SerialTransport(QObject* parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::noteError);
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
}

SerialTransport::~SerialTransport()
{
    close();
}

bool SerialTransport::open(const std::string& device)
{
    close();
    ++openCount_;
    closeScheduled_ = false;
    port_.setPortName(QString::fromStdString(device));
    port_.setBaudRate(LinkBaudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(LinkQueueSize);
    openFailure_.clear();
    lineFailure_.clear();
    if (!port_.open(QIODevice::ReadWrite)) {
        openFailure_ = reasonOf(port_.error());
        return false;
    }
    if (!port_.setRequestToSend(false) && port_.error() != QSerialPort::UnsupportedOperationError) {
        openFailure_ = reasonOf(port_.error());
        port_.close();
        return false;
    }
    port_.clearError();
    port_.clear();  // stale bytes can wait in a port right after it opens
    return true;
}

void SerialTransport::close()
{
    if (port_.isOpen())
        port_.close();
}

bool SerialTransport::isOpen() const
{
    return port_.isOpen();
}

bool SerialTransport::discardInput()
{
    if (!port_.isOpen())
        return false;
    // What Qt has read already, and what waits in the system's buffer.
    int waiting = 0;
    if (::ioctl(static_cast<int>(port_.handle()), FIONREAD, &waiting) != 0)
        waiting = 0;
    const bool any = port_.bytesAvailable() > 0 || waiting > 0;
    if (any) {
        port_.clear(QSerialPort::Input);
        port_.readAll();
    }
    return any;
}

bool SerialTransport::send(std::span<const std::uint8_t> bytes)
{
    if (!port_.isOpen())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    port_.flush();
    return true;
}

void SerialTransport::takeAvailable(std::vector<std::uint8_t>& into)
{
    const QByteArray bytes = port_.readAll();
    into.insert(into.end(), bytes.begin(), bytes.end());
}

ReceiveResult SerialTransport::receive(std::vector<std::uint8_t>& into, LinkTime deadline)
{
    for (;;) {
        if (!port_.isOpen())
            return ReceiveResult::Closed;
        if (port_.bytesAvailable() > 0) {
            takeAvailable(into);
            return ReceiveResult::Data;
        }
        const LinkTime current = now();
        if (current >= deadline)
            return ReceiveResult::Timeout;
        if (!deadline_.isActive() || armedFor_ != deadline) {
            // The timer stays armed across the waits of one attempt.
            deadline_.start(std::chrono::ceil<std::chrono::milliseconds>(deadline - current));
            armedFor_ = deadline;
        }
        // Returns once something has happened: bytes, an error, the deadline,
        // or any event of the user interface (the "Отмена" button).
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

LinkTime SerialTransport::now() const
{
    return LinkClock::now();
}

void SerialTransport::noteError(QSerialPort::SerialPortError error)
{
    if (!isFatal(error) || closeScheduled_ || !port_.isOpen())
        return;
    lineFailure_ = lineReasonOf(error);
    closeScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, opening = openCount_] {
            if (opening == openCount_)
                close();
        },
        Qt::QueuedConnection);
}

}  // namespace zenod
