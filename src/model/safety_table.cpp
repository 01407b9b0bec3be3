#include "safety_table.h"

#include <algorithm>

namespace zenod {

SafetyTable SafetyTable::empty()
{
    SafetyTable table;
    for (auto& row : table.intergreen)
        row.fill(NoIntergreen);
    return table;
}

void SafetyTable::setConflict(int i, int j, bool on)
{
    if (i == j || i < 0 || j < 0 || i >= DirectionCount || j >= DirectionCount)
        return;
    conflict[i][j] = conflict[j][i] = on ? 1 : 0;
    if (!on) {
        intergreen[i][j] = intergreen[j][i] = NoIntergreen;
        if (geometry)
            dropPairGeometry(*geometry, i, j);
    }
}

void SafetyTable::setIntergreen(int i, int j, int seconds)
{
    if (i == j || i < 0 || j < 0 || i >= DirectionCount || j >= DirectionCount || !conflicts(i, j))
        return;
    if (seconds != NoIntergreen && (seconds < 0 || seconds > MaxSafetySeconds))
        return;
    intergreen[i][j] = static_cast<std::int16_t>(seconds);
}

bool SafetyTable::holdsAnything() const
{
    for (const auto& row : conflict)
        if (std::any_of(row.begin(), row.end(), [](std::uint8_t v) { return v != 0; }))
            return true;
    return std::any_of(minGreen.begin(), minGreen.end(), [](std::uint8_t v) { return v != 0; });
}

namespace {

// Clears row d and column d.
template <typename Table, typename Value>
void clearDirection(Table& table, int d, Value clear)
{
    for (auto& row : table)
        row[d] = clear;
    table[d].fill(clear);
}

template <typename Table>
void shiftUp(Table& table, int d)
{
    // Rows, then columns.
    for (int r = d; r < DirectionCount - 1; ++r)
        table[r] = table[r + 1];
    for (auto& row : table)
        for (int c = d; c < DirectionCount - 1; ++c)
            row[c] = row[c + 1];
}

template <typename Table>
void shiftDown(Table& table, int d)
{
    for (int r = DirectionCount - 1; r > d; --r)
        table[r] = table[r - 1];
    for (auto& row : table)
        for (int c = DirectionCount - 1; c > d; --c)
            row[c] = row[c - 1];
}

}  // namespace

void removeSafetyDirection(SafetyTable& table, int d)
{
    if (d < 0 || d >= DirectionCount)
        return;
    shiftUp(table.conflict, d);
    shiftUp(table.intergreen, d);
    std::copy(table.minGreen.begin() + d + 1, table.minGreen.end(), table.minGreen.begin() + d);
    constexpr int Last = DirectionCount - 1;
    clearDirection(table.conflict, Last, std::uint8_t{0});
    clearDirection(table.intergreen, Last, NoIntergreen);
    table.minGreen[Last] = 0;
    if (table.geometry)
        removeGeometryDirection(*table.geometry, d);
}

void insertSafetyDirection(SafetyTable& table, int d)
{
    if (d < 0 || d >= DirectionCount)
        return;
    shiftDown(table.conflict, d);
    shiftDown(table.intergreen, d);
    std::copy_backward(table.minGreen.begin() + d, table.minGreen.end() - 1, table.minGreen.end());
    clearDirection(table.conflict, d, std::uint8_t{0});
    clearDirection(table.intergreen, d, NoIntergreen);
    table.minGreen[d] = 0;
    if (table.geometry)
        insertGeometryDirection(*table.geometry, d);
}

std::vector<int> safetyDirections(const Configuration& config)
{
    std::vector<int> directions;
    for (int d = 0; d < DirectionCount; ++d) {
        const int kind = config.directionKind[d];
        if (isCountedDirection(kind) && kind != KindTvp1 && kind != KindTvp2)
            directions.push_back(d);
    }
    return directions;
}

int shownDirectionCount(const Configuration& config)
{
    int n = 0;
    while (n < DirectionCount && isCountedDirection(config.directionKind[n]))
        ++n;
    return n;
}

bool hasRightOfWay(int kind, int signal)
{
    if (!isCountedDirection(kind) || kind == KindTvp1 || kind == KindTvp2)
        return false;
    if (isTramKind(kind))
        return signal == SignalGreen;
    return signal == SignalGreen || signal == SignalGreenFlashing;
}

}  // namespace zenod
