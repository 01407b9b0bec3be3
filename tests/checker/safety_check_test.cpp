#include <gtest/gtest.h>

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
    EXPECT_EQ(safetyFindingText({S2, P4, 0, 1, 0, 3, 2}),
              "( Программа № 4   Такт №1 ) - Промежуточное время от направления №2 к направлению №1: 2 с, а требуется 3 с");
    EXPECT_EQ(safetyFindingText({S3, 15, 320, 62, -1, 8, 5}),
              "( Программа № 16   Такт №321   Направление №63 ) - Право проезда длится 5 с, а минимальный зеленый 8 с");
    EXPECT_EQ(safetyFindingText({S4, -1, -1, 0, 3, 5, 3, false}),
              "( Направления №1 и №4 ) - Промежуточное время 3 с меньше расчётного 5 с");
    EXPECT_EQ(safetyFindingText({S4, -1, -1, 0, 3, 7, 3, true}),
              "( Направления №1 и №4 ) - Промежуточное время 3 с меньше заданного 7 с");
    std::vector<SafetyFinding> many(25, SafetyFinding{S1, P4, 0, 0, 1, 0, 0});
    const std::string text = safetyVerdict(many).text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), MaxVerdictFindings);
    EXPECT_NE(text.find("Всего нарушений безопасности: 25, показаны первые 20."), std::string::npos);
}

}  // namespace
