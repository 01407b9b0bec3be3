// zenod-cli diff of the two largest projects that fit the Controller
// (63 directions, 1491 step records), both taken as the Controller would
// hold them (compile and decode each) and compared. BM_DiffEqual: the same
// project twice; BM_DiffEveryStep: every step time and signal differs.
// Target: at most 20 ms each.

#include <benchmark/benchmark.h>

#include "codec_fixtures.h"
#include "compare/configuration_diff.h"

namespace {

using namespace zenod;

Configuration largestThatFits()
{
    Configuration c = testing::transports(DirectionCount);
    testing::fillSteps(c, 1491);
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

Configuration everyStepChanged(Configuration c)
{
    for (auto& program : c.stepTable)
        for (auto& step : program)
            if (step[FieldKind] != StepEmpty)
                step[FieldTmain] += 1;
    for (auto& program : c.stepSignals)
        for (auto& step : program)
            for (auto& signal : step)
                if (signal == SignalRed)
                    signal = SignalGreen;
    return c;
}

void diffOf(benchmark::State& state, const Configuration& a, const Configuration& b)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> result = differences(asControllerHolds(a), asControllerHolds(b));
        lines = result.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_DiffEqual(benchmark::State& state)
{
    const Configuration a = largestThatFits();
    diffOf(state, a, a);
}
BENCHMARK(BM_DiffEqual)->Unit(benchmark::kMillisecond);

void BM_DiffEveryStep(benchmark::State& state)
{
    const Configuration a = largestThatFits();
    diffOf(state, a, everyStepChanged(a));
}
BENCHMARK(BM_DiffEveryStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
