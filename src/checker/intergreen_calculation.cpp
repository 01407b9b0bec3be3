#include "checker/intergreen_calculation.h"

#include <algorithm>
#include <cmath>

namespace zenod {

namespace {

using P = IntergreenParameters;
using M = ParameterMethod;

// A result a hair above a whole number from the arithmetic of decimals
// (0.1 + 0.2) is that number.
constexpr double RoundingSlackSeconds = 1e-9;

// A pair whose terms overflow (a speed of nearly 0 typed in) is held to
// more than any matrix value can say.
constexpr double MostSeconds = 100000;

int roundedUpSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds > MostSeconds)
        return static_cast<int>(MostSeconds);
    return std::max(0, static_cast<int>(std::ceil(seconds - RoundingSlackSeconds)));
}

struct UserTerms {
    double transitSeconds, clearingSpeedMps;
};

UserTerms clearingTerms(const P& p, RoadUser user, PathTurn turn)
{
    switch (user) {
    case RoadUser::Bicycle: return {p.transitSecondsBicycle, p.clearingSpeedMpsBicycle};
    case RoadUser::Pedestrian: return {p.transitSecondsPedestrian, p.clearingSpeedMpsPedestrian};
    case RoadUser::Car:
    case RoadUser::Tram: break;
    }
    switch (turn) {
    case PathTurn::Wide: return {p.transitSecondsCarWide, p.clearingSpeedMpsCarWide};
    case PathTurn::Tight: return {p.transitSecondsCarTight, p.clearingSpeedMpsCarTight};
    case PathTurn::Straight: break;
    }
    return {p.transitSecondsCarStraight, p.clearingSpeedMpsCarStraight};
}

double lengthOf(const P& p, RoadUser user)
{
    switch (user) {
    case RoadUser::Tram: return p.lengthMetresTram;
    case RoadUser::Bicycle: return p.lengthMetresBicycle;
    case RoadUser::Pedestrian: return p.lengthMetresPedestrian;
    case RoadUser::Car: break;
    }
    return p.lengthMetresCar;
}

double enteringSpeedOf(const P& p, RoadUser user)
{
    switch (user) {
    case RoadUser::Tram: return p.enteringSpeedMpsTram;
    case RoadUser::Bicycle: return p.enteringSpeedMpsBicycle;
    case RoadUser::Pedestrian: return p.enteringSpeedMpsPedestrian;
    case RoadUser::Car: break;
    }
    return p.enteringSpeedMpsCar;
}

IntergreenResult clearingEntering(const IntergreenInput& in)
{
    IntergreenResult r;
    r.method = in.method;
    r.clearingMetres = in.clearingMetres;
    r.enteringMetres = in.enteringMetres;
    const UserTerms terms = clearingTerms(in.parameters, in.clearingUser, in.clearingTurn);
    r.transitSeconds = terms.transitSeconds;
    r.clearingSpeedMps = terms.clearingSpeedMps;
    r.vehicleLengthMetres = lengthOf(in.parameters, in.clearingUser);
    r.clearingSeconds = (r.clearingMetres + r.vehicleLengthMetres) / r.clearingSpeedMps;
    r.enteringSpeedMps = enteringSpeedOf(in.parameters, in.enteringUser);
    r.enteringSeconds = r.enteringMetres / r.enteringSpeedMps;
    r.exactSeconds = r.transitSeconds + r.clearingSeconds - r.enteringSeconds;
    r.computedSeconds = roundedUpSeconds(r.exactSeconds);
    return r;
}

IntergreenResult brakingClearing(const IntergreenInput& in)
{
    IntergreenResult r;
    r.method = in.method;
    r.clearingMetres = in.clearingMetres;
    r.enteringMetres = in.enteringMetres;
    if (in.clearingUser == RoadUser::Pedestrian) {
        r.walkingSpeedMps = in.clearingSpeed;
        r.clearingSeconds = r.clearingMetres / r.walkingSpeedMps;
    } else {
        const P& p = in.parameters;
        r.vehicleLengthMetres = in.clearingUser == RoadUser::Tram      ? p.brakingLengthMetresTram
                                : in.clearingUser == RoadUser::Bicycle ? 0.0
                                                                       : p.brakingLengthMetresCar;
        r.approachSpeedKmh = in.clearingSpeed;
        r.decelerationMps2 = p.brakingDecelerationMps2;
        r.brakingSeconds = r.approachSpeedKmh / (7.2 * r.decelerationMps2);
        r.clearingSeconds = 3.6 * (r.clearingMetres + r.vehicleLengthMetres) / r.approachSpeedKmh;
    }
    r.exactSeconds = r.brakingSeconds + r.clearingSeconds;
    r.computedSeconds = roundedUpSeconds(r.exactSeconds);
    return r;
}

}  // namespace

