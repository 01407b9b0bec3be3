#include "pty_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace zenod::emulator {

namespace {

// Without raw mode the terminal layer would echo bytes, translate line ends and act on control
// characters, which breaks a binary protocol. The speed set here does not slow a pseudo-terminal;
// send() does the pacing.
bool makeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B57600);
    cfsetospeed(&settings, B57600);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// write() may take only part of the data or be interrupted by a signal, hence the loop. On another
// error the rest is dropped.
void writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

PtyServer::PtyServer(ControllerEmulator& emulator, LineOptions options) : emulator_(emulator), options_(options)
{
    // Non-blocking, so that the draining loop in run() ends when the pipe is empty.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname(master) == nullptr) {
        error_ = std::string("pseudo-terminal: ") + std::strerror(errno);
        if (master >= 0)
            ::close(master);
        return;
    }
    devicePath_ = ::ptsname(master);
    // Keeping the slave end open here holds the line up while no configurator has it open;
    // otherwise the master would report a hang-up when the last one closes it.
    slave_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0 || !makeRaw(master) || !makeRaw(slave_)) {
        error_ = devicePath_ + ": " + std::strerror(errno);
        ::close(master);
        return;
    }
    // Assigned last, since run() and closeLine() take a non-negative master_ for an open line.
    master_ = master;
}

PtyServer::~PtyServer()
{
    stop();
    // The thread must be finished before the descriptors it polls and writes are closed.
    if (thread_.joinable())
        thread_.join();
    closeLine();
    for (int fd : wake_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void PtyServer::start()
{
    thread_ = std::thread([this] { run(); });
}

void PtyServer::stop()
{
    const char byte = 's';
    if (wake_[1] >= 0)
        [[maybe_unused]] auto n = ::write(wake_[1], &byte, 1);
}

void PtyServer::hangUp()
{
    // Set before the byte is written, so run() finds it when it wakes.
    hangUpRequested_ = true;
    const char byte = 'h';
    if (wake_[1] >= 0)
        [[maybe_unused]] auto n = ::write(wake_[1], &byte, 1);
}

void PtyServer::closeLine()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // Makes a second call harmless, as when the destructor follows a hang-up.
    slave_ = master_ = -1;
}

void PtyServer::run()
{
    // Paced bytes are due at exact times: a sleep may end up to the thread's
    // timer slack late (50 µs by default), which would add to every reply.
    if (options_.paced)
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (master_ >= 0) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents != 0) {
            char drained[16];
            while (::read(wake_[0], drained, sizeof drained) > 0) {
            }
            if (hangUpRequested_) {
                closeLine();
                hungUp_ = true;
            } else {
                serveWaitingInput();
            }
            return;
        }
        if (fds[0].revents & (POLLERR | POLLNVAL))
            break;
        if ((fds[0].revents & POLLIN) && !serveInput())
            return;
    }
}

// Answers the requests that arrived before a stop, as a Controller does
// with what is already on its line.
void PtyServer::serveWaitingInput()
{
    while (master_ >= 0) {
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0 || !serveInput())
            return;
    }
}

// Reads what has arrived and answers it. False once the line is closed.
bool PtyServer::serveInput()
{
    std::uint8_t buffer[256];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return errno == EINTR || errno == EAGAIN;
    const auto arrived = std::chrono::steady_clock::now();
    std::vector<EmulatorAnswer> answers;
    {
        std::lock_guard lock(mutex_);
        const std::uint64_t before = emulator_.receivedCount();
        answers = emulator_.receive(std::span(buffer, static_cast<std::size_t>(n)));
        const auto& frames = emulator_.receivedFrames();
        const auto added = std::min<std::size_t>(emulator_.receivedCount() - before, frames.size());
        for (std::size_t i = frames.size() - added; options_.log && i < frames.size(); ++i)
            options_.log(frames[i]);
    }
    const auto requestTime = options_.paced ? LineByteTime * n : std::chrono::nanoseconds{0};
    // One answer after the other: whatever arrives while an answer waits is
    // read and answered once it has gone out.
    for (const EmulatorAnswer& answer : answers) {
        const auto start = arrived + requestTime + options_.replyDelay;
        send(answer.early, start);
        // Paced, the answer follows the early bytes on the line, not over them.
        const auto afterEarly = start + (options_.paced ? LineByteTime * static_cast<long>(answer.early.size())
                                                        : std::chrono::nanoseconds{0});
        send(answer.bytes, std::max(start + answer.delay, afterEarly));
        if (answer.hangUp) {
            closeLine();
            hungUp_ = true;
            return false;
        }
    }
    return true;
}

void PtyServer::send(const Bytes& bytes, std::chrono::steady_clock::time_point start)
{
    if (bytes.empty())
        return;
    if (!options_.paced) {
        std::this_thread::sleep_until(start);
        writeAll(master_, bytes.data(), bytes.size());
        return;
    }
    // Each byte is due when its last bit is on the line. A UART hands it
    // over then; a USB adapter hands over the bytes due within one USB frame
    // together at the frame's end.
    const auto due = [&](std::size_t i) { return start + LineByteTime * static_cast<long>(i + 1); };
    if (!options_.usbFrames) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            std::this_thread::sleep_until(due(i));
            writeAll(master_, &bytes[i], 1);
        }
        return;
    }
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto frames = (due(i) - start + UsbFrameTime - std::chrono::nanoseconds{1}) / UsbFrameTime;
        const auto frameEnd = start + UsbFrameTime * frames;
        std::size_t j = i;
        while (j < bytes.size() && due(j) <= frameEnd)
            ++j;
        std::this_thread::sleep_until(frameEnd);
        writeAll(master_, &bytes[i], j - i);
        i = j;
    }
}

}  // namespace zenod::emulator
