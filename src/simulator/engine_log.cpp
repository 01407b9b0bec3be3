#include "simulator/engine_log.h"

#include <algorithm>
#include <charconv>

#include "simulator/engine_run.h"

namespace zenod {

namespace {

void appendNumber(std::string& line, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end);
}

}  // namespace

DirectionStateLog::DirectionStateLog(const Configuration& config) : states_(DirectionCount, 0)
{
    while (reached_ < states_.size() && isCountedDirection(config.directionKind[reached_]))
        ++reached_;
}

void DirectionStateLog::setDirectionState(int direction, int, int state)
{
    if (direction >= 1 && direction <= DirectionCount)
        states_[direction - 1] = state;
}

void appendSecondLine(std::string& line, const SimClock& clock, const EngineReadouts& readouts,
                      std::span<const int> states)
{
    line += clockText(clock);
    for (const std::string* field :
         {&readouts.program, &readouts.step, &readouts.time, &readouts.tvp1Delay, &readouts.tvp2Delay}) {
        line += '\t';
        line += *field;
    }
    line += '\t';
    line += readouts.tvp1Active ? '1' : '0';
    line += readouts.tvp2Active ? '1' : '0';
    line += '\t';
    for (std::size_t d = 0; d < states.size(); ++d) {
        if (d > 0)
            line += ',';
        appendNumber(line, states[d]);
    }
}

void simulateSeconds(const Configuration& config, SimClock& clock, std::int64_t seconds,
                     std::span<const ScheduledCall> calls, const std::function<void(std::string_view)>& line)
{
    std::vector<ScheduledCall> pending(calls.begin(), calls.end());
    std::stable_sort(pending.begin(), pending.end(),
                     [](const ScheduledCall& a, const ScheduledCall& b) { return a.second < b.second; });
    auto nextCall = pending.begin();

    DirectionStateLog log(config);
    SimulationRun run(config, clock, [&log](int direction, int kind, int state) {
        log.setDirectionState(direction, kind, state);
    });
    run.pressStart();
    std::string text;
    for (std::int64_t second = 1; second <= seconds; ++second) {
        for (; nextCall != pending.end() && nextCall->second <= second; ++nextCall)
            if (nextCall->second == second)
                run.pressCall(nextCall->panel);
        run.oneSecondTimer();
        text.clear();
        appendSecondLine(text, clock, run.readouts(), log.reached());
        line(text);
    }
}

}  // namespace zenod
