// The Editor's commands for where each direction drives: the approaches of
// the intersection, a direction's approach, movements and crossing, and the
// split of a flow between the movements. Every one is an edit of the
// traffic (editTraffic), one undo step.

#include <algorithm>
#include <set>

#include "edit_texts.h"
#include "editor.h"
#include "text_format.h"

namespace zenod {

namespace {

bool validRouteDirection(int d) { return d >= 0 && d < DirectionCount; }

}  // namespace

bool Editor::setApproaches(const std::vector<std::string>& names)
{
    const std::set<std::string> distinct(names.begin(), names.end());
    const bool fits = !names.empty() && static_cast<int>(names.size()) <= MaxApproaches &&
                      distinct.size() == names.size() &&
                      std::all_of(names.begin(), names.end(), [](const std::string& n) {
                          return !n.empty() && n.size() <= MaxApproachNameBytes;
                      });
    if (!fits) {
        prompter_.tell(std::string(edit::ApproachesTitle),
                       formatText(edit::ApproachesRefused,
                                  {std::to_string(MaxApproaches), std::to_string(MaxApproachNameBytes)}),
                       MessageIcon::Warning);
        return false;
    }
    editTraffic(edit::NameApproaches, [&](TrafficTable& table) {
        table.approaches = names;
        const int count = static_cast<int>(names.size());
        for (TrafficDirection& direction : table.directions) {
            if (direction.approach >= count)
                direction.approach = -1;
            if (direction.crossing >= count)
                direction.crossing = -1;
        }
        return true;
    });
    return true;
}

void Editor::setApproach(int d, int approach)
{
    if (!validRouteDirection(d) || approach < -1 || approach >= MaxApproaches)
        return;
    editTraffic(edit::NameApproach, [&](TrafficTable& table) {
        if (approach >= static_cast<int>(table.approaches.size()))
            return false;
        table.directionPresent[d] = true;
        table.directions[d].approach = approach;
        return true;
    });
}

void Editor::setMovements(int d, const std::vector<Movement>& movements)
{
    if (!validRouteDirection(d))
        return;
    std::vector<Movement> distinct;
    for (Movement m : movements)
        if (std::find(distinct.begin(), distinct.end(), m) == distinct.end())
            distinct.push_back(m);
    editTraffic(edit::NameMovements, [&](TrafficTable& table) {
        table.directionPresent[d] = true;
        table.directions[d].movements = distinct;
        return true;
    });
}

void Editor::setCrossing(int d, int approach)
{
    if (!validRouteDirection(d) || approach < -1 || approach >= MaxApproaches)
        return;
    editTraffic(edit::NameCrossing, [&](TrafficTable& table) {
        if (approach >= static_cast<int>(table.approaches.size()))
            return false;
        table.directionPresent[d] = true;
        table.directions[d].crossing = approach;
        return true;
    });
}

void Editor::setSplit(int p, int d, const std::vector<std::pair<Movement, double>>& split)
{
    if (p < FixedProgramCount || p >= ProgramCount || !validRouteDirection(d))
        return;
    if (!std::all_of(split.begin(), split.end(), [](const auto& s) { return s.second >= 0.0 && s.second <= 1.0; }))
        return;
    // Shares by movement, in the movements' own order (as the file reads them back).
    std::vector<std::pair<Movement, double>> sorted = split;
    std::sort(sorted.begin(), sorted.end());
    editTraffic(edit::NameSplit, [&](TrafficTable& table) {
        table.programs[p].present = true;
        table.programs[p].split[d] = sorted;
        return true;
    });
}

bool Editor::replaceProgram(int p, const Configuration& from, std::string_view name)
{
    if (p < FixedProgramCount || p >= ProgramCount)
        return false;
    const bool changed = record(name, [&](auto&) {
        Configuration& config = document_.project.config;
        config.stepTable[p] = from.stepTable[p];
        config.stepSignals[p] = from.stepSignals[p];
        recomputeStepTimes(config, p);
        normaliseCallRows(config);
        return true;
    });
    if (changed)
        document_.modified = true;
    return true;
}

}  // namespace zenod
