#include "sumo_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zenod::sumo {

namespace {

// Pedestrians start this far along the arm's incoming sidewalk, a few
// metres before the crossing, and walk on as far past it.
constexpr double CrossingWalkStartMetres = ApproachLengthMetres - 15.0;

constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + escaped(value) + "\""; }
std::string attr(const char* name, int value) { return attr(name, std::to_string(value)); }

bool hasInEdge(const Network& network, int arm)
{
    return !network.arms[arm].inLaneDirection.empty() || network.sidewalks;
}

std::string sidewalkLane() { return "        <lane index=\"0\" allow=\"pedestrian\" width=\"" + number(SidewalkWidthMetres) + "\"/>\n"; }

// The lanes of an incoming edge keep trams and road vehicles on their own
// lanes; an outgoing edge takes both.
enum class LaneUse { Road, Tram, Leaving };

std::string laneUseAttribute(LaneUse use)
{
    switch (use) {
    case LaneUse::Road: return " disallow=\"pedestrian tram\"";
    case LaneUse::Tram: return " allow=\"tram\"";
    case LaneUse::Leaving: return " disallow=\"pedestrian\"";
    }
    return {};
}

std::string edgeXml(const Network& network, const std::string& id, const std::string& from, const std::string& to,
                    const std::vector<LaneUse>& lanes)
{
    const int offset = network.vehicleLaneOffset();
    std::string xml = "    <edge" + attr("id", id) + attr("from", from) + attr("to", to) +
                      attr("numLanes", static_cast<int>(lanes.size()) + offset) + " speed=\"" +
                      number(RoadSpeedMetresPerSecond) + "\">\n";
    if (network.sidewalks)
        xml += sidewalkLane();
    for (int l = 0; l < static_cast<int>(lanes.size()); ++l)
        xml += "        <lane" + attr("index", l + offset) + laneUseAttribute(lanes[l]) + "/>\n";
    return xml + "    </edge>\n";
}

const char* movementId(Movement m)
{
    switch (m) {
    case Movement::Left: return "left";
    case Movement::Straight: return "straight";
    case Movement::Right: return "right";
    case Movement::UTurn: return "uturn";
    }
    return "";
}

std::string flowId(const SignalLink& link)
{
    return link.movement ? "d" + std::to_string(link.direction + 1) + "_" + movementId(*link.movement)
                         : "p" + std::to_string(link.direction + 1);
}

}  // namespace

std::string nodesXml(const Network& network)
{
    std::string xml = std::string(XmlHead) + "<nodes>\n";
    xml += "    <node" + attr("id", JunctionNodeId) + " x=\"0.00\" y=\"0.00\" type=\"traffic_light\"" +
           attr("tl", TrafficLightId) + "/>\n";
    for (int a = 0; a < static_cast<int>(network.arms.size()); ++a) {
        const double radians = network.arms[a].bearingDegrees * std::acos(-1.0) / 180.0;
        xml += "    <node" + attr("id", armNodeId(a)) + " x=\"" + number(ApproachLengthMetres * std::sin(radians)) +
               "\" y=\"" + number(ApproachLengthMetres * std::cos(radians)) + "\" type=\"priority\"/>\n";
    }
    return xml + "</nodes>\n";
}

std::string edgesXml(const Network& network)
{
    std::string xml = std::string(XmlHead) + "<edges>\n";
    for (int a = 0; a < static_cast<int>(network.arms.size()); ++a) {
        const Arm& arm = network.arms[a];
        std::vector<LaneUse> in;
        for (bool tram : arm.inLaneTram)
            in.push_back(tram ? LaneUse::Tram : LaneUse::Road);
        if (hasInEdge(network, a))
            xml += edgeXml(network, inEdgeId(a), armNodeId(a), JunctionNodeId, in);
        xml += edgeXml(network, outEdgeId(a), JunctionNodeId, armNodeId(a),
                       std::vector<LaneUse>(arm.outLanes, LaneUse::Leaving));
    }
    return xml + "</edges>\n";
}

std::string connectionsXml(const Network& network)
{
    std::string xml = std::string(XmlHead) + "<connections>\n";
    for (const SignalLink& link : network.links) {
        for (const auto& [from, to] : link.lanes)
            xml += "    <connection" + attr("from", inEdgeId(link.fromApproach)) + attr("to", outEdgeId(link.toApproach)) +
                   attr("fromLane", from) + attr("toLane", to) + "/>\n";
        if (!link.movement) {
            const int a = link.fromApproach;
            std::string edges = outEdgeId(a);
            if (!network.arms[a].inLaneDirection.empty())
                edges = inEdgeId(a) + " " + edges;
            xml += "    <crossing" + attr("node", JunctionNodeId) + attr("edges", edges) + " priority=\"true\"" +
                   attr("linkIndex", link.index) + "/>\n";
        }
    }
    return xml + "</connections>\n";
}

