// The engine against the static safety check: small generated crossings
// (seeded), each run for a simulated week with random ТВП calls and the
// safety monitor watching. Every violation a run meets must be a finding of
// checkSafety for the same rule, program and pair, with the same required
// seconds and no more seconds than the run had; and with the tables eased
// until the check passes (each finding's limit lowered to what the program
// gives, a shared right of way no longer a conflict) a run meets nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "checker/safety_check.h"
#include "simulator/engine_run.h"
#include "simulator/safety_monitor.h"

using namespace zenod;

namespace {

constexpr int Crossings = 40;
constexpr int WeekSeconds = 7 * 24 * 3600;
constexpr unsigned FirstSeed = 20240601;

using Rng = std::mt19937;

int between(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool chance(Rng& rng, double p) { return std::bernoulli_distribution(p)(rng); }

struct Crossing {
    Configuration config;
    SafetyTable table;
    int program = 0;  // 0-based, 3..15
    int steps = 0;
    int directions = 0;  // counted, panels included
};

// Transport and pedestrian directions, a tram group now and then, a green
// section now and then, then the call panels (none, one or both).
int generateDirections(Rng& rng, Configuration& config)
{
    std::vector<std::uint8_t> kinds;
    for (int n = between(rng, 1, 3); n > 0; --n)
        kinds.push_back(KindTransport);
    for (int n = between(rng, 1, 2); n > 0; --n)
        kinds.push_back(KindPedestrian);
    if (chance(rng, 0.5))
        kinds.insert(kinds.end(), {KindTramLeft, KindTramStraight, KindTramRight});
    if (chance(rng, 0.3))
        kinds.push_back(KindSectionGreen);
    const int panels = between(rng, 0, 3);  // bit 0: ТВП1, bit 1: ТВП2
    if (panels & 1)
        kinds.push_back(KindTvp1);
    if (panels & 2)
        kinds.push_back(KindTvp2);
    for (std::size_t d = 0; d < kinds.size(); ++d)
        config.directionKind[d] = kinds[d];
    return static_cast<int>(kinds.size());
}

std::int32_t stepSeconds(Rng& rng)
{
    return chance(rng, 0.01) ? 0 : between(rng, 1, 9);  // 0 runs 256 s
}

void generateSteps(Rng& rng, Crossing& c)
{
    Configuration& config = c.config;
    const bool tvp1 = std::count(config.directionKind.begin(), config.directionKind.end(), KindTvp1) != 0;
    const bool tvp2 = std::count(config.directionKind.begin(), config.directionKind.end(), KindTvp2) != 0;
    c.steps = between(rng, 2, 7);
    for (int s = 0; s < c.steps; ++s) {
        std::int32_t kind = chance(rng, 0.6) ? StepPhase : StepIntermediate;
        if (chance(rng, 0.3) && (tvp1 || tvp2))
            kind = tvp1 && (!tvp2 || chance(rng, 0.5)) ? StepTvp1 : StepTvp2;
        const std::int32_t tmain = stepSeconds(rng);
        // Often a phase that a call may cut short.
        const std::int32_t tmin = chance(rng, 0.5) && tmain > 1 ? between(rng, 1, tmain - 1) : stepSeconds(rng);
        config.stepTable[c.program][s] = {kind, tmin, tmain, 0, 0};
        auto& signals = config.stepSignals[c.program][s];
        for (int d = 0; d < c.directions; ++d) {
            const int k = config.directionKind[d];
            if (k == KindTvp1 || k == KindTvp2) {
                const bool own = (k == KindTvp1 && kind == StepTvp1) || (k == KindTvp2 && kind == StepTvp2);
                signals[d] = own ? SignalRed : SignalLocked;
            } else if (isTramKind(k)) {
                signals[d] = chance(rng, 0.4) ? SignalGreen : SignalRed;
            } else {
                const int roll = between(rng, 0, 9);
                signals[d] = roll < 4 ? SignalGreen : roll < 5 ? SignalGreenFlashing : roll < 6 ? SignalYellow : SignalRed;
            }
        }
    }
}

void generateTable(Rng& rng, Crossing& c)
{
    c.table = SafetyTable::empty();
    const auto& kinds = c.config.directionKind;
    for (int i = 0; i < c.directions; ++i) {
        if (kinds[i] == KindTvp1 || kinds[i] == KindTvp2)
            continue;
        if (chance(rng, 0.5))
            c.table.minGreen[i] = static_cast<std::uint8_t>(between(rng, 1, 12));
        for (int j = i + 1; j < c.directions; ++j) {
            if (kinds[j] == KindTvp1 || kinds[j] == KindTvp2 || !chance(rng, 0.35))
                continue;
            c.table.setConflict(i, j, true);
            c.table.setIntergreen(i, j, chance(rng, 0.15) ? NoIntergreen : between(rng, 0, 7));
            c.table.setIntergreen(j, i, chance(rng, 0.15) ? NoIntergreen : between(rng, 0, 7));
        }
    }
}

Crossing generate(Rng& rng)
{
    Crossing c;
    c.config = Configuration::startValues();
    c.directions = generateDirections(rng, c.config);
    c.program = between(rng, FixedProgramCount, ProgramCount - 1);
    c.config.calendar[0][0] = {0, 0, static_cast<std::uint8_t>(c.program + 1)};  // all week
    c.config.tvp1Delay = std::to_string(between(rng, 0, 6));
    c.config.tvp2Delay = std::to_string(between(rng, 0, 6));
    generateSteps(rng, c);
    generateTable(rng, c);
    return c;
}

// Each finding's limit lowered to what the program gives, each shared
// right of way no longer a conflict, until the check passes: the tables
// the program only just keeps.
SafetyTable eased(const Crossing& c)
{
    SafetyTable table = c.table;
    for (std::vector<SafetyFinding> found = checkSafety(c.config, table); !found.empty();
         found = checkSafety(c.config, table))
        for (const SafetyFinding& f : found) {
            if (f.rule == SafetyRule::SharedRightOfWay)
                table.setConflict(f.from, f.to, false);
            else if (f.rule == SafetyRule::ShortIntergreen)
                table.setIntergreen(f.from, f.to, std::min<int>(f.actual, table.intergreen[f.from][f.to]));
            else
                table.minGreen[f.from] = static_cast<std::uint8_t>(std::min<int>(f.actual, table.minGreen[f.from]));
        }
    return table;
}

using Key = std::tuple<SafetyRule, int, int, int>;  // rule, program, from, to
Key keyOf(const SafetyFinding& f) { return {f.rule, f.program, f.from, f.to}; }

std::string letters(const Crossing& c, int s)
{
    static const char Letter[] = "?RYGfF!Dx-";  // by SignalCode; f: flashing yellow, F: flashing green, -: locked
    std::string text;
    for (int d = 0; d < c.directions; ++d)
        text += Letter[std::min<int>(c.config.stepSignals[c.program][s][d], 9)];
    return text;
}

std::string describe(const Crossing& c, const SafetyTable& table)
{
    std::ostringstream out;
    out << "program " << c.program + 1 << ", kinds";
    for (int d = 0; d < c.directions; ++d)
        out << ' ' << int{c.config.directionKind[d]};
    out << ", delays " << c.config.tvp1Delay << '/' << c.config.tvp2Delay << "\n";
    for (int s = 0; s < c.steps; ++s) {
        const StepRow& row = c.config.stepTable[c.program][s];
        out << "  step " << s + 1 << ": kind " << row[FieldKind] << " Tmin " << row[FieldTmin] << " Tmain "
            << row[FieldTmain] << " " << letters(c, s) << "\n";
    }
    for (int i = 0; i < c.directions; ++i)
        for (int j = 0; j < c.directions; ++j)
            if (table.conflicts(i, j))
                out << "  conflict " << i + 1 << "-" << j + 1 << " IG " << table.intergreen[i][j] << "\n";
    for (int d = 0; d < c.directions; ++d)
        if (table.minGreen[d] != 0)
            out << "  min green " << d + 1 << ": " << int{table.minGreen[d]} << "\n";
    return out.str();
}

struct WeekResult {
    std::map<SafetyRule, int> met;       // violations met, by rule
    std::vector<std::string> unmatched;  // those the check did not report, with how the run came to them
};

// A week of the crossing under `table`, a random call every ~40 s.
WeekResult runWeek(const Crossing& c, const SafetyTable& table, unsigned seed)
{
    std::map<Key, SafetyFinding> statics;  // the shortest actual of each key
    for (const SafetyFinding& f : checkSafety(c.config, table)) {
        const auto [at, added] = statics.emplace(keyOf(f), f);
        if (!added && f.actual < at->second.actual)
            at->second = f;
    }
    WeekResult result;
    Rng rng(seed);
    SafetyMonitor monitor(c.config, table);
    SimClock clock;
    SimulationRun run(c.config, clock, {});
    std::deque<std::string> recent;  // the last steps entered: second, step, what was pressed
    int second = 0;
    std::string pressed;
    run.engine().setTickObserver([&](const EngineState& state, bool entered) {
        if (entered) {
            recent.push_back(std::to_string(second) + ": step " + std::to_string(state.stepIndex) + pressed);
            if (recent.size() > 16)
                recent.pop_front();
        }
        for (const SafetyFinding& f : monitor.afterTick(state, entered)) {
            ++result.met[f.rule];
            const auto at = statics.find(keyOf(f));
            if (at != statics.end() && at->second.required == f.required && at->second.actual <= f.actual)
                continue;
            std::string text = "met " + safetyFindingText(c.config, f) + "\n" + describe(c, table) + "  steps entered:";
            for (const std::string& r : recent)
                text += " [" + r + "]";
            result.unmatched.push_back(text);
        }
    });
    run.pressStart();
    for (second = 0; second < WeekSeconds; ++second) {
        pressed.clear();
        if (chance(rng, 1.0 / 40)) {
            const int n = between(rng, 1, 2);
            run.pressCall(n);
            pressed = " call " + std::to_string(n);
        }
        run.oneSecondTimer();
        if (result.unmatched.size() >= 3)
            break;
    }
    return result;
}

TEST(SafetyProperty, EveryViolationARunMeetsIsAFindingOfTheCheck)
{
    Rng rng(FirstSeed);
    std::map<SafetyRule, int> met;
    int eased = 0, easedHolding = 0;
    for (int n = 0; n < Crossings; ++n) {
        const Crossing c = generate(rng);
        const unsigned seed = FirstSeed + static_cast<unsigned>(n);

        const WeekResult raw = runWeek(c, c.table, seed);
        for (const auto& [rule, count] : raw.met)
            met[rule] += count;
        for (const std::string& text : raw.unmatched)
            ADD_FAILURE() << "crossing " << n << ": " << text;

        const SafetyTable kept = ::eased(c);
        ASSERT_TRUE(checkSafety(c.config, kept).empty());
        if (kept.holdsAnything())
            ++easedHolding;
        const WeekResult passing = runWeek(c, kept, seed);
        for (const auto& [rule, count] : passing.met)
            eased += count;
        for (const std::string& text : passing.unmatched)
            ADD_FAILURE() << "crossing " << n << " (eased): " << text;
    }
    // The generated crossings do meet violations of every rule, and most
    // eased tables still hold limits for the runs to test.
    EXPECT_GT(met[SafetyRule::SharedRightOfWay], 0);
    EXPECT_GT(met[SafetyRule::ShortIntergreen], 0);
    EXPECT_GT(met[SafetyRule::ShortGreen], 0);
    EXPECT_EQ(eased, 0);
    EXPECT_GT(easedHolding, Crossings / 2);
}

}  // namespace
