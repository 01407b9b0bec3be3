#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "checker/safety_check.h"
#include "model/configuration.h"

using namespace zenod;

namespace {

constexpr int P4 = 3;

// A step of program 4: kind, Tmin, Tmain and one letter a direction:
// G green, g flashing green, Y yellow, R red.
struct Step {
    int kind;
    int tmin;
    int tmain;
    const char* signals;
};

std::uint8_t signalOf(char letter)
{
    switch (letter) {
    case 'G': return SignalGreen;
    case 'g': return SignalGreenFlashing;
    case 'Y': return SignalYellow;
    default: return SignalRed;
    }
}

Configuration withProgram(std::vector<int> kinds, std::vector<Step> steps)
{
    Configuration c = Configuration::startValues();
    for (std::size_t d = 0; d < kinds.size(); ++d)
        c.directionKind[d] = static_cast<std::uint8_t>(kinds[d]);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        c.stepTable[P4][s] = {steps[s].kind, steps[s].tmin, steps[s].tmain, 0, 0};
        for (std::size_t d = 0; steps[s].signals[d] != '\0'; ++d)
            c.stepSignals[P4][s][d] = signalOf(steps[s].signals[d]);
    }
    return c;
}

struct Case {
    const char* name;
    std::vector<int> kinds;  // direction kinds; a ТВП panel lets calls cut phases short
    std::vector<Step> steps;
    void (*tables)(SafetyTable&);
    std::vector<SafetyFinding> expected;
};

constexpr int T = KindTransport, Ped = KindPedestrian, Panel = KindTvp1;
constexpr auto S1 = SafetyRule::SharedRightOfWay, S2 = SafetyRule::ShortIntergreen, S3 = SafetyRule::ShortGreen,
               S4 = SafetyRule::BelowRequired;

// Directions 1 and 2 conflict; 1 clears straight over 18.5 m as a car while
// 2 enters over 9 m: t = 3 + (18.5 + 6)/10 − 9/11.1 = 3 + 2.45 − 0.81 = 4.64,
// so 5 s are required. The engineer's own value `own` counts when larger.
void crossingPair(SafetyTable& t, int entered, std::optional<int> own = std::nullopt)
{
    t.setConflict(0, 1, true);
    t.setIntergreen(0, 1, entered);
    t.geometry.emplace();
    t.geometry->pairs[{0, 1}] = PairGeometry{18.5, 9.0, PathTurn::Straight, std::nullopt, own, own ? "уклон" : ""};
}

// Program 4 with 5 s from the end of 1's green to the start of 2's (and back).
const std::vector<Step> FiveSecondGaps = {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 5, "YR"},
                                          {StepPhase, 10, 10, "RG"}, {StepIntermediate, 0, 5, "RY"}};

