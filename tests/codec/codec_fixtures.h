#pragma once
// Small Configurations for the codec tests.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "codec/image_files.h"
#include "model/configuration.h"

namespace zenod::testing {

inline void setStep(Configuration& c, int p, int s, int kind, int tmin, int tmain)
{
    c.stepTable[p][s] = {kind, tmin, tmain, 0, 0};
}

// Directions d = 0 .. count-1 all transports with channels 3d+1 .. 3d+3
// (wrapping within 1..64), every step of every existing program red.
inline Configuration transports(int count)
{
    Configuration c = Configuration::startValues();
    for (int d = 0; d < count; ++d) {
        c.directionKind[d] = KindTransport;
        for (int cell = 0; cell < 3; ++cell)
            c.directionChannels[d][cell] = static_cast<std::uint8_t>((3 * d + cell) % 64 + 1);
    }
    return c;
}

// Gives the sixteen programs `total` steps in all (at least one each, at
// most 321 each), phases of 10 s with every direction red.
inline void fillSteps(Configuration& c, int total)
{
    for (int p = 0; p < ProgramCount; ++p) {
        const int share = total / ProgramCount + (p < total % ProgramCount ? 1 : 0);
        const int steps = std::clamp(share, 1, StepCount);
        for (int s = 0; s < StepCount; ++s) {
            if (s < steps) {
                setStep(c, p, s, StepPhase, 5, 10);
                c.stepSignals[p][s].fill(SignalRed);
            } else {
                c.stepTable[p][s] = {};
            }
        }
    }
}

inline const ImageBytes& file(const ImageSet& set, std::string_view name)
{
    static const ImageBytes none;
    const auto it = set.find(name);
    return it == set.end() ? none : it->second;
}

inline std::int32_t i32At(const ImageBytes& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

inline int u16At(const ImageBytes& bytes, std::size_t offset)
{
    return bytes.at(offset) | (bytes.at(offset + 1) << 8);
}

// A fresh folder under the system's temporary directory, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag)
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zenod-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Holds a file or folder open and locked, as a process that is still
// writing it does. flock conflicts between two opens of a file within one
// process exactly as between two processes.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot lock " + path.string());
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

}  // namespace zenod::testing
