#pragma once
// The run controls of the simulator window ("Пуск", "Пауза", "Стоп",
// "шаг вперед", "Установить", the ТВП buttons and the two timers) as the
// engine sees them: the window only wires its buttons and timers to these
// calls and shows what they report.
//
//   state     "Пуск"  "Пауза"
//   Stopped   up      up
//   Running   down    up
//   Paused    down    down

#include "simulator/engine.h"
#include "simulator/sim_clock.h"

namespace zenod {

enum class RunState { Stopped, Running, Paused };

// What the window does with the plan's heads after an event.
enum class HeadsUpdate {
    None,
    Refresh,  // refresh the heads' pictures (the flashing phase moves on)
    Dark,     // show every head dark (stopped)
};

// What an event asks of the window besides showing the engine's readouts,
// which it shows after every event.
struct RunResult {
    bool clockChanged = false;  // show clockText(clock) in the clock label
    HeadsUpdate heads = HeadsUpdate::None;
    bool operator==(const RunResult&) const = default;
};

class SimulationRun {
public:
    // What the window's opening does: Stopped, the calls and delays clear,
    // the engine reset. `config` and `clock` must outlive the run; the clock
    // belongs to the window and keeps its value between openings.
    SimulationRun(const Configuration& config, SimClock& clock, DirectionStateReceiver receiver);

    RunState runState() const { return runState_; }
    bool startDown() const { return runState_ != RunState::Stopped; }
    bool pauseDown() const { return runState_ == RunState::Paused; }

    SimulationEngine& engine() { return engine_; }
    const SimulationEngine& engine() const { return engine_; }
    EngineReadouts readouts() const { return engine_.readouts(); }
    const SimClock& clock() const { return clock_; }

    // "Пуск": from Stopped starts running (the first second comes with the
    // next one-second timer event); while down, one engineTick without
    // moving the clock or the delays.
    RunResult pressStart();
    // "Пауза" (a toggle): Running to Paused and back; in Stopped it pops up
    // again and nothing happens.
    RunResult pressPause();
    // "Стоп": Stopped, calls, delays and indicators clear, engine reset,
    // every head dark.
    RunResult pressStop();
    // "шаг вперед": in Running or Paused ends the current step at once and
    // enters the next; in Stopped nothing.
    RunResult pressStepForward();
    // ТВП1 / ТВП2 button (n = 1 or 2).
    RunResult pressCall(int n);
    // "Установить": the clock to the date fields' date and time. A refused
    // date leaves the clock unchanged; show setClockRefusalText(status).
    SetClockStatus pressSetClock(const CalendarDate& date, const TimeOfDay& time);

    // The one-second timer: in Running advanceClock, engineTick and
    // refreshDelays(0), in this order; otherwise nothing.
    RunResult oneSecondTimer();
    // The half-second timer: in Running the heads are refreshed with the
    // flashing phase toggled; otherwise nothing.
    RunResult halfSecondTimer();

private:
    SimClock& clock_;
    SimulationEngine engine_;
    RunState runState_ = RunState::Stopped;
};

}  // namespace zenod
