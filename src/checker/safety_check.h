#pragma once
// The safety check: every program 4..16 against the project's conflict
// matrix, intergreen times and minimum greens, at the shortest times the
// Controller can run each step (a phase may end at its Tmin when a call
// shortens it, a ТВП step without a call is passed over in no time, an
// intermediate step runs its Tmain). The cycle is closed: the last step is
// followed by the first.
//
// What the simulation engine can show is always one of the step sequences
// considered here, each step at least this long, so every violation a run
// meets is among the findings (the property test of the simulator holds the
// two together).

#include <string>
#include <vector>

#include "checker.h"
#include "model/document.h"
#include "model/safety_table.h"

namespace zenod {

enum class SafetyRule : int {
    SharedRightOfWay = 1,  // two conflicting directions have right of way in the same step
    ShortIntergreen = 2,   // j's right of way starts less than IG(i, j) after i's ends
    ShortGreen = 3,        // a right of way shorter than the direction's minimum green
    BelowRequired = 4,     // a matrix intergreen below the pair's computed (or the engineer's own) time
};

// Indices as in the Configuration (program 0..15, step 0..320, direction
// 0..62); the texts show them + 1.
struct SafetyFinding {
    SafetyRule rule = SafetyRule::SharedRightOfWay;
    int program = 0;
    // SharedRightOfWay: the step; ShortIntergreen: the step where `to`'s
    // right of way starts, also after ТВП steps holding it that may be passed
    // over (not reported when `from` has right of way in that step: that is
    // SharedRightOfWay); ShortGreen: the step where it starts.
    int step = 0;
    // SharedRightOfWay: the pair, lower index first; ShortIntergreen: from i
    // to j; ShortGreen: the direction in `from`, -1 in `to`.
    int from = 0;
    int to = -1;
    int required = 0;  // seconds: IG(i, j) or the minimum green; 0 for SharedRightOfWay
    int actual = 0;    // seconds the program can give (BelowRequired: the matrix value); 0 for SharedRightOfWay
    // BelowRequired: the required time is the engineer's own, not the computed one.
    bool ownRequired = false;

    bool operator==(const SafetyFinding&) const = default;
};

// The shortest whole seconds step `row` runs when it is shown: a phase its
// Tmin or Tmain, whichever is shorter, when `callsPossible` (a ТВП
// direction exists, so a waiting call can cut it short), else its Tmain;
// every other step its Tmain. A time of 0 counts down from 256, as the
// Controller's 8-bit counters do. A ТВП step may also be passed over (no
// time at all, its signals never shown); the check takes care of that.
int shortestShownSeconds(const StepRow& row, bool callsPossible);
// Whether a call can ever wait in this configuration: a ТВП direction exists.
bool callsPossible(const Configuration& config);

// Every finding: first the pairs whose matrix value is below the time
// calculated from the geometry (program and step -1), then by program,
// step, rule and pair. A pair with geometry holds the programs to its
// required time (planIntergreens) when the matrix gives less or nothing, a
// pedestrian direction to its crossing's least green. Directions that are
// not counted (or are call panels) are never part of one.
std::vector<SafetyFinding> checkSafety(const Configuration& config, const SafetyTable& table);

// One finding in the words of the checker's verdicts, numbers as on screen.
std::string safetyFindingText(const SafetyFinding& finding);

// The safety findings as a verdict: the passing verdict when there are
// none, otherwise CheckRule::Safety with one finding a line (at most
// MaxVerdictFindings, then a line saying how many more).
inline constexpr int MaxVerdictFindings = 20;
Verdict safetyVerdict(const std::vector<SafetyFinding>& findings);

// The whole check of a project: the configuration's rules first; when they
// pass and the project has safety tables, the safety check. A project
// without them gets exactly checkConfiguration's verdict.
Verdict checkProject(const Project& project);

}  // namespace zenod