std::vector<Case> cases()
{
    return {
        {"SharedGreen", {T, T}, {{StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 3, "YY"}},
         [](SafetyTable& t) { t.setConflict(0, 1, true); },
         {{S1, P4, 0, 0, 1, 0, 0}}},
        {"SharedGreenWithoutConflictIsFine", {T, T}, {{StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 3, "YY"}},
         [](SafetyTable&) {}, {}},
        {"FlashingGreenIsRightOfWay", {T, Ped}, {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "Yg"}},
         [](SafetyTable& t) { t.setConflict(0, 1, true); }, {}},
        {"IntergreenShortAcrossTheWrap", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepPhase, 10, 10, "RG"},
          {StepIntermediate, 0, 2, "RY"}},
         [](SafetyTable& t) {
             t.setConflict(0, 1, true);
             t.setIntergreen(0, 1, 3);
             t.setIntergreen(1, 0, 3);
         },
         {{S2, P4, 0, 1, 0, 3, 2}}},
        {"IntergreenWithoutTimeIsNotMeasured", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 1, "YR"}, {StepPhase, 10, 10, "RG"}},
         [](SafetyTable& t) { t.setConflict(0, 1, true); }, {}},
        {"TvpStepPassedOverShortensTheGap", {T, Ped, Panel},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepTvp1, 0, 5, "RR"},
          {StepPhase, 10, 10, "RG"}},
         [](SafetyTable& t) {
             t.setConflict(0, 1, true);
             t.setIntergreen(0, 1, 5);
         },
         {{S2, P4, 3, 0, 1, 5, 3}}},
        {"CallStepSharedThenPassedOverLeavesNoIntergreen", {T, T, Panel},
         {{StepPhase, 5, 5, "GR"}, {StepTvp1, 0, 3, "GG"}, {StepPhase, 5, 5, "RG"}, {StepIntermediate, 0, 2, "RR"}},
         [](SafetyTable& t) {
             t.setConflict(0, 1, true);
             t.setIntergreen(0, 1, 3);
         },
         {{S1, P4, 1, 0, 1, 0, 0}, {S2, P4, 2, 0, 1, 3, 0}}},
        {"HandOverInOneStepIsSharedNotIntergreen", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 4, "RY"}},
         [](SafetyTable& t) {
             t.setConflict(0, 1, true);
             t.setIntergreen(0, 1, 3);
         },
         {{S1, P4, 1, 0, 1, 0, 0}}},
        {"PhaseCutToTminByACall", {T, Panel}, {{StepPhase, 5, 20, "G"}, {StepIntermediate, 0, 3, "Y"}},
         [](SafetyTable& t) { t.minGreen[0] = 8; }, {{S3, P4, 0, 0, -1, 8, 5}}},
        {"NoPanelNoCallRunsTmain", {T}, {{StepPhase, 5, 20, "G"}, {StepIntermediate, 0, 3, "Y"}},
         [](SafetyTable& t) { t.minGreen[0] = 8; }, {}},
        {"GreenOverTwoStepsAddsUp", {T}, {{StepPhase, 4, 4, "G"}, {StepIntermediate, 0, 3, "g"}, {StepIntermediate, 0, 3, "Y"}},
         [](SafetyTable& t) { t.minGreen[0] = 8; }, {{S3, P4, 0, 0, -1, 8, 7}}},
        {"GreenOnlyInACalledStepRunsItsTmain", {T, Ped, Panel},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepTvp1, 0, 6, "RG"}, {StepIntermediate, 0, 3, "RR"}},
         [](SafetyTable& t) { t.minGreen[1] = 7; }, {{S3, P4, 2, 1, -1, 7, 6}}},
        {"CallStepPassedOverLeavesTheFlashAlone", {T, Ped, Panel},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepTvp1, 0, 6, "RG"}, {StepIntermediate, 0, 3, "Rg"}},
         [](SafetyTable& t) { t.minGreen[1] = 7; }, {{S3, P4, 2, 1, -1, 7, 3}}},
        {"TramGreenOnlyItsGreen", {T, KindTramLeft, KindTramStraight, KindTramRight},
         {{StepPhase, 10, 10, "GgRR"}, {StepIntermediate, 0, 3, "YRRR"}, {StepPhase, 10, 10, "RGRR"}},
         [](SafetyTable& t) { t.setConflict(0, 1, true); }, {}},
        {"GreenEveryStepNeverEnds", {T}, {{StepPhase, 2, 2, "G"}, {StepIntermediate, 0, 1, "G"}},
         [](SafetyTable& t) { t.minGreen[0] = 8; }, {}},
        {"ZeroTimeCountsFrom256", {T}, {{StepPhase, 0, 0, "G"}, {StepIntermediate, 0, 3, "Y"}},
         [](SafetyTable& t) { t.minGreen[0] = 255; }, {}},
        // The intergreens calculated from the geometry.
        {"MatrixBelowComputed", {T, T}, FiveSecondGaps, [](SafetyTable& t) { crossingPair(t, 3); },
         {{S4, -1, -1, 0, 1, 5, 3, false}}},
        {"MatrixMeetsComputed", {T, T}, FiveSecondGaps, [](SafetyTable& t) { crossingPair(t, 5); }, {}},
        // Own 7 s above the computed 5: the matrix's 3 is below it, and the
        // program's 5 s gap is held to 7.
        {"MatrixBelowOwn", {T, T}, FiveSecondGaps, [](SafetyTable& t) { crossingPair(t, 3, 7); },
         {{S4, -1, -1, 0, 1, 7, 3, true}, {S2, P4, 2, 0, 1, 7, 5}}},
        {"OwnBelowComputedCountsNot", {T, T}, FiveSecondGaps, [](SafetyTable& t) { crossingPair(t, 3, 4); },
         {{S4, -1, -1, 0, 1, 5, 3, false}}},
        // No matrix value: the program is held to the computed 5 s.
        {"NoMatrixValueTakesComputed", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepPhase, 10, 10, "RG"},
          {StepIntermediate, 0, 5, "RY"}},
         [](SafetyTable& t) { crossingPair(t, NoIntergreen); }, {{S2, P4, 2, 0, 1, 5, 3}}},
        // A matrix value above the computed one still holds.
        {"MatrixAboveComputedHolds", {T, T}, FiveSecondGaps, [](SafetyTable& t) { crossingPair(t, 6); },
         {{S2, P4, 2, 0, 1, 6, 5}}},
        // A crossing of 14 m at 1.3 m/s: ceil(10.77) = 11 s of green, above
        // the typed 8; the pedestrians get 10.
        {"CrossingLengthRaisesMinimumGreen", {T, Ped}, FiveSecondGaps,
         [](SafetyTable& t) {
             t.minGreen[1] = 8;
             t.geometry.emplace();
             t.geometry->directions[1].crossingMetres = 14.0;
         },
         {{S3, P4, 2, 1, -1, 11, 10}}},
    };
}

