#include "checker/safety_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <cstdint>
#include <tuple>

#include "checker/intergreen_calculation.h"
#include "checker_texts.h"
#include "model/text_format.h"

namespace zenod {

namespace {

using Mask = std::uint64_t;
static_assert(DirectionCount <= 64);

constexpr Mask bit(int d) { return Mask{1} << d; }

// An 8-bit countdown loaded with 0 runs 256 seconds.
int countdownSeconds(std::int32_t loaded)
{
    const int value = static_cast<std::uint8_t>(loaded);
    return value == 0 ? 256 : value;
}

bool isTvpStep(std::int32_t kind) { return kind == StepTvp1 || kind == StepTvp2; }

// The steps of a program's cycle: from the first up to the first empty one.
int cycleLength(const Configuration& config, int p)
{
    int n = 0;
    while (n < StepCount && stepKindAt(config, p, n) >= StepPhase && stepKindAt(config, p, n) <= StepTvp2)
        ++n;
    return n;
}

std::string number(int value) { return std::to_string(value); }

// One program's steps as the check sees them.
struct Cycle {
    int length = 0;
    std::array<Mask, StepCount> rightOfWay{};
    std::array<int, StepCount> seconds{};     // the shortest a shown step runs, 0 for a ТВП step
    std::array<int, StepCount> shownTvp{};    // a ТВП step's seconds when it is shown
    std::array<int, StepCount> start{};       // when each step starts, all ТВП steps passed over
    std::array<bool, StepCount> tvp{};
    int total = 0;                            // the whole cycle at those times

