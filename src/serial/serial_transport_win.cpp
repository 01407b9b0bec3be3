#include "serial_transport.h"

#include <QWinEventNotifier>

namespace zenod {

SerialTransport::SerialTransport(QObject* parent) : QObject(parent) {}

Win32SerialPort::WaitResult SerialTransport::waitForCompletion(void* event, std::chrono::milliseconds timeout)
{
    QEventLoop loop;
    QWinEventNotifier notifier(event);
    bool signalled = false;
    connect(&notifier, &QWinEventNotifier::activated, &loop, [&] {
        signalled = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
    return signalled ? WaitResult::Signalled : WaitResult::TimedOut;
}

}  // namespace zenod