std::string linkIndicesXml(const Network& network)
{
    std::string xml = std::string(XmlHead) + "<tlLogics>\n";
    xml += "    <!-- The signal programs are loaded beside the network. -->\n";
    xml += "    <tlLogic" + attr("id", TrafficLightId) + " type=\"static\" programID=\"0\" offset=\"0\">\n";
    xml += "        <phase duration=\"60\" state=\"" + std::string(network.links.size(), 'r') + "\"/>\n";
    xml += "    </tlLogic>\n";
    for (const SignalLink& link : network.links)
        for (const auto& [from, to] : link.lanes)
            xml += "    <connection" + attr("from", inEdgeId(link.fromApproach)) + attr("to", outEdgeId(link.toApproach)) +
                   attr("fromLane", from) + attr("toLane", to) + attr("tl", TrafficLightId) +
                   attr("linkIndex", link.index) + "/>\n";
    return xml + "</tlLogics>\n";
}

std::string ExportFileNames::csv(int p) const { return base + ".program" + std::to_string(p + 1) + ".csv"; }

ExportFileNames exportFileNames(const std::string& base)
{
    ExportFileNames n;
    n.base = base;
    n.nodes = base + ".nod.xml";
    n.edges = base + ".edg.xml";
    n.connections = base + ".con.xml";
    n.linkIndices = base + ".tll.xml";
    n.network = base + ".net.xml";
    n.netconvertConfig = base + ".netccfg";
    n.programs = base + ".programs.add.xml";
    n.routes = base + ".rou.xml";
    n.config = base + ".sumocfg";
    return n;
}

std::string netconvertConfigXml(const ExportFileNames& names)
{
    std::string xml = std::string(XmlHead) + "<configuration>\n    <input>\n";
    xml += "        <node-files" + attr("value", names.nodes) + "/>\n";
    xml += "        <edge-files" + attr("value", names.edges) + "/>\n";
    xml += "        <connection-files" + attr("value", names.connections) + "/>\n";
    xml += "        <tllogic-files" + attr("value", names.linkIndices) + "/>\n";
    xml += "    </input>\n    <output>\n        <output-file" + attr("value", names.network) + "/>\n    </output>\n";
    xml += "    <processing>\n        <no-turnarounds value=\"true\"/>\n    </processing>\n";
    // The programs are loaded beside the network, so the junction's logic
    // cannot know which links go together: a link waiting inside the
    // junction must not make two links yield to each other.
    xml += "    <tls_building>\n        <tls.guess value=\"false\"/>\n"
           "        <tls.ignore-internal-junction-jam value=\"true\"/>\n    </tls_building>\n";
    xml += "    <report>\n        <no-warnings value=\"true\"/>\n    </report>\n";
    return xml + "</configuration>\n";
}

std::vector<FlowInterval> weekFlowIntervals(const Waut& waut)
{
    std::vector<FlowInterval> intervals;
    int time = 0;
    int program = waut.startProgram - 1;
    for (const WautSwitch& sw : waut.switches) {
        if (sw.timeSeconds > time)
            intervals.push_back({time, sw.timeSeconds, program});
        time = std::max(time, sw.timeSeconds);
        program = sw.program - 1;
    }
    if (time < WeekSeconds)
        intervals.push_back({time, WeekSeconds, program});
    return intervals;
}

std::vector<std::pair<Movement, double>> movementShares(const TrafficTable& traffic, int p, int d)
{
    const auto& movements = traffic.directions[d].movements;
    std::vector<std::pair<Movement, double>> shares;
    double total = 0;
    for (const auto& [m, share] : traffic.programs[p].split[d]) {
        const bool drives = std::find(movements.begin(), movements.end(), m) != movements.end();
        if (drives && share > 0) {
            shares.push_back({m, share});
            total += share;
        }
    }
    if (total > 0) {
        for (auto& s : shares)
            s.second /= total;
        return shares;
    }
    shares.clear();
    for (Movement m : movements)
        shares.push_back({m, 1.0 / static_cast<double>(movements.size())});
    return shares;
}

