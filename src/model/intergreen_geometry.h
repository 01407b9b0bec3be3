#pragma once
// The geometry of an intersection that its intergreen times are calculated
// from: how each direction's traffic moves (road user, approach speed, stop
// line on the plan, a crossing's length), per conflicting ordered pair the
// distances from the stop lines to the conflict area, and the project's own
// values of the method's parameters. It travels in the safety companion
// file with the conflict matrix (SafetyTable::geometry).
//
// Points are in pixels of the simulator's 500 x 500 drawing area; the scale
// turns them into metres. Directions are indexed 0..62 here, shown as 1..63.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zenod {

enum class IntergreenMethod {
    ClearingEntering,  // t = t_ü + t_r − t_e (the German RiLSA)
    BrakingClearing,   // t = V/(7.2·a) + 3.6·(s_r + l)/V (Russian textbooks of signal design)
};

enum class RoadUser { Car, Tram, Bicycle, Pedestrian };

// The class of the clearing vehicle's path through the conflict area.
enum class PathTurn {
    Straight,
    Wide,   // turning, radius ≥ 10 m
    Tight,  // turning, radius < 10 m
};

struct PlanPoint {
    double x = 0;
    double y = 0;
    bool operator==(const PlanPoint&) const = default;
};

// The distance between two plan points in pixels.
double pixelDistance(PlanPoint a, PlanPoint b);

struct DirectionGeometry {
    // Not given: from the direction's kind (defaultRoadUser).
    std::optional<RoadUser> user;
    // The approach speed in km/h; for a pedestrian the walking speed in m/s.
    // Not given: the method's default for the road user.
    std::optional<double> speed;
    std::optional<PlanPoint> stopLine;
    // A pedestrian direction's crossing length in metres.
    std::optional<double> crossingMetres;

    bool operator==(const DirectionGeometry&) const = default;
};

// One conflicting ordered pair: i clears, j enters.
struct PairGeometry {
    // s_r: i's stop line to the far edge of the conflict area, in metres.
    double clearingMetres = 0;
    // s_e: j's stop line to the near edge of the conflict area, in metres.
    double enteringMetres = 0;
    PathTurn turn = PathTurn::Straight;
    // The conflict point picked on the plan; with both stop lines and the
    // scale it gives the two distances (pickDistances).
    std::optional<PlanPoint> point;
    // The engineer's intergreen in whole seconds when it must be longer
    // than the computed one, and why.
    std::optional<int> ownSeconds;
    std::string reason;

    bool operator==(const PairGeometry&) const = default;
};

struct IntergreenGeometry {
    IntergreenMethod method = IntergreenMethod::ClearingEntering;
    // Metres per pixel of the drawing area; 0: not set.
    double scaleMetresPerPixel = 0;
    std::map<int, DirectionGeometry> directions;
    std::map<std::pair<int, int>, PairGeometry> pairs;
    // The project's values of the method's parameters, by their keys
    // (intergreenParameterInfos); a key not here takes its default.
    std::map<std::string, double> parameters;
    // The object's keys this program does not know, as the text of one JSON
    // object ("" when there are none), written back on save.
    std::string otherKeys;

    bool operator==(const IntergreenGeometry&) const = default;
};

// The road user a direction of this kind carries when the geometry does not
// say: Transport and the section kinds a car, the tram kinds a tram,
// Pedestrian a pedestrian.
RoadUser defaultRoadUser(int directionKind);

// The names the file and the dialog use.
std::string_view methodKey(IntergreenMethod method);
std::optional<IntergreenMethod> methodFromKey(std::string_view key);
std::string_view roadUserKey(RoadUser user);
std::optional<RoadUser> roadUserFromKey(std::string_view key);
std::string_view pathTurnKey(PathTurn turn);
std::optional<PathTurn> pathTurnFromKey(std::string_view key);

// Distances are shown and kept to a tenth of a metre.
double roundedMetres(double metres);

// For every pair with a picked point, both stop lines and a scale: s_r from
// the clearing direction's stop line to the point, s_e from the entering
// one's, in metres (rounded to a tenth). Other pairs keep what was typed.
void pickDistances(IntergreenGeometry& geometry);

// The row moves of the direction table on the geometry: directions d+1..62
// move up one (d's entries go), or d..61 move down one (62's go).
void removeGeometryDirection(IntergreenGeometry& geometry, int d);
void insertGeometryDirection(IntergreenGeometry& geometry, int d);
// Drops the pairs (i, j) and (j, i).
void dropPairGeometry(IntergreenGeometry& geometry, int i, int j);

}  // namespace zenod
