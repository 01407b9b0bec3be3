/*
 * Checks the open project on request and starts the simulator only for a configuration that
 * passes. Both actions read the shared Document when called, so they see its current contents;
 * results and services travel through the Wiring.
 */
#include "shell/tools_area.h"

#include "checker/checker.h"
#include "checker/safety_check.h"
#include "views/pictures/pictures.h"

namespace zenod {

ToolsArea::ToolsArea(Document& document, Prompter& prompter, Wiring wiring)
    : document_(document), prompter_(prompter), wiring_(std::move(wiring))
{
}

void ToolsArea::runTest()
{
    wiring_.showVerdict({QString::fromStdString(checkProject(document_.project).text)});
}

void ToolsArea::startSimulation()
{
    // The QPointer turns null once the window is destroyed, which allows a new start.
    if (simulator_ || (wiring_.editingBusy && wiring_.editingBusy()))
        return;
    if (!checkConfiguration(document_.project.config).passed()) {
        prompter_.tell(std::string(WarningTitle), std::string(SimulationRefusedText), MessageIcon::Warning);
        return;
    }
    // The callback captures this, so this object must outlive its use by the window.
    SimulatorServices services{wiring_.pictures, prompter_, wiring_.fileDialogs, wiring_.programDir,
                               document_.project.plan, QString::fromStdString(document_.currentFile), [this] { document_.modified = true; },
                               document_.project.safety, wiring_.openSimulatorHelp};
    simulator_ = new SimulatorWindow(document_.project.config, simulatorMemory_, std::move(services), &wiring_.window);
    simulator_->show();
}

}  // namespace zenod