TEST(SafetyCheck, FindingsOfSmallPrograms)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        SafetyTable table = SafetyTable::empty();
        c.tables(table);
        EXPECT_EQ(checkSafety(withProgram(c.kinds, c.steps), table), c.expected);
    }
}

// The intergreen program 4 gives a pair, worked by hand from the step times
// (a shown step at its Tmain, or at its Tmin when a ТВП panel lets a call
// cut it; a ТВП step passed over). {from, to, seconds, step}, seconds -1: none.
struct Given {
    int from, to, seconds, step;
};
struct GivenCase {
    const char* name;
    std::vector<int> kinds;
    std::vector<Step> steps;
    std::vector<Given> expected;
};

TEST(SafetyCheck, IntergreensAProgramGives)
{
    const std::vector<GivenCase> cases = {
        // 1 ends after step 1 (t 10), step 2 runs 3 s, 2 starts at step 3:
        // 1 -> 2 is 3 s. 2 ends after step 3 (t 23), step 4 runs 2 s, the
        // cycle wraps to 1 at step 1: 2 -> 1 is 2 s.
        {"TwoPhasesAcrossTheWrap", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepPhase, 10, 10, "RG"},
          {StepIntermediate, 0, 2, "RY"}},
         {{0, 1, 3, 2}, {1, 0, 2, 0}}},
        // Steps at t 0, 10, 13, 23, 33, 37, cycle 38 s: 1 has right of way in
        // steps 1 and 4, 2 in steps 3 and 5. 1 -> 2: at step 3 13 - 10 = 3 s,
        // at step 5 33 - 33 = 0 s; the shortest, 0 s at step 5. 2 -> 1: at
        // step 1 (after the wrap) 38 - 37 + 0 = 1 s, at step 4 23 - 23 = 0 s.
        {"TheShortestOfTwoStarts", {T, T},
         {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "YR"}, {StepPhase, 10, 10, "RG"},
          {StepPhase, 10, 10, "GR"}, {StepPhase, 4, 4, "RG"}, {StepIntermediate, 0, 1, "RY"}},
         {{0, 1, 0, 4}, {1, 0, 0, 3}}},
        // A call cuts phases to Tmin (5 s), the ТВП step between may be passed
        // over: 1 ends at t 5, the intermediate runs 3 s, 2 starts at t 8:
        // 3 s. 2 ends at t 13 and 1 starts again at the wrap (total 13): 0 s.
        {"CallsCutToTminAndPassOverTvp", {T, T, Panel},
         {{StepPhase, 5, 20, "GRR"}, {StepIntermediate, 0, 3, "YRR"}, {StepTvp1, 0, 6, "RRR"},
          {StepPhase, 5, 20, "RGR"}},
         {{0, 1, 3, 3}, {1, 0, 0, 0}}},
        // 2 never has right of way: nothing either way; 1 never ends.
        {"NoRightOfWayNoIntergreen", {T, T}, {{StepPhase, 10, 10, "GR"}, {StepIntermediate, 0, 3, "GR"}},
         {{0, 1, -1, -1}, {1, 0, -1, -1}}},
        // 1 and 2 start together: never an intergreen between them.
        {"TogetherIsNotAnIntergreen", {T, T}, {{StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 3, "YY"}},
         {{0, 1, -1, -1}, {1, 0, -1, -1}}},
    };
    for (const GivenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Configuration config = withProgram(c.kinds, c.steps);
        const ProgramIntergreens given = givenIntergreens(config, P4);
        EXPECT_EQ(given.program, P4);
        for (const Given& g : c.expected) {
            SCOPED_TRACE(std::to_string(g.from + 1) + " -> " + std::to_string(g.to + 1));
            EXPECT_EQ(given.pairs[g.from][g.to], (GivenIntergreen{g.seconds, g.step}));
        }
    }
}

