#pragma once
// What a SUMO run says per direction, from its own records: the trips
// (tripinfo: when each vehicle or pedestrian set off and arrived, the time
// it lost against driving freely) and the queues (queue output: each
// second, the queue on each lane in metres).

#include <optional>
#include <string>
#include <vector>

#include "sumo_network.h"

namespace zenod::sumo {

inline constexpr int DefaultSeed = 42;
inline constexpr int DefaultEvaluationMinutes = 60;
inline constexpr int WarmUpCycles = 2;

// One finished trip of the tripinfo output.
struct TripRecord {
    std::string id;  // the vehicle's or person's name
    double departSeconds = 0;
    double timeLossSeconds = 0;     // against driving (walking) at the desired speed
    double departDelaySeconds = 0;  // waiting to enter the network (a queue reaching back past the arm)
};

// The queue of one lane at one time step.
struct QueueSample {
    double timeSeconds = 0;
    std::string lane;  // SUMO's lane id ("in1_0")
    double lengthMetres = 0;
};

struct DirectionResult {
    int direction = 0;  // 0..62
    bool pedestrian = false;
    int served = 0;                 // vehicles (pedestrians) that set off after the warm-up and arrived
    // Their mean time lost, including the wait to enter the network; none
    // when none was served.
    std::optional<double> timeLostSeconds;
    // The direction's queue (the longest of its lanes) over the counted
    // time: its mean and its maximum; nullopt for a pedestrian direction.
    std::optional<double> queueMeanMetres;
    std::optional<double> queueMaxMetres;
    // Webster's delay of the direction for the same program, when known.
    std::optional<double> websterSeconds;
};

// The counted time: from the end of the warm-up to the end of the run.
struct CountedTime {
    double fromSeconds = 0;
    double toSeconds = 0;
};

// The results of every direction with links of its own (an additional
// section that only adds green to a main signal's link has none), in the
// network's order: trips that
// set off in the counted time, queues sampled in it (a lane without a
// sample in a time step has no queue then).
std::vector<DirectionResult> directionResults(const Network& network, const std::vector<TripRecord>& trips,
                                              const std::vector<QueueSample>& queues, CountedTime counted);

// One program's run: what was asked and what came out.
struct Evaluation {
    int program = 0;  // 0..15
    int minutes = DefaultEvaluationMinutes;
    int seed = DefaultSeed;
    std::string sumoVersion;
    int cycleSeconds = 0;
    int warmUpSeconds = 0;
    std::vector<DirectionResult> directions;
};

// The warm-up of program p: two of its cycles, in seconds.
int warmUpSeconds(int cycleSeconds);

}  // namespace zenod::sumo
