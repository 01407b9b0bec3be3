#pragma once
// The engine's run as lines of text, one per simulated second: what the
// simulator window would show after "Пуск", for scripts and comparisons.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/engine.h"

namespace zenod {

// A ТВП button (panel 1 or 2) pressed in simulated second `second` (1-based).
struct ScheduledCall {
    std::int64_t second = 1;
    int panel = 1;
};

// The state last handed to each direction the engine reaches, 0 until one is.
class DirectionStateLog {
public:
    explicit DirectionStateLog(const Configuration& config);
    // The engine's receiver: keeps the state of direction 1..63.
    void setDirectionState(int direction, int kind, int state);
    // Directions 1, 2, … up to the first one whose kind is not counted.
    std::span<const int> reached() const { return {states_.data(), reached_}; }

private:
    std::vector<int> states_;
    std::size_t reached_ = 0;
};

// One second's line, fields separated by one TAB: the clock text, the
// program, step and time readouts, the ТВП1 and ТВП2 delays, the two call
// indicators as "0"/"1" (ТВП1 first), then the reached directions' states,
// comma-separated. Appended to `line`, without a line end.
void appendSecondLine(std::string& line, const SimClock& clock, const EngineReadouts& readouts,
                      std::span<const int> states);

// Runs `seconds` seconds from `clock` as the window does after "Пуск": in
// each second S = 1 … seconds the calls scheduled for S (in the order
// given), then the one-second timer's work; `line` receives each second's
// line. The clock moves on with the run.
void simulateSeconds(const Configuration& config, SimClock& clock, std::int64_t seconds,
                     std::span<const ScheduledCall> calls, const std::function<void(std::string_view)>& line);

}  // namespace zenod
