#include "traffic_table.h"

#include <algorithm>

namespace zenod {

bool TrafficTable::holdsAnything() const
{
    return std::any_of(directionPresent.begin(), directionPresent.end(), [](bool on) { return on; }) ||
           std::any_of(programs.begin(), programs.end(), [](const ProgramTraffic& p) { return p.present; });
}

namespace {

template <typename Array>
void moveUp(Array& rows, int d)
{
    std::move(rows.begin() + d + 1, rows.end(), rows.begin() + d);
    rows.back() = {};
}

}  // namespace

void removeTrafficDirection(TrafficTable& table, int d)
{
    if (d < 0 || d >= DirectionCount)
        return;
    moveUp(table.directionPresent, d);
    moveUp(table.directions, d);
    for (ProgramTraffic& program : table.programs) {
        moveUp(program.flowVehPerHour, d);
        moveUp(program.split, d);
    }
}

void clearTrafficDirection(TrafficTable& table, int d)
{
    if (d < 0 || d >= DirectionCount)
        return;
    table.directionPresent[d] = false;
    table.directions[d] = {};
    for (ProgramTraffic& program : table.programs) {
        program.flowVehPerHour[d].reset();
        program.split[d].clear();
    }
}

namespace {
constexpr std::array<std::pair<Movement, std::string_view>, 4> MovementWords{{
    {Movement::Left, "left"},
    {Movement::Straight, "straight"},
    {Movement::Right, "right"},
    {Movement::UTurn, "uturn"},
}};
}  // namespace

std::string_view movementWord(Movement movement)
{
    for (const auto& [m, word] : MovementWords)
        if (m == movement)
            return word;
    return {};
}

std::optional<Movement> movementOfWord(std::string_view word)
{
    for (const auto& [m, word2] : MovementWords)
        if (word2 == word)
            return m;
    return std::nullopt;
}

}  // namespace zenod
