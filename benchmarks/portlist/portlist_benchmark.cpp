// zenod-portlist's budget is 50 ms from start to exit. Measured in two parts:
// the whole run (listing and file) over a fake source of 500 devices, and the
// program started and waited for as a user's script would.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "portlist/port_list.h"

extern char** environ;

namespace {

using namespace zenod::portlist;
namespace fs = std::filesystem;

constexpr int DeviceCount = 500;

// A PC's worth of devices: every fifth a COM port, in a dozen classes, with
// each of the name fallbacks.
class FakeSource : public DeviceSource {
public:
    FakeSource()
    {
        for (int i = 0; i < DeviceCount; ++i) {
            DeviceRecord device;
            const std::string number = std::to_string(i);
            if (i % 5 == 0)
                device.friendlyName = {"USB-Serial Controller (COM" + number + ")"};
            else if (i % 7 == 0)
                device.description = {"Generic device", "compatible " + number};
            else if (i % 11 != 0)
                device.friendlyName = {"HID-compliant device number " + number};
            device.classDescription = "Device class " + std::to_string(i % 12);
            devices_.push_back(std::move(device));
        }
    }
    std::optional<std::vector<DeviceRecord>> presentDevices() const override { return devices_; }

private:
    std::vector<DeviceRecord> devices_;
};

fs::path scratchFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("zenod-portlist-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

void RunWith500Devices(benchmark::State& state)
{
    // Windows' pattern, so that the COM ports of the fake source are kept.
    const ListingRules rules{"*(COM#*", upperCaseKeepingPaths};
    const FakeSource source;
    const fs::path folder = scratchFolder();
    std::size_t ports = 0;
    for (auto _ : state) {
        if (runPortList(source, rules, folder) != RunResult::Written)
            state.SkipWithError("the list was not written");
        ports = fs::file_size(folder / ListFileName);
    }
    state.counters["file_bytes"] = static_cast<double>(ports);
    fs::remove_all(folder);
}
BENCHMARK(RunWith500Devices)->Unit(benchmark::kMillisecond);

void ProgramStartToExit(benchmark::State& state)
{
    const fs::path folder = scratchFolder();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    char* const argv[] = {const_cast<char*>(ZENOD_PORTLIST), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (::posix_spawn(&pid, ZENOD_PORTLIST, nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("zenod-portlist did not run");
    }
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(ProgramStartToExit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
