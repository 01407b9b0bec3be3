#pragma once
// The safety monitor: watches a running simulation against the project's
// safety tables and reports what the signals actually show, in the seconds
// the engine actually ran:
//   - two conflicting directions with right of way in the step just entered;
//   - a direction's right of way starting less than IG(i, j) seconds after
//     the right of way of a conflicting direction i ended (i not having it
//     in that step: that is the first case);
//   - a right of way that ended after fewer seconds than the direction's
//     minimum green.
// Right of way is read from the step's signals and the direction kinds
// (hasRightOfWay), each row of a tram group on its own, not the folded
// aspect the plan shows. Directions are those the engine hands out: from the
// first up to the first that is not counted.
//
// The findings have the shape of the static check's (checker/safety_check.h):
// whatever the engine can run is among the step sequences that check walks,
// so every finding met here is one of its findings, with at least its
// seconds. A second is one engine tick.
//
// The monitor only knows what it has seen since it was reset: a right of way
// already running at that moment has no known length, and a direction whose
// right of way has not ended since has no intergreen to measure. It resets
// itself when the running program changes: a change of program at a cycle
// start joins two programs' cycles, which the static check (one program's
// closed cycle at a time) does not consider, so nothing is measured across it.
// The simulator resets it on "Стоп" as well.
//
// "шаг вперед" ends a step sooner than the Controller ever would: the
// simulator says so first (stepCutShort), and from then on the monitor
// measures no intergreen and no right of way across that shortened step
// (they would be shorter than anything the Controller can run), only what
// starts after it; two rights of way at once are still told. That a run's
// times were shortened by hand stays known until the next reset (a change
// of program does not forget it).
//
//   SafetyMonitor monitor(config, table);
//   engine.setTickObserver([&](const EngineState& s, bool entered) {
//       for (const SafetyFinding& f : monitor.afterTick(s, entered)) ...
//   });

#include <array>
#include <cstdint>
#include <vector>

#include "checker/safety_check.h"
#include "model/configuration.h"
#include "model/safety_table.h"
#include "simulator/engine.h"

namespace zenod {

class SafetyMonitor {
public:
    // `config` and `table` must outlive the monitor.
    SafetyMonitor(const Configuration& config, const SafetyTable& table);

    // Forgets everything seen: the next step entered is the first.
    void reset();

    // The engine's state after one tick, and whether that tick entered a
    // step. Returns the violations the entered step brings (none when no
    // step was entered): the shared rights of way, then the short
    // intergreens, then the short greens (these name the step where the
    // right of way began), each by pair.
    std::vector<SafetyFinding> afterTick(const EngineState& state, bool stepEntered);

    // "шаг вперед" is about to end the current step at once: the step the
    // engine enters next is taken as entered early.
    void stepCutShort() { cutPending_ = true; }
    // Whether a step has been cut short by hand since the reset.
    bool timesShortenedByHand() const { return cutSeen_; }

    // How many directions the engine hands out (the ones watched).
    int watchedDirections() const { return directions_; }

private:
    // What one direction has shown since the reset. Times are tick numbers.
    struct Watch {
        bool rightOfWay = false;
        bool startSeen = false;  // the current right of way began after the reset
        int startStep = 0;
        std::int64_t startTick = 0;
        bool endSeen = false;  // a right of way has ended since the reset
        std::int64_t endTick = 0;
    };

    void enterStep(int program, int step, std::vector<SafetyFinding>& found);
    void forget();

    const Configuration& config_;
    const SafetyTable& table_;
    int directions_ = 0;
    std::array<Watch, DirectionCount> watch_{};
    bool stepSeen_ = false;  // a step has been entered since the reset
    int program_ = -1;
    std::int64_t tick_ = 0;  // the number of the current tick
    bool cutPending_ = false;  // stepCutShort was told; the next step entered is early
    bool cutSeen_ = false;
    std::int64_t cutTick_ = -1;  // the tick the last step entered early was entered in
};

}  // namespace zenod