    int previous(int s) const { return s == 0 ? length - 1 : s - 1; }
    int next(int s) const { return s + 1 == length ? 0 : s + 1; }
};

void readCycle(const Configuration& config, int p, int directions, bool calls, Cycle& cycle)
{
    cycle.length = cycleLength(config, p);
    int time = 0;
    for (int s = 0; s < cycle.length; ++s) {
        const StepRow& row = config.stepTable[p][s];
        Mask mask = 0;
        for (int d = 0; d < directions; ++d)
            if (hasRightOfWay(config.directionKind[d], config.stepSignals[p][s][d]))
                mask |= bit(d);
        cycle.rightOfWay[s] = mask;
        cycle.tvp[s] = isTvpStep(row[FieldKind]);
        cycle.shownTvp[s] = cycle.tvp[s] ? shortestShownSeconds(row, calls) : 0;
        cycle.seconds[s] = cycle.tvp[s] ? 0 : shortestShownSeconds(row, calls);
        cycle.start[s] = time;
        time += cycle.seconds[s];
    }
    cycle.total = time;
}

void sharedRightOfWay(const Cycle& cycle, const std::array<Mask, DirectionCount>& conflicts, int p,
                      std::vector<SafetyFinding>& out)
{
    for (int s = 0; s < cycle.length; ++s) {
        const Mask row = cycle.rightOfWay[s];
        for (Mask rest = row; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            // Each pair once, lower index first.
            for (Mask with = row & conflicts[i] & ~(bit(i + 1) - 1); with != 0; with &= with - 1)
                out.push_back({SafetyRule::SharedRightOfWay, p, s, i, std::countr_zero(with), 0, 0});
        }
    }
}

// Every intergreen the cycle runs: for each step s where j's right of way
// starts while i does not have it, the seconds since i's right of way last
// ended, with every ТВП step in between passed over and every other step at
// its shortest. Only the pairs `wanted(i, j)` are walked; `visit(i, j, s,
// gapSeconds)` is told each one. The check and the intergreens a program
// gives (givenIntergreens) both read this one walk.
template <class Wanted, class Visit>
void walkIntergreens(const Cycle& cycle, int directions, const Wanted& wanted, const Visit& visit)
{
    const int n = cycle.length;
    // A right of way starts where the step before lacks it; ТВП steps before
    // that hold it may be passed over, so it also starts after them.
    std::array<std::vector<int>, DirectionCount> starts;
    for (int j = 0; j < directions; ++j)
        for (int s = 0; s < n; ++s) {
            if (!(cycle.rightOfWay[s] & bit(j)))
                continue;
            int k = cycle.previous(s);
            for (int count = 0; count < n && cycle.tvp[k] && (cycle.rightOfWay[k] & bit(j)); ++count)
                k = cycle.previous(k);
            if (!(cycle.rightOfWay[k] & bit(j)))
                starts[j].push_back(s);
        }

    std::array<int, StepCount> lastBefore{};  // the last step before s with i's right of way, -1 none
    for (int i = 0; i < directions; ++i) {
        bool needed = false;
        for (int j = 0; j < directions && !needed; ++j)
            needed = i != j && !starts[j].empty() && wanted(i, j);
        if (!needed)
            continue;
        int last = -1;
        for (int s = 0; s < n; ++s)  // the cycle wraps: the last steps come before the first
            if (cycle.rightOfWay[s] & bit(i))
                last = s;
        if (last < 0)
            continue;  // never has right of way
        for (int s = 0; s < n; ++s) {
            lastBefore[s] = last;
            if (cycle.rightOfWay[s] & bit(i))
                last = s;
        }
        for (int j = 0; j < directions; ++j) {
            if (i == j || !wanted(i, j))
                continue;
            for (const int s : starts[j]) {
                if (cycle.rightOfWay[s] & bit(i))
                    continue;
                const int x = lastBefore[s];
                const int ended = cycle.start[x] + cycle.seconds[x];
                const int gapSeconds = x < s ? cycle.start[s] - ended : cycle.total - ended + cycle.start[s];
                visit(i, j, s, gapSeconds);
            }
        }
    }
}

void shortIntergreens(const Cycle& cycle, const SafetyTable& table, int directions, int p,
                      std::vector<SafetyFinding>& out)
{
    walkIntergreens(
        cycle, directions,
        [&](int i, int j) { return table.conflicts(i, j) && table.intergreen[i][j] != NoIntergreen; },
        [&](int i, int j, int s, int gapSeconds) {
            const int required = table.intergreen[i][j];
            if (gapSeconds < required)
                out.push_back({SafetyRule::ShortIntergreen, p, s, i, j, required, gapSeconds});
        });
}

// Every run of steps with the direction's right of way, at its shortest:
// the other steps of the run at their shortest with its ТВП steps passed
// over, or, for a run of ТВП steps alone, the shortest one of them shown.
void shortGreens(const Cycle& cycle, const SafetyTable& table, int directions, int p, std::vector<SafetyFinding>& out)
{
    const int n = cycle.length;
    for (int d = 0; d < directions; ++d) {
        const int required = table.minGreen[d];
        if (required == 0)
            continue;
        for (int s = 0; s < n; ++s) {
            if (!(cycle.rightOfWay[s] & bit(d)) || (cycle.rightOfWay[cycle.previous(s)] & bit(d)))
                continue;  // not where a run starts (a run over every step never ends)
            int sum = 0;
            bool mandatory = false;
            int shortestTvp = 0;
            for (int k = s, count = 0; (cycle.rightOfWay[k] & bit(d)) && count < n; k = cycle.next(k), ++count) {
                if (cycle.tvp[k])
                    shortestTvp = shortestTvp == 0 ? cycle.shownTvp[k] : std::min(shortestTvp, cycle.shownTvp[k]);
                else {
                    mandatory = true;
                    sum += cycle.seconds[k];
                }
            }
            const int actual = mandatory ? sum : shortestTvp;
            if (actual < required)
                out.push_back({SafetyRule::ShortGreen, p, s, d, -1, required, actual});
        }
    }
}

}  // namespace

int shortestShownSeconds(const StepRow& row, bool calls)
{
    const int main = countdownSeconds(row[FieldTmain]);
    if (row[FieldKind] == StepPhase && calls)
        return std::min(main, countdownSeconds(row[FieldTmin]));
    return main;
}

bool callsPossible(const Configuration& config)
{
    return std::any_of(config.directionKind.begin(), config.directionKind.end(),
                       [](std::uint8_t kind) { return kind == KindTvp1 || kind == KindTvp2; });
}

namespace {

// S4: a matrix value below the pair's required time (calculated from the
// geometry, or the engineer's own when larger).
void belowRequired(const IntergreenPlan& plan, std::vector<SafetyFinding>& out)
{
    for (const IntergreenPair& pair : plan.pairs)
        if (pair.belowRequired())
            out.push_back({SafetyRule::BelowRequired, -1, -1, pair.from, pair.to, *pair.requiredSeconds,
                           *pair.enteredSeconds, pair.ownIsRequired()});
}

std::array<Mask, DirectionCount> conflictMasks(const SafetyTable& table, int directions)
{
    std::array<Mask, DirectionCount> conflicts{};
    for (int i = 0; i < directions; ++i)
        for (int j = 0; j < directions; ++j)
            if (i != j && table.conflicts(i, j))
                conflicts[i] |= bit(j);
    return conflicts;
}

void checkCycle(const Cycle& cycle, const SafetyTable& table, const std::array<Mask, DirectionCount>& conflicts,
                int directions, int p, std::vector<SafetyFinding>& findings)
{
    if (cycle.length == 0)
        return;
    const std::size_t first = findings.size();
    sharedRightOfWay(cycle, conflicts, p, findings);
    shortIntergreens(cycle, table, directions, p, findings);
    shortGreens(cycle, table, directions, p, findings);
    std::sort(findings.begin() + static_cast<std::ptrdiff_t>(first), findings.end(),
              [](const SafetyFinding& a, const SafetyFinding& b) {
                  return std::tie(a.step, a.rule, a.from, a.to) < std::tie(b.step, b.rule, b.from, b.to);
              });
}

bool checkedProgram(int p) { return p >= FirstCheckedProgram && p < ProgramCount; }

}  // namespace

// The tables the programs are held to: the matrix, with each pair that has
// geometry raised to its required time (a pair without a matrix value takes
// it), and the pedestrians' least greens joined to the minimum greens.
namespace {
SafetyTable heldTables(const SafetyTable& given, const IntergreenPlan& plan)
{
    return given.geometry ? requiredSafetyTable(given, plan) : given;
}
}  // namespace

std::vector<SafetyFinding> checkSafety(const Configuration& config, const SafetyTable& given)
{
    std::vector<SafetyFinding> findings;
    const IntergreenPlan plan = planIntergreens(config, given);
    belowRequired(plan, findings);
    const SafetyTable table = heldTables(given, plan);
    const int directions = shownDirectionCount(config);
    const auto conflicts = conflictMasks(table, directions);
    const bool calls = callsPossible(config);
    auto cycle = std::make_unique<Cycle>();
    for (int p = FirstCheckedProgram; p < ProgramCount; ++p) {
        readCycle(config, p, directions, calls, *cycle);
        checkCycle(*cycle, table, conflicts, directions, p, findings);
    }
    return findings;
}

std::vector<SafetyFinding> checkProgramSafety(const Configuration& config, const SafetyTable& given, int program)
{
    std::vector<SafetyFinding> findings;
    if (!checkedProgram(program))
        return findings;
    const SafetyTable table = heldSafetyTable(config, given);
    const int directions = shownDirectionCount(config);
    auto cycle = std::make_unique<Cycle>();
    readCycle(config, program, directions, callsPossible(config), *cycle);
    checkCycle(*cycle, table, conflictMasks(table, directions), directions, program, findings);
    return findings;
}

ProgramIntergreens givenIntergreens(const Configuration& config, int program)
{
    ProgramIntergreens given;
    given.program = program;
    if (!checkedProgram(program))
        return given;
    const int directions = shownDirectionCount(config);
    auto cycle = std::make_unique<Cycle>();
    readCycle(config, program, directions, callsPossible(config), *cycle);
    walkIntergreens(
        *cycle, directions, [](int, int) { return true; },
        [&](int i, int j, int s, int gapSeconds) {
            GivenIntergreen& pair = given.pairs[i][j];
            if (pair.shortestSeconds == NoGivenIntergreen || gapSeconds < pair.shortestSeconds)
                pair = {gapSeconds, s};
        });
    return given;
}

namespace {

std::string findingText(const Configuration& config, const SafetyFinding& f, int lastStep)
{
    const std::string program = number(f.program + 1);
    const std::string steps = lastStep == f.step
                                  ? formatText(checktext::StepText, {number(f.step + 1)})
                                  : formatText(checktext::StepRangeText, {number(f.step + 1), number(lastStep + 1)});
    const std::string from = directionLabel(config, f.from);
    switch (f.rule) {
    case SafetyRule::SharedRightOfWay:
        return formatText(checktext::SharedRightOfWay, {program, steps, from, directionLabel(config, f.to)});
    case SafetyRule::ShortIntergreen:
        return formatText(checktext::ShortIntergreen, {program, steps, from, directionLabel(config, f.to),
                                                       number(f.actual), number(f.required)});
    case SafetyRule::ShortGreen:
        return formatText(checktext::ShortGreen, {program, steps, from, number(f.actual), number(f.required)});
    case SafetyRule::BelowRequired:
        return formatText(f.ownRequired ? checktext::BelowOwnIntergreen : checktext::BelowComputedIntergreen,
                          {from, directionLabel(config, f.to), number(f.actual), number(f.required)});
    }
    return {};
}

// The same finding, one step later.
bool continues(const SafetyFinding& run, int lastStep, const SafetyFinding& next)
{
    return next.step == lastStep + 1 && next.rule == run.rule && next.program == run.program &&
           next.from == run.from && next.to == run.to && next.required == run.required && next.actual == run.actual;
}

std::string unreadText(const UnreadCompanion& companion)
{
    return formatText(checktext::SafetyTablesUnread, {companion.path, companion.reason});
}

// Each conflicting pair of the used directions that lacks an intergreen
// time one way or both, once.
std::vector<std::string> missingIntergreens(const Configuration& config, const SafetyTable& table)
{
    std::vector<std::string> lines;
    const std::vector<int> used = safetyDirections(config);
    for (std::size_t a = 0; a < used.size(); ++a)
        for (std::size_t b = a + 1; b < used.size(); ++b) {
            const int i = used[a], j = used[b];
            if (!table.conflicts(i, j))
                continue;
            const bool there = table.intergreen[i][j] != NoIntergreen, back = table.intergreen[j][i] != NoIntergreen;
            if (there && back)
                continue;
            const std::string first = directionLabel(config, i), second = directionLabel(config, j);
            if (!there && !back)
                lines.push_back(formatText(checktext::NoIntergreenEitherWay, {first, second}));
            else
                lines.push_back(formatText(checktext::NoIntergreenOneWay,
                                           {first, second, there ? second : first, there ? first : second}));
        }
    return lines;
}

}  // namespace

std::string safetyFindingText(const Configuration& config, const SafetyFinding& f)
{
    return findingText(config, f, f.step);
}

std::vector<std::string> joinedSafetyFindingTexts(const Configuration& config,
                                                  const std::vector<SafetyFinding>& findings)
{
    // Findings come by program, then step; a run is joined with the same
    // finding of the next step wherever it stands among that step's.
    std::vector<bool> taken(findings.size(), false);
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < findings.size(); ++k) {
        if (taken[k])
            continue;
        const SafetyFinding& run = findings[k];
        int last = run.step;
        for (std::size_t n = k + 1; n < findings.size() && findings[n].program == run.program &&
                                    findings[n].step <= last + 1;
             ++n)
            if (!taken[n] && continues(run, last, findings[n])) {
                taken[n] = true;
                last = findings[n].step;
            }
        lines.push_back(findingText(config, run, last));
    }
    return lines;
}

