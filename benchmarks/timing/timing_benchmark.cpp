// Webster's timing of the thirteen programs 4..16 of the largest
// configuration: 63 transport directions, each with a flow and a minimum
// green in every program, 321 steps a program (Phase and Intermediate steps
// in turn), the green moving on one direction a phase so that every phase
// has its own critical direction. From the Project, as the window, the
// check and the command line compute it.
// Target: at most 1 ms.

#include <benchmark/benchmark.h>

#include "timing/signal_timing.h"

namespace {

zenod::Project largestProject()
{
    using namespace zenod;
    Project project;
    Configuration& c = project.config;
    for (int d = 0; d < DirectionCount; ++d)
        c.directionKind[d] = KindTransport;
    project.traffic = TrafficTable{};
    project.safety = SafetyTable::empty();
    for (int d = 0; d < DirectionCount; ++d) {
        project.traffic->directionPresent[d] = true;
        project.traffic->directions[d].lanes = 1 + d % 3;
        project.safety->minGreen[d] = 8;
    }
    for (int p = FixedProgramCount; p < ProgramCount; ++p) {
        ProgramTraffic& program = project.traffic->programs[p];
        program.present = true;
        program.cycleMaxSeconds = MaxTrafficCycle;
        for (int d = 0; d < DirectionCount; ++d)
            program.flowVehPerHour[d] = 5.0 + d;
        for (int s = 0; s < StepCount; ++s) {
            const bool phase = s % 2 == 0;
            c.stepTable[p][s] = {phase ? StepPhase : StepIntermediate, 5, phase ? 10 : 3, 0, 0};
            c.stepSignals[p][s].fill(SignalRed);
            c.stepSignals[p][s][(s / 2) % DirectionCount] = phase ? SignalGreen : SignalYellow;
        }
    }
    return project;
}

void BM_TimingOfEveryProgram(benchmark::State& state)
{
    const zenod::Project project = largestProject();
    if (zenod::computeProjectTiming(project).size() != 13) {
        state.SkipWithError("the benchmark project must give thirteen programs");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(zenod::computeProjectTiming(project));
}
BENCHMARK(BM_TimingOfEveryProgram)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The share of the whole that reads the project into the inputs.
void BM_TimingInputs(benchmark::State& state)
{
    const zenod::Project project = largestProject();
    for (auto _ : state)
        for (int p = zenod::FixedProgramCount; p < zenod::ProgramCount; ++p)
            benchmark::DoNotOptimize(zenod::timingInputFor(project, p));
}
BENCHMARK(BM_TimingInputs)->Unit(benchmark::kMicrosecond);
}  // namespace
