#include "shell/tools_area.h"

#include "checker/checker.h"
#include "views/pictures/pictures.h"

namespace zenod {

ToolsArea::ToolsArea(Document& document, Prompter& prompter, Parts parts)
    : document_(document), prompter_(prompter), parts_(std::move(parts))
{
}

void ToolsArea::runTest()
{
    parts_.showVerdict({QString::fromStdString(checkConfiguration(document_.config).text)});
}

void ToolsArea::startSimulation()
{
    if (simulator_ || (parts_.editingBusy && parts_.editingBusy()))
        return;
    if (!checkConfiguration(document_.config).passed()) {
        prompter_.tell(std::string(WarningTitle), std::string(SimulationRefusedText), MessageIcon::Warning);
        return;
    }
    SimulatorServices services{parts_.pictures, prompter_, parts_.fileDialogs, parts_.programDir,
                               QString::fromStdString(document_.currentFile), [this] { document_.modified = true; }};
    simulator_ = new SimulatorWindow(document_.config, simulatorMemory_, std::move(services), &parts_.window);
    simulator_->show();
}

}  // namespace zenod
