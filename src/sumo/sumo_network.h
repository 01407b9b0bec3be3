#pragma once
// The intersection as SUMO's network generator needs it: one junction with
// one traffic light in the middle, one arm of ApproachLengthMetres for each
// approach of the traffic table (an incoming and an outgoing edge), the
// lanes each direction drives on and, for each movement of a direction, the
// connections it makes across the junction. Every movement of a direction
// and every pedestrian crossing is one signal of the traffic light: its
// link index is its place in the state strings, so each index is tied to the
// direction whose signal drives it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/configuration.h"
#include "model/traffic_table.h"

namespace zenod::sumo {

inline constexpr double ApproachLengthMetres = 200.0;
inline constexpr double RoadSpeedMetresPerSecond = 13.89;  // 50 km/h
inline constexpr double SidewalkWidthMetres = 2.0;
inline constexpr const char* TrafficLightId = "C";

// Whether a direction of this kind drives vehicles (its approach and movements
// make links), serves a pedestrian crossing, or is an additional section
// (a green arrow beside a main signal).
bool drivesVehicles(int kind);
bool isAdditionalSection(int kind);

// One signal of the traffic light: the connections of one movement of one
// direction, or one pedestrian crossing.
struct SignalLink {
    int index = 0;      // the link index: the place in the state strings
    int direction = 0;  // 0..62: the direction whose signal drives the link
    // An additional section (direction 0..62) whose green also lets the
    // movement go while the main signal shows red; -1: none.
    int section = -1;
    std::optional<Movement> movement;  // nullopt: a pedestrian crossing
    int fromApproach = 0;              // a crossing: the approach it crosses
    int toApproach = 0;
    // Each connection as (lane of the incoming edge, lane of the outgoing
    // edge), SUMO's lane indices (0 is the rightmost; the sidewalk when there
    // is one). Empty for a crossing.
    std::vector<std::pair<int, int>> lanes;

    bool operator==(const SignalLink&) const = default;
};

struct Arm {
    std::string name;
    double bearingDegrees = 0;  // from the junction, clockwise from north
    // The direction each vehicle lane of the incoming edge belongs to, from
    // the rightmost lane (SUMO's lane order, the sidewalk not counted).
    std::vector<int> inLaneDirection;
    std::vector<bool> inLaneTram;  // the lane is a tram track
    int outLanes = 1;

    bool operator==(const Arm&) const = default;
};

struct Network {
    std::vector<Arm> arms;          // one per approach, in the table's order
    std::vector<SignalLink> links;  // in link index order
    // Sidewalks on every edge (the lane 0 of each), when a crossing is signalled.
    bool sidewalks = false;
    // The directions the network holds (0..62, ascending).
    std::vector<int> directions;

    int vehicleLaneOffset() const { return sidewalks ? 1 : 0; }
    // The direction whose lane the incoming lane `lane` (SUMO's index) of arm
    // `arm` is; -1 for a sidewalk or a lane that does not exist.
    int directionOfLane(int arm, int lane) const;
    // The links of one direction (its own; a section's green is not counted).
    std::vector<int> linksOf(int direction) const;

    bool operator==(const Network&) const = default;
};

// What stops a network from being built, one sentence each, in the
// engineer's words; or the network.
struct NetworkLayout {
    Network network;
    std::vector<std::string> problems;
    // Directions left out, one sentence each (no approach or no movement given).
    std::vector<std::string> notes;
};

// Lays the network out from the direction table and the traffic table:
// vehicle directions with an approach and movements, pedestrian directions
// with a crossing. Two main signals driving the same movement of the same
// approach, a movement that the arms do not allow (no arm straight ahead),
// more than MaxApproaches arms or none at all are problems.
NetworkLayout layoutNetwork(const Configuration& config, const TrafficTable& traffic);

// The bearing of each approach: compass names ("Север", "Северо-Восток", …,
// all different) at their compass bearing; otherwise two arms face each
// other, three make a T (north, east, south) and four or more spread evenly
// clockwise from north.
std::vector<double> approachBearings(const std::vector<std::string>& names);

// The arm a vehicle from arm `from` reaches with `movement`; nullopt when
// the arms offer none (straight on needs an arm within 45° of straight
// ahead; left and right the arm nearest a right angle to that side).
std::optional<int> movementTarget(const std::vector<double>& bearings, int from, Movement movement);

// SUMO's identifiers of the junction's parts.
std::string inEdgeId(int arm);   // "in1" for the first approach
std::string outEdgeId(int arm);  // "out1"
std::string armNodeId(int arm);  // "A1"
inline constexpr const char* JunctionNodeId = "C";
std::string laneId(const std::string& edge, int lane);  // "in1_0"

// The words for a movement in messages ("налево", "прямо", …).
const char* movementName(Movement movement);

}  // namespace zenod::sumo
