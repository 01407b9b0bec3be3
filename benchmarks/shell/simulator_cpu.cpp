// The simulator window's processor share while a simulation runs: the
// example project with 20 heads on its plan, "Пуск", then N seconds of the
// window's own event loop (default 60). Prints the process's processor time
// over the wall time. Target: at most 3 % of one core.
//
// Usage: simulator_cpu [seconds]   (run under a real display for a real
// figure: xvfb-run -a, or DISPLAY=:N with QT_QPA_PLATFORM=xcb)

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

#include "crossroads.h"
#include "crossroads_plan.h"
#include "dialogs/file_dialogs.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "simulator/plan_file.h"
#include "simulator/simulator_window.h"
#include "views/pictures/pictures.h"
#include "support/scripted_prompter.h"

using namespace zenod;

namespace {

class NoFileDialogs : public ProjectFileDialogs {
public:
    std::optional<QString> chooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
};

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    Pictures pictures;
    if (const std::string error = pictures.load(); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QTemporaryDir programDir;
    const Configuration config = examples::buildCrossroads();
    // The example's heads and more of its directions beside them, 20 in all.
    PlanObjects plan = examples::buildCrossroadsPlan(config.directionKind);
    auto countHeads = [&] {
        int heads = 0;
        for (const PlanObject& object : plan.objects())
            heads += object.isHead() ? 1 : 0;
        return heads;
    };
    const int mountable[] = {0, 1, 2, 3, 4, 7};
    for (int k = 0; countHeads() < 20; ++k)
        plan.mountHead(config.directionKind, mountable[k % 6], 20 + 55 * (k % 8), 380 + 60 * (k / 8));
    const int heads = countHeads();
    Bytes projectPlan = planFileBytes(plan);

    testing::ScriptedPrompter prompter;
    NoFileDialogs dialogs;
    SimulatorMemory memory;
    SimulatorWindow window(config, memory,
                           {pictures, prompter, dialogs, pathOf(programDir.path()), projectPlan, QString(), [] {}});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.controls().startButton->click();

    QElapsedTimer wall;
    wall.start();
    const double before = processorSeconds();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double used = processorSeconds() - before;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    std::printf("heads %d, %.1f s running: processor %.3f s = %.2f %% of one core\n", heads, elapsed, used,
                100.0 * used / elapsed);
    return 0;
}
