#pragma once
// The texts of the files SUMO reads: the plain node, edge and connection
// files netconvert builds the network from, the link indices of the traffic
// light (netconvert's traffic light file), the flows and routes, and the
// configurations of netconvert and sumo.

#include <optional>
#include <string>
#include <vector>

#include "model/traffic_table.h"
#include "sumo_network.h"
#include "sumo_programs.h"

namespace zenod::sumo {

std::string nodesXml(const Network& network);
std::string edgesXml(const Network& network);
// The connections of every link and the crossings with their link indices.
std::string connectionsXml(const Network& network);
// The traffic light's link index of every connection (netconvert's
// --tllogic-files), with a placeholder program "0": the programs themselves
// are loaded beside the network.
std::string linkIndicesXml(const Network& network);

// The names of an export's files, from the project's base name.
struct ExportFileNames {
    std::string nodes, edges, connections, linkIndices, network, netconvertConfig;
    std::string programs, routes, config;
    // The signal-group CSV of program p (0..15).
    std::string csv(int p) const;
    std::string base;
};
ExportFileNames exportFileNames(const std::string& base);

// netconvert's configuration building the network from the plain files.
std::string netconvertConfigXml(const ExportFileNames& names);

// A period in which the flows of one program run.
struct FlowInterval {
    int beginSeconds = 0;
    int endSeconds = 0;
    int program = 0;  // 0..15
};

// The programs of the week's calendar, switch to switch.
std::vector<FlowInterval> weekFlowIntervals(const Waut& waut);

// The share of each movement of direction d in program p: the program's
// split of it (shares normalised to their sum), or equal shares.
std::vector<std::pair<Movement, double>> movementShares(const TrafficTable& traffic, int p, int d);

// The vehicle types, one route per link and, in each interval, a flow per
// link of the flow of its direction in that program times its movement's
// share, with random (exponential) headways; pedestrians as person flows
// across their crossing.
std::string routesXml(const Network& network, const TrafficTable& traffic, const std::vector<FlowInterval>& intervals);

// The direction (0..62) of a vehicle or person SUMO names ("d3_left.17",
// "p4.2"); nullopt for any other name.
std::optional<int> directionOfVehicle(const std::string& id);

struct SumoConfig {
    std::string network, routes, programs;
    int beginSeconds = 0;
    int endSeconds = WeekSeconds;
    int seed = 42;
    // Output files; empty: not written.
    std::string tripinfo, queue;
};
std::string sumoConfigXml(const SumoConfig& config);

}  // namespace zenod::sumo