TEST(SafetyCheck, GivenIntergreensAreWhatTheCheckMeasures)
{
    // Every pair with a required time one more than it gets is a finding
    // with the given seconds and step; required exactly what it gets is none.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Configuration config = withProgram(c.kinds, c.steps);
        const ProgramIntergreens given = givenIntergreens(config, P4);
        const int directions = int(c.kinds.size());
        for (int i = 0; i < directions; ++i)
            for (int j = 0; j < directions; ++j) {
                const GivenIntergreen pair = given.pairs[i][j];
                if (i == j || pair.shortestSeconds == NoGivenIntergreen || pair.shortestSeconds >= MaxSafetySeconds)
                    continue;
                SafetyTable table = SafetyTable::empty();
                table.setConflict(i, j, true);
                table.setIntergreen(i, j, pair.shortestSeconds + 1);
                const std::vector<SafetyFinding> short1 = checkProgramSafety(config, table, P4);
                const bool named = std::any_of(short1.begin(), short1.end(), [&](const SafetyFinding& f) {
                    return f.rule == S2 && f.from == i && f.to == j && f.step == pair.atStep &&
                           f.actual == pair.shortestSeconds;
                });
                EXPECT_TRUE(named) << i << " -> " << j;
                table.setIntergreen(i, j, pair.shortestSeconds);
                for (const SafetyFinding& f : checkProgramSafety(config, table, P4))
                    EXPECT_NE(f.rule, S2) << i << " -> " << j;
            }
    }
}

TEST(SafetyCheck, OneProgramAloneIsThatProgramsShareOfTheCheck)
{
    Configuration config = withProgram({T, T}, {{StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 3, "YY"}});
    config.stepTable[P4 + 2] = config.stepTable[P4];
    config.stepSignals[P4 + 2] = config.stepSignals[P4];
    SafetyTable table = SafetyTable::empty();
    table.setConflict(0, 1, true);
    const std::vector<SafetyFinding> all = checkSafety(config, table);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(checkProgramSafety(config, table, P4), (std::vector<SafetyFinding>{all[0]}));
    EXPECT_EQ(checkProgramSafety(config, table, P4 + 2), (std::vector<SafetyFinding>{all[1]}));
    EXPECT_TRUE(checkProgramSafety(config, table, P4 + 1).empty());
    // The fixed programs are not checked; nor is a program out of range.
    config.stepTable[0] = config.stepTable[P4];
    config.stepSignals[0] = config.stepSignals[P4];
    EXPECT_TRUE(checkProgramSafety(config, table, 0).empty());
    EXPECT_TRUE(checkProgramSafety(config, table, ProgramCount).empty());
    EXPECT_EQ(givenIntergreens(config, 0).pairs[0][1].shortestSeconds, NoGivenIntergreen);
}

