#include "serial_transport.h"

#include <QCoreApplication>

#include <windows.h>

namespace zenod {

SerialTransport::SerialTransport(QObject* parent) : QObject(parent) {}

// Sleeps until the overlapped operation's event is set, a message for this
// thread arrives (the user interface, Qt's timers and posted events all come
// as messages), or the timeout passes; messages are handed to Qt's event
// loop and the wait goes on. Nothing polls.
Win32SerialPort::WaitResult SerialTransport::waitForCompletion(void* event, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HANDLE handle = event;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
        const DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0)
            return WaitResult::Signalled;
        if (result != WAIT_OBJECT_0 + 1)  // the timeout, or a failed wait
            return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0 ? WaitResult::Signalled : WaitResult::TimedOut;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace zenod
