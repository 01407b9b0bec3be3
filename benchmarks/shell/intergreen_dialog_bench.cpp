// "Расчёт промежуточных времён": opening the dialog on the example project
// with its plan until it has been painted (target: 200 ms), and one move of
// the pointer over the plan while a scale is being measured, with the
// repaint it causes (it must follow the mouse: well under a 16 ms frame).
// For scale, opening it on 63 directions with every pair calculated.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>

#include "crossroads.h"
#include "crossroads_plan.h"
#include "shell/intergreen_dialog.h"
#include "shell/launcher.h"
#include "support/scripted_prompter.h"
#include "views/pictures/pictures.h"

using namespace zenod;

namespace {

struct Fixture {
    Pictures pictures;
    testing::ScriptedPrompter prompter;
    QTemporaryDir programDir;
    Document document;
    std::unique_ptr<Editor> editor;
    Fixture()
    {
        pictures.load();
        document.project.config = examples::buildCrossroads();
        document.project.plan = examples::crossroadsPlanFileBytes(document.project.config.directionKind);
        document.project.safety = examples::buildCrossroadsSafety(document.project.config);
        editor = std::make_unique<Editor>(document, prompter);
    }
    std::unique_ptr<IntergreenDialog> open()
    {
        auto dialog = std::make_unique<IntergreenDialog>(
            document, *editor, IntergreenDialog::Wiring{pictures, programDir.path().toStdString(), {}});
        dialog->show();
        QApplication::processEvents();
        // Everything painted once, as the screen shows it.
        const QPixmap shown = dialog->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        return dialog;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenIntergreenDialogOnTheExample(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        auto dialog = f.open();
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenIntergreenDialogOnTheExample)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_PointerMovesOverThePlan(benchmark::State& state)
{
    Fixture& f = fixture();
    auto dialog = f.open();
    dialog->setPick(IntergreenDialog::Pick::Scale);
    IntergreenPlanCanvas* canvas = dialog->canvas();
    QMouseEvent first(QEvent::MouseButtonPress, QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &first);  // the scale's first point: the line follows the pointer
    // The frame the paint event draws: the plan, the marks and the line to the pointer.
    QImage frame(canvas->size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const QPointF at(50 + step % 400, 80 + (step * 7) % 400);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(canvas, &move);
        QPainter painter(&frame);
        canvas->render(painter);
    }
    if (!canvas->marks().scaleStart)
        state.SkipWithError("no scale being measured");
}
BENCHMARK(BM_PointerMovesOverThePlan)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// 63 directions, every ordered pair conflicting and calculated.
void BM_OpenIntergreenDialogOn63Directions(benchmark::State& state)
{
    Fixture& f = fixture();
    const Project example = f.document.project;
    Configuration& c = f.document.project.config;
    for (int d = 0; d < DirectionCount; ++d)
        c.directionKind[d] = d % 5 == 4 ? KindPedestrian : KindTransport;
    SafetyTable table = SafetyTable::empty();
    IntergreenGeometry& g = table.geometry.emplace();
    g.scaleMetresPerPixel = 0.1;
    for (int i = 0; i < DirectionCount; ++i) {
        g.directions[i].stopLine = PlanPoint{double(i * 7 % 500), double(i * 13 % 500)};
        for (int j = 0; j < DirectionCount; ++j)
            if (i != j) {
                table.setConflict(i, j, true);
                g.pairs[{i, j}].point = PlanPoint{double((i * 31 + j * 17) % 500), double((i * 19 + j * 29) % 500)};
            }
    }
    pickDistances(g);
    f.document.project.safety = table;
    for (auto _ : state) {
        auto dialog = f.open();
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        if (dialog->pairsTable()->rowCount() != DirectionCount * (DirectionCount - 1))
            state.SkipWithError("not every pair in the table");
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    f.document.project = example;
}
BENCHMARK(BM_OpenIntergreenDialogOn63Directions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
