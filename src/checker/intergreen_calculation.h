#pragma once
// The intergreen times calculated from the intersection's geometry, by one
// of two methods:
//
//   clearing_entering (the German RiLSA):
//     t = t_ü + t_r − t_e,  t_r = (s_r + l) / v_r,  t_e = s_e / v_e
//     t_ü and v_r from the clearing road user and the class of its path
//     (a tram takes the car's values for its path), l its length, v_e the
//     entering road user's speed;
//   braking_clearing (Russian textbooks of signal design; nothing is
//     subtracted for the entering traffic):
//     t = V / (7.2·a) + 3.6·(s_r + l) / V,  V the approach speed in km/h,
//     a the braking deceleration; a clearing pedestrian t = s_r / v_p.
//
// Both round up to whole seconds and never give less than 0. A pedestrian
// direction's crossing length L gives its least green ceil(L / v_p).
//
// Every function here is pure: the window, the report, zenod-cli and the
// check all read the same IntergreenResult.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/configuration.h"
#include "model/intergreen_geometry.h"
#include "model/safety_table.h"

namespace zenod {

// The parameters of both methods, each with the default of its tables.
struct IntergreenParameters {
    // clearing_entering: t_ü in s and v_r in m/s by the clearing path.
    double transitSecondsCarStraight = 3, clearingSpeedMpsCarStraight = 10;
    double transitSecondsCarWide = 2, clearingSpeedMpsCarWide = 7;
    double transitSecondsCarTight = 2, clearingSpeedMpsCarTight = 5;
    double transitSecondsBicycle = 1, clearingSpeedMpsBicycle = 4;
    double transitSecondsPedestrian = 0, clearingSpeedMpsPedestrian = 1.2;
    // Vehicle lengths l in m.
    double lengthMetresCar = 6, lengthMetresTram = 15, lengthMetresBicycle = 0, lengthMetresPedestrian = 0;
    // Entering speeds v_e in m/s.
    double enteringSpeedMpsCar = 11.1, enteringSpeedMpsTram = 11.1, enteringSpeedMpsBicycle = 5,
           enteringSpeedMpsPedestrian = 1.5;
    // braking_clearing.
    double brakingDecelerationMps2 = 3;
    double brakingLengthMetresCar = 5, brakingLengthMetresTram = 15;
    // A direction's speed when its geometry gives none.
    double approachSpeedKmh = 50, bicycleSpeedKmh = 15, walkingSpeedMps = 1.3;

    bool operator==(const IntergreenParameters&) const = default;
};

enum class ParameterMethod { ClearingEntering, BrakingClearing, Both };

// One parameter as the file and the dialog name it.
struct IntergreenParameterInfo {
    std::string_view key;    // the key in "parameters"
    std::string_view label;  // the dialog's and report's words
    std::string_view unit;
    ParameterMethod method;
    double IntergreenParameters::*value;
};
const std::vector<IntergreenParameterInfo>& intergreenParameterInfos();
const IntergreenParameterInfo* findIntergreenParameter(std::string_view key);

// The defaults with the project's changes (unknown keys and values that are
// not positive, where a speed or deceleration must be, are passed over).
IntergreenParameters resolveParameters(const std::map<std::string, double>& changes);

// One ordered pair: i clears the conflict area, j enters it.
struct IntergreenInput {
    IntergreenMethod method = IntergreenMethod::ClearingEntering;
    IntergreenParameters parameters;
    RoadUser clearingUser = RoadUser::Car;
    PathTurn clearingTurn = PathTurn::Straight;
    // The clearing direction's speed: km/h for vehicles, m/s for a
    // pedestrian (braking_clearing only).
    double clearingSpeed = 50;
    double clearingMetres = 0;  // s_r
    RoadUser enteringUser = RoadUser::Car;
    double enteringMetres = 0;  // s_e
};

struct IntergreenResult {
    IntergreenMethod method = IntergreenMethod::ClearingEntering;
    double clearingMetres = 0;        // s_r
    double enteringMetres = 0;        // s_e
    double vehicleLengthMetres = 0;   // l
    // clearing_entering.
    double transitSeconds = 0;        // t_ü
    double clearingSpeedMps = 0;      // v_r
    double clearingSeconds = 0;       // t_r = (s_r + l) / v_r
    double enteringSpeedMps = 0;      // v_e
    double enteringSeconds = 0;       // t_e = s_e / v_e
    // braking_clearing.
    double approachSpeedKmh = 0;      // V (0 for a clearing pedestrian)
    double decelerationMps2 = 0;      // a
    double brakingSeconds = 0;        // V / (7.2·a)
    double walkingSpeedMps = 0;       // v_p of a clearing pedestrian
    // braking_clearing's clearing term: 3.6·(s_r + l) / V, or s_r / v_p,
    // is in clearingSeconds too.
    double exactSeconds = 0;          // before rounding (may be negative)
    int computedSeconds = 0;          // rounded up, at least 0

    bool operator==(const IntergreenResult&) const = default;
};

IntergreenResult computeIntergreen(const IntergreenInput& input);

// ceil(L / v_p): the least green of a pedestrian crossing L metres long.
int pedestrianLeastGreenSeconds(double crossingMetres, double walkingSpeedMps);

// The road user and speed of a direction as the calculation takes them.
struct DirectionTraffic {
    RoadUser user = RoadUser::Car;
    double speed = 50;  // km/h; m/s for a pedestrian
};
DirectionTraffic directionTraffic(const IntergreenGeometry& geometry, const IntergreenParameters& parameters,
                                  int d, int directionKind);

// Every conflicting ordered pair of the shown safety directions.
struct IntergreenPair {
    int from = 0;  // clears (0..62)
    int to = 0;    // enters
    // Both as the direction table labels them (a tram group's rows "5.1").
    std::string fromLabel, toLabel;
    std::optional<PairGeometry> geometry;     // none: nothing to calculate
    std::optional<IntergreenInput> input;
    std::optional<IntergreenResult> result;
    std::optional<int> ownSeconds;            // the engineer's own value
    std::optional<int> requiredSeconds;       // the computed, or the own when it is larger
    std::optional<int> enteredSeconds;        // the matrix value
    // Whether the matrix value is below the required one.
    bool belowRequired() const { return enteredSeconds && requiredSeconds && *enteredSeconds < *requiredSeconds; }
    // Whether the required value is the engineer's own rather than the computed one.
    bool ownIsRequired() const { return ownSeconds && result && *ownSeconds > result->computedSeconds; }
};

struct IntergreenPlan {
    IntergreenMethod method = IntergreenMethod::ClearingEntering;
    IntergreenParameters parameters;
    std::vector<IntergreenPair> pairs;  // by clearing direction, then entering
    // A pedestrian direction's least green from its crossing length, 0 when none.
    std::array<int, DirectionCount> leastGreenSeconds{};
};

// The calculation of a project's safety tables; an empty plan for tables
// without geometry.
IntergreenPlan planIntergreens(const Configuration& config, const SafetyTable& table);

// The intergreen times and minimum greens the programs are held to: a
// pair's matrix value, raised to its required time (a pair without one
// takes it), and each minimum green raised to its least green.
SafetyTable requiredSafetyTable(const SafetyTable& table, const IntergreenPlan& plan);

// The tables the programs are held to (by the check, the simulator's
// monitor and the timing): requiredSafetyTable of the tables' own plan when
// they have geometry, else the tables as they are.
SafetyTable heldSafetyTable(const Configuration& config, const SafetyTable& table);

}  // namespace zenod
