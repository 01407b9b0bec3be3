// The SUMO layer without SUMO: the state characters, the network's link
// indices and lanes for a T-junction and a four-arm junction, the phases of
// a program against its step grid, the calendar as a WAUT, the signal-group
// CSV there and back, and the results per direction from SUMO's records.

#include <gtest/gtest.h>

#include <algorithm>

#include "crossroads.h"
#include "report/report_content.h"
#include "sumo/signal_group_csv.h"
#include "sumo/sumo_evaluation.h"
#include "sumo/sumo_files.h"
#include "sumo/sumo_network.h"
#include "sumo/sumo_programs.h"
#include "sumo/sumo_results.h"
#include "sumo_fixtures.h"

namespace zenod::sumo::test {
namespace {

constexpr SignalCode D = SignalDark, YF = SignalYellowFlashing, U = SignalUnset, L = SignalLocked;

TEST(StateCharacter, EachSignalAsTheTableSays)
{
    struct Case {
        SignalCode signal;
        bool mustYield;
        bool section;
        char expected;
    };
    const Case cases[] = {
        {G, false, false, 'G'},  {G, true, false, 'g'},   {GF, false, false, 'G'}, {GF, true, false, 'g'},
        {Y, false, false, 'y'},  {Y, true, false, 'y'},   {RY, false, false, 'u'}, {R, false, false, 'r'},
        {YF, false, false, 'o'}, {D, false, false, 'O'},  {U, false, false, 'r'},  {L, false, false, 'r'},
        // An additional section switched off forbids its movement.
        {D, false, true, 'r'},   {G, false, true, 'G'},   {G, true, true, 'g'},    {YF, false, true, 'o'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stateCharacter(c.signal, c.mustYield, c.section), c.expected)
            << "signal " << int(c.signal) << " yield " << c.mustYield << " section " << c.section;
}

TEST(ApproachBearings, CompassNamesOrSpreadClockwise)
{
    EXPECT_EQ(approachBearings({"Север", "Восток", "Юг", "Запад"}), (std::vector<double>{0, 90, 180, 270}));
    EXPECT_EQ(approachBearings({"Север", "Восток", "Запад"}), (std::vector<double>{0, 90, 270}));
    EXPECT_EQ(approachBearings({"Юго-Запад", "Северо-Восток"}), (std::vector<double>{225, 45}));
    // Other names: three make a T, four or more spread evenly.
    EXPECT_EQ(approachBearings({"A", "B", "C"}), (std::vector<double>{0, 90, 180}));
    EXPECT_EQ(approachBearings({"A", "B", "C", "D", "E"}), (std::vector<double>{0, 72, 144, 216, 288}));
    // A compass name twice is no compass.
    EXPECT_EQ(approachBearings({"Север", "Север"}), (std::vector<double>{0, 180}));
}

TEST(MovementTarget, FourArmsAndT)
{
    const std::vector<double> cross{0, 90, 180, 270};
    // From the north (heading south): right is west, left is east.
    EXPECT_EQ(movementTarget(cross, 0, Movement::Straight), 2);
    EXPECT_EQ(movementTarget(cross, 0, Movement::Right), 3);
    EXPECT_EQ(movementTarget(cross, 0, Movement::Left), 1);
    EXPECT_EQ(movementTarget(cross, 0, Movement::UTurn), 0);
    EXPECT_EQ(movementTarget(cross, 1, Movement::Right), 0);
    const std::vector<double> t{0, 90, 270};  // north stem, east-west through road
    EXPECT_EQ(movementTarget(t, 0, Movement::Straight), std::nullopt);
    EXPECT_EQ(movementTarget(t, 0, Movement::Right), 2);
    EXPECT_EQ(movementTarget(t, 0, Movement::Left), 1);
    EXPECT_EQ(movementTarget(t, 1, Movement::Straight), 2);
    EXPECT_EQ(movementTarget(t, 1, Movement::Right), 0);
    EXPECT_EQ(movementTarget(t, 1, Movement::Left), std::nullopt);
}

// A T-junction: north stem (direction 3: left and right on one lane), the
// through road east (direction 1: straight and right on two lanes) and west
// (direction 2: straight and left), pedestrians (direction 4) across the stem.
struct TJunction {
    Configuration config = Configuration::startValues();
    TrafficTable traffic;
    TJunction()
    {
        for (int d : {0, 1, 2})
            config.directionKind[d] = KindTransport;
        config.directionKind[3] = KindPedestrian;
        traffic.approaches = {"Север", "Восток", "Запад"};
        setDirection(traffic, 0, 1, {Movement::Straight, Movement::Right}, 2);
        setDirection(traffic, 1, 2, {Movement::Straight, Movement::Left});
        setDirection(traffic, 2, 0, {Movement::Left, Movement::Right});
        traffic.directionPresent[3] = true;
        traffic.directions[3].crossing = 0;
    }
};

struct ExpectedLink {
    int direction;
    std::optional<Movement> movement;
    int from, to;
    std::vector<std::pair<int, int>> lanes;
};

void expectLinks(const Network& network, const std::vector<ExpectedLink>& expected)
{
    ASSERT_EQ(network.links.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SignalLink& link = network.links[i];
        SCOPED_TRACE("link " + std::to_string(i));
        EXPECT_EQ(link.index, static_cast<int>(i));
        EXPECT_EQ(link.direction, expected[i].direction);
        EXPECT_EQ(link.movement, expected[i].movement);
        EXPECT_EQ(link.fromApproach, expected[i].from);
        EXPECT_EQ(link.toApproach, expected[i].to);
        EXPECT_EQ(link.lanes, expected[i].lanes);
    }
}

TEST(NetworkLayout, TJunctionLinkIndices)
{
    const TJunction t;
    const NetworkLayout layout = layoutNetwork(t.config, t.traffic);
    ASSERT_TRUE(layout.problems.empty()) << layout.problems.front();
    const Network& n = layout.network;
    EXPECT_TRUE(n.sidewalks);  // a crossing is signalled: lane 0 of each edge is a sidewalk
    // Arm by arm, each direction's movements from the right to the left;
    // the crossings last. Lanes count from 1 past the sidewalk.
    expectLinks(n, {
                       {2, Movement::Right, 0, 2, {{1, 1}}},
                       {2, Movement::Left, 0, 1, {{1, 1}}},  // one lane for two movements: shared
                       {0, Movement::Right, 1, 0, {{1, 1}}},
                       {0, Movement::Straight, 1, 2, {{2, 1}}},
                       {1, Movement::Straight, 2, 1, {{1, 1}}},
                       {1, Movement::Left, 2, 0, {{1, 1}}},
                       {3, std::nullopt, 0, 0, {}},
                   });
    EXPECT_EQ(n.arms[1].inLaneDirection, (std::vector<int>{0, 0}));
    EXPECT_EQ(n.directionOfLane(1, 2), 0);
    EXPECT_EQ(n.directionOfLane(1, 0), -1);  // the sidewalk
    EXPECT_EQ(n.directions, (std::vector<int>{0, 1, 2, 3}));
}

TEST(NetworkLayout, MovementsTheArmsDoNotOfferAreRefusedByName)
{
    TJunction t;
    t.traffic.directions[2].movements = {Movement::Straight};
    const NetworkLayout layout = layoutNetwork(t.config, t.traffic);
    ASSERT_EQ(layout.problems.size(), 1u);
    EXPECT_EQ(layout.problems[0],
              "Направление 3: с подхода «Север» нет движения «прямо»: ни один подход не лежит в эту сторону.");
}

// Four arms: direction 1 from the east, straight and left on two lanes;
// direction 2 from the south, three movements on one lane; direction 3 an
// arrow for the east's right turn (its own lane); direction 4 an arrow for
// the south's right turn too (green of its own on direction 2's link);
// direction 5 pedestrians across the east arm; direction 6 a tram from the
// west, straight on.
struct FourArms {
    Configuration config = Configuration::startValues();
    TrafficTable traffic;
    FourArms()
    {
        config.directionKind[0] = KindTransport;
        config.directionKind[1] = KindTransport;
        config.directionKind[2] = KindSectionGreen;
        config.directionKind[3] = KindSectionGreen;
        config.directionKind[4] = KindPedestrian;
        config.directionKind[5] = KindTramStraight;
        setDirection(traffic, 0, 1, {Movement::Left, Movement::Straight}, 2);
        setDirection(traffic, 1, 2, {Movement::Left, Movement::Straight, Movement::Right});
        setDirection(traffic, 2, 1, {Movement::Right});
        setDirection(traffic, 3, 2, {Movement::Right});
        traffic.directionPresent[4] = true;
        traffic.directions[4].crossing = 1;
        setDirection(traffic, 5, 3, {Movement::Straight});
    }
};

TEST(NetworkLayout, FourArmsWithSectionsCrossingAndTram)
{
    const FourArms f;
    const NetworkLayout layout = layoutNetwork(f.config, f.traffic);
    ASSERT_TRUE(layout.problems.empty()) << layout.problems.front();
    const Network& n = layout.network;
    expectLinks(n, {
                       {2, Movement::Right, 1, 0, {{1, 1}}},  // the arrow's own lane, rightmost
                       {0, Movement::Straight, 1, 3, {{2, 1}}},
                       {0, Movement::Left, 1, 2, {{3, 1}}},
                       {1, Movement::Right, 2, 1, {{1, 1}}},
                       {1, Movement::Straight, 2, 0, {{1, 1}}},
                       {1, Movement::Left, 2, 3, {{1, 1}}},
                       {5, Movement::Straight, 3, 1, {{1, 1}}},
                       {4, std::nullopt, 1, 1, {}},
                   });
    EXPECT_EQ(n.links[3].section, 3);  // direction 4's arrow also greens direction 2's right turn
    EXPECT_EQ(n.links[0].section, -1);
    EXPECT_EQ(n.arms[3].inLaneTram, (std::vector<bool>{true}));
    EXPECT_EQ(n.arms[1].inLaneDirection, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(n.linksOf(1), (std::vector<int>{3, 4, 5}));
}

TEST(NetworkLayout, ProblemsAndNotes)
{
    FourArms f;
    setDirection(f.traffic, 6, 1, {Movement::Straight});
    f.config.directionKind[6] = KindTransport;  // a second main signal for the east's straight on
    f.config.directionKind[7] = KindPedestrian;  // a pedestrian direction with no crossing given
    f.config.directionKind[8] = KindTransport;   // a direction without an approach
    f.traffic.directionPresent[9] = true;
    f.config.directionKind[9] = KindPedestrian;
    f.traffic.directions[9].crossing = 1;  // the east crossing again
    const NetworkLayout layout = layoutNetwork(f.config, f.traffic);
    EXPECT_EQ(layout.problems,
              (std::vector<std::string>{"Направления 1 и 7 оба ведут движение «прямо» с подхода «Восток».",
                                        "Направления 5 и 10 оба обслуживают переход через подход «Восток»."}));
    EXPECT_EQ(layout.notes, (std::vector<std::string>{"Направление 8: не указан переход, в сети его нет.",
                                                      "Направление 9: не указаны подход или движения, в сети его нет."}));
}

// The east's straight and the west tram's straight are foes of the east's
// left turn: it must yield to them when they go at the same time.
LinkFoes fourArmFoes()
{
    LinkFoes foes;
    foes.known = true;
    foes.yieldsTo.assign(8, {});
    foes.yieldsTo[2] = {6, 7};  // the left turn: the tram's straight, the crossing
    foes.yieldsTo[0] = {7};     // the arrow's right turn: the crossing
    return foes;
}

TEST(ProgramPhases, EachLinkFromItsDirectionsSignalInEveryStep)
{
    FourArms f;
    //                               1   2   3   4   5   6
    setProgram(f.config, 3, {{StepPhase, 20, {G, R, D, D, R, G}},
                             {StepIntermediate, 3, {GF, R, D, D, R, R}},
                             {StepIntermediate, 3, {Y, RY, D, D, R, R}},
                             {StepPhase, 15, {R, G, G, D, G, R}},
                             {StepPhase, 10, {R, R, R, G, R, R}},
                             {StepIntermediate, 0, {R, R, R, R, R, R}},  // no time: no phase
                             {StepIntermediate, 3, {RY, Y, D, D, R, R}}});
    const Network n = layoutNetwork(f.config, f.traffic).network;
    const std::vector<SumoPhase> phases = programPhases(f.config, 3, n, fourArmFoes());
    // Links: arrow 3 right, 1 straight, 1 left, 2 right, 2 straight, 2 left, tram 6, crossing 5.
    std::vector<std::pair<int, std::string>> expected{
        {20, "rGgrrrGr"},  // the left turn yields to the tram going straight
        {3, "rGGrrrrr"},   // green flashing goes; nothing to yield to now
        {3, "ryyuuurr"},
        {15, "grrGGGrG"},  // the arrow yields to the pedestrians
        {10, "rrrGrrrr"},  // direction 2 red, its arrow green: the right turn goes
        {3, "ruuyyyrr"},
    };
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i].durationSeconds, expected[i].first) << "phase " << i;
        EXPECT_EQ(phases[i].state, expected[i].second) << "phase " << i;
    }
    EXPECT_EQ(phases[4].step, 4);
    EXPECT_EQ(phases[5].step, 6);
    // Without the network's foes every green goes.
    EXPECT_EQ(programPhases(f.config, 3, n, LinkFoes{}).front().state, "rGGrrrGr");
}

TEST(CalendarWaut, TheExampleWeek)
{
    const Configuration config = examples::buildCrossroads();
    const auto waut = calendarWaut(config);
    ASSERT_TRUE(waut);
    // Monday starts with the night plan at 00:00; working days switch eight
    // times, the weekend five.
    EXPECT_EQ(waut->startProgram, 6);
    EXPECT_EQ(waut->switches.size(), 5u * 8u + 2u * 5u);
    EXPECT_TRUE(waut->skipped.empty());
    const std::vector<WautSwitch> monday(waut->switches.begin(), waut->switches.begin() + 8);
    EXPECT_EQ(monday, (std::vector<WautSwitch>{{0, 6},
                                               {3600, 2},
                                               {5 * 3600 + 1800, 6},
                                               {7 * 3600, 5},
                                               {10 * 3600, 4},
                                               {16 * 3600 + 1800, 5},
                                               {20 * 3600, 4},
                                               {22 * 3600 + 1800, 6}}));
    // Saturday 09:00 is the day plan: 5 days + 9 hours.
    const auto saturday = std::find(waut->switches.begin(), waut->switches.end(), WautSwitch{5 * 86400 + 9 * 3600, 4});
    EXPECT_NE(saturday, waut->switches.end());
    EXPECT_EQ(waut->switches.back(), (WautSwitch{6 * 86400 + 22 * 3600, 6}));
    // Every switch names a program the file holds.
    const std::string xml = programsXml(config, programsWithSteps(config), Network{}, {}, waut);
    EXPECT_NE(xml.find("<WAUT id=\"calendar\" refTime=\"0\" period=\"604800\" startProg=\"6\">"), std::string::npos);
    EXPECT_NE(xml.find("<wautSwitch time=\"464400\" to=\"4\"/>"), std::string::npos);
    for (const WautSwitch& s : waut->switches)
        EXPECT_NE(xml.find("programID=\"" + std::to_string(s.program) + "\""), std::string::npos);
}

TEST(CalendarWaut, WeekWithoutMondayMidnightAndAProgramWithoutSteps)
{
    Configuration config = examples::buildCrossroads();
    for (auto& day : config.calendar)
        for (auto& entry : day)
            entry = {EmptyEntry, EmptyEntry, EmptyEntry};
    config.calendar[2][0] = {0, 8, 4};    // Wednesday 08:00 program 4
    config.calendar[4][0] = {30, 17, 9};  // Friday 17:30 program 9: no steps
    config.calendar[6][0] = {0, 21, 6};   // Sunday 21:00 program 6
    const auto waut = calendarWaut(config);
    ASSERT_TRUE(waut);
    EXPECT_EQ(waut->startProgram, 6);  // Sunday's evening program runs into Monday
    EXPECT_EQ(waut->switches, (std::vector<WautSwitch>{{2 * 86400 + 8 * 3600, 4}, {6 * 86400 + 21 * 3600, 6}}));
    EXPECT_EQ(waut->skipped,
              (std::vector<std::string>{"Календарь, пятница 17:30: у программы 9 нет шагов, переключение не записано."}));
    const std::vector<FlowInterval> intervals = weekFlowIntervals(*waut);
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[0].program, 5);
    EXPECT_EQ(intervals[1].beginSeconds, 2 * 86400 + 8 * 3600);
    EXPECT_EQ(intervals[1].program, 3);
    EXPECT_EQ(intervals[2].endSeconds, WeekSeconds);
}

