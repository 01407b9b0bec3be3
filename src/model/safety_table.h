#pragma once
// The safety tables of an intersection, kept beside its project file: which
// directions conflict (their paths cross, so they must never have right of
// way together), the intergreen times between conflicting directions, and
// each direction's minimum green. The Controller holds none of it; the
// configurator checks every program against it before anything is compiled
// or written.
//
// Directions are indexed 0..62 here, shown as 1..63.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configuration.h"
#include "intergreen_geometry.h"

namespace zenod {

// An intergreen time that has not been given (a conflicting pair without
// one is checked only for right of way at once).
inline constexpr std::int16_t NoIntergreen = -1;
// The largest intergreen or minimum green, in whole seconds.
inline constexpr int MaxSafetySeconds = 255;

struct SafetyTable {
    // conflict[i][j] != 0: i and j conflict. Always symmetric; the diagonal is 0.
    std::array<std::array<std::uint8_t, DirectionCount>, DirectionCount> conflict{};
    // intergreen[i][j]: the least seconds from the end of i's right of way to
    // the start of j's (not symmetric), or NoIntergreen. Only pairs that
    // conflict hold one.
    std::array<std::array<std::int16_t, DirectionCount>, DirectionCount> intergreen{};
    // Seconds; 0: not checked.
    std::array<std::uint8_t, DirectionCount> minGreen{};
    // The companion file's keys this program does not know, kept as the text
    // of one JSON object ("" when there are none) and written back on save.
    std::string otherKeys;
    // What the intergreen times are calculated from; none: the file has no
    // "geometry" (every time is the engineer's own).
    std::optional<IntergreenGeometry> geometry;

    // No conflict, no intergreen, no minimum green.
    static SafetyTable empty();

    bool conflicts(int i, int j) const { return conflict[i][j] != 0; }
    // Sets or clears the conflict of i and j and of j and i. Clearing it
    // also clears both intergreen times and the pairs' geometry. Nothing happens for i == j.
    void setConflict(int i, int j, bool on);
    // Sets IG(i, j) (NoIntergreen or 0..255); only for a conflicting pair,
    // otherwise nothing happens.
    void setIntergreen(int i, int j, int seconds);
    // Whether any direction has a conflict or a minimum green.
    bool holdsAnything() const;

    bool operator==(const SafetyTable&) const = default;
};

// The row moves of the direction table, made on the safety tables too:
// directions d+1..62 move up one and direction 62 becomes clear.
void removeSafetyDirection(SafetyTable& table, int d);
// Directions d..61 move down one, direction d becomes clear, 62 is dropped.
void insertSafetyDirection(SafetyTable& table, int d);

// The directions the safety tables are about: every counted direction but
// the call panels (ТВП directions), in order.
std::vector<int> safetyDirections(const Configuration& config);

// The directions a running program shows: from direction 1 up to the first
// one whose kind is not counted (the engine hands out no more).
int shownDirectionCount(const Configuration& config);

// Right of way: the signal lets the direction's traffic go. Green and
// flashing green; for the three rows of a tram group only their green.
// Call panels (ТВП directions) never have it.
bool hasRightOfWay(int kind, int signal);

}  // namespace zenod
