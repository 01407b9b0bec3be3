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

// Full safety tables (every pair of 63 directions in conflict, with both
// intergreen times, and every minimum green): the companion written and
// read with the project, with its digest.
Project withFullTables()
{
    Project project{fullConfiguration(), plan()};
    SafetyTable table = SafetyTable::empty();
    for (int i = 0; i < DirectionCount; ++i) {
        table.minGreen[i] = static_cast<std::uint8_t>(5 + i % 10);
        for (int j = i + 1; j < DirectionCount; ++j) {
            table.setConflict(i, j, true);
            table.setIntergreen(i, j, 3 + (i + j) % 5);
            table.setIntergreen(j, i, 4 + (i * j) % 5);
        }
    }
    project.safety = table;
    return project;
}

void saveFullProjectWithTables(benchmark::State& state)
{
    ScratchFolder folder;
    const Project project = withFullTables();
    for (auto _ : state) {
        if (writeProject(folder.file(), project) != ProjectWriteStatus::Ok)
            state.SkipWithError("write failed");
    }
}

void openFullProjectWithTables(benchmark::State& state)
{
    ScratchFolder folder;
    writeProject(folder.file(), withFullTables());
    for (auto _ : state) {
        const ProjectReadResult read = readProject(folder.file());
        if (read.status != ProjectReadStatus::Ok || read.safetyStatus != SafetyFileStatus::Ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.project.safety->minGreen[62]);
    }
}

// Hostile companions: state.range(0) unknown keys (300 000: 5 MB, refused
// past the limit), and 37 800 levels of nesting (75 KB, refused).
void parseCompanionWithKeys(benchmark::State& state)
{
    std::string text = R"({"format": "zenod-safety", "version": 1)";
    for (std::int64_t k = 0; k < state.range(0); ++k)
        text += ", \"key" + std::to_string(k) + "\": 0";
    text += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSafetyFile(text).status);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void parseDeeplyNestedCompanion(benchmark::State& state)
{
    const std::string text = R"({"format": "zenod-safety", "version": 1, "x": )" + std::string(37800, '[') +
                             std::string(37800, ']') + "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseSafetyFile(text).status);
}

}  // namespace

BENCHMARK(saveFullProjectWithTables)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(openFullProjectWithTables)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(parseCompanionWithKeys)->Arg(MaxSafetyFileKeys)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDeeplyNestedCompanion)->Unit(benchmark::kMillisecond);
BENCHMARK(saveFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(openFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(serializeFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(parseFullProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