TEST(SignalGroupCsv, TheExampleProgramsGoThereAndBack)
{
    const Configuration config = examples::buildCrossroads();
    for (int p : {3, 4, 5}) {
        SCOPED_TRACE("program " + std::to_string(p + 1));
        auto plan = signalPlanOf(config, p);
        ASSERT_TRUE(std::holds_alternative<SignalPlan>(plan)) << std::get<std::string>(plan);
        const std::string csv = signalGroupCsv(std::get<SignalPlan>(plan), Network{}, {});
        auto back = importSignalGroupCsv(config, p, csv);
        ASSERT_TRUE(std::holds_alternative<Configuration>(back)) << std::get<std::string>(back);
        EXPECT_TRUE(std::get<Configuration>(back) == config);
    }
}

TEST(SignalGroupCsv, TimesOfTheDayPlan)
{
    // Program 4: main 30 + flashing 3 + yellow 3, the call 15, side 20 +
    // flashing 3, then yellow with the main street's red-yellow 3: 77 s.
    const Configuration config = examples::buildCrossroads();
    const auto plan = std::get<SignalPlan>(signalPlanOf(config, 3));
    EXPECT_EQ(plan.cycleSeconds, 77);
    // Direction 1: green 0..33 (its last 3 s flashing), yellow 3 after, red-yellow 3 before (74..77).
    EXPECT_EQ(plan.groups[0], (SignalGroupTimes{0, {{0, 33}}, 3, 3, 3}));
    // Direction 2: green 51..74, yellow 74..77.
    EXPECT_EQ(plan.groups[1], (SignalGroupTimes{1, {{51, 74}}, 0, 3, 3}));
    const Network network = layoutNetwork(config, examples::buildCrossroadsTraffic()).network;
    const std::string csv = signalGroupCsv(plan, network, {});
    EXPECT_NE(csv.find("[general]\ncycle time;77\nkey;C\nsubkey;4\noffset;0\n"), std::string::npos);
    EXPECT_NE(csv.find("param;greenFlashing.1;3\n"), std::string::npos);
    // The links of each group as incoming and outgoing edge; the crossings'
    // walking areas are known only from a built network.
    EXPECT_NE(csv.find("[links]\n1;in2;out1\n1;in2;out4\n1;in2;out3\n2;in3;out2\n"), std::string::npos);
    EXPECT_NE(csv.find("id;on1;off1;on2;off2;transOn;transOff\n1;0;33;;;3;3\n2;51;74;;;0;3\n5;0;0;;;0;0\n"),
              std::string::npos);
    // SUMO's tool wants links for every group of its table: the pedestrians
    // (no crossing links yet) and the arrow (on the main street's link) go
    // as parameters.
    EXPECT_NE(csv.find("param;signalGroup.3;36,74,,,0,0\n"), std::string::npos);
    EXPECT_NE(csv.find("param;signalGroup.8;51,74,,,0,0\n"), std::string::npos);
    EXPECT_EQ(csv.find("\n8;"), std::string::npos);
}

