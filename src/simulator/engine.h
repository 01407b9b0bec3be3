#pragma once
// The simulation engine: runs a checked Configuration one simulated second at
// a time as the Controller does. It chooses the program from the Calendar at
// every cycle start, walks the program's steps with their durations, serves
// the two pedestrian calls (ТВП1, ТВП2) with their delays, and hands the
// signal state of every direction to a receiver (on the plan: its heads'
// setDirectionState), folding each TramGroup into one tram aspect.
//
// The engine has no window and draws nothing. It reads the Configuration and
// never changes it; the ТВП delays are read from the Configuration's delay
// texts. Everything runs on the caller's thread and nothing blocks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/configuration.h"
#include "simulator/sim_clock.h"

namespace zenod {

// Where the engine hands the signal states: direction is 1-based, kind its
// DirectionKind, state the SignalCode or, for kind 7, the tram aspect 0..8.
using DirectionStateReceiver = std::function<void(int direction, int kind, int state)>;

struct EngineState {
    std::int32_t programIndex = 0;  // running program 0..15; -1 when the Calendar gave none
    std::int32_t stepIndex = 0;     // next step to enter, 0..321; while a step runs its 1-based number
    std::int32_t remaining = 0;     // whole seconds the current step still runs after this one
    std::uint8_t tminLeft = 0;      // countdowns loaded at the step's entry; they wrap (0 - 1 = 255)
    std::uint8_t tmainLeft = 0;
    std::int32_t currentKind = 0;   // StepKind of the step being run
    std::int32_t previousKind = 0;  // StepKind of the step entered before it
    bool tvp1Pending = false;      // a ТВП1 / ТВП2 call registered and not yet served
    bool tvp2Pending = false;
    std::int32_t tvp1Delay = 0;    // seconds before a pending call may shorten a phase
    std::int32_t tvp2Delay = 0;
    bool tvp1Active = false;       // the call indicators: the call buttons' pictures
    bool tvp2Active = false;

    bool operator==(const EngineState&) const = default;
};

// What the window shows after every engine operation.
struct EngineReadouts {
    std::string program;    // "Пр.№": ProgramIndex + 1, "0" for none
    std::string step;       // "Такт №": StepIndex
    std::string time;       // "Время": Remaining + 1, at least "1"
    std::string tvp1Delay;  // the ТВП1 and ТВП2 delay labels
    std::string tvp2Delay;
    bool tvp1Active = false;  // the ТВП1 / ТВП2 call buttons: active (red) or idle (grey)
    bool tvp2Active = false;

    bool operator==(const EngineReadouts&) const = default;
};

EngineReadouts engineReadouts(const EngineState& state);

// The program number 1..16 the Calendar gives at the clock's minute of the
// week, 0 for none: the last valid entry in table order (not time order)
// whose time is not later than now; before the week's first entry the last
// valid entry of the table (the week wraps). A valid entry has all three
// components below 125; one naming a program outside 1..16 gives 0.
int selectProgram(const Configuration& config, const SimClock& clock);

// The aspect of a TramGroup whose three directions show a, b and c.
int tramAspect(int a, int b, int c);

// The seconds of a ТВП delay text: its leading decimal number, 0 when there
// is none or it is negative.
std::int32_t delaySeconds(std::string_view text);

// Called at the end of every engineTick with the state after it and whether
// a step was entered in it (its signals then show from this second on).
using TickObserver = std::function<void(const EngineState& state, bool stepEntered)>;

class SimulationEngine {
public:
    // `config` must outlive the engine; `receiver` may be empty.
    SimulationEngine(const Configuration& config, DirectionStateReceiver receiver);

    const EngineState& state() const { return state_; }
    EngineReadouts readouts() const { return engineReadouts(state_); }

    // Program, step, countdowns and kinds become 0. The calls, their delays
    // and indicators stay: `clearCalls` clears them.
    void resetEngine();
    // Both calls, their delays and indicators, CurrentKind and ProgramIndex
    // become clear (the window's opening and "Стоп", before `resetEngine`).
    void clearCalls();

    // One simulated second: the current step counts down or, when it has
    // run out, the next step is entered and its states handed out in this
    // same second.
    void engineTick(const SimClock& clock);
    // Ends the current step at once and enters the next one.
    void engineNextStep(const SimClock& clock);
    // Who watches every second (the simulator's safety monitor); may be empty.
    void setTickObserver(TickObserver observer) { observer_ = std::move(observer); }

    // A ТВП button (n = 1 or 2) was pressed: the call becomes pending when a
    // program 4..16 runs, a direction of the call's kind exists and the
    // call's own step is not running; otherwise nothing happens.
    void registerCall(int n);
    // which = 1 (2): the ТВП1 (ТВП2) delay is loaded from its text and the
    // other counts down by one; any other value counts both down (not below 0).
    void refreshDelays(int which);

private:
    enum class WalkEnd { Entered, Left };
    WalkEnd walkCycle(const SimClock& clock);
    bool enterStep();
    void serveFinishedCalls();
    void handOutStates();
    void countDown();

    const Configuration& config_;
    DirectionStateReceiver receiver_;
    TickObserver observer_;
    EngineState state_;
};

}  // namespace zenod
