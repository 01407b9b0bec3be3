#include "intergreen_geometry.h"

#include <array>
#include <cmath>

#include "configuration.h"

namespace zenod {

namespace {

template <typename Value>
struct Named {
    Value value;
    std::string_view key;
};

constexpr std::array<Named<IntergreenMethod>, 2> MethodKeys{{
    {IntergreenMethod::ClearingEntering, "clearing_entering"},
    {IntergreenMethod::BrakingClearing, "braking_clearing"},
}};
constexpr std::array<Named<RoadUser>, 4> RoadUserKeys{{
    {RoadUser::Car, "car"},
    {RoadUser::Tram, "tram"},
    {RoadUser::Bicycle, "bicycle"},
    {RoadUser::Pedestrian, "pedestrian"},
}};
constexpr std::array<Named<PathTurn>, 3> PathTurnKeys{{
    {PathTurn::Straight, "straight"},
    {PathTurn::Wide, "wide"},
    {PathTurn::Tight, "tight"},
}};

template <typename Value, std::size_t N>
std::string_view keyOf(const std::array<Named<Value>, N>& table, Value value)
{
    for (const auto& entry : table)
        if (entry.value == value)
            return entry.key;
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<Named<Value>, N>& table, std::string_view key)
{
    for (const auto& entry : table)
        if (entry.key == key)
            return entry.value;
    return std::nullopt;
}

// Applies `move` to every direction index of the geometry; entries whose
// index it maps to -1 go.
template <typename Move>
void renumber(IntergreenGeometry& geometry, Move move)
{
    std::map<int, DirectionGeometry> directions;
    for (auto& [d, entry] : geometry.directions)
        if (const int to = move(d); to >= 0)
            directions.emplace(to, std::move(entry));
    std::map<std::pair<int, int>, PairGeometry> pairs;
    for (auto& [pair, entry] : geometry.pairs) {
        const int i = move(pair.first), j = move(pair.second);
        if (i >= 0 && j >= 0)
            pairs.emplace(std::pair{i, j}, std::move(entry));
    }
    geometry.directions = std::move(directions);
    geometry.pairs = std::move(pairs);
}

}  // namespace

double pixelDistance(PlanPoint a, PlanPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

RoadUser defaultRoadUser(int directionKind)
{
    if (directionKind == KindPedestrian)
        return RoadUser::Pedestrian;
    if (directionKind == KindTramSignal || isTramKind(directionKind))
        return RoadUser::Tram;
    return RoadUser::Car;
}

std::string_view methodKey(IntergreenMethod method) { return keyOf(MethodKeys, method); }
std::optional<IntergreenMethod> methodFromKey(std::string_view key) { return valueOf(MethodKeys, key); }
std::string_view roadUserKey(RoadUser user) { return keyOf(RoadUserKeys, user); }
std::optional<RoadUser> roadUserFromKey(std::string_view key) { return valueOf(RoadUserKeys, key); }
std::string_view pathTurnKey(PathTurn turn) { return keyOf(PathTurnKeys, turn); }
std::optional<PathTurn> pathTurnFromKey(std::string_view key) { return valueOf(PathTurnKeys, key); }

double roundedMetres(double metres) { return std::round(metres * 10.0) / 10.0; }

void pickDistances(IntergreenGeometry& geometry)
{
    if (geometry.scaleMetresPerPixel <= 0)
        return;
    const auto stopLineOf = [&](int d) -> std::optional<PlanPoint> {
        const auto found = geometry.directions.find(d);
        return found == geometry.directions.end() ? std::nullopt : found->second.stopLine;
    };
    for (auto& [pair, entry] : geometry.pairs) {
        const auto clearingLine = stopLineOf(pair.first), enteringLine = stopLineOf(pair.second);
        if (!entry.point || !clearingLine || !enteringLine)
            continue;
        entry.clearingMetres = roundedMetres(pixelDistance(*clearingLine, *entry.point) * geometry.scaleMetresPerPixel);
        entry.enteringMetres = roundedMetres(pixelDistance(*enteringLine, *entry.point) * geometry.scaleMetresPerPixel);
    }
}

void removeGeometryDirection(IntergreenGeometry& geometry, int d)
{
    renumber(geometry, [d](int k) { return k < d ? k : k == d ? -1 : k - 1; });
}

void insertGeometryDirection(IntergreenGeometry& geometry, int d)
{
    renumber(geometry, [d](int k) { return k < d ? k : k + 1 >= DirectionCount ? -1 : k + 1; });
}

void dropPairGeometry(IntergreenGeometry& geometry, int i, int j)
{
    geometry.pairs.erase({i, j});
    geometry.pairs.erase({j, i});
}

}  // namespace zenod
