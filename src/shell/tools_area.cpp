#include "shell/tools_area.h"

#include "checker/checker.h"
#include "checker/safety_check.h"
#include "timing/timing_texts.h"
#include "views/pictures/pictures.h"

namespace zenod {

ToolsArea::ToolsArea(Document& document, Prompter& prompter, Wiring wiring)
    : document_(document), prompter_(prompter), wiring_(std::move(wiring))
{
}

void ToolsArea::runTest()
{
    QStringList lines{QString::fromStdString(checkProject(document_.project).text)};
    // Below the verdict, the programs that do not serve their traffic: warnings, never a refusal.
    for (const std::string& warning : saturationWarnings(computeProjectTiming(document_.project)))
        lines.append(QString::fromStdString(warning));
    wiring_.showVerdict(lines);
}

void ToolsArea::startSimulation()
{
    if (simulator_ || (wiring_.editingBusy && wiring_.editingBusy()))
        return;
    if (!checkConfiguration(document_.project.config).passed()) {
        prompter_.tell(std::string(WarningTitle), std::string(SimulationRefusedText), MessageIcon::Warning);
        return;
    }
    SimulatorServices services{wiring_.pictures, prompter_, wiring_.fileDialogs, wiring_.programDir,
                               document_.project.plan, QString::fromStdString(document_.currentFile), [this] { document_.modified = true; },
                               document_.project.safety, wiring_.openSimulatorHelp};
    simulator_ = new SimulatorWindow(document_.project.config, simulatorMemory_, std::move(services), &wiring_.window);
    simulator_->show();
}

}  // namespace zenod
