// The hand-over on Windows: a named pipe that only this user (and the
// system) may open, local clients only. The running copy keeps one pipe
// instance and serves one second start at a time: it waits for a client,
// reads one message, then disconnects it and waits for the next on the same
// instance: the name never lapses, so no other program takes it over
// between two second starts. Every wait is an overlapped operation whose
// event a QWinEventNotifier watches, so the window's thread never blocks on
// the pipe.

#include "hand_over.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <QWinEventNotifier>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hand_over_message.h"

#include <windows.h>
#include <sddl.h>

namespace zenod {

namespace {

using namespace std::chrono_literals;

// A copy that holds the guard but is still building its window.
constexpr auto ListenerStartLimit = 5s;
constexpr DWORD ConnectAttemptPause = 100;   // ms
constexpr DWORD BusyPipeWait = 1000;         // ms
// A peer that connects and then says nothing is dropped.
constexpr auto PeerSilenceLimit = 5s;
// Waiting for a peer that failed is tried again after this pause.
constexpr auto RetryPause = 1s;
// The pipe's buffer holds the longest message whole: a second start never
// waits for the running copy to read.
constexpr DWORD PipeBufferSize = 64 * 1024;
static_assert(PipeBufferSize >= HandOverHeaderSize + LongestHandedPath);

std::wstring pipeName(const QString& address)
{
    const QString prefix = QStringLiteral("\\\\.\\pipe\\");
    return (address.startsWith(prefix) ? address : prefix + address).toStdWString();
}

// The access list of the pipe: everything for this user and the system,
// nothing for anyone else. Null when the user's identity is not known.
class PipeSecurity {
public:
    PipeSecurity()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<BYTE> user(size ? size : 1);
        const bool known = GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
        CloseHandle(token);
        wchar_t* sid = nullptr;
        if (!known || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
            return;
        // Protected (no inherited entries): the user and SYSTEM, full access.
        const std::wstring sddl = L"D:P(A;;GA;;;" + std::wstring(sid) + L")(A;;GA;;;SY)";
        LocalFree(sid);
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr);
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
    }
    ~PipeSecurity()
    {
        if (descriptor_)
            LocalFree(descriptor_);
    }
    PipeSecurity(const PipeSecurity&) = delete;
    PipeSecurity& operator=(const PipeSecurity&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

class HandOverServer::Pipe : public QObject {
public:
    explicit Pipe(HandOverServer& server, std::wstring name)
        : QObject(&server), server_(server), name_(std::move(name))
    {
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        silence_.setSingleShot(true);
        silence_.setInterval(PeerSilenceLimit);
        connect(&silence_, &QTimer::timeout, this, [this] { dropPeer(); });
        retry_.setSingleShot(true);
        retry_.setInterval(RetryPause);
        connect(&retry_, &QTimer::timeout, this, [this] { waitAgain(); });
    }

    ~Pipe() override
    {
        stopOperation();
        notifier_.reset();
        if (pipe_ != INVALID_HANDLE_VALUE)
            CloseHandle(pipe_);
        if (event_)
            CloseHandle(event_);
    }

    // Creates the pipe, the first instance of its name, and waits for a peer.
    bool open()
    {
        if (!event_)
            return false;
        PipeSecurity security;
        if (!security.attributes())
            return false;
        pipe_ = CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                 PipeBufferSize, 0, security.attributes());
        if (pipe_ == INVALID_HANDLE_VALUE)
            return false;
        notifier_ = std::make_unique<QWinEventNotifier>(event_);
        connect(notifier_.get(), &QWinEventNotifier::activated, this, [this] { operationDone(); });
        waitForPeer();
        return true;
    }

private:
    enum class Stage { Idle, Connecting, Reading };

    void waitForPeer()
    {
        ResetEvent(event_);
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        if (ConnectNamedPipe(pipe_, &overlapped_)) {
            stage_ = Stage::Connecting;   // done at once; the event is set
            return;
        }
        switch (GetLastError()) {
        case ERROR_IO_PENDING: stage_ = Stage::Connecting; return;
        case ERROR_PIPE_CONNECTED: peerConnected(); return;   // came before the call
        case ERROR_NO_DATA:   // came and went before the call
            stage_ = Stage::Idle;
            QTimer::singleShot(0, this, [this] { waitAgain(); });
            return;
        default: stage_ = Stage::Idle; retry_.start(); return;
        }
    }

    void waitAgain()
    {
        DisconnectNamedPipe(pipe_);
        waitForPeer();
    }

    void peerConnected()
    {
        reader_ = HandOverReader();
        silence_.start();
        readMore();
    }

    void readMore()
    {
        ResetEvent(event_);
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        // Done at once or later: either way the event tells.
        if (ReadFile(pipe_, buffer_.data(), DWORD(buffer_.size()), nullptr, &overlapped_) ||
            GetLastError() == ERROR_IO_PENDING) {
            stage_ = Stage::Reading;
            return;
        }
        stage_ = Stage::Idle;
        dropPeer();
    }

    void operationDone()
    {
        const Stage stage = stage_;
        if (stage == Stage::Idle) {
            ResetEvent(event_);
            return;
        }
        DWORD bytes = 0;
        if (!GetOverlappedResult(pipe_, &overlapped_, &bytes, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return;
            stage_ = Stage::Idle;
            ResetEvent(event_);
            if (stage == Stage::Connecting)
                retry_.start();
            else
                dropPeer();
            return;
        }
        stage_ = Stage::Idle;
        if (stage == Stage::Connecting) {
            peerConnected();
            return;
        }
        switch (reader_.append(std::string_view(buffer_.data(), bytes))) {
        case HandOverReader::State::NeedMore: readMore(); return;
        case HandOverReader::State::Damaged: dropPeer(); return;
        case HandOverReader::State::Complete: {
            const QString path = QString::fromStdString(reader_.path());
            dropPeer();
            emit server_.handedOver(path);
            return;
        }
        }
    }

    // Ends the connection of the peer and waits for the next one.
    void dropPeer()
    {
        silence_.stop();
        stopOperation();
        DisconnectNamedPipe(pipe_);
        waitForPeer();
    }

    // Cancels the operation under way and waits until the system no longer
    // uses its OVERLAPPED.
    void stopOperation()
    {
        if (stage_ == Stage::Idle || pipe_ == INVALID_HANDLE_VALUE)
            return;
        CancelIoEx(pipe_, &overlapped_);
        DWORD ignored = 0;
        GetOverlappedResult(pipe_, &overlapped_, &ignored, TRUE);
        stage_ = Stage::Idle;
        ResetEvent(event_);
    }

    HandOverServer& server_;
    std::wstring name_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    HANDLE event_ = nullptr;
    OVERLAPPED overlapped_{};
    Stage stage_ = Stage::Idle;
    std::unique_ptr<QWinEventNotifier> notifier_;
    QTimer silence_;
    QTimer retry_;
    HandOverReader reader_;
    std::array<char, 4096> buffer_{};
};

HandOverServer::HandOverServer(QObject* parent) : QObject(parent) {}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const QString& address)
{
    if (address.isEmpty())
        return false;
    delete pipe_;
    pipe_ = new Pipe(*this, pipeName(address));
    if (pipe_->open())
        return true;
    delete pipe_;
    pipe_ = nullptr;
    return false;
}

void HandOverServer::acceptConnections() {}

bool handOverToRunningCopy(const QString& address, const QString& absolutePath)
{
    const auto message = handOverMessage(absolutePath.toStdString());
    if (!message || address.isEmpty())
        return false;
    const std::wstring name = pipeName(address);
    const QDeadlineTimer listenerStart(ListenerStartLimit);
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        // Identification only: whoever holds the name cannot act as this user.
        pipe = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
            break;
        const DWORD error = GetLastError();
        if (listenerStart.hasExpired())
            return false;
        if (error == ERROR_PIPE_BUSY)
            WaitNamedPipeW(name.c_str(), BusyPipeWait);   // the copy serves another start
        else
            Sleep(ConnectAttemptPause);
    }
    const char* next = message->data();
    std::size_t left = message->size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(pipe, next, DWORD(left), &written, nullptr) || written == 0)
            break;
        next += written;
        left -= written;
    }
    CloseHandle(pipe);
    return left == 0;
}

}  // namespace zenod
