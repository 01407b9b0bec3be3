#include "simulator/safety_monitor.h"

namespace zenod {

SafetyMonitor::SafetyMonitor(const Configuration& config, const SafetyTable& table)
    : config_(config), table_(table), directions_(shownDirectionCount(config))
{
}

void SafetyMonitor::reset()
{
    forget();
    program_ = -1;
    cutPending_ = false;
    cutSeen_ = false;
}

// What was shown goes; that the run is being stepped by hand stays.
void SafetyMonitor::forget()
{
    watch_.fill({});
    stepSeen_ = false;
    cutTick_ = -1;
}

std::vector<SafetyFinding> SafetyMonitor::afterTick(const EngineState& state, bool stepEntered)
{
    std::vector<SafetyFinding> found;
    if (state.programIndex != program_) {
        forget();
        program_ = state.programIndex;
    }
    const int step = state.stepIndex - 1;  // 1-based while a step runs
    if (stepEntered && cutPending_) {
        cutPending_ = false;
        cutSeen_ = true;
        cutTick_ = tick_;
    }
    if (stepEntered && program_ >= 0 && program_ < ProgramCount && step >= 0 && step < StepCount)
        enterStep(program_, step, found);
    ++tick_;
    return found;
}

// The step entered in tick `tick_` shows from this tick on; whatever was
// shown before it ran up to the tick before.
void SafetyMonitor::enterStep(int program, int step, std::vector<SafetyFinding>& found)
{
    const StepSignalRow& signals = config_.stepSignals[program][step];
    std::array<bool, DirectionCount> now{};
    for (int d = 0; d < directions_; ++d)
        now[d] = hasRightOfWay(config_.directionKind[d], signals[d]);

    for (int i = 0; i < directions_; ++i)
        for (int j = i + 1; j < directions_; ++j)
            if (now[i] && now[j] && table_.conflicts(i, j))
                found.push_back({SafetyRule::SharedRightOfWay, program, step, i, j, 0, 0});

    // An interval from `since` up to now that holds a step cut short by hand
    // is no measure of what the Controller runs.
    const auto acrossCut = [&](std::int64_t since) { return since < cutTick_; };

    // Rights of way that start here, measured from the conflicting ones that ended.
    for (int j = 0; j < directions_; ++j) {
        if (!now[j] || watch_[j].rightOfWay || !stepSeen_)
            continue;
        for (int i = 0; i < directions_; ++i) {
            const int required = table_.intergreen[i][j];
            const Watch& ended = watch_[i];
            if (i == j || now[i] || !(ended.rightOfWay || ended.endSeen) || !table_.conflicts(i, j) ||
                required == NoIntergreen || (!ended.rightOfWay && acrossCut(ended.endTick)))
                continue;
            // i's right of way ends with this very step, or ended before it.
            const std::int64_t gap = ended.rightOfWay ? 0 : tick_ - ended.endTick;
            if (gap < required)
                found.push_back({SafetyRule::ShortIntergreen, program, step, i, j, required, static_cast<int>(gap)});
        }
    }

    // Rights of way that end here, measured when their start was seen.
    for (int d = 0; d < directions_; ++d) {
        const Watch& w = watch_[d];
        const int required = table_.minGreen[d];
        if (!w.rightOfWay || now[d] || !w.startSeen || required == 0 || acrossCut(w.startTick))
            continue;
        const std::int64_t length = tick_ - w.startTick;
        if (length < required)
            found.push_back({SafetyRule::ShortGreen, program, w.startStep, d, -1, required, static_cast<int>(length)});
    }

    for (int d = 0; d < directions_; ++d) {
        Watch& w = watch_[d];
        if (now[d] && !w.rightOfWay) {
            w.startSeen = stepSeen_;
            w.startStep = step;
            w.startTick = tick_;
        } else if (!now[d] && w.rightOfWay) {
            w.endSeen = true;
            w.endTick = tick_;
        }
        w.rightOfWay = now[d];
    }
    stepSeen_ = true;
}

}  // namespace zenod