TEST(SignalGroupCsv, ARetimedFileMakesNewStepsAndKeepsMatchingOnes)
{
    const Configuration config = examples::buildCrossroads();
    // The day plan with the main street's green 10 s longer: everything after it moves.
    const std::string csv =
        "[general]\ncycle time;87\nkey;C\nsubkey;4\noffset;0\nparam;greenFlashing.1;3\nparam;greenFlashing.2;3\n"
        "param;greenFlashing.3;3\nparam;greenFlashing.4;3\nparam;greenFlashing.8;3\n[links]\n1;in2;out4\n"
        "[signal groups]\nid;on1;off1;on2;off2;transOn;transOff\n1;0;43;;;3;3\n2;61;84;;;0;3\n3;46;84;;;0;0\n"
        "4;0;43;;;0;0\n5;0;0;;;0;0\n6;0;40;;;0;0\n7;0;0;;;0;0\n8;61;84;;;0;0\n";
    auto back = importSignalGroupCsv(config, 3, csv);
    ASSERT_TRUE(std::holds_alternative<Configuration>(back)) << std::get<std::string>(back);
    const Configuration& c = std::get<Configuration>(back);
    EXPECT_EQ(c.stepTable[3][0][FieldTmain], 40);
    EXPECT_EQ(c.stepTable[3][0][FieldTmin], 10);  // the same signals: its Tmin stays
    EXPECT_EQ(c.stepTable[3][3][FieldKind], StepTvp1);  // the call step keeps its kind
    EXPECT_EQ(cycleSeconds(c, 3), 87);
    EXPECT_EQ(c.stepTable[3][7][FieldKind], StepEmpty);
}

TEST(SignalGroupCsv, RefusalsNameTheLine)
{
    const Configuration config = examples::buildCrossroads();
    const std::string head = "[general]\ncycle time;77\n[signal groups]\nid;on1;off1;on2;off2;transOn;transOff\n";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"[general]\ncycle time;abc\n", "Строка 2: «abc» — не целое число секунд."},
        {"[general]\ncycle time;0\n", "Строка 2: время цикла должно быть от 1 до 3600 с."},
        {"[timings]\n", "Строка 1: неизвестный раздел «[timings]»."},
        {"cycle time;77\n", "Строка 1: строка вне разделов [general], [links], [signal groups]."},
        {"[general]\ncycle time;77\n[signal groups]\nid;on1;off1\n", "Строка 4: в заголовке [signal groups] нет столбца «transOn»."},
        {head + "1;0;33;;;3\n", "Строка 5: в строке меньше полей, чем в заголовке."},
        {head + "9;0;33;;;3;3\n", "Строка 5: группа «9» — не номер направления с сигналами (1–63) этого проекта."},
        {head + "SG_0;0;33;;;3;3\n", "Строка 5: группа «SG_0» — не номер направления с сигналами (1–63) этого проекта."},
        {head + "1;0;33;;;3;3\n1;0;33;;;3;3\n", "Строка 6: группа «1» уже описана."},
        {head + "1;0;90;;;3;3\n", "Строка 5: время 90 вне цикла 0–77 с."},
        {head + "1;-4;33;;;3;3\n", "Строка 5: «-4» — не целое число секунд."},
        {"[signal groups]\nid;on1;off1;transOn;transOff\n1;0;33;3;3\n", "В файле нет строки «cycle time» в разделе [general]."},
        {"[general]\ncycle time;77\n", "В файле нет ни одной группы в разделе [signal groups]."},
        {head + "1;0;33;35;50;3;3\n", "Группа «1»: зелёные и переходы накладываются друг на друга."},
        {"[general]\ncycle time;600\n[signal groups]\nid;on1;off1;transOn;transOff\n1;0;300;0;0\n", "Шаг с 0 по 300 с длиннее 255 с."},
    };
    for (const Case& c : cases) {
        const auto result = importSignalGroupCsv(config, 3, c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_EQ(std::get<std::string>(result), c.expected) << c.text;
    }
}

TEST(SignalGroupCsv, GroupsNamedBySumosToolsAreTheDirectionsOfTheirLinks)
{
    TJunction t;
    //                       1  2  3  4
    setProgram(t.config, 3, {{StepPhase, 20, {G, G, R, R}},
                             {StepIntermediate, 3, {Y, Y, R, R}},
                             {StepPhase, 15, {R, R, G, G}},
                             {StepIntermediate, 3, {R, R, Y, R}}});
    // As SUMO's tls_csvSignalGroups.py names them: a group a link (SG0, SG1
    // both drive direction 1), the pedestrians by their crossing.
    const std::string csv =
        "[general]\ncycle time;41\nkey;C\nsubkey;4\noffset;0\n[links]\n"
        "SG0;in2;out1\nSG1;in2_2;out3_1\nSG2;in3;out2\nSG2;in3;out1\nSG3;in1;out3\nSG3;in1;out2\nSG4;:C_w0;:C_c0\n"
        "[signal groups]\nid;on1;off1;on2;off2;transOn;transOff\n"
        "SG0;0;20;;;0;3\nSG1;0;20;;;0;3\nSG2;0;20;;;0;3\nSG3;23;38;;;0;3\nSG4;23;38;;;0;0\n";
    auto back = importSignalGroupCsv(t.config, 3, csv, &t.traffic);
    ASSERT_TRUE(std::holds_alternative<Configuration>(back)) << std::get<std::string>(back);
    EXPECT_TRUE(std::get<Configuration>(back).stepSignals[3] == t.config.stepSignals[3]);
    EXPECT_TRUE(std::get<Configuration>(back).stepTable[3] == t.config.stepTable[3]);
    // Without the network the names mean nothing.
    EXPECT_EQ(std::get<std::string>(importSignalGroupCsv(t.config, 3, csv)),
              "Строка 16: группа «SG0» — не номер направления с сигналами (1–63) этого проекта.");
    // Two groups of one direction must agree.
    std::string uneven = csv;
    uneven.replace(uneven.find("SG1;0;20;;;0;3"), 14, "SG1;0;21;;;0;2");
    EXPECT_EQ(std::get<std::string>(importSignalGroupCsv(t.config, 3, uneven, &t.traffic)),
              "Строка 17: направление 1 получает здесь другие времена, чем от группы в строке 16.");
}

TEST(SignalGroupCsv, ProgramsTheTableCannotHold)
{
    Configuration config = Configuration::startValues();
    config.directionKind[0] = KindTransport;
    config.directionKind[1] = KindTransport;
    struct Case {
        std::vector<FixtureStep> steps;
        std::string expected;
    };
    const Case cases[] = {
        {{{StepPhase, 10, {G, R}}, {StepPhase, 5, {R, G}}, {StepPhase, 10, {G, R}}, {StepPhase, 5, {R, G}},
          {StepPhase, 5, {G, R}}, {StepPhase, 5, {R, G}}},
         "у направления 1 больше двух зелёных за цикл."},
        {{{StepPhase, 10, {G, R}}, {StepIntermediate, 3, {Y, R}}, {StepPhase, 10, {G, G}}, {StepIntermediate, 2, {Y, Y}}},
         "у направления 1 разные красный с жёлтым или жёлтый перед зелёными."},
        {{{StepPhase, 10, {G, R}}, {StepIntermediate, 3, {YF, R}}, {StepPhase, 10, {R, G}}},
         "у направления 1 в шаге 2 сигнал, которого таблица не передаёт (мигающий жёлтый, выключен, жёлтый не после "
         "зелёного или красный с жёлтым не перед ним)."},
    };
    for (const Case& c : cases) {
        Configuration cfg = config;
        setProgram(cfg, 3, c.steps);
        const auto plan = signalPlanOf(cfg, 3);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan));
        EXPECT_EQ(std::get<std::string>(plan), c.expected);
    }
}

TEST(DirectionResults, CountedTimeQueuesAndTimeLost)
{
    TrafficTable traffic;
    Configuration config = Configuration::startValues();
    config.directionKind[0] = KindTransport;
    config.directionKind[1] = KindPedestrian;
    setDirection(traffic, 0, 0, {Movement::Straight, Movement::Left}, 2);
    traffic.directionPresent[1] = true;
    traffic.directions[1].crossing = 2;
    const Network n = layoutNetwork(config, traffic).network;
    const std::vector<TripRecord> trips{
        {"d1_straight.0", 50, 99, 0},      // set off in the warm-up: not counted
        {"d1_straight.1", 100, 10, 0},
        {"d1_left.0", 150, 20, 6},         // waited 6 s to enter: counted as lost
        {"p2.0", 120, 30, 0},
        {"d1_left.1", 400, 50, 0},         // after the end
        {"car.3", 120, 70, 0},             // not one of ours
    };
    const std::vector<QueueSample> queues{
        {90, "in1_1", 80},   // warm-up
        {100, "in1_1", 10}, {100, "in1_2", 25},  // the longest lane counts: 25
        {101, "in1_2", 15},
        {102, "out3_1", 99},  // leaving: no one's queue
        {103, "in1_0", 99},   // the sidewalk
    };
    const auto results = directionResults(n, trips, queues, {100, 300});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].direction, 0);
    EXPECT_EQ(results[0].served, 2);
    EXPECT_DOUBLE_EQ(*results[0].timeLostSeconds, (10.0 + 20.0 + 6.0) / 2.0);
    EXPECT_DOUBLE_EQ(*results[0].queueMaxMetres, 25.0);
    EXPECT_DOUBLE_EQ(*results[0].queueMeanMetres, (25.0 + 15.0) / 200.0);  // over 200 s
    EXPECT_TRUE(results[1].pedestrian);
    EXPECT_EQ(results[1].served, 1);
    EXPECT_DOUBLE_EQ(*results[1].timeLostSeconds, 30.0);
    EXPECT_FALSE(results[1].queueMeanMetres);
}

