#include "sumo_network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "model/text_format.h"
#include "sumo_texts.h"

namespace zenod::sumo {

namespace {

// The movements from the rightmost lane to the leftmost.
int rightToLeftOrder(Movement m)
{
    switch (m) {
    case Movement::Right: return 0;
    case Movement::Straight: return 1;
    case Movement::Left: return 2;
    case Movement::UTurn: return 3;
    }
    return 3;
}

struct CompassName {
    std::string_view name;
    double bearing;
};
constexpr std::array<CompassName, 8> CompassNames{{{"Север", 0},
                                                    {"Северо-Восток", 45},
                                                    {"Восток", 90},
                                                    {"Юго-Восток", 135},
                                                    {"Юг", 180},
                                                    {"Юго-Запад", 225},
                                                    {"Запад", 270},
                                                    {"Северо-Запад", 315}}};

std::optional<double> compassBearing(const std::string& name)
{
    for (const CompassName& c : CompassNames)
        if (c.name == name)
            return c.bearing;
    return std::nullopt;
}

// The turn from arm a to arm b in degrees, -180..180: 0 straight on,
// positive to the right (a vehicle from a heads for a + 180°).
double turnDegrees(double fromBearing, double toBearing)
{
    double t = std::fmod(toBearing - fromBearing - 180.0, 360.0);
    if (t <= -180.0)
        t += 360.0;
    if (t > 180.0)
        t -= 360.0;
    return t;
}

std::string directionNumber(int d) { return std::to_string(d + 1); }

// The movements of a direction from right to left, without repeats.
std::vector<Movement> orderedMovements(const TrafficDirection& direction)
{
    std::vector<Movement> ms;
    for (Movement m : direction.movements)
        if (std::find(ms.begin(), ms.end(), m) == ms.end())
            ms.push_back(m);
    std::stable_sort(ms.begin(), ms.end(),
                     [](Movement a, Movement b) { return rightToLeftOrder(a) < rightToLeftOrder(b); });
    return ms;
}

class Layout {
public:
    Layout(const Configuration& config, const TrafficTable& traffic) : config_(config), traffic_(traffic) {}

    NetworkLayout run()
    {
        const int armCount = static_cast<int>(traffic_.approaches.size());
        if (armCount < 1 || armCount > MaxApproaches) {
            result_.problems.push_back(formatText(ApproachCountProblem, {std::to_string(MaxApproaches)}));
            return result_;
        }
        bearings_ = approachBearings(traffic_.approaches);
        result_.network.arms.resize(armCount);
        for (int a = 0; a < armCount; ++a) {
            result_.network.arms[a].name = traffic_.approaches[a];
            result_.network.arms[a].bearingDegrees = bearings_[a];
        }
        sortDirections();
        result_.network.sidewalks = !crossings_.empty();
        for (int a = 0; a < armCount; ++a)
            layArm(a);
        addSectionLinks();
        addCrossings();
        for (SignalLink& link : result_.network.links)
            arms()[link.toApproach].outLanes = std::max(arms()[link.toApproach].outLanes, outLanesNeeded(link));
        std::set<int> inNetwork;
        for (const SignalLink& link : result_.network.links) {
            inNetwork.insert(link.direction);
            if (link.section >= 0)
                inNetwork.insert(link.section);
        }
        result_.network.directions.assign(inNetwork.begin(), inNetwork.end());
        if (result_.network.links.empty() && result_.problems.empty())
            result_.problems.push_back(std::string(NoLinksProblem));
        return result_;
    }

private:
    std::vector<Arm>& arms() { return result_.network.arms; }

    void sortDirections()
    {
        const int armCount = static_cast<int>(traffic_.approaches.size());
        vehicleDirections_.assign(armCount, {});
        for (int d = 0; d < DirectionCount; ++d) {
            const int kind = config_.directionKind[d];
            if (!isCountedDirection(kind))
                continue;
            const TrafficDirection& td = traffic_.directions[d];
            if (kind == KindPedestrian) {
                if (td.crossing < 0) {
                    result_.notes.push_back(formatText(NoCrossingNote, {directionNumber(d)}));
                    continue;
                }
                if (td.crossing >= armCount) {
                    result_.problems.push_back(formatText(UnknownApproachProblem, {directionNumber(d)}));
                    continue;
                }
                crossings_.push_back(d);
                continue;
            }
            if (!drivesVehicles(kind))
                continue;
            if (td.approach < 0 || td.movements.empty()) {
                result_.notes.push_back(formatText(NoApproachNote, {directionNumber(d)}));
                continue;
            }
            if (td.approach >= armCount) {
                result_.problems.push_back(formatText(UnknownApproachProblem, {directionNumber(d)}));
                continue;
            }
            for (Movement m : td.movements)
                if (!movementTarget(bearings_, td.approach, m))
                    result_.problems.push_back(formatText(
                        NoMovementProblem, {directionNumber(d), traffic_.approaches[td.approach], movementName(m)}));
            if (isAdditionalSection(kind))
                sections_.push_back(d);
            else
                vehicleDirections_[td.approach].push_back(d);
        }
    }

