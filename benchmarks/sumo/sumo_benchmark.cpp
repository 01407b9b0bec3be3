// The example project in SUMO: its export including netconvert (target:
// 1 s), and the evaluation of its day program, 60 simulated minutes after
// the warm-up (target: 3 s). Both run SUMO's programs as processes, as the
// window and zenod-cli do.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include "crossroads.h"
#include "sumo/sumo_job.h"

using namespace zenod;
using namespace zenod::sumo;

namespace {

void waitFor(SumoJob& job)
{
    QEventLoop loop;
    QObject::connect(&job, &SumoJob::finished, &loop, &QEventLoop::quit);
    if (job.isRunning())
        loop.exec();
}

void BM_ExportExample(benchmark::State& state)
{
    const Configuration config = examples::buildCrossroads();
    const TrafficTable traffic = examples::buildCrossroadsTraffic();
    const SumoSearch search = findSumo({});
    if (!search.tools) {
        state.SkipWithError("SUMO is not installed");
        return;
    }
    QTemporaryDir folder;
    for (auto _ : state) {
        SumoJob job;
        job.startExport(config, traffic, folder.path(), "crossroads", search);
        waitFor(job);
        if (!job.error().isEmpty() || !job.exportResult().networkBuilt)
            state.SkipWithError(job.error().toStdString().c_str());
    }
}
BENCHMARK(BM_ExportExample)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_EvaluateExampleHour(benchmark::State& state)
{
    const Configuration config = examples::buildCrossroads();
    const TrafficTable traffic = examples::buildCrossroadsTraffic();
    const SumoSearch search = findSumo({});
    if (!search.tools) {
        state.SkipWithError("SUMO is not installed");
        return;
    }
    for (auto _ : state) {
        SumoJob job;
        job.startEvaluation(config, traffic, static_cast<int>(state.range(0)), DefaultEvaluationMinutes, DefaultSeed,
                            *search.tools);
        waitFor(job);
        if (!job.error().isEmpty())
            state.SkipWithError(job.error().toStdString().c_str());
    }
}
// Programs 4 (day, 77 s) and 5 (peak, 110 s, tram turning phase).
BENCHMARK(BM_EvaluateExampleHour)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