Verdict safetyVerdict(const Configuration& config, const std::vector<SafetyFinding>& findings)
{
    if (findings.empty())
        return {CheckRule::None, std::string(NoErrorsText)};
    std::string text;
    const std::size_t shown = std::min<std::size_t>(findings.size(), MaxVerdictFindings);
    for (std::size_t k = 0; k < shown; ++k) {
        if (k != 0)
            text += '\n';
        text += safetyFindingText(config, findings[k]);
    }
    if (shown < findings.size())
        text += '\n' + formatText(checktext::MoreSafetyFindings, {number(static_cast<int>(findings.size())),
                                                                   number(MaxVerdictFindings)});
    return {CheckRule::Safety, std::move(text)};
}

ProjectCheck reviewProject(const Project& project)
{
    ProjectCheck check;
    check.verdict = checkConfiguration(project.config);
    if (project.unreadSafety) {
        check.safetyUnread = true;
        check.safetyLine = unreadText(*project.unreadSafety);
        return check;
    }
    if (!project.safety || !project.safety->holdsAnything()) {
        check.safetyLine = std::string(checktext::SafetyTablesNotSet);
        return check;
    }
    check.warnings = missingIntergreens(project.config, *project.safety);
    if (!check.verdict.passed()) {
        check.safetyLine = std::string(checktext::SafetyTablesAfterRules);
        return check;
    }
    check.findings = checkSafety(project.config, *project.safety);
    check.verdict = safetyVerdict(project.config, check.findings);
    check.safetyLine = check.findings.empty()
                           ? std::string(checktext::SafetyTablesPassed)
                           : formatText(checktext::SafetyTablesFindings,
                                        {number(static_cast<int>(check.findings.size()))});
    return check;
}

std::vector<std::string> verdictLines(const Configuration& config, const ProjectCheck& check)
{
    std::vector<std::string> lines;
    if (check.verdict.rule == CheckRule::Safety)
        lines = joinedSafetyFindingTexts(config, check.findings);
    else if (!check.safetyUnread || !check.verdict.passed())  // "no errors" would say too much
        lines.push_back(check.verdict.text);
    lines.insert(lines.end(), check.warnings.begin(), check.warnings.end());
    lines.push_back(check.safetyLine);
    return lines;
}

Verdict checkProject(const Project& project)
{
    Verdict verdict = checkConfiguration(project.config);
    if (!verdict.passed())
        return verdict;
    if (project.unreadSafety)
        return {CheckRule::SafetyNotChecked, unreadText(*project.unreadSafety)};
    if (!project.safety)
        return verdict;
    return safetyVerdict(project.config, checkSafety(project.config, *project.safety));
}

}  // namespace zenod
