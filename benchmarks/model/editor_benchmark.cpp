// Each editing command on the largest configuration (63 directions as 21
// tram groups, every program 321 steps with every signal set, every calendar
// slot used), timed with the undo step it records. Target: at most 1 ms a
// command. BM_HistoryMemory*: the bytes 100 undo steps of the largest kinds
// hold (counter "MB"); target at most 8 MB.

#include <benchmark/benchmark.h>

#include <functional>

#include "model/editor.h"
#include "support/scripted_prompter.h"

namespace {

using namespace zenod;

Configuration largest()
{
    Configuration c = Configuration::startValues();
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = static_cast<std::uint8_t>(KindTramLeft + d % 3);
        c.directionChannels[d][CellTramUpperLeft + d % 3] = static_cast<std::uint8_t>(d + 1);
    }
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {s % 2 ? StepIntermediate : StepPhase, 5, 10 + s % 50, 0, 0};
            for (int d = 0; d < DirectionCount; ++d)
                c.stepSignals[p][s][d] = (s + d) % 2 ? SignalRed : SignalGreen;
        }
    for (int p = 0; p < ProgramCount; ++p)
        recomputeStepTimes(c, p);
    for (auto& day : c.calendar)
        for (int slot = 0; slot < SlotCount; ++slot)
            day[slot] = {0, static_cast<std::uint8_t>(slot), 4};
    return c;
}

struct Bench {
    Document doc;
    testing::ScriptedPrompter prompter;
    Editor editor{doc, prompter};
    Bench()
    {
        doc.project.config = largest();
        doc.context = {5, 100, 10};
    }
};

// Times `command`; the untimed undo after each run puts the configuration back.
void timeCommand(benchmark::State& state, const std::function<void(Bench&)>& command)
{
    Bench b;
    for (auto _ : state) {
        command(b);
        state.PauseTiming();
        b.editor.undo();
        b.doc.context = {5, 100, 10};
        state.ResumeTiming();
    }
}

#define EDIT_BENCH(name, body)                                                      \
    void BM_##name(benchmark::State& state) { timeCommand(state, [](Bench& b) body); } \
    BENCHMARK(BM_##name)->Unit(benchmark::kMicrosecond);

EDIT_BENCH(SetCellSignal, { b.editor.setCellSignal(SignalYellow); })
EDIT_BENCH(StepProperties, { b.editor.acceptStepProperties({StepIntermediate, 3, 3}); })
EDIT_BENCH(DeleteStep, { b.editor.deleteStep(); })
EDIT_BENCH(InsertStepBefore, {
    b.doc.project.config.stepTable[5][StepCount - 1][FieldKind] = StepEmpty;
    b.editor.insertStepBefore();
})
EDIT_BENCH(ClearProgram, {
    b.prompter.answers = {Answer::Yes};
    b.editor.clearProgram();
})
EDIT_BENCH(CopyProgram, { b.editor.copyProgram(3); })
EDIT_BENCH(DeleteTramGroup, { b.editor.deleteDirection(); })
EDIT_BENCH(AddTramGroup, {
    b.doc.context.currentDirection = 60;
    b.doc.project.config.directionKind[60] = b.doc.project.config.directionKind[61] = b.doc.project.config.directionKind[62] = KindNone;
    b.editor.addDirection(KindTramLeft);
})
EDIT_BENCH(ResetChannels, { b.editor.resetChannelNumbers(); })
EDIT_BENCH(CellSettings, { b.editor.acceptCellSettings(1, CellTramLower, {64, MonitorOff}); })
EDIT_BENCH(ChannelCount, {
    b.prompter.answers = {Answer::Yes};
    b.editor.changeChannelCount(8);
})
EDIT_BENCH(ChangeCalendarEntry, { b.editor.changeCalendarEntry(3, 5, {5, 30, 7}); })
EDIT_BENCH(CopyDayPlan, { b.editor.copyDayPlan(0, 6); })
EDIT_BENCH(Undo, { b.editor.deleteDirection(); b.editor.undo(); b.editor.redo(); })

// 100 undo steps of one command, each on the largest configuration.
void historyMemory(benchmark::State& state, const std::function<void(Bench&)>& command)
{
    double megabytes = 0;
    for (auto _ : state) {
        Bench b;
        const Configuration full = largest();
        for (int i = 0; i < 100; ++i) {
            b.doc.project.config = full;  // every step has the most to keep
            b.doc.context = {5, 0, 0};
            command(b);
        }
        if (b.editor.history().size() != 100)
            state.SkipWithError("not 100 undo steps");
        megabytes = static_cast<double>(b.editor.history().memoryBytes()) / (1024.0 * 1024.0);
    }
    state.counters["MB"] = megabytes;
}

void BM_HistoryMemoryDeleteTramGroup(benchmark::State& state)
{
    historyMemory(state, [](Bench& b) { b.editor.deleteDirection(); });
}
BENCHMARK(BM_HistoryMemoryDeleteTramGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HistoryMemoryClearProgram(benchmark::State& state)
{
    historyMemory(state, [](Bench& b) {
        b.prompter.answers = {Answer::Yes};
        b.editor.clearProgram();
    });
}
BENCHMARK(BM_HistoryMemoryClearProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HistoryMemoryChannelCount(benchmark::State& state)
{
    historyMemory(state, [](Bench& b) {
        b.prompter.answers = {Answer::Yes};
        b.editor.changeChannelCount(8);
    });
}
BENCHMARK(BM_HistoryMemoryChannelCount)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