    // The lanes and links of one arm: its main signals and the sections that
    // drive a movement no main signal of the arm does, from the rightmost
    // lanes to the leftmost by their rightmost movement.
    void layArm(int a)
    {
        std::set<int> mainMovements;
        for (int d : vehicleDirections_[a])
            for (Movement m : traffic_.directions[d].movements)
                mainMovements.insert(rightToLeftOrder(m));
        std::vector<std::pair<int, std::vector<Movement>>> entries;
        for (int d : vehicleDirections_[a])
            entries.push_back({d, orderedMovements(traffic_.directions[d])});
        for (int d : sections_) {
            if (traffic_.directions[d].approach != a)
                continue;
            std::vector<Movement> own;
            for (Movement m : orderedMovements(traffic_.directions[d]))
                if (!mainMovements.count(rightToLeftOrder(m)))
                    own.push_back(m);
            if (!own.empty())
                entries.push_back({d, own});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
            return rightToLeftOrder(x.second.front()) < rightToLeftOrder(y.second.front());
        });
        for (const auto& [d, ms] : entries)
            layDirection(a, d, ms);
    }

    // The lanes of direction d on arm a, left of those laid before, and a
    // link for each of its movements `ms` (right to left).
    void layDirection(int a, int d, const std::vector<Movement>& ms)
    {
        const int lanes = std::max(1, traffic_.directions[d].lanes);
        Arm& arm = arms()[a];
        const int firstLane = static_cast<int>(arm.inLaneDirection.size()) + result_.network.vehicleLaneOffset();
        for (int l = 0; l < lanes; ++l) {
            arm.inLaneDirection.push_back(d);
            arm.inLaneTram.push_back(isTramKind(config_.directionKind[d]));
        }
        const int n = static_cast<int>(ms.size());
        for (int i = 0; i < n; ++i) {
            const auto target = movementTarget(bearings_, a, ms[i]);
            if (!target)
                continue;
            const auto claimed = claimedBy_.find({a, rightToLeftOrder(ms[i])});
            if (claimed != claimedBy_.end()) {
                result_.problems.push_back(formatText(SharedMovementProblem,
                                                      {directionNumber(claimed->second), directionNumber(d),
                                                       traffic_.approaches[a], movementName(ms[i])}));
                continue;
            }
            claimedBy_[{a, rightToLeftOrder(ms[i])}] = d;
            SignalLink link;
            link.index = static_cast<int>(result_.network.links.size());
            link.direction = d;
            link.movement = ms[i];
            link.fromApproach = a;
            link.toApproach = *target;
            // Movement i of n takes the lanes i*L/n .. ceil((i+1)*L/n)-1:
            // every lane is used, and a lane is shared when there are fewer
            // lanes than movements.
            const int from = i * lanes / n;
            const int to = ((i + 1) * lanes + n - 1) / n - 1;
            for (int l = from; l <= std::max(from, to); ++l)
                link.lanes.push_back({firstLane + l, result_.network.vehicleLaneOffset() + (l - from)});
            linkOfMovement_[{a, rightToLeftOrder(ms[i])}] = link.index;
            result_.network.links.push_back(std::move(link));
        }
    }

    // A section driving a movement that a main signal drives too gives that
    // link green of its own.
    void addSectionLinks()
    {
        for (int d : sections_) {
            const TrafficDirection& td = traffic_.directions[d];
            for (Movement m : orderedMovements(td)) {
                const auto found = linkOfMovement_.find({td.approach, rightToLeftOrder(m)});
                if (found == linkOfMovement_.end())
                    continue;
                SignalLink& link = result_.network.links[found->second];
                if (link.direction == d)
                    continue;
                if (link.section >= 0) {
                    result_.problems.push_back(formatText(SharedMovementProblem,
                                                          {directionNumber(link.section), directionNumber(d),
                                                           traffic_.approaches[td.approach], movementName(m)}));
                    continue;
                }
                link.section = d;
            }
        }
    }

