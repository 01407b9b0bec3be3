#include "shell/step_findings.h"

#include "checker/safety_check.h"

namespace zenod {

void StepFindings::update(const Project& project, int program)
{
    const bool inside = program >= 0 && program < ProgramCount;
    const Configuration& config = project.config;
    if (measured_ && program == program_ && project.safety == safety_ && config.directionKind == kinds_ &&
        (!inside || (config.stepTable[program] == steps_ && config.stepSignals[program] == signals_)))
        return;
    measured_ = true;
    program_ = program;
    safety_ = project.safety;
    kinds_ = config.directionKind;
    flagged_.reset();
    texts_.clear();
    if (!inside)
        return;
    steps_ = config.stepTable[program];
    signals_ = config.stepSignals[program];
    if (!project.safety)
        return;
    for (const SafetyFinding& finding : checkProgramSafety(config, *project.safety, program)) {
        flagged_.set(std::size_t(finding.step));
        QString& text = texts_[finding.step];
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(safetyFindingText(config, finding));
    }
}

QString StepFindings::textOf(int step) const
{
    const auto found = texts_.find(step);
    return found == texts_.end() ? QString() : found->second;
}

}  // namespace zenod