const std::vector<IntergreenParameterInfo>& intergreenParameterInfos()
{
    static const std::vector<IntergreenParameterInfo> infos{
        {"t_u_car_straight", "t_ü автомобиль прямо", "с", M::ClearingEntering, &P::transitSecondsCarStraight},
        {"v_r_car_straight", "v_r автомобиль прямо", "м/с", M::ClearingEntering, &P::clearingSpeedMpsCarStraight},
        {"t_u_car_wide", "t_ü автомобиль, поворот r ≥ 10 м", "с", M::ClearingEntering, &P::transitSecondsCarWide},
        {"v_r_car_wide", "v_r автомобиль, поворот r ≥ 10 м", "м/с", M::ClearingEntering, &P::clearingSpeedMpsCarWide},
        {"t_u_car_tight", "t_ü автомобиль, поворот r < 10 м", "с", M::ClearingEntering, &P::transitSecondsCarTight},
        {"v_r_car_tight", "v_r автомобиль, поворот r < 10 м", "м/с", M::ClearingEntering, &P::clearingSpeedMpsCarTight},
        {"t_u_bicycle", "t_ü велосипед", "с", M::ClearingEntering, &P::transitSecondsBicycle},
        {"v_r_bicycle", "v_r велосипед", "м/с", M::ClearingEntering, &P::clearingSpeedMpsBicycle},
        {"t_u_pedestrian", "t_ü пешеход", "с", M::ClearingEntering, &P::transitSecondsPedestrian},
        {"v_r_pedestrian", "v_r пешеход", "м/с", M::ClearingEntering, &P::clearingSpeedMpsPedestrian},
        {"l_car", "l автомобиль", "м", M::ClearingEntering, &P::lengthMetresCar},
        {"l_tram", "l трамвай", "м", M::ClearingEntering, &P::lengthMetresTram},
        {"l_bicycle", "l велосипед", "м", M::ClearingEntering, &P::lengthMetresBicycle},
        {"l_pedestrian", "l пешеход", "м", M::ClearingEntering, &P::lengthMetresPedestrian},
        {"v_e_car", "v_e автомобиль", "м/с", M::ClearingEntering, &P::enteringSpeedMpsCar},
        {"v_e_tram", "v_e трамвай", "м/с", M::ClearingEntering, &P::enteringSpeedMpsTram},
        {"v_e_bicycle", "v_e велосипед", "м/с", M::ClearingEntering, &P::enteringSpeedMpsBicycle},
        {"v_e_pedestrian", "v_e пешеход", "м/с", M::ClearingEntering, &P::enteringSpeedMpsPedestrian},
        {"a", "a торможение", "м/с²", M::BrakingClearing, &P::brakingDecelerationMps2},
        {"l_car_braking", "l автомобиль", "м", M::BrakingClearing, &P::brakingLengthMetresCar},
        {"l_tram_braking", "l трамвай", "м", M::BrakingClearing, &P::brakingLengthMetresTram},
        {"V_bicycle", "V велосипед", "км/ч", M::BrakingClearing, &P::bicycleSpeedKmh},
        {"V", "V подхода (по умолчанию)", "км/ч", M::Both, &P::approachSpeedKmh},
        {"v_p", "v_p пешеход", "м/с", M::Both, &P::walkingSpeedMps},
    };
    return infos;
}

const IntergreenParameterInfo* findIntergreenParameter(std::string_view key)
{
    for (const IntergreenParameterInfo& info : intergreenParameterInfos())
        if (info.key == key)
            return &info;
    return nullptr;
}

IntergreenParameters resolveParameters(const std::map<std::string, double>& changes)
{
    IntergreenParameters parameters;
    for (const auto& [key, value] : changes) {
        const IntergreenParameterInfo* info = findIntergreenParameter(key);
        if (!info || !std::isfinite(value) || value < 0)
            continue;
        // A time or a length may be 0; a speed or a deceleration divides.
        const bool divides = info->unit != "с" && info->unit != "м";
        if (divides && value <= 0)
            continue;
        parameters.*(info->value) = value;
    }
    return parameters;
}

IntergreenResult computeIntergreen(const IntergreenInput& input)
{
    return input.method == IntergreenMethod::BrakingClearing ? brakingClearing(input) : clearingEntering(input);
}

