#include "win32_serial_port.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "serial/serial_texts.h"

namespace zenod {

namespace {

using std::chrono::milliseconds;

// Timer granularity on Windows is about 16 ms; an empty read that ends this
// much earlier than asked did not time out.
constexpr milliseconds EarlyEmptyReadMargin{100};

std::string reasonOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::string(serialtext::PortMissing);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return std::string(serialtext::PortBusy);
    default: return std::string(serialtext::PortErrorCode) + std::to_string(code);
    }
}

DWORD clampedMilliseconds(milliseconds value)
{
    // MAXDWORD has a meaning of its own in COMMTIMEOUTS; 0 would mean "no
    // timeout" for the total.
    return static_cast<DWORD>(std::clamp<long long>(value.count(), 1, 0x7fffffff));
}

}  // namespace

std::wstring win32DevicePath(const std::string& device)
{
    std::wstring wide(device.begin(), device.end());
    if (wide.rfind(L"\\\\.\\", 0) == 0)
        return wide;
    if (wide.size() > 3 && std::towupper(wide[0]) == L'C' && std::towupper(wide[1]) == L'O'
        && std::towupper(wide[2]) == L'M'
        && std::all_of(wide.begin() + 3, wide.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        wide[0] = L'C'; wide[1] = L'O'; wide[2] = L'M';
        return L"\\\\.\\" + wide;
    }
    return wide;
}

Win32SerialPort::Win32SerialPort()
    : handle_(INVALID_HANDLE_VALUE),
      readEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      writeEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

Win32SerialPort::~Win32SerialPort()
{
    close();
    if (readEvent_)
        CloseHandle(readEvent_);
    if (writeEvent_)
        CloseHandle(writeEvent_);
}

bool Win32SerialPort::open(const std::string& device)
{
    close();
    lastError_.clear();
    if (!readEvent_ || !writeEvent_) {
        lastError_ = reasonOf(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    const std::wstring path = win32DevicePath(device);
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        lastError_ = reasonOf(GetLastError());
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    SetupComm(handle, Win32LinkQueueSize, Win32LinkQueueSize);  // a request the driver may round
    bool ready = GetCommState(handle, &dcb);
    if (ready) {
        dcb.BaudRate = Win32LinkBaudRate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        dcb.fAbortOnError = FALSE;
        ready = SetCommState(handle, &dcb);
    }
    if (!ready) {
        lastError_ = reasonOf(GetLastError());
        CloseHandle(handle);
        return false;
    }
    handle_ = handle;
    lineFailure_.clear();
    // Stale bytes can wait in a port right after it opens.
    PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return true;
}

void Win32SerialPort::close()
{
    if (handle_ == INVALID_HANDLE_VALUE)
        return;
    CancelIo(handle_);
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void Win32SerialPort::lose(std::string_view reason)
{
    if (lineFailure_.empty())
        lineFailure_ = std::string(reason);
    close();
}

bool Win32SerialPort::isOpen() const
{
    return handle_ != INVALID_HANDLE_VALUE;
}

bool Win32SerialPort::discardInput()
{
    if (!isOpen())
        return false;
    DWORD errors = 0;
    COMSTAT status{};
    const bool any = ClearCommError(handle_, &errors, &status) && status.cbInQue > 0;
    PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    return any;
}

bool Win32SerialPort::setReadTimeout(milliseconds total)
{
    COMMTIMEOUTS timeouts{};
    // A read ends when the bytes it asks for have come, or after the total:
    // receive() asks for the bytes already waiting, or else for one byte, so
    // it returns as soon as anything arrives. (An interval timeout would add
    // its pause to every reply, and the "return on the first byte" setting,
    // interval and multiplier at MAXDWORD, waits out the total under wine.)
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = clampedMilliseconds(total);
    timeouts.WriteTotalTimeoutMultiplier = static_cast<DWORD>(WriteTimeoutPerByte.count());
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(WriteTimeoutBase.count());
    return SetCommTimeouts(handle_, &timeouts);
}

bool Win32SerialPort::send(std::span<const std::uint8_t> bytes)
{
    if (!isOpen())
        return false;
    if (bytes.empty())
        return true;
    OVERLAPPED overlapped{};
    overlapped.hEvent = writeEvent_;
    ResetEvent(writeEvent_);
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle_, bytes.data(), size, &written, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            lose(serialtext::PortWriteFailed);
            return false;
        }
        // The write timeout ends the write itself; the wait only guards
        // against a driver that never completes it.
        const milliseconds limit = WriteTimeoutBase + WriteTimeoutPerByte * size + ReadCompletionGrace;
        if (WaitForSingleObject(writeEvent_, clampedMilliseconds(limit)) != WAIT_OBJECT_0) {
            CancelIo(handle_);
            GetOverlappedResult(handle_, &overlapped, &written, TRUE);
            lose(serialtext::PortWriteFailed);
            return false;
        }
        if (!GetOverlappedResult(handle_, &overlapped, &written, FALSE)) {
            lose(serialtext::PortWriteFailed);
            return false;
        }
    }
    return written == size;
}

Win32SerialPort::WaitResult Win32SerialPort::waitForCompletion(void* event, milliseconds timeout)
{
    return WaitForSingleObject(event, clampedMilliseconds(timeout)) == WAIT_OBJECT_0 ? WaitResult::Signalled
                                                                                    : WaitResult::TimedOut;
}

ReceiveResult Win32SerialPort::receive(std::vector<std::uint8_t>& into, LinkTime deadline)
{
    if (!isOpen())
        return ReceiveResult::Closed;
    COMSTAT status{};
    DWORD lineErrors = 0;
    if (!ClearCommError(handle_, &lineErrors, &status)) {
        lose(serialtext::PortGone);
        return ReceiveResult::Closed;
    }
    const DWORD waiting = std::min<DWORD>(status.cbInQue, Win32LinkQueueSize);
    const auto left = std::chrono::ceil<milliseconds>(deadline - now());
    // Past the deadline only the bytes already waiting are taken.
    if (waiting == 0 && left <= milliseconds{0})
        return ReceiveResult::Timeout;
    if (!setReadTimeout(std::max(left, milliseconds{1}))) {
        lose(serialtext::PortGone);
        return ReceiveResult::Closed;
    }
    std::uint8_t buffer[Win32LinkQueueSize];
    OVERLAPPED overlapped{};
    overlapped.hEvent = readEvent_;
    ResetEvent(readEvent_);
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, waiting > 0 ? waiting : 1, &got, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            lose(serialtext::PortGone);
            return ReceiveResult::Closed;
        }
        const milliseconds limit = std::max(left, milliseconds{1}) + ReadCompletionGrace;
        if (waitForCompletion(readEvent_, limit) != WaitResult::Signalled) {
            CancelIo(handle_);
            GetOverlappedResult(handle_, &overlapped, &got, TRUE);
            lose(serialtext::PortGone);
            return ReceiveResult::Closed;
        }
        if (!isOpen())  // closed while the wait ran the event loop
            return ReceiveResult::Closed;
        if (!GetOverlappedResult(handle_, &overlapped, &got, FALSE)) {
            // Windows ends a timed-out read with success and no bytes, wine
            // with ERROR_TIMEOUT.
            if (GetLastError() != ERROR_TIMEOUT) {
                lose(serialtext::PortGone);
                return ReceiveResult::Closed;
            }
            got = 0;
        }
    }
    if (got > 0) {
        into.insert(into.end(), buffer, buffer + got);
        return ReceiveResult::Data;
    }
    // An empty read long before its timeout: the device has gone (a pulled
    // cable ends reads at once); waiting on would only spin.
    if (now() + EarlyEmptyReadMargin < deadline) {
        lose(serialtext::PortGone);
        return ReceiveResult::Closed;
    }
    return ReceiveResult::Timeout;
}

LinkTime Win32SerialPort::now() const
{
    return LinkClock::now();
}

}  // namespace zenod
