// checkSafety of the largest configuration: 63 transport directions, the
// programs 4..16 of 321 steps each, every pair conflicting with an
// intergreen and every direction with a minimum green. The green moves on
// one direction a step, so every step starts and ends a right of way (the
// most work for the intergreen and minimum-green rules), and a ТВП panel
// lets every phase be cut to its Tmin.
// Target: at most 20 ms.

#include <benchmark/benchmark.h>

#include "checker/safety_check.h"

namespace {

zenod::Project largestProject()
{
    using namespace zenod;
    Project project;
    Configuration& c = project.config;
    for (int d = 0; d < DirectionCount - 1; ++d)
        c.directionKind[d] = KindTransport;
    c.directionKind[DirectionCount - 1] = KindTvp1;
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {s % 2 == 0 ? StepPhase : StepIntermediate, 5, 10, 0, 0};
            c.stepSignals[p][s].fill(SignalRed);
            c.stepSignals[p][s][(s + p) % (DirectionCount - 1)] = SignalGreen;
        }
    SafetyTable table = SafetyTable::empty();
    for (int i = 0; i < DirectionCount; ++i) {
        table.minGreen[i] = 12;
        for (int j = 0; j < DirectionCount; ++j)
            if (i != j) {
                table.setConflict(i, j, true);
                table.setIntergreen(i, j, 3);
            }
    }
    project.safety = table;
    return project;
}

void BM_SafetyCheckLargest(benchmark::State& state)
{
    const zenod::Project project = largestProject();
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto result = zenod::checkSafety(project.config, *project.safety);
        findings = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_SafetyCheckLargest)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One program of the largest configuration: what the step grid's header
// measures on a redraw after an edit (target: well under the 150 ms pass,
// at most 5 ms).
void BM_SafetyCheckOneProgramLargest(benchmark::State& state)
{
    const zenod::Project project = largestProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::checkProgramSafety(project.config, *project.safety, 3));
}
BENCHMARK(BM_SafetyCheckOneProgramLargest)->Unit(benchmark::kMillisecond);

// The intergreens one program gives every pair of the largest
// configuration: what the conflict grid measures when its program is chosen
// or edited (target: at most 5 ms).
void BM_GivenIntergreensLargest(benchmark::State& state)
{
    const zenod::Project project = largestProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::givenIntergreens(project.config, 3));
}
BENCHMARK(BM_GivenIntergreensLargest)->Unit(benchmark::kMillisecond);

}  // namespace
