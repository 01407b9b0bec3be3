#pragma once
// The traffic of an intersection, kept beside its project file in
// "<name>.traffic.json": per direction its lanes and saturation flow and
// where it drives (its approach and movements), per program 4-16 the flow of
// each direction and the limits of its cycle. The Controller holds none of
// it; the signal timing (Webster's method) and the traffic microsimulation
// read it.
//
// Directions are indexed 0..62 here, shown as 1..63; programs 0..15, shown
// as 1..16 (only programs 4..16 carry flows).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "configuration.h"

namespace zenod {

// The defaults of a direction and a program when the file does not give them.
inline constexpr int DefaultLanes = 1;
inline constexpr double DefaultSaturationPerLaneVehPerHour = 1800.0;
inline constexpr double DefaultLostTimeSeconds = 2.0;
inline constexpr int DefaultCycleMinSeconds = 25;
inline constexpr int DefaultCycleMaxSeconds = 120;
inline constexpr double DefaultSaturationAim = 0.9;
// At most this many approaches (the default four: north, east, south, west).
inline constexpr int MaxApproaches = 8;
inline constexpr std::size_t MaxApproachNameBytes = 64;
// The ranges the values keep, in the file and in the editor.
inline constexpr int MaxTrafficLanes = 8;
inline constexpr double MaxTrafficSaturationPerLane = 4000.0;  // vehicles per hour of green
inline constexpr double MaxTrafficFlow = 10000.0;              // vehicles per hour
inline constexpr double MaxTrafficLostTime = 30.0;             // seconds per phase
inline constexpr int MaxTrafficCycle = 600;                    // seconds
inline constexpr double MinTrafficSaturationAim = 0.1;

// Where a vehicle goes at the stop line.
enum class Movement { Left, Straight, Right, UTurn };

struct TrafficDirection {
    int lanes = DefaultLanes;
    // Vehicles per hour of green, per lane.
    double saturationPerLaneVehPerHour = DefaultSaturationPerLaneVehPerHour;
    // Index into TrafficTable::approaches; -1: not given.
    int approach = -1;
    // A transport or tram direction's movements, in the file's order.
    std::vector<Movement> movements;
    // A pedestrian direction: the approach whose crossing it serves; -1: not given.
    int crossing = -1;
    // The entry's keys this program does not know, as the text of one JSON
    // object ("" when there are none).
    std::string otherKeys;

    // The direction's saturation flow s = lanes x saturation per lane.
    double saturationFlowVehPerHour() const { return lanes * saturationPerLaneVehPerHour; }

    bool operator==(const TrafficDirection&) const = default;
};

struct ProgramTraffic {
    // Whether the file has an entry for this program at all.
    bool present = false;
    // The flow q of each direction in vehicles per hour; nullopt: none given.
    std::array<std::optional<double>, DirectionCount> flowVehPerHour{};
    // Start-up and end lost time per phase.
    double lostTimeSeconds = DefaultLostTimeSeconds;
    int cycleMinSeconds = DefaultCycleMinSeconds;
    int cycleMaxSeconds = DefaultCycleMaxSeconds;
    // The highest degree of saturation the check accepts.
    double saturationAim = DefaultSaturationAim;
    // A direction's split of its flow between its movements (shares, in the
    // order of Movement); empty: equal shares over its movements.
    std::array<std::vector<std::pair<Movement, double>>, DirectionCount> split{};
    std::string otherKeys;

    bool operator==(const ProgramTraffic&) const = default;
};

struct TrafficTable {
    // The intersection's approaches by name (1..MaxApproaches of them).
    std::vector<std::string> approaches{"Север", "Восток", "Юг", "Запад"};
    // Whether the file named each direction (an entry in "directions").
    std::array<bool, DirectionCount> directionPresent{};
    std::array<TrafficDirection, DirectionCount> directions{};
    std::array<ProgramTraffic, ProgramCount> programs{};
    // The file's top-level keys this program does not know.
    std::string otherKeys;

    // Whether it says anything at all: a direction or a program named.
    bool holdsAnything() const;

    bool operator==(const TrafficTable&) const = default;
};

// The row moves of the direction table, made on the traffic too (the
// direction's entry and its flow and split in every program): directions
// d+1..62 move up one and direction 62 becomes clear.
void removeTrafficDirection(TrafficTable& table, int d);
// Direction d is another direction now: what was known about the one before
// goes (its entry and its flow and split in every program).
void clearTrafficDirection(TrafficTable& table, int d);

// The words of the file for a movement, and back ("left", "straight",
// "right", "uturn"); nullopt for any other word.
std::string_view movementWord(Movement movement);
std::optional<Movement> movementOfWord(std::string_view word);

}  // namespace zenod