TEST(SafetyCheck, MirrorAndRowMoves)
{
    SafetyTable t = SafetyTable::empty();
    t.setConflict(2, 5, true);
    t.setIntergreen(2, 5, 4);
    t.setIntergreen(5, 2, 6);
    t.setIntergreen(1, 3, 4);  // no conflict: ignored
    t.minGreen[5] = 9;
    EXPECT_TRUE(t.conflicts(5, 2));
    EXPECT_EQ(t.intergreen[1][3], NoIntergreen);

    SafetyTable moved = t;
    removeSafetyDirection(moved, 3);
    EXPECT_TRUE(moved.conflicts(2, 4) && moved.conflicts(4, 2));
    EXPECT_EQ(moved.intergreen[2][4], 4);
    EXPECT_EQ(moved.intergreen[4][2], 6);
    EXPECT_EQ(moved.minGreen[4], 9);
    EXPECT_EQ(moved.intergreen[DirectionCount - 1][0], NoIntergreen);
    insertSafetyDirection(moved, 3);
    EXPECT_EQ(moved, t);

    removeSafetyDirection(moved, 2);  // a row of the pair goes: its conflict with it
    EXPECT_FALSE(moved.holdsAnything() && moved.conflicts(1, 4));
    t.setConflict(2, 5, false);
    EXPECT_EQ(t.intergreen[2][5], NoIntergreen);
    EXPECT_EQ(t.intergreen[5][2], NoIntergreen);
}

TEST(SafetyCheck, ProjectVerdict)
{
    Project project;
    project.config = withProgram({T, T}, {{StepPhase, 10, 10, "GG"}, {StepIntermediate, 0, 3, "YY"}});
    project.config.directionChannels[0] = {1, 2, 3, 0, 0, 0, 0};
    project.config.directionChannels[1] = {4, 5, 6, 0, 0, 0, 0};
    regenerateFixedPrograms(project.config);
    project.config.calendar[0][0] = {0, 6, 4};
    ASSERT_TRUE(checkConfiguration(project.config).passed());

    EXPECT_EQ(checkProject(project), checkConfiguration(project.config));  // no tables: as before
    project.unreadSafety = UnreadCompanion{"/x.safety.json", "файл не открывается."};
    EXPECT_EQ(checkProject(project).rule, CheckRule::SafetyNotChecked);
    EXPECT_EQ(checkProject(project).text,
              "Таблицы безопасности не проверены: файл /x.safety.json не прочитан: файл не открывается.");
    project.unreadSafety.reset();
    project.safety = SafetyTable::empty();
    EXPECT_TRUE(checkProject(project).passed());
    project.safety->setConflict(0, 1, true);
    const Verdict verdict = checkProject(project);
    EXPECT_EQ(verdict.rule, CheckRule::Safety);
    EXPECT_EQ(verdict.text,
              "( Программа № 4   Такт №1 ) - Конфликтующие направления №1 и №2 получают право проезда одновременно");

    // The configuration's own rules come first.
    project.config.calendar[0][0] = {128, 128, 128};
    EXPECT_EQ(checkProject(project), checkConfiguration(project.config));
}

TEST(SafetyCheck, TextsAndALongList)
{
    const Configuration plain = Configuration::startValues();
    EXPECT_EQ(safetyFindingText(plain, {S2, P4, 0, 1, 0, 3, 2}),
              "( Программа № 4   Такт №1 ) - Промежуточное время от направления №2 к направлению №1: 2 с, а требуется 3 с");
    EXPECT_EQ(safetyFindingText(plain, {S3, 15, 320, 62, -1, 8, 5}),
              "( Программа № 16   Такт №321   Направление №63 ) - Право проезда длится 5 с, а минимальный зелёный 8 с");
    EXPECT_EQ(safetyFindingText(plain, {S4, -1, -1, 0, 3, 5, 3, false}),
              "( Направления №1 и №4 ) - Промежуточное время 3 с меньше расчётного 5 с");
    EXPECT_EQ(safetyFindingText(plain, {S4, -1, -1, 0, 3, 7, 3, true}),
              "( Направления №1 и №4 ) - Промежуточное время 3 с меньше заданного 7 с");
    std::vector<SafetyFinding> many(25, SafetyFinding{S1, P4, 0, 0, 1, 0, 0});
    const std::string text = safetyVerdict(plain, many).text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), MaxVerdictFindings);
    EXPECT_NE(text.find("Всего нарушений безопасности: 25, показаны первые 20."), std::string::npos);
}

