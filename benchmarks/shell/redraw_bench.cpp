// One pass of the 150 ms redraw for each drawn tab, on a full configuration,
// and a click on a grid until its editing dialog is shown (target: 30 ms);
// opening "Конфликты" on 63 directions with a full matrix (target: 50 ms);
// a flow typed into "Расчёт цикла" until the tab shows its figures (target:
// 20 ms, one redraw).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "dialogs/editing_dialog.h"
#include "views/image_view.h"

#include "shell/launcher.h"
#include "shell/conflicts_area.h"
#include "shell/editing_area.h"
#include "shell/timing_area.h"
#include "shell/main_window.h"
#include "views/pictures/pictures.h"
#include "support/scripted_prompter.h"

using namespace zenod;

namespace {

class NoLauncher : public Launcher {
public:
    bool openFile(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
    bool startProgram(const QString&) override { return true; }
};

Document fullDocument()
{
    Document doc;
    Configuration& c = doc.project.config;
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionKind[d] = d % 3 == 0 ? KindTransport : KindPedestrian;
        c.directionChannels[d] = {static_cast<std::uint8_t>(d % 64 + 1), 2, 3, 0, 0, 0, 0};
        c.directionControl[d] = {2, 0, 1, 0, 0, 0, 0};
    }
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {1 + s % 4, 5, 20, 0, 0};
            for (int d = 0; d < DirectionCount; ++d)
                c.stepSignals[p][s][d] = static_cast<std::uint8_t>(1 + (s + d) % 7);
        }
    return doc;
}

