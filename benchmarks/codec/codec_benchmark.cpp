// compileImages of the largest configuration that fits into the Controller
// (63 directions, 1491 step records: 99 966 bytes of external memory),
// including writing the ten files. Target: at most 20 ms.
// Also the pure encoding and the decoding of the same images.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "codec/decoder.h"
#include "codec/encoder.h"

namespace {

zenod::Configuration largestThatFits()
{
    using namespace zenod;
    constexpr int Records = 1491;
    Configuration c = Configuration::startValues();
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = static_cast<std::uint8_t>(d < 60 ? KindTransport : KindTramLeft + (d - 60));
        c.directionChannels[d] = {1, 2, 3, 4, 5, 6, 7};
        c.directionControl[d] = {1, 2, 1, 0, 0, 0, 0};
    }
    for (int p = 0; p < ProgramCount; ++p) {
        const int steps = Records / ProgramCount + (p < Records % ProgramCount ? 1 : 0);
        for (int s = 0; s < steps; ++s) {
            c.stepTable[p][s] = {1 + s % 4, 5, 10, 0, 0};
            for (int d = 0; d < DirectionCount; ++d)
                c.stepSignals[p][s][d] = static_cast<std::uint8_t>(1 + (s + d) % 6);
        }
    }
    for (auto& day : c.calendar)
        for (int slot = 0; slot < SlotCount; ++slot)
            day[slot] = {0, static_cast<std::uint8_t>(slot), 4};
    return c;
}

std::filesystem::path benchmarkFolder()
{
    auto folder = std::filesystem::temp_directory_path() / ("zenod-codec-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_CompileImagesWithFiles(benchmark::State& state)
{
    const zenod::Configuration config = largestThatFits();
    const auto folder = benchmarkFolder();
    const auto first = zenod::compileImages(config, folder);
    if (first.status != zenod::CompileStatus::Ok || first.externalSize != 99966 || !first.unwrittenFiles.empty()) {
        state.SkipWithError("the benchmark configuration must be the largest that fits");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::compileImages(config, folder));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CompileImagesWithFiles)->Unit(benchmark::kMillisecond);

void BM_EncodeImages(benchmark::State& state)
{
    const zenod::Configuration config = largestThatFits();
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::encodeImages(config));
}
BENCHMARK(BM_EncodeImages)->Unit(benchmark::kMillisecond);

void BM_DecodeImages(benchmark::State& state)
{
    const auto files = zenod::encodeImages(largestThatFits()).files;
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::decodeImageSet(files));
}
BENCHMARK(BM_DecodeImages)->Unit(benchmark::kMillisecond);

}  // namespace
