// checkConfiguration of a maximal configuration that passes every rule, so
// that all thirteen programs are checked: 63 transport directions without a
// yellow channel (each one scans every step of programs 4..16 for yellow),
// sixteen programs of 321 steps, all 168 Calendar entries in use.
// Target: at most 2 ms.

#include <benchmark/benchmark.h>

#include "checker/checker.h"

namespace {

zenod::Configuration maximalConfiguration()
{
    using namespace zenod;
    Configuration c = Configuration::startValues();
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = KindTransport;
        c.directionChannels[d] = {static_cast<std::uint8_t>(d % 64 + 1), 0, static_cast<std::uint8_t>((d + 1) % 64 + 1),
                                  0, 0, 0, 0};
    }
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {s % 2 == 0 ? StepPhase : StepIntermediate, 5, 10, 0, 0};
            c.stepSignals[p][s].fill(s % 3 == 0 ? SignalGreen : SignalRed);
        }
    for (auto& day : c.calendar)
        for (int slot = 0; slot < SlotCount; ++slot)
            day[slot] = {0, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(4 + slot % 13)};
    return c;
}

void BM_CheckMaximalConfiguration(benchmark::State& state)
{
    const zenod::Configuration config = maximalConfiguration();
    if (!zenod::checkConfiguration(config).passed()) {
        state.SkipWithError("the benchmark configuration must pass every rule");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::checkConfiguration(config));
}
BENCHMARK(BM_CheckMaximalConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace
