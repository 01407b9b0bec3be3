#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "checker/intergreen_calculation.h"

using namespace zenod;

namespace {

constexpr auto CE = IntergreenMethod::ClearingEntering, BC = IntergreenMethod::BrakingClearing;
constexpr auto Car = RoadUser::Car, Tram = RoadUser::Tram, Bike = RoadUser::Bicycle, Walker = RoadUser::Pedestrian;
constexpr auto Straight = PathTurn::Straight, Wide = PathTurn::Wide, Tight = PathTurn::Tight;

struct Example {
    const char* name;
    IntergreenMethod method;
    RoadUser clearing;
    PathTurn turn;
    double speed;  // km/h, m/s for a pedestrian (braking_clearing)
    double clearingMetres;
    RoadUser entering;
    double enteringMetres;
    double exactSeconds;  // by hand, to 0.001
    int computedSeconds;
};

// Every number worked by hand from the formulas with the default parameters.
const std::vector<Example> Examples = {
    // clearing_entering: t = t_ü + (s_r + l)/v_r − s_e/v_e.
    // 3 + (18.5 + 6)/10 − 9/11.1 = 3 + 2.45 − 0.811 = 4.639 → 5
    {"CarStraight", CE, Car, Straight, 50, 18.5, Car, 9.0, 4.639, 5},
    // 2 + (15 + 6)/7 − 10/11.1 = 2 + 3 − 0.901 = 4.099 → 5
    {"CarTurningWide", CE, Car, Wide, 50, 15, Car, 10, 4.099, 5},
    // 2 + (4 + 6)/5 − 0 = 4 exactly → 4 (an exact integer stays)
    {"CarTurningTightExact", CE, Car, Tight, 50, 4, Car, 0, 4.0, 4},
    // 3 + (14.1 + 6)/10 − 0 = 5.01 → 6 (just above rounds up)
    {"JustAboveAnInteger", CE, Car, Straight, 50, 14.1, Car, 0, 5.01, 6},
    // 3 + (0.1 + 0.2 + 6)/10 − 0.63/... : 3 + (0.3 + 6)/10 − 3.33/11.1 = 3 + 0.63 − 0.3 = 3.33 → 4
    {"CarEnteringDecimals", CE, Car, Straight, 50, 0.3, Car, 3.33, 3.33, 4},
    // The tram takes the car's t_ü and v_r and its 15 m: 3 + (20 + 15)/10 − 11.1/11.1 = 3 + 3.5 − 1 = 5.5 → 6
    {"TramStraight", CE, Tram, Straight, 50, 20, Car, 11.1, 5.5, 6},
    // 1 + (10 + 0)/4 − 5/5 = 1 + 2.5 − 1 = 2.5 → 3
    {"Bicycle", CE, Bike, Straight, 15, 10, Bike, 5, 2.5, 3},
    // 0 + 12/1.2 − 22.2/11.1 = 10 − 2 = 8 exactly → 8
    {"PedestrianClearing", CE, Walker, Straight, 1.3, 12, Car, 22.2, 8.0, 8},
    // 3 + (0 + 6)/10 − 100/11.1 = 3.6 − 9.009 = −5.409 → 0
    {"NegativeFlooredAtZero", CE, Car, Straight, 50, 0, Car, 100, -5.409, 0},
    // An entering pedestrian walks at 1.5 m/s: 3 + 2.45 − 6/1.5 = 5.45 − 4 = 1.45 → 2
    {"PedestrianEntering", CE, Car, Straight, 50, 18.5, Walker, 6, 1.45, 2},
    // braking_clearing: t = V/(7.2·a) + 3.6·(s_r + l)/V, s_e not used.
    // 50/21.6 + 3.6·25/50 = 2.315 + 1.8 = 4.115 → 5
    {"BrakingCar", BC, Car, Straight, 50, 20, Car, 30, 4.115, 5},
    // 43.2/21.6 + 3.6·(7 + 5)/43.2 = 2 + 1 = 3 exactly → 3
    {"BrakingCarExact", BC, Car, Straight, 43.2, 7, Car, 0, 3.0, 3},
    // 40/21.6 + 3.6·(25 + 15)/40 = 1.852 + 3.6 = 5.452 → 6
    {"BrakingTram", BC, Tram, Straight, 40, 25, Car, 0, 5.452, 6},
    // 15/21.6 + 3.6·(10 + 0)/15 = 0.694 + 2.4 = 3.094 → 4
    {"BrakingBicycle", BC, Bike, Straight, 15, 10, Car, 0, 3.094, 4},
    // 14/1.3 = 10.769 → 11
    {"BrakingPedestrian", BC, Walker, Straight, 1.3, 14, Car, 0, 10.769, 11},
};

TEST(IntergreenCalculation, WorkedExamples)
{
    for (const Example& e : Examples) {
        SCOPED_TRACE(e.name);
        IntergreenInput input;
        input.method = e.method;
        input.clearingUser = e.clearing;
        input.clearingTurn = e.turn;
        input.clearingSpeed = e.speed;
        input.clearingMetres = e.clearingMetres;
        input.enteringUser = e.entering;
        input.enteringMetres = e.enteringMetres;
        const IntergreenResult r = computeIntergreen(input);
        EXPECT_NEAR(r.exactSeconds, e.exactSeconds, 0.001);
        EXPECT_EQ(r.computedSeconds, e.computedSeconds);
        // The terms add up to the result the way the method says.
        const double sum = e.method == CE ? r.transitSeconds + r.clearingSeconds - r.enteringSeconds
                                          : r.brakingSeconds + r.clearingSeconds;
        EXPECT_DOUBLE_EQ(sum, r.exactSeconds);
    }
}

TEST(IntergreenCalculation, TermsAndChangedParameters)
{
    IntergreenInput input;
    input.clearingMetres = 18.5;
    input.enteringMetres = 9;
    IntergreenResult r = computeIntergreen(input);
    EXPECT_EQ(r.transitSeconds, 3);
    EXPECT_EQ(r.clearingSpeedMps, 10);
    EXPECT_EQ(r.vehicleLengthMetres, 6);
    EXPECT_DOUBLE_EQ(r.clearingSeconds, 2.45);
    EXPECT_DOUBLE_EQ(r.enteringSpeedMps, 11.1);

    // A tram entering from a stop at 5 m/s: 3 + 2.45 − 9/5 = 3.65 → 4.
    input.parameters = resolveParameters({{"v_e_tram", 5.0}, {"nonsense", 1.0}, {"v_r_car_straight", 0.0}});
    input.enteringUser = Tram;
    r = computeIntergreen(input);
    EXPECT_DOUBLE_EQ(r.enteringSpeedMps, 5);
    EXPECT_EQ(r.clearingSpeedMps, 10);  // a speed of 0 is passed over
    EXPECT_EQ(r.computedSeconds, 4);

    // braking: a = 4 m/s²: 50/28.8 + 3.6·25/50 = 1.736 + 1.8 = 3.536 → 4.
    input.method = BC;
    input.clearingSpeed = 50;
    input.clearingMetres = 20;
    input.parameters = resolveParameters({{"a", 4.0}});
    r = computeIntergreen(input);
    EXPECT_EQ(r.decelerationMps2, 4);
    EXPECT_EQ(r.computedSeconds, 4);

    for (const IntergreenParameterInfo& info : intergreenParameterInfos())
        EXPECT_EQ(findIntergreenParameter(info.key), &info);
}

TEST(IntergreenCalculation, PedestrianLeastGreen)
{
    EXPECT_EQ(pedestrianLeastGreenSeconds(14, 1.3), 11);  // 10.77
    EXPECT_EQ(pedestrianLeastGreenSeconds(13, 1.3), 10);  // 10 exactly
    EXPECT_EQ(pedestrianLeastGreenSeconds(0, 1.3), 0);
}

// Directions: 1 transport, 2 pedestrian, 3 tram row, 4 transport without geometry.
TEST(IntergreenCalculation, PlanOfAProject)
{
    Configuration config = Configuration::startValues();
    config.directionKind[0] = KindTransport;
    config.directionKind[1] = KindPedestrian;
    config.directionKind[2] = KindTramStraight;
    config.directionKind[3] = KindTransport;
    SafetyTable table = SafetyTable::empty();
    EXPECT_TRUE(planIntergreens(config, table).pairs.empty());  // no geometry: nothing to plan

    table.setConflict(0, 1, true);
    table.setConflict(0, 2, true);
    table.setConflict(0, 3, true);
    table.setIntergreen(0, 1, 2);
    table.geometry.emplace();
    IntergreenGeometry& g = *table.geometry;
    g.directions[1].crossingMetres = 14;
    // 1 → 2: 3 + 2.45 − 6/1.5 = 1.45 → 2, own 4 counts.
    g.pairs[{0, 1}] = {18.5, 6, Straight, std::nullopt, 4, "уклон"};
    // 2 → 1: the pedestrian clears 12 m at 1.2 m/s, the car enters 22.2 m: 10 − 2 = 8.
    g.pairs[{1, 0}] = {12, 22.2, Straight, std::nullopt, std::nullopt, ""};
    // 3 → 1: the tram (15 m) 3 + (20 + 15)/10 − 11.1/11.1 = 5.5 → 6.
    g.pairs[{2, 0}] = {20, 11.1, Straight, std::nullopt, std::nullopt, ""};

    const IntergreenPlan plan = planIntergreens(config, table);
    ASSERT_EQ(plan.pairs.size(), 6u);  // every conflicting ordered pair
    struct Want {
        int from, to;
        std::optional<int> computed, required, entered;
        bool below, own;
    };
    const std::vector<Want> wants = {
        {0, 1, 2, 4, 2, true, true},       {0, 2, {}, {}, {}, false, false},
        {0, 3, {}, {}, {}, false, false},  {1, 0, 8, 8, {}, false, false},
        {2, 0, 6, 6, {}, false, false},    {3, 0, {}, {}, {}, false, false},
    };
    for (std::size_t k = 0; k < wants.size(); ++k) {
        SCOPED_TRACE(k);
        const IntergreenPair& p = plan.pairs[k];
        EXPECT_EQ(p.from, wants[k].from);
        EXPECT_EQ(p.to, wants[k].to);
        EXPECT_EQ(p.result ? std::optional<int>(p.result->computedSeconds) : std::nullopt, wants[k].computed);
        EXPECT_EQ(p.requiredSeconds, wants[k].required);
        EXPECT_EQ(p.enteredSeconds, wants[k].entered);
        EXPECT_EQ(p.belowRequired(), wants[k].below);
        EXPECT_EQ(p.ownIsRequired(), wants[k].own);
    }
    EXPECT_EQ(plan.pairs[4].input->clearingUser, Tram);
    EXPECT_EQ(plan.leastGreenSeconds[1], 11);

    const SafetyTable held = requiredSafetyTable(table, plan);
    EXPECT_EQ(held.intergreen[0][1], 4);
    EXPECT_EQ(held.intergreen[1][0], 8);
    EXPECT_EQ(held.intergreen[0][2], NoIntergreen);
    EXPECT_EQ(held.minGreen[1], 11);
}

TEST(IntergreenGeometry, PickedPointsAndScaleGiveTheDistances)
{
    IntergreenGeometry g;
    g.scaleMetresPerPixel = 0.05;
    g.directions[0].stopLine = PlanPoint{100, 100};
    g.directions[1].stopLine = PlanPoint{400, 100};
    g.pairs[{0, 1}].point = PlanPoint{100, 400};
    g.pairs[{1, 0}] = {7.5, 3.5, Straight, std::nullopt, std::nullopt, ""};  // typed: stays
    g.pairs[{0, 2}].point = PlanPoint{0, 0};  // direction 3 has no stop line: stays 0
    pickDistances(g);
    // s_r = 300 px · 0.05 = 15 m; s_e = √(300² + 300²) = 424.26 px · 0.05 = 21.2 m.
    const auto pair = [&](int i, int j) { return g.pairs.at({i, j}); };
    EXPECT_DOUBLE_EQ(pair(0, 1).clearingMetres, 15.0);
    EXPECT_DOUBLE_EQ(pair(0, 1).enteringMetres, 21.2);
    EXPECT_DOUBLE_EQ(pair(1, 0).clearingMetres, 7.5);
    EXPECT_DOUBLE_EQ(pair(0, 2).clearingMetres, 0);

    // Without a scale nothing follows.
    IntergreenGeometry unscaled = g;
    unscaled.scaleMetresPerPixel = 0;
    unscaled.pairs[{0, 1}].clearingMetres = 1;
    pickDistances(unscaled);
    EXPECT_EQ(unscaled.pairs.at(std::pair{0, 1}).clearingMetres, 1);

    // The row moves carry the geometry with the directions.
    SafetyTable table = SafetyTable::empty();
    table.setConflict(0, 2, true);
    table.setConflict(0, 1, true);
    table.geometry = g;
    removeSafetyDirection(table, 1);  // 2 goes with its pairs, 3 becomes 2
    EXPECT_EQ(table.geometry->pairs.count(std::pair{0, 1}), 1u);
    EXPECT_EQ(table.geometry->pairs.size(), 1u);
    EXPECT_FALSE(table.geometry->directions.count(1));
    insertSafetyDirection(table, 0);
    EXPECT_EQ(table.geometry->pairs.count(std::pair{1, 2}), 1u);
    EXPECT_TRUE(table.geometry->directions.count(1));  // the old direction 1
    table.setConflict(1, 2, false);  // a cleared conflict drops its geometry
    EXPECT_TRUE(table.geometry->pairs.empty());
}

TEST(IntergreenGeometry, DefaultRoadUsers)
{
    EXPECT_EQ(defaultRoadUser(KindTransport), Car);
    EXPECT_EQ(defaultRoadUser(KindSectionGreen), Car);
    EXPECT_EQ(defaultRoadUser(KindTramSignal), Tram);
    EXPECT_EQ(defaultRoadUser(KindTramLeft), Tram);
    EXPECT_EQ(defaultRoadUser(KindPedestrian), Walker);
}

}  // namespace