struct Fixture {
    Pictures pictures;
    testing::ScriptedPrompter prompter;
    NoLauncher launcher;
    Document document = fullDocument();
    std::unique_ptr<MainWindow> window;
    Fixture()
    {
        pictures.load();
        window = std::make_unique<MainWindow>(
            document, MainWindow::Services{prompter, launcher, pictures, defaultAboutSettings(), "/tmp"});
        window->show();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void redrawTab(benchmark::State& state, MainTab tab)
{
    Fixture& f = fixture();
    f.window->showTab(tab);
    for (auto _ : state)
        f.window->redrawPass();
}

void BM_RedrawDirectionsTab(benchmark::State& state) { redrawTab(state, MainTab::Directions); }
void BM_RedrawProgramsTab(benchmark::State& state) { redrawTab(state, MainTab::Programs); }
BENCHMARK(BM_RedrawDirectionsTab)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_RedrawProgramsTab)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// A left click at `canvas` of a grid until the dialog it opens has been
// shown and painted; closing it is not timed.
void clickToDialog(benchmark::State& state, MainTab tab, ImageView* MainControls::*view, QPoint canvas)
{
    Fixture& f = fixture();
    f.window->showTab(tab);
    f.window->redrawPass();
    ImageView* target = f.window->controls().*view;
    for (auto _ : state) {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->contentsRect().topLeft() + canvas);
        QApplication::processEvents();
        EditingDialog* dialog = f.window->editing().editingDialog();
        if (!dialog || !dialog->isVisible()) {
            state.SkipWithError("no dialog opened");
            break;
        }
        state.PauseTiming();
        dialog->reject();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ClickToStepDialog(benchmark::State& state)
{
    clickToDialog(state, MainTab::Programs, &MainControls::diagramView, {63 * 2 + 30, 40});
}
void BM_ClickToCellDialog(benchmark::State& state)
{
    clickToDialog(state, MainTab::Programs, &MainControls::diagramView, {63 * 2 + 30, 33 * 3 + 15});
}
void BM_ClickToDirectionCellDialog(benchmark::State& state)
{
    clickToDialog(state, MainTab::Directions, &MainControls::directionTableView, {63 + 15, 33 + 15});
}
BENCHMARK(BM_ClickToStepDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToCellDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToDirectionCellDialog)->Unit(benchmark::kMillisecond);

// Every pair of directions conflicting, with an intergreen time each way,
// and a minimum green for each: the most the grid can show.
SafetyTable fullMatrix()
{
    SafetyTable table = SafetyTable::empty();
    for (int i = 0; i < DirectionCount; ++i) {
        for (int j = 0; j < DirectionCount; ++j)
            if (i != j) {
                table.setConflict(i, j, true);
                table.setIntergreen(i, j, (i + j) % 256);
            }
        table.minGreen[i] = static_cast<std::uint8_t>(i + 1);
    }
    return table;
}

// The safety tables of the fixture's document for one benchmark only: the
// others measure a project without them.
struct MatrixInDocument {
    Document& document;
    explicit MatrixInDocument(Document& d) : document(d) { document.project.safety = fullMatrix(); }
    ~MatrixInDocument() { document.project.safety.reset(); }
};

// From another tab to "Конфликты" showing tables it has not shown before (as
// after opening a project): the redraw pass that builds the grid and the
// painting of the grid, everything the user waits for.
void BM_OpenConflictsTab(benchmark::State& state)
{
    Fixture& f = fixture();
    const MatrixInDocument matrix(f.document);
    ConflictsGrid* grid = f.window->conflicts().grid();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        f.window->showTab(MainTab::Directions);
        QApplication::processEvents();
        flip = !flip;
        f.document.project.safety->setConflict(0, 1, flip);  // tables the grid has not shown
        state.ResumeTiming();
        f.window->showTab(MainTab::Conflicts);
        f.window->redrawPass();
        grid->viewport()->repaint();
    }
    if (grid->directions().size() != DirectionCount)
        state.SkipWithError("not every direction in the grid");
}
BENCHMARK(BM_OpenConflictsTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The redraw pass while "Конфликты" is shown and nothing changed.
void BM_RedrawConflictsTab(benchmark::State& state)
{
    const MatrixInDocument matrix(fixture().document);
    redrawTab(state, MainTab::Conflicts);
}
BENCHMARK(BM_RedrawConflictsTab)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Flows for every transport direction of every program 4..16, for one
// benchmark only.
struct TrafficInDocument {
    Document& document;
    explicit TrafficInDocument(Document& d) : document(d)
    {
        TrafficTable traffic;
        for (int p = FixedProgramCount; p < ProgramCount; ++p) {
            traffic.programs[p].present = true;
            for (int dir = 0; dir < DirectionCount; ++dir)
                if (document.project.config.directionKind[dir] == KindTransport)
                    traffic.programs[p].flowVehPerHour[dir] = 100 + dir;
        }
        document.project.traffic = traffic;
    }
    ~TrafficInDocument() { document.project.traffic.reset(); }
};

// A flow committed in the directions table of "Расчёт цикла" (the cell's
// editor closed with Enter) until the tab's figures and bars are drawn
// again: the editor command, the timing of the program and the tables.
void BM_TypeAFlowInTheTimingTab(benchmark::State& state)
{
    Fixture& f = fixture();
    const TrafficInDocument traffic(f.document);
    f.window->showTab(MainTab::Timing);
    f.window->redrawPass();
    TimingArea& tab = f.window->timing();
    QTableWidget* table = tab.directionTable();
    if (table->rowCount() == 0) {
        state.SkipWithError("no direction in the table");
        return;
    }
    int flow = 300;
    for (auto _ : state) {
        flow = flow == 300 ? 301 : 300;
        table->item(0, TimingArea::ColumnFlow)->setText(QString::number(flow));
        QApplication::processEvents();
        table->viewport()->repaint();
        tab.phaseTable()->viewport()->repaint();
    }
    if (table->item(0, TimingArea::ColumnFlow)->text() != QString::number(flow))
        state.SkipWithError("the flow typed is not shown");
    state.counters["directions"] = table->rowCount();
    state.counters["phases"] = tab.phaseTable()->rowCount();
}
BENCHMARK(BM_TypeAFlowInTheTimingTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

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
