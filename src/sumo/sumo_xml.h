#pragma once
// Reading what SUMO writes: the foes of the built network (its junction's
// response matrix, turned into link indices of the traffic light), the
// trips of the tripinfo output, the queues of the queue output, and SUMO's
// version from the comment it heads its outputs with.

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "sumo_network.h"
#include "sumo_programs.h"
#include "sumo_results.h"

namespace zenod::sumo {

struct BuiltNetwork {
    LinkFoes foes;
    // The walking area and crossing of each crossing link, by link index
    // (empty strings for other links).
    std::vector<std::pair<std::string, std::string>> crossingEdges;
};

// The built network of `network`'s junction; a sentence when the file is
// not such a network (no junction "C", a link index it does not have).
std::variant<BuiltNetwork, QString> readBuiltNetwork(const QByteArray& xml, const Network& network);

std::variant<std::vector<TripRecord>, QString> readTrips(const QByteArray& xml);
std::variant<std::vector<QueueSample>, QString> readQueues(const QByteArray& xml);

// "1.15.0" from "… Eclipse SUMO sumo Version 1.15.0 …" at the head of an
// output; empty when there is none.
std::string sumoVersionOf(const QByteArray& xml);

}  // namespace zenod::sumo
