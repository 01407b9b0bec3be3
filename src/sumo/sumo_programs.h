#pragma once
// The signal programs as SUMO's traffic light runs them: one phase per step
// of a program, for Tmain seconds, its state string made of one character
// per link index from the signal of the link's direction in that step; and
// the weekly calendar as SUMO's WAUT (the program switches of one week,
// repeated).

#include <optional>
#include <string>
#include <vector>

#include "model/configuration.h"
#include "sumo_network.h"

namespace zenod::sumo {

// The character of one link in a state string for the signal its direction
// shows: Green and GreenFlashing go (G, or g when the link must yield to
// another link that goes at the same time), Yellow y, RedYellow u, Red r,
// YellowFlashing o, Dark O (no signal: the road signs rule). An additional
// section's Dark is its arrow switched off: the movement may not go (r).
// A cell left unset, or locked, is red.
char stateCharacter(SignalCode signal, bool mustYield, bool additionalSection);

// Whether a signal lets traffic go.
bool isGreen(SignalCode signal);

// The links each link must yield to (by link index), as the built network
// says (its junction's response matrix); empty lists when it is not known.
struct LinkFoes {
    std::vector<std::vector<int>> yieldsTo;
    bool known = false;
};

struct SumoPhase {
    int step = 0;             // the step of the program, 0..320
    int durationSeconds = 0;  // its Tmain
    std::string state;        // one character per link index
};

// The steps of program p (0..15) up to its first empty step, each with its
// Tmain (steps of Tmain 0 take no time and have no phase), the called steps
// (ТВП) as if called every cycle.
std::vector<SumoPhase> programPhases(const Configuration& config, int p, const Network& network,
                                     const LinkFoes& foes);

// The signal a link shows in step s of program p: its direction's, or green
// when its additional section shows green.
SignalCode linkSignal(const Configuration& config, int p, int s, const SignalLink& link);

// The programs that have a step (0..15).
std::vector<int> programsWithSteps(const Configuration& config);

// The cycle of program p: the sum of its steps' Tmain, in seconds.
int cycleSeconds(const Configuration& config, int p);

inline constexpr int WeekSeconds = 7 * 24 * 3600;

struct WautSwitch {
    int timeSeconds = 0;  // from Monday 00:00
    int program = 0;      // as the calendar numbers it, 1..16
    bool operator==(const WautSwitch&) const = default;
};

struct Waut {
    int startProgram = 0;  // the program running at Monday 00:00 (1..16)
    std::vector<WautSwitch> switches;  // in time order, within one week
    // Calendar entries left out, one sentence each (a program without steps).
    std::vector<std::string> skipped;
};

// The week of the calendar as program switches: each occupied entry of day
// k (Monday 0) at k days + its hour and minute; the week repeats, so the
// program at Monday 00:00 is the week's last switch when Monday has none at
// 00:00. Nothing when no entry names a program with steps.
std::optional<Waut> calendarWaut(const Configuration& config);

// The SUMO file of the programs (SUMO's additional file): one static
// tlLogic per program in `programs` (0..15; programID the program's number
// 1..16) and, when given, the WAUT with its junction.
std::string programsXml(const Configuration& config, const std::vector<int>& programs, const Network& network,
                        const LinkFoes& foes, const std::optional<Waut>& waut);

}  // namespace zenod::sumo
