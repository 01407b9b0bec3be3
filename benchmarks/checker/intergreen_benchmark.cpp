// The intergreen calculation of every ordered pair of 63 directions, each
// pair with its geometry (63 x 62 = 3906 pairs); the target is 1 ms.

#include <benchmark/benchmark.h>

#include "checker/intergreen_calculation.h"

using namespace zenod;

namespace {

struct Largest {
    Configuration config = Configuration::startValues();
    SafetyTable table = SafetyTable::empty();

    Largest()
    {
        IntergreenGeometry& g = table.geometry.emplace();
        g.scaleMetresPerPixel = 0.08;
        for (int d = 0; d < DirectionCount; ++d) {
            config.directionKind[d] = d % 7 == 6 ? KindPedestrian : d % 11 == 10 ? KindTramStraight : KindTransport;
            g.directions[d].stopLine = PlanPoint{double(d * 7 % 500), double(d * 13 % 500)};
            if (config.directionKind[d] == KindPedestrian)
                g.directions[d].crossingMetres = 12 + d % 5;
        }
        for (int i = 0; i < DirectionCount; ++i)
            for (int j = 0; j < DirectionCount; ++j)
                if (i != j) {
                    table.setConflict(i, j, true);
                    table.setIntergreen(i, j, 4);
                    PairGeometry& p = g.pairs[{i, j}];
                    p.turn = static_cast<PathTurn>((i + j) % 3);
                    p.point = PlanPoint{double((i * 31 + j * 17) % 500), double((i * 19 + j * 29) % 500)};
                    if ((i + j) % 5 == 0)
                        p.ownSeconds = 6;
                }
        pickDistances(g);
    }
};

void BM_PlanEveryPairOf63Directions(benchmark::State& state)
{
    const Largest largest;
    for (auto _ : state) {
        IntergreenPlan plan = planIntergreens(largest.config, largest.table);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["pairs"] = double(planIntergreens(largest.config, largest.table).pairs.size());
}
BENCHMARK(BM_PlanEveryPairOf63Directions)->Unit(benchmark::kMicrosecond);

void BM_ComputeOnePair(benchmark::State& state)
{
    IntergreenInput input;
    input.clearingMetres = 18.5;
    input.enteringMetres = 9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        IntergreenResult result = computeIntergreen(input);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeOnePair);

}  // namespace
