#pragma once
// A small crossing for the engine's tests and what the engine hands out.

#include <array>
#include <initializer_list>
#include <vector>

#include "simulator/engine_run.h"

namespace zenod::testing {

// Directions: 1 transport, 2 pedestrian, 3-5 a TramGroup, 6 the ТВП1 panel,
// 7 the ТВП2 panel; direction 8 is none, so the engine reaches seven.
inline constexpr int Transport = 0, Walk = 1, TramL = 2, TramS = 3, TramR = 4, Panel1 = 5, Panel2 = 6;
inline constexpr int ReachedDirections = 7;

struct StepSetup {
    std::int32_t kind, tmin, tmain;
    std::uint8_t transport = SignalRed;  // direction 1's signal: tells the steps apart
    std::uint8_t panel = SignalRed;      // the panel of a ТВП step
};

inline Configuration crossing()
{
    Configuration c = Configuration::startValues();
    const std::uint8_t kinds[] = {KindTransport, KindPedestrian, KindTramLeft, KindTramStraight,
                                  KindTramRight, KindTvp1,   KindTvp2};
    for (int d = 0; d < ReachedDirections; ++d)
        c.directionKind[d] = kinds[d];
    c.calendar[0][0] = {0, 0, 4};  // Monday 00:00: program 4, all week
    return c;
}

// Sets the steps of `program` (1-based); the steps after them stay empty.
inline void setSteps(Configuration& c, int program, std::initializer_list<StepSetup> steps)
{
    int s = 0;
    for (const StepSetup& step : steps) {
        c.stepTable[program - 1][s] = {step.kind, step.tmin, step.tmain, 0, 0};
        auto& signals = c.stepSignals[program - 1][s];
        signals.fill(SignalRed);
        signals[Transport] = step.transport;
        signals[TramS] = SignalGreen;
        signals[Panel1] = step.kind == StepTvp1 ? step.panel : std::uint8_t{SignalLocked};
        signals[Panel2] = step.kind == StepTvp2 ? step.panel : std::uint8_t{SignalLocked};
        ++s;
    }
}

// Every (direction, kind, state) the engine hands out, in order.
struct HandOut {
    int direction, kind, state;
    bool operator==(const HandOut&) const = default;
};

// The simulator window without its window: the run controls over a clock.
struct Simulator {
    Configuration config;
    SimClock clock;
    std::vector<HandOut> handedOut;
    SimulationRun run;

    explicit Simulator(const Configuration& c, SimClock start = {})
        : config(c), clock(start),
          run(config, clock, [this](int d, int kind, int state) { handedOut.push_back({d, kind, state}); })
    {
    }
    const EngineState& state() const { return run.engine().state(); }
    EngineReadouts readouts() const { return run.readouts(); }
    // "Пуск", then `seconds` one-second timer events.
    void startAndRun(int seconds)
    {
        run.pressStart();
        runSeconds(seconds);
    }
    void runSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            run.oneSecondTimer();
    }
};

}  // namespace zenod::testing
