// Loading every embedded picture happens once before the main window is
// shown; the whole start-up to a shown window has a budget of 400 ms.

#include <benchmark/benchmark.h>

#include "assets/catalogue.h"
#include "assets/embedded.h"
#include "views/pictures/pictures.h"
#include "views/pictures/png_decode.h"

namespace {

void LoadAllPictures(benchmark::State& state)
{
    for (auto _ : state) {
        zenod::Pictures pictures;
        const std::string error = pictures.load();
        if (!error.empty())
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(pictures);
    }
    state.counters["pictures"] = static_cast<double>(zenod::assets::PictureCount);
}
BENCHMARK(LoadAllPictures)->Unit(benchmark::kMillisecond);

// The libpng part alone, without the conversion to QImage.
void DecodeAllPng(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& file : zenod::assets::embeddedFiles()) {
            zenod::PngDecodeResult result = zenod::decodePng(file.bytes);
            bytes += file.bytes.size();
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(DecodeAllPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
