// The commissioning report and the diagram export of the largest
// configuration: 63 directions, 16 programs of 321 steps, every calendar
// slot in use. Targets: the report in 2 s, one program's diagram in 300 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "report/diagram_export.h"
#include "report/report_pdf.h"
#include "views/pictures/pictures.h"

using namespace zenod;

namespace {

// Times the PDF report and the diagram export on one synthetic configuration that largest fills by
// formula, so each run gets the same input. Report builds the content and renders it, Diagram
// produces a finished file in one of three formats, and DiagramPicture stops at the drawing, which
// lets the encoding cost be told apart. They share one set of pictures, loaded on first use, and
// main creates the Qt application before any of them runs.
Configuration largest()
{
    Configuration c = Configuration::startValues();
    for (int d = 0; d < DirectionCount; ++d) {
        // Directions 0, 3, 6 and so on up to 60 are transport: 21 of the 63.
        c.directionKind[d] = d % 3 == 0 ? KindTransport : KindPedestrian;
        // The first channel differs for each direction, from 1 to 63; the other two are the same
        // for all.
        c.directionChannels[d] = {std::uint8_t(d % 64 + 1), 2, 3, 0, 0, 0, 0};
        c.directionControl[d] = {2, 0, 1, 0, 0, 0, 0};
    }
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s) {
            c.stepTable[p][s] = {s % 2 == 0 ? StepPhase : StepIntermediate, 5, 20, 0, 0};
            // Signals cycle through 1 to 7 and shift by one with each step, so neighbouring cells
            // always differ: step 0 gives direction 6 a 7 and direction 7 a 1.
            for (int d = 0; d < DirectionCount; ++d)
                c.stepSignals[p][s][d] = std::uint8_t(1 + (s + d) % 7);
        }
    for (int day = 0; day < DayCount; ++day)
        for (int slot = 0; slot < SlotCount; ++slot)
            c.calendar[day][slot] = {std::uint8_t(slot * 2), std::uint8_t(slot), std::uint8_t(2 + slot % 15)};
    return c;
}

const Pictures& pictures()
{
    static Pictures loaded;
    // Being the initializer of a static, load runs on the first call only.
    static const std::string error = loaded.load();
    return loaded;
}

void Report(benchmark::State& state)
{
    const Configuration config = largest();
    int pages = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ReportDocument document =
            renderReport(buildReportContent(config, {"/tmp/largest.ptm", "01.01.2025 00:00"}), config, pictures());
        pages = document.pages;
        bytes = std::size_t(document.pdf.size());
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(Report)->Unit(benchmark::kMillisecond)->Iterations(3);

void Diagram(benchmark::State& state)
{
    const Configuration config = largest();
    // The number given by Arg at registration, turned back into the enum.
    const auto format = DiagramFormat(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = std::size_t(diagramFile(config, ProgramCount - 1, pictures(), format, {"largest.ptm", "01.01.2026 00:00"}).size());
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(Diagram)
    ->Unit(benchmark::kMillisecond)
    ->Arg(int(DiagramFormat::Png))
    ->Arg(int(DiagramFormat::Svg))
    ->Arg(int(DiagramFormat::Pdf))
    ->ArgName("png0_svg1_pdf2");

// The drawing alone, without the PNG encoding.
void DiagramPicture(benchmark::State& state)
{
    const Configuration config = largest();
    for (auto _ : state)
        benchmark::DoNotOptimize(diagramPicture(config, ProgramCount - 1, pictures()));
}
BENCHMARK(DiagramPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; it lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