TEST(DirectionOfVehicle, NamesOfTheFlows)
{
    EXPECT_EQ(directionOfVehicle("d1_straight.17"), 0);
    EXPECT_EQ(directionOfVehicle("d63_left@3600.2"), 62);
    EXPECT_EQ(directionOfVehicle("p4.2"), 3);
    EXPECT_EQ(directionOfVehicle("p4@0.2"), 3);
    for (const char* other : {"d0_left.1", "d64_left.1", "d1.1", "x1_left.0", "p", "pd.1", "d12"})
        EXPECT_EQ(directionOfVehicle(other), std::nullopt) << other;
}

TEST(SumoFiles, RoutesSplitTheFlowOverTheMovements)
{
    TrafficTable traffic;
    Configuration config = Configuration::startValues();
    config.directionKind[0] = KindTransport;
    setDirection(traffic, 0, 0, {Movement::Straight, Movement::Left, Movement::Right});
    setFlows(traffic, 3, {{0, 720}});
    traffic.programs[3].split[0] = {{Movement::Left, 1}, {Movement::Straight, 3}};  // right: none
    const Network n = layoutNetwork(config, traffic).network;
    const std::string xml = routesXml(n, traffic, {{0, 3600, 3}});
    // 720 veh/h: a quarter left (180/h = 0.05/s), three quarters straight (0.15/s).
    EXPECT_NE(xml.find("<flow id=\"d1_left\" type=\"car\" route=\"r_d1_left\" begin=\"0\" end=\"3600\" period=\"exp(0.050000)\""),
              std::string::npos);
    EXPECT_NE(xml.find("id=\"d1_straight\" type=\"car\" route=\"r_d1_straight\" begin=\"0\" end=\"3600\" period=\"exp(0.150000)\""),
              std::string::npos);
    EXPECT_EQ(xml.find("<flow id=\"d1_right\""), std::string::npos);
    // Without a split, equal shares.
    traffic.programs[3].split[0].clear();
    EXPECT_NE(routesXml(n, traffic, {{0, 3600, 3}}).find("period=\"exp(0.066667)\""), std::string::npos);
}

TEST(EvaluationTable, TextReportAndBothRuns)
{
    Evaluation now;
    now.program = 3;
    now.minutes = 60;
    now.seed = 42;
    now.sumoVersion = "1.15.0";
    now.cycleSeconds = 77;
    now.warmUpSeconds = 154;
    DirectionResult main{0, false, 1109, 24.25, 22.3, 126.1, 21.7};
    DirectionResult walkers{2, true, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    now.directions = {main, walkers};
    EXPECT_EQ(evaluationLines(now),
              (std::vector<std::string>{
                  "Программа 4: 60 мин после разгона 154 с (два цикла), зерно 42, SUMO 1.15.0",
                  "Направление  Проехало  Потери, с  Очередь ср., м  Очередь макс., м  Вебстер, с",
                  "1                1109       24.2            22.3             126.1        21.7",
                  "3 (пеш.)            0          —               —                 —           —"}));
    Evaluation proposed = now;
    proposed.cycleSeconds = 112;
    proposed.directions = {main};
    proposed.directions[0].served = 1111;
    const ReportEvaluation section = reportEvaluation(now, proposed);
    EXPECT_EQ(section.heading, "Оценка в SUMO: программа 4");
    EXPECT_EQ(section.lines.back(), "Справа — с предложенными временами (цикл 112 с).");
    ASSERT_EQ(section.directions.headings.size(), 11u);
    EXPECT_EQ(section.directions.headings[6], "Проехало (предл.)");
    EXPECT_EQ(section.directions.rows[0][6], "1111");
    EXPECT_EQ(section.directions.rows[1][6], "—");  // no such row in the proposed run
    EXPECT_EQ(reportEvaluation(now, std::nullopt).directions.headings.size(), 6u);
}

}  // namespace
}  // namespace zenod::sumo::test