    void addCrossings()
    {
        std::map<int, int> crossingOf;
        for (int d : crossings_) {
            const int a = traffic_.directions[d].crossing;
            if (const auto found = crossingOf.find(a); found != crossingOf.end()) {
                result_.problems.push_back(formatText(SharedCrossingProblem, {directionNumber(found->second),
                                                                              directionNumber(d),
                                                                              traffic_.approaches[a]}));
                continue;
            }
            crossingOf[a] = d;
            SignalLink link;
            link.index = static_cast<int>(result_.network.links.size());
            link.direction = d;
            link.fromApproach = link.toApproach = a;
            result_.network.links.push_back(std::move(link));
        }
    }

    int outLanesNeeded(const SignalLink& link) const
    {
        int lanes = 1;
        for (const auto& [from, to] : link.lanes)
            lanes = std::max(lanes, to - result_.network.vehicleLaneOffset() + 1);
        return lanes;
    }

    const Configuration& config_;
    const TrafficTable& traffic_;
    NetworkLayout result_;
    std::vector<double> bearings_;
    std::vector<std::vector<int>> vehicleDirections_;
    std::vector<int> sections_;
    std::vector<int> crossings_;
    std::map<std::pair<int, int>, int> claimedBy_;
    std::map<std::pair<int, int>, int> linkOfMovement_;
};

}  // namespace

bool drivesVehicles(int kind)
{
    switch (kind) {
    case KindTransport:
    case KindTramSignal:
    case KindSectionRed:
    case KindSectionYellow:
    case KindSectionGreen:
    case KindTramLeft:
    case KindTramStraight:
    case KindTramRight: return true;
    default: return false;
    }
}

bool isAdditionalSection(int kind) { return kind == KindSectionRed || kind == KindSectionYellow || kind == KindSectionGreen; }

int Network::directionOfLane(int arm, int lane) const
{
    if (arm < 0 || arm >= static_cast<int>(arms.size()))
        return -1;
    const int i = lane - vehicleLaneOffset();
    const auto& lanes = arms[arm].inLaneDirection;
    return i >= 0 && i < static_cast<int>(lanes.size()) ? lanes[i] : -1;
}

std::vector<int> Network::linksOf(int direction) const
{
    std::vector<int> result;
    for (const SignalLink& link : links)
        if (link.direction == direction)
            result.push_back(link.index);
    return result;
}

NetworkLayout layoutNetwork(const Configuration& config, const TrafficTable& traffic)
{
    return Layout(config, traffic).run();
}

std::vector<double> approachBearings(const std::vector<std::string>& names)
{
    const int n = static_cast<int>(names.size());
    std::vector<double> bearings(n);
    std::set<double> compass;
    bool allCompass = true;
    for (int a = 0; a < n; ++a) {
        const auto b = compassBearing(names[a]);
        allCompass = allCompass && b && compass.insert(*b).second;
        if (b)
            bearings[a] = *b;
    }
    if (allCompass && n > 0)
        return bearings;
    for (int a = 0; a < n; ++a)
        bearings[a] = n == 2 ? 180.0 * a : n == 3 ? 90.0 * a : 360.0 * a / n;
    return bearings;
}

std::optional<int> movementTarget(const std::vector<double>& bearings, int from, Movement movement)
{
    const int n = static_cast<int>(bearings.size());
    if (from < 0 || from >= n)
        return std::nullopt;
    if (movement == Movement::UTurn)
        return from;
    // The arm nearest straight ahead, if within 45°.
    std::optional<int> straight;
    double best = 45.0 + 1e-9;
    for (int b = 0; b < n; ++b) {
        const double t = std::abs(turnDegrees(bearings[from], bearings[b]));
        if (b != from && t <= best) {
            best = t;
            straight = b;
        }
    }
    if (movement == Movement::Straight)
        return straight;
    const double side = movement == Movement::Right ? 1.0 : -1.0;
    std::optional<int> target;
    double nearest = 1e9;
    for (int b = 0; b < n; ++b) {
        const double t = turnDegrees(bearings[from], bearings[b]) * side;
        if (b == from || b == straight || t <= 0.0)
            continue;
        if (std::abs(t - 90.0) < nearest) {
            nearest = std::abs(t - 90.0);
            target = b;
        }
    }
    return target;
}

std::string inEdgeId(int arm) { return "in" + std::to_string(arm + 1); }
std::string outEdgeId(int arm) { return "out" + std::to_string(arm + 1); }
std::string armNodeId(int arm) { return "A" + std::to_string(arm + 1); }
std::string laneId(const std::string& edge, int lane) { return edge + "_" + std::to_string(lane); }

const char* movementName(Movement movement)
{
    switch (movement) {
    case Movement::Left: return "налево";
    case Movement::Straight: return "прямо";
    case Movement::Right: return "направо";
    case Movement::UTurn: return "разворот";
    }
    return "";
}

}  // namespace zenod::sumo