// Findings name directions as the direction table labels them: a tram
// group's three rows carry the group's ordinal.
TEST(SafetyCheck, TramRowsAsTheDirectionTableLabelsThem)
{
    const Configuration c = withProgram({T, T, T, T, KindTramLeft, KindTramStraight, KindTramRight, T,
                                         KindTramLeft, KindTramStraight, KindTramRight},
                                        {});
    const struct {
        int d;
        const char* label;
    } labels[] = {{0, "1"}, {3, "4"}, {4, "5.1"}, {5, "6.1"}, {6, "7.1"}, {7, "8"}, {8, "9.2"}, {10, "11.2"}, {62, "63"}};
    for (const auto& l : labels)
        EXPECT_EQ(directionLabel(c, l.d), l.label) << l.d;
    EXPECT_EQ(safetyFindingText(c, {S1, P4, 2, 3, 9, 0, 0}),
              "( Программа № 4   Такт №3 ) - Конфликтующие направления №4 и №10.2 получают право проезда одновременно");
}

TEST(SafetyCheck, ConsecutiveStepsJoinIntoOneLine)
{
    const Configuration c = Configuration::startValues();
    const std::string pair12 = " ) - Конфликтующие направления №1 и №2 получают право проезда одновременно";
    const std::string pair13 = " ) - Конфликтующие направления №1 и №3 получают право проезда одновременно";
    const struct {
        const char* name;
        std::vector<SafetyFinding> findings;
        std::vector<std::string> lines;
    } cases[] = {
        {"one step", {{S1, P4, 2, 0, 1, 0, 0}}, {"( Программа № 4   Такт №3" + pair12}},
        {"three steps of one pair, another pair between them",
         {{S1, P4, 2, 0, 1, 0, 0}, {S1, P4, 3, 0, 1, 0, 0}, {S1, P4, 3, 0, 2, 0, 0}, {S1, P4, 4, 0, 1, 0, 0}},
         {"( Программа № 4   Такты №3–5" + pair12, "( Программа № 4   Такт №4" + pair13}},
        {"a gap of a step starts a new line",
         {{S1, P4, 2, 0, 1, 0, 0}, {S1, P4, 4, 0, 1, 0, 0}},
         {"( Программа № 4   Такт №3" + pair12, "( Программа № 4   Такт №5" + pair12}},
        {"another program is not joined",
         {{S1, P4, 2, 0, 1, 0, 0}, {S1, P4 + 1, 3, 0, 1, 0, 0}},
         {"( Программа № 4   Такт №3" + pair12, "( Программа № 5   Такт №4" + pair12}},
        {"other seconds are not joined",
         {{S2, P4, 2, 0, 1, 5, 3}, {S2, P4, 3, 0, 1, 5, 4}},
         {"( Программа № 4   Такт №3 ) - Промежуточное время от направления №1 к направлению №2: 3 с, а требуется 5 с",
          "( Программа № 4   Такт №4 ) - Промежуточное время от направления №1 к направлению №2: 4 с, а требуется 5 с"}},
        {"the same short green in two steps",
         {{S3, P4, 0, 2, -1, 9, 4}, {S3, P4, 1, 2, -1, 9, 4}},
         {"( Программа № 4   Такты №1–2   Направление №3 ) - Право проезда длится 4 с, а минимальный зелёный 9 с"}},
    };
    for (const auto& c2 : cases)
        EXPECT_EQ(joinedSafetyFindingTexts(c, c2.findings), c2.lines) << c2.name;
    // Nothing is cut off: 25 findings of 25 pairs in one step make 25 lines.
    std::vector<SafetyFinding> many;
    for (int j = 1; j <= 25; ++j)
        many.push_back({S1, P4, 0, 0, j, 0, 0});
    EXPECT_EQ(joinedSafetyFindingTexts(c, many).size(), 25u);
}

