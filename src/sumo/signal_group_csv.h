#pragma once
// A signal program as SUMO's signal-group CSV (the input of SUMO's
// tls_csvSignalGroups.py): a [general] block with the cycle time, the
// traffic light and the program, a [links] block tying each signal group to
// the connections it drives, and a [signal groups] table with each group's
// switch-on and switch-off times of up to two greens per cycle and the
// red-yellow before (transOn) and yellow after (transOff) each of them.
// Signal groups are the directions, by number. The green flashing at the
// end of a green, which the table has no column for, travels as a
// parameter of the [general] block ("param;greenFlashing.1;3").

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/configuration.h"
#include "sumo_network.h"
#include "sumo_programs.h"

namespace zenod::sumo {

inline constexpr int MaxCsvCycleSeconds = 3600;

struct SignalGroupTimes {
    int direction = 0;  // 0..62
    // Each green as (switch-on, switch-off) in seconds from the cycle's
    // start; switch-off below switch-on wraps over the cycle's end.
    std::vector<std::pair<int, int>> greens;
    int transOnSeconds = 0;    // red-yellow before each green
    int transOffSeconds = 0;   // yellow after each green
    int flashingSeconds = 0;   // green flashing, the last seconds of each green

    bool operator==(const SignalGroupTimes&) const = default;
};

struct SignalPlan {
    int program = 0;  // 0..15
    int cycleSeconds = 0;
    std::vector<SignalGroupTimes> groups;  // by direction, ascending

    bool operator==(const SignalPlan&) const = default;
};

// Program p's switching times per direction; a sentence saying why when the
// table cannot hold it (more than two greens a cycle, transitions of unequal
// length, yellow flashing or a dark main signal).
std::variant<SignalPlan, std::string> signalPlanOf(const Configuration& config, int p);

// The CSV text of a plan. `network` gives the [links] block: each group's
// connections as incoming and outgoing edge; a crossing is listed when the
// built network named its walking area and crossing (`crossingEdges`).
std::string signalGroupCsv(const SignalPlan& plan, const Network& network,
                           const std::vector<std::pair<std::string, std::string>>& crossingEdges);

// A CSV read back: the plan, or the sentence (naming the line) that refuses
// it. A group is a direction by its number, or, given the network, by the
// connections its [links] lines name (SUMO's tools call groups "SG0", …).
std::variant<SignalPlan, std::string> parseSignalGroupCsv(std::string_view text, const Configuration& config,
                                                          const Network* network = nullptr);

// Puts a plan into program p: a step between every two switching times, its
// Tmain their distance; each direction's signal from its group (a direction
// not in the plan shows red, an additional section dark outside its green).
// A step that shows the same signals as the program's step of the same
// number keeps that step's kind and Tmin; others are Phase steps, or
// Intermediate steps when a signal changes over in them. Nothing changes
// and the sentence says why when the plan does not fit (more steps than a
// program holds, a step over 255 s, greens and transitions overlapping).
std::variant<Configuration, std::string> applySignalPlan(const Configuration& config, int p, const SignalPlan& plan);

// Reads a CSV and puts it into program p: parseSignalGroupCsv (with the
// network the traffic table lays out, when given), then applySignalPlan;
// the sentence of the first that refuses.
std::variant<Configuration, std::string> importSignalGroupCsv(const Configuration& config, int p, std::string_view text,
                                                              const TrafficTable* traffic = nullptr);

}  // namespace zenod::sumo