int pedestrianLeastGreenSeconds(double crossingMetres, double walkingSpeedMps)
{
    if (crossingMetres <= 0 || walkingSpeedMps <= 0)
        return 0;
    return roundedUpSeconds(crossingMetres / walkingSpeedMps);
}

DirectionTraffic directionTraffic(const IntergreenGeometry& geometry, const IntergreenParameters& parameters,
                                  int d, int directionKind)
{
    DirectionTraffic traffic;
    const auto found = geometry.directions.find(d);
    const DirectionGeometry* entry = found == geometry.directions.end() ? nullptr : &found->second;
    traffic.user = entry && entry->user ? *entry->user : defaultRoadUser(directionKind);
    traffic.speed = traffic.user == RoadUser::Pedestrian ? parameters.walkingSpeedMps
                    : traffic.user == RoadUser::Bicycle  ? parameters.bicycleSpeedKmh
                                                         : parameters.approachSpeedKmh;
    if (entry && entry->speed && *entry->speed > 0)
        traffic.speed = *entry->speed;
    return traffic;
}

IntergreenPlan planIntergreens(const Configuration& config, const SafetyTable& table)
{
    IntergreenPlan plan;
    if (!table.geometry)
        return plan;
    const IntergreenGeometry& geometry = *table.geometry;
    plan.method = geometry.method;
    plan.parameters = resolveParameters(geometry.parameters);
    std::vector<int> directions;
    for (const int d : safetyDirections(config))
        if (d < shownDirectionCount(config))
            directions.push_back(d);
    std::array<DirectionTraffic, DirectionCount> traffic{};
    for (const int d : directions) {
        traffic[d] = directionTraffic(geometry, plan.parameters, d, config.directionKind[d]);
        const auto found = geometry.directions.find(d);
        if (traffic[d].user == RoadUser::Pedestrian && found != geometry.directions.end() && found->second.crossingMetres)
            plan.leastGreenSeconds[d] = pedestrianLeastGreenSeconds(*found->second.crossingMetres, traffic[d].speed);
    }
    std::size_t count = 0;
    for (const int i : directions)
        for (const int j : directions)
            count += i != j && table.conflicts(i, j);
    plan.pairs.reserve(count);
    // Both run by clearing direction, then entering: one walk over the pairs' geometry.
    auto next = geometry.pairs.begin();
    for (const int i : directions)
        for (const int j : directions) {
            if (i == j || !table.conflicts(i, j))
                continue;
            IntergreenPair& pair = plan.pairs.emplace_back();
            pair.from = i;
            pair.to = j;
            pair.fromLabel = directionLabel(config, i);
            pair.toLabel = directionLabel(config, j);
            if (table.intergreen[i][j] != NoIntergreen)
                pair.enteredSeconds = table.intergreen[i][j];
            while (next != geometry.pairs.end() && next->first < std::pair{i, j})
                ++next;
            if (next == geometry.pairs.end() || next->first != std::pair{i, j})
                continue;
            const PairGeometry& found = next->second;
            pair.geometry = found;
            IntergreenInput& input = pair.input.emplace();
            input.method = plan.method;
            input.parameters = plan.parameters;
            input.clearingUser = traffic[i].user;
            input.clearingTurn = found.turn;
            input.clearingSpeed = traffic[i].speed;
            input.clearingMetres = found.clearingMetres;
            input.enteringUser = traffic[j].user;
            input.enteringMetres = found.enteringMetres;
            pair.result = computeIntergreen(input);
            pair.ownSeconds = found.ownSeconds;
            pair.requiredSeconds = std::max(pair.result->computedSeconds, pair.ownSeconds.value_or(0));
        }
    return plan;
}

SafetyTable requiredSafetyTable(const SafetyTable& table, const IntergreenPlan& plan)
{
    SafetyTable held = table;
    for (const IntergreenPair& pair : plan.pairs)
        if (pair.requiredSeconds)
            held.setIntergreen(pair.from, pair.to,
                               std::min(MaxSafetySeconds, std::max(*pair.requiredSeconds, pair.enteredSeconds.value_or(0))));
    for (int d = 0; d < DirectionCount; ++d)
        held.minGreen[d] = static_cast<std::uint8_t>(
            std::min(MaxSafetySeconds, std::max<int>(held.minGreen[d], plan.leastGreenSeconds[d])));
    return held;
}

SafetyTable heldSafetyTable(const Configuration& config, const SafetyTable& table)
{
    return table.geometry ? requiredSafetyTable(table, planIntergreens(config, table)) : table;
}

}  // namespace zenod