// The whole check as "Тест" shows it: every verdict ends with the line
// about the safety tables; a companion file that did not read never passes.
TEST(SafetyCheck, ReviewOfAProject)
{
    Project passing;
    passing.config = withProgram({T, T, T}, {{StepPhase, 10, 10, "GRR"}, {StepIntermediate, 0, 3, "YRR"},
                                             {StepPhase, 10, 10, "RGG"}, {StepIntermediate, 0, 3, "RYY"}});
    for (int d = 0; d < 3; ++d)
        passing.config.directionChannels[d] = {std::uint8_t(3 * d + 1), std::uint8_t(3 * d + 2),
                                               std::uint8_t(3 * d + 3), 0, 0, 0, 0};
    regenerateFixedPrograms(passing.config);
    passing.config.calendar[0][0] = {0, 6, 4};
    ASSERT_TRUE(checkConfiguration(passing.config).passed());
    const std::string noErrors(NoErrorsText);
    const std::string unread =
        "Таблицы безопасности не проверены: файл /п/x.safety.json не прочитан: это не текст JSON.";

    const struct {
        const char* name;
        void (*change)(Project&);
        bool passed;
        CheckRule gate;
        std::vector<std::string> lines;  // "" first: the failing rule's own text
    } cases[] = {
        {"no tables", [](Project&) {}, true, CheckRule::None, {noErrors, "Таблицы безопасности: не заданы"}},
        {"empty tables", [](Project& p) { p.safety = SafetyTable::empty(); }, true, CheckRule::None,
         {noErrors, "Таблицы безопасности: не заданы"}},
        {"checked, clean, both intergreens",
         [](Project& p) {
             p.safety = SafetyTable::empty();
             p.safety->setConflict(0, 1, true);
             p.safety->setIntergreen(0, 1, 3);
             p.safety->setIntergreen(1, 0, 3);
         },
         true, CheckRule::None, {noErrors, "Таблицы безопасности: проверены, нарушений нет"}},
        {"a pair without intergreens warns, once",
         [](Project& p) {
             p.safety = SafetyTable::empty();
             p.safety->setConflict(0, 1, true);
             p.safety->setConflict(0, 2, true);
             p.safety->setIntergreen(2, 0, 3);
         },
         true, CheckRule::None,
         {noErrors,
          "Предупреждение: у конфликтующих направлений №1 и №2 не задано промежуточное время ни в одну сторону",
          "Предупреждение: у конфликтующих направлений №1 и №3 не задано промежуточное время от №1 к №3",
          "Таблицы безопасности: проверены, нарушений нет"}},
        {"findings, joined",
         [](Project& p) {
             p.safety = SafetyTable::empty();
             p.safety->setConflict(1, 2, true);
             p.safety->setIntergreen(1, 2, 0);
             p.safety->setIntergreen(2, 1, 0);
         },
         false, CheckRule::Safety,
         {"( Программа № 4   Такт №3 ) - Конфликтующие направления №2 и №3 получают право проезда одновременно",
          "Таблицы безопасности: нарушений: 1"}},
        {"rules fail first",
         [](Project& p) {
             p.safety = SafetyTable::empty();
             p.safety->minGreen[0] = 5;
             p.config.calendar[0][0] = {128, 128, 128};
         },
         false, CheckRule::CalendarEmpty,
         {std::string(),
          "Таблицы безопасности: не проверены, пока конфигурация не проходит проверку правил"}},
        {"a companion that did not read",
         [](Project& p) { p.unreadSafety = UnreadCompanion{"/п/x.safety.json", "это не текст JSON."}; }, false,
         CheckRule::SafetyNotChecked, {unread}},
        {"a companion that did not read and failing rules",
         [](Project& p) {
             p.unreadSafety = UnreadCompanion{"/п/x.safety.json", "это не текст JSON."};
             p.config.calendar[0][0] = {128, 128, 128};
         },
         false, CheckRule::CalendarEmpty, {std::string(), unread}},
    };
    for (const auto& c : cases) {
        Project project = passing;
        c.change(project);
        const ProjectCheck check = reviewProject(project);
        EXPECT_EQ(check.passed(), c.passed) << c.name;
        EXPECT_EQ(checkProject(project).rule, c.gate) << c.name;
        std::vector<std::string> expected = c.lines;
        if (expected.front().empty())  // the failing rule's own text
            expected.front() = checkConfiguration(project.config).text;
        EXPECT_EQ(verdictLines(project.config, check), expected) << c.name;
        // What the command line prints on standard output stays the rules' verdict.
        if (!project.unreadSafety) {
            EXPECT_EQ(check.verdict, checkProject(project)) << c.name;
        }
    }
}

}  // namespace
