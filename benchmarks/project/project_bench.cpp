// Opening and saving a project whose every table is filled, with a plan of
// a typical size, on the local disk. Saving includes flushing the file to
// the disk and renaming it over the previous one.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "project/project_file.h"

namespace {

namespace fs = std::filesystem;
using namespace zenod;

constexpr std::size_t PlanBytes = 4096;

Configuration fullConfiguration()
{
    std::mt19937 random(2024);
    Configuration c = Configuration::startValues();
    for (auto& program : c.stepTable)
        for (auto& step : program)
            for (auto& field : step)
                field = static_cast<std::int32_t>(random() % 256);
    for (auto& program : c.stepSignals)
        for (auto& step : program)
            for (auto& signal : step)
                signal = static_cast<std::uint8_t>(random() % 10);
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = static_cast<std::uint8_t>(1 + d % 9);
        for (auto& channel : c.directionChannels[d])
            channel = static_cast<std::uint8_t>(random() % 65);
    }
    return c;
}

Bytes plan()
{
    Bytes bytes(PlanBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zenod-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    fs::path file() const { return path_ / "full.ptm"; }

private:
    fs::path path_;
};

void saveFullProject(benchmark::State& state)
{
    ScratchFolder folder;
    const Configuration config = fullConfiguration();
    const Bytes planBytes = plan();
    for (auto _ : state) {
        if (writeProject(folder.file(), Project{config, planBytes}) != ProjectWriteStatus::Ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(folder.file())));
}

void openFullProject(benchmark::State& state)
{
    ScratchFolder folder;
    writeProject(folder.file(), Project{fullConfiguration(), plan()});
    for (auto _ : state) {
        const ProjectReadResult read = readProject(folder.file());
        if (read.status != ProjectReadStatus::Ok || read.truncated)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.project.config.stepSignals[15][320][62]);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(folder.file())));
}

void serializeFullProject(benchmark::State& state)
{
    const Configuration config = fullConfiguration();
    const Bytes planBytes = plan();
    for (auto _ : state)
        benchmark::DoNotOptimize(serializeProject(config, planBytes).data());
}

void parseFullProject(benchmark::State& state)
{
    const Bytes file = serializeProject(fullConfiguration(), plan());
    for (auto _ : state)
        benchmark::DoNotOptimize(parseProject(file).config.channelCount);
}

}  // namespace

BENCHMARK(saveFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(openFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(serializeFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(parseFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
