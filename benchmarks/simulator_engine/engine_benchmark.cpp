// BM_EngineTick: one engineTick with 63 directions (21 TramGroups) where
// every second enters a step and hands out all 63 states. Target: at most 5 µs.
// BM_SimulateDay: 86 400 simulated seconds of the example project with the
// line of every second formatted into a buffer, as `zenod-cli simulate`
// does. Target: at most 1 s.

#include <benchmark/benchmark.h>

#include <array>

#include "crossroads.h"
#include "simulator/engine_log.h"

namespace {

using namespace zenod;

Configuration everyDirection()
{
    Configuration c = Configuration::startValues();
    for (int d = 0; d < DirectionCount; ++d)
        c.directionKind[d] = static_cast<std::uint8_t>(KindTramLeft + d % 3);
    for (int s = 0; s < StepCount - 1; ++s) {
        c.stepTable[3][s] = {s % 2 ? StepIntermediate : StepPhase, 1, 1, 0, 0};
        for (int d = 0; d < DirectionCount; ++d)
            c.stepSignals[3][s][d] = (s + d) % 2 ? SignalRed : SignalGreen;
    }
    c.calendar[0][0] = {0, 0, 4};
    return c;
}

void BM_EngineTick(benchmark::State& state)
{
    const Configuration config = everyDirection();
    std::array<int, DirectionCount + 1> heads{};
    SimulationEngine engine(config, [&heads](int direction, int, int value) { heads[direction] = value; });
    const SimClock clock;
    for (auto _ : state) {
        engine.engineTick(clock);
        benchmark::DoNotOptimize(heads.data());
    }
}
BENCHMARK(BM_EngineTick);

void BM_SimulateDay(benchmark::State& state)
{
    const Configuration config = examples::buildCrossroads();
    const ScheduledCall calls[] = {{100, 1}, {40'000, 1}, {80'000, 1}};
    std::string buffer;
    for (auto _ : state) {
        SimClock clock;
        buffer.clear();
        simulateSeconds(config, clock, 86'400, calls, [&buffer](std::string_view line) {
            buffer += line;
            buffer += '\n';
        });
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["MB"] = static_cast<double>(buffer.size()) / 1e6;
}
BENCHMARK(BM_SimulateDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
