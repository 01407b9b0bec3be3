// A line of its own between the configurator and an unpaced zenod-emulator,
// for timing the programs against pacing that is not the emulator's:
//   byte_pacer DEVICE LINK
// opens DEVICE (the emulator's terminal), makes a pseudo-terminal of its own,
// links LINK to it and passes every byte both ways at 57600 baud (10 bits a
// byte): each byte is handed on when its last bit would have arrived, after
// the one before it in its direction. Runs until it is killed.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds ByteTime{1'000'000'000LL * 10 / 57600};

bool makeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// Passes what arrives on `from` to `to`, one byte at a time at the line's pace.
void pump(int from, int to)
{
    // The bytes are due at exact times: no timer slack on top of them.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    unsigned char buffer[512];
    Clock::time_point due{};
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // No one on the other end yet (or any more): wait for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        due = std::max(due, Clock::now());
        for (ssize_t i = 0; i < n; ++i) {
            due += ByteTime;
            std::this_thread::sleep_until(due);
            while (::write(to, &buffer[i], 1) < 0 && errno == EINTR) {
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: byte_pacer DEVICE LINK\n");
        return 2;
    }
    const int device = ::open(argv[1], O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device < 0 || !makeRaw(device)) {
        std::fprintf(stderr, "byte_pacer: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname(master) == nullptr
        || !makeRaw(master)) {
        std::fprintf(stderr, "byte_pacer: pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string terminal = ::ptsname(master);
    // Held open so that the terminal stays there between the programs' runs.
    const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (held < 0 || !makeRaw(held)) {
        std::fprintf(stderr, "byte_pacer: %s: %s\n", terminal.c_str(), std::strerror(errno));
        return 1;
    }
    ::unlink(argv[2]);
    if (::symlink(terminal.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "byte_pacer: %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    std::thread toController(pump, master, device);
    pump(device, master);
}
