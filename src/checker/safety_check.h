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

#include <array>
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

// The findings of one program (0..15) alone, in checkSafety's order; none
// for the fixed programs 1..3, which the check does not hold to the tables.
std::vector<SafetyFinding> checkProgramSafety(const Configuration& config, const SafetyTable& table, int program);

// The intergreen a program really gives a pair of directions: over its
// closed cycle, at the shortest times the check runs each step (the same
// walk as ShortIntergreen's), the least seconds from the end of `from`'s
// right of way to the start of `to`'s, and the step where `to`'s starts
// after it. None when the program never starts `to`'s right of way after
// `from`'s has ended (or always starts it while `from` still has it: that
// is SharedRightOfWay).
inline constexpr int NoGivenIntergreen = -1;
struct GivenIntergreen {
    int shortestSeconds = NoGivenIntergreen;
    int atStep = -1;  // 0..320; -1 with NoGivenIntergreen

    bool operator==(const GivenIntergreen&) const = default;
};
struct ProgramIntergreens {
    int program = 0;  // 0..15
    // [from][to], directions 0..62 as in the Configuration.
    std::array<std::array<GivenIntergreen, DirectionCount>, DirectionCount> pairs{};
};
// Every ordered pair of the directions the engine hands out; nothing for
// the fixed programs 1..3.
ProgramIntergreens givenIntergreens(const Configuration& config, int program);
// One finding in the words of the checker's verdicts: programs and steps
// numbered from 1, directions as the direction table labels them
// (directionLabel).
std::string safetyFindingText(const Configuration& config, const SafetyFinding& finding);

// The findings for the window and the report: the findings of one rule,
// program and pair (with the same seconds) in consecutive steps make one
// line with the range of steps ("Такты №3–5"); lines in the order of their
// first step. Every finding is there, nothing is cut off.
std::vector<std::string> joinedSafetyFindingTexts(const Configuration& config,
                                                  const std::vector<SafetyFinding>& findings);

// The safety findings as a verdict: the passing verdict when there are
// none, otherwise CheckRule::Safety with one finding a line (at most
// MaxVerdictFindings, then a line saying how many more).
inline constexpr int MaxVerdictFindings = 20;
Verdict safetyVerdict(const Configuration& config, const std::vector<SafetyFinding>& findings);

// The whole check of a project, as "Тест", the report and the command line
// show it.
struct ProjectCheck {
    // The configuration's rules; when they pass and the project has safety
    // tables, the safety findings (safetyVerdict). What `zenod-cli check`
    // prints on standard output.
    Verdict verdict;
    std::vector<SafetyFinding> findings;  // when the tables were checked
    // A companion file is there but did not read (Project::unreadSafety):
    // the project must not pass, whatever `verdict` says.
    bool safetyUnread = false;
    // Conflicting pairs of the used directions without an intergreen time,
    // one line a pair. They do not block.
    std::vector<std::string> warnings;
    // The last line of every verdict: checked and clean, not set, the number
    // of findings, not checked while the rules fail, or the unread file.
    std::string safetyLine;

    bool passed() const { return verdict.passed() && !safetyUnread; }
};
ProjectCheck reviewProject(const Project& project);

// What "Тест" shows in the error area: the rules' verdict or every safety
// finding (joined), the warnings, and the safety line last.
std::vector<std::string> verdictLines(const Configuration& config, const ProjectCheck& check);

// The gate of compile and write: the rules first; a companion file that did
// not read (CheckRule::SafetyNotChecked, the safety line's text); then, when
// the project has tables, the safety check. A project without them gets
// exactly checkConfiguration's verdict.
Verdict checkProject(const Project& project);

}  // namespace zenod
