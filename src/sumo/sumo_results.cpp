#include "sumo_results.h"

#include <algorithm>
#include <map>

#include "sumo_files.h"

namespace zenod::sumo {

namespace {

// The arm and lane of a lane id of an incoming edge ("in2_1"); nullopt for
// any other lane.
std::optional<std::pair<int, int>> incomingLane(const std::string& id)
{
    if (id.rfind("in", 0) != 0)
        return std::nullopt;
    const std::size_t underscore = id.find('_');
    if (underscore == std::string::npos || underscore == 2)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const int arm = std::stoi(id.substr(2, underscore - 2), &used) - 1;
        if (used != underscore - 2)
            return std::nullopt;
        const int lane = std::stoi(id.substr(underscore + 1), &used);
        if (used != id.size() - underscore - 1)
            return std::nullopt;
        return std::pair{arm, lane};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

int warmUpSeconds(int cycleSeconds) { return WarmUpCycles * cycleSeconds; }

std::vector<DirectionResult> directionResults(const Network& network, const std::vector<TripRecord>& trips,
                                              const std::vector<QueueSample>& queues, CountedTime counted)
{
    std::map<int, DirectionResult> byDirection;
    for (int d : network.directions) {
        const std::vector<int> links = network.linksOf(d);
        if (links.empty())
            continue;
        DirectionResult r;
        r.direction = d;
        r.pedestrian = std::none_of(links.begin(), links.end(), [&](int i) { return network.links[i].movement.has_value(); });
        if (!r.pedestrian) {
            r.queueMeanMetres = 0.0;
            r.queueMaxMetres = 0.0;
        }
        byDirection[d] = r;
    }
    std::map<int, double> lost;
    for (const TripRecord& trip : trips) {
        const auto d = directionOfVehicle(trip.id);
        if (!d || !byDirection.count(*d) || trip.departSeconds < counted.fromSeconds ||
            trip.departSeconds >= counted.toSeconds)
            continue;
        ++byDirection[*d].served;
        lost[*d] += trip.timeLossSeconds + trip.departDelaySeconds;
    }
    // The queue of a direction at a time step: its longest lane's.
    std::map<std::pair<double, int>, double> queueAt;
    for (const QueueSample& q : queues) {
        if (q.timeSeconds < counted.fromSeconds || q.timeSeconds >= counted.toSeconds)
            continue;
        const auto lane = incomingLane(q.lane);
        if (!lane)
            continue;
        const int d = network.directionOfLane(lane->first, lane->second);
        if (d < 0 || !byDirection.count(d))
            continue;
        double& at = queueAt[{q.timeSeconds, d}];
        at = std::max(at, q.lengthMetres);
    }
    std::map<int, double> queueSum;
    for (const auto& [key, metres] : queueAt) {
        DirectionResult& r = byDirection[key.second];
        if (!r.queueMaxMetres)
            continue;
        queueSum[key.second] += metres;
        r.queueMaxMetres = std::max(*r.queueMaxMetres, metres);
    }
    // One sample a second: the mean over every second of the counted time.
    const double seconds = std::max(1.0, counted.toSeconds - counted.fromSeconds);
    std::vector<DirectionResult> results;
    for (auto& [d, r] : byDirection) {
        if (r.served > 0)
            r.timeLostSeconds = lost[d] / r.served;
        if (r.queueMeanMetres)
            r.queueMeanMetres = queueSum[d] / seconds;
        results.push_back(r);
    }
    return results;
}

}  // namespace zenod::sumo
