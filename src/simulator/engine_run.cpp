#include "simulator/engine_run.h"

namespace zenod {

SimulationRun::SimulationRun(const Configuration& config, SimClock& clock, DirectionStateReceiver receiver)
    : clock_(clock), engine_(config, std::move(receiver))
{
    engine_.clearCalls();
    engine_.resetEngine();
}

RunResult SimulationRun::pressStart()
{
    if (runState_ == RunState::Stopped)
        runState_ = RunState::Running;
    else
        engine_.engineTick(clock_);
    return {};
}

RunResult SimulationRun::pressPause()
{
    if (runState_ == RunState::Running)
        runState_ = RunState::Paused;
    else if (runState_ == RunState::Paused)
        runState_ = RunState::Running;
    return {};
}

RunResult SimulationRun::pressStop()
{
    runState_ = RunState::Stopped;
    engine_.clearCalls();
    engine_.resetEngine();
    return {false, HeadsUpdate::Dark};
}

RunResult SimulationRun::pressStepForward()
{
    if (runState_ == RunState::Stopped)
        return {};
    engine_.engineNextStep(clock_);
    return {false, HeadsUpdate::Refresh};
}

RunResult SimulationRun::pressCall(int n)
{
    engine_.registerCall(n);
    return {};
}

SetClockStatus SimulationRun::pressSetClock(const CalendarDate& date, const TimeOfDay& time)
{
    return setClock(clock_, date, time);
}

RunResult SimulationRun::oneSecondTimer()
{
    if (runState_ != RunState::Running)
        return {};
    advanceClock(clock_);
    engine_.engineTick(clock_);
    engine_.refreshDelays(0);
    return {true, HeadsUpdate::None};
}

RunResult SimulationRun::halfSecondTimer()
{
    if (runState_ != RunState::Running)
        return {};
    return {false, HeadsUpdate::Refresh};
}

}  // namespace zenod
