#include "shell/tools_area.h"

#include "checker/checker.h"
#include "checker/intergreen_calculation.h"
#include "checker/safety_check.h"
#include "model/text_format.h"
#include "shell/shell_texts.h"
#include "timing/timing_texts.h"
#include "views/pictures/pictures.h"

namespace zenod {

ToolsArea::ToolsArea(Document& document, Prompter& prompter, Wiring wiring)
    : document_(document), prompter_(prompter), wiring_(std::move(wiring))
{
}

void ToolsArea::runTest()
{
    QStringList lines;
    for (const std::string& line : verdictLines(document_.project.config, reviewProject(document_.project)))
        lines << QString::fromStdString(line);
    // The programs that do not serve their traffic: warnings, never a refusal,
    // above the last line (whether the safety tables were checked).
    const std::vector<std::string> saturation = saturationWarnings(computeProjectTiming(document_.project));
    for (std::size_t k = 0; k < saturation.size(); ++k)
        lines.insert(std::max<qsizetype>(0, lines.size() - 1), QString::fromStdString(saturation[k]));
    wiring_.showVerdict(lines);
}

bool ToolsArea::discardUnreadSafety()
{
    const std::optional<UnreadCompanion>& unread = document_.project.unreadSafety;
    if (!unread)
        return false;
    if (prompter_.ask(std::string(shelltext::DiscardSafetyTitle),
                      formatText(shelltext::DiscardSafetyQuestion, {unread->path, unread->reason}),
                      MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
        return false;
    // Empty tables of its own: the save replaces the file, which writeProject
    // keeps aside first because it does not read.
    document_.project.unreadSafety.reset();
    document_.project.safety = SafetyTable::empty();
    document_.modified = true;
    runTest();
    return true;
}


void ToolsArea::startSimulation()
{
    if (simulator_ || (wiring_.editingBusy && wiring_.editingBusy()))
        return;
    if (!checkConfiguration(document_.project.config).passed()) {
        prompter_.tell(std::string(WarningTitle), std::string(SimulationRefusedText), MessageIcon::Warning);
        return;
    }
    // The run is watched against the tables "Тест" holds the programs to.
    std::optional<SafetyTable> held;
    if (document_.project.safety)
        held = heldSafetyTable(document_.project.config, *document_.project.safety);
    SimulatorServices services{wiring_.pictures, prompter_, wiring_.fileDialogs, wiring_.programDir,
                               document_.project.plan, QString::fromStdString(document_.currentFile), [this] { document_.modified = true; },
                               std::move(held), wiring_.openSimulatorHelp};
    simulator_ = new SimulatorWindow(document_.project.config, simulatorMemory_, std::move(services), &wiring_.window);
    simulator_->show();
}

}  // namespace zenod