std::string routesXml(const Network& network, const TrafficTable& traffic, const std::vector<FlowInterval>& intervals)
{
    std::string xml = std::string(XmlHead) + "<routes>\n";
    xml += "    <vType id=\"car\" vClass=\"passenger\"/>\n    <vType id=\"tram\" vClass=\"tram\"/>\n";
    for (const SignalLink& link : network.links)
        if (link.movement)
            xml += "    <route" + attr("id", "r_" + flowId(link)) +
                   attr("edges", inEdgeId(link.fromApproach) + " " + outEdgeId(link.toApproach)) + "/>\n";
    for (const FlowInterval& interval : intervals) {
        if (interval.program < 0 || interval.program >= ProgramCount || !traffic.programs[interval.program].present)
            continue;
        const ProgramTraffic& program = traffic.programs[interval.program];
        const std::string suffix = intervals.size() > 1 ? "@" + std::to_string(interval.beginSeconds) : std::string();
        for (const SignalLink& link : network.links) {
            const auto& q = program.flowVehPerHour[link.direction];
            if (!q || *q <= 0)
                continue;
            const std::string span = attr("begin", interval.beginSeconds) + attr("end", interval.endSeconds);
            if (!link.movement) {
                const int a = link.fromApproach;
                xml += "    <personFlow" + attr("id", flowId(link) + suffix) + span + " period=\"exp(" +
                       std::to_string(*q / 3600.0) + ")\" departPos=\"" + number(CrossingWalkStartMetres) + "\">\n";
                xml += "        <walk" + attr("from", inEdgeId(a)) + attr("to", outEdgeId(a)) +
                       " arrivalPos=\"10\"/>\n    </personFlow>\n";
                continue;
            }
            double share = 0;
            for (const auto& [m, s] : movementShares(traffic, interval.program, link.direction))
                if (m == *link.movement)
                    share = s;
            if (share <= 0)
                continue;
            const bool tram =
                network.arms[link.fromApproach].inLaneTram[link.lanes.front().first - network.vehicleLaneOffset()];
            xml += "    <flow" + attr("id", flowId(link) + suffix) + attr("type", tram ? "tram" : "car") +
                   attr("route", "r_" + flowId(link)) + span + " period=\"exp(" + std::to_string(*q * share / 3600.0) +
                   ")\" departLane=\"best\" departSpeed=\"max\"/>\n";
        }
    }
    return xml + "</routes>\n";
}

std::optional<int> directionOfVehicle(const std::string& id)
{
    if (id.size() < 2 || (id[0] != 'd' && id[0] != 'p'))
        return std::nullopt;
    int d = 0;
    std::size_t i = 1;
    while (i < id.size() && id[i] >= '0' && id[i] <= '9' && d < 1000)
        d = d * 10 + (id[i++] - '0');
    if (i == 1 || d < 1 || d > DirectionCount)
        return std::nullopt;
    const char next = i < id.size() ? id[i] : '\0';
    if ((id[0] == 'd' && next != '_') || (id[0] == 'p' && next != '.' && next != '@'))
        return std::nullopt;
    return d - 1;
}

std::string sumoConfigXml(const SumoConfig& config)
{
    std::string xml = std::string(XmlHead) + "<configuration>\n    <input>\n";
    xml += "        <net-file" + attr("value", config.network) + "/>\n";
    xml += "        <route-files" + attr("value", config.routes) + "/>\n";
    xml += "        <additional-files" + attr("value", config.programs) + "/>\n    </input>\n";
    xml += "    <time>\n        <begin" + attr("value", config.beginSeconds) + "/>\n        <end" +
           attr("value", config.endSeconds) + "/>\n    </time>\n";
    xml += "    <processing>\n        <time-to-teleport value=\"-1\"/>\n    </processing>\n";
    xml += "    <random_number>\n        <seed" + attr("value", config.seed) + "/>\n    </random_number>\n";
    if (!config.tripinfo.empty() || !config.queue.empty()) {
        xml += "    <output>\n";
        if (!config.tripinfo.empty())
            xml += "        <tripinfo-output" + attr("value", config.tripinfo) + "/>\n";
        if (!config.queue.empty())
            xml += "        <queue-output" + attr("value", config.queue) + "/>\n";
        xml += "    </output>\n";
    }
    xml += "    <report>\n        <no-step-log value=\"true\"/>\n        <duration-log.disable value=\"true\"/>\n    </report>\n";
    return xml + "</configuration>\n";
}

}  // namespace zenod::sumo
