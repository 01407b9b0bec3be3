#include "crossroads.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace zenod::examples {

namespace {

// The directions, in table order (shown as 1..9).
enum Direction : int {
    MainStreet = 0,     // transport, east-west
    SideStreet = 1,     // transport, north-south
    WalkAcrossMain = 2, // pedestrians crossing the main street
    WalkAcrossSide = 3, // pedestrians crossing the side street
    TramLeft = 4,       // TramGroup on the main street: left turn,
    TramStraight = 5,   //   straight on,
    TramRight = 6,      //   right turn
    RightArrow = 7,     // green arrow for the main street's right turn
    CallPanel = 8,      // the ТВП1 push button of WalkAcrossMain
};
constexpr int SignalledDirections = 8;  // all but the call panel

struct DirectionSetup {
    std::uint8_t kind;
    std::array<std::uint8_t, CellCount> channels;
    std::array<std::uint8_t, CellCount> control;
};

constexpr std::uint8_t V = MonitorVoltage;
constexpr std::uint8_t I = MonitorCurrent;

const DirectionSetup Directions[] = {
    {KindTransport, {1, 2, 3, 0, 0, 0, 0}, {I, V, V, 0, 0, 0, 0}},
    {KindTransport, {4, 5, 6, 0, 0, 0, 0}, {I, V, V, 0, 0, 0, 0}},
    {KindPedestrian, {7, 0, 8, 0, 0, 0, 0}, {I, 0, V, 0, 0, 0, 0}},
    {KindPedestrian, {9, 0, 10, 0, 0, 0, 0}, {I, 0, V, 0, 0, 0, 0}},
    {KindTramLeft, {0, 0, 0, 11, 0, 0, 14}, {}},
    {KindTramStraight, {0, 0, 0, 0, 12, 0, 14}, {}},
    {KindTramRight, {0, 0, 0, 0, 0, 13, 14}, {}},
    {KindSectionGreen, {0, 0, 15, 0, 0, 0, 0}, {0, 0, V, 0, 0, 0, 0}},
    {KindPedCall1, {0, 0, 16, 0, 0, 0, 0}, {}},
};

constexpr std::uint8_t R = SignalRed, Y = SignalYellow, G = SignalGreen, RY = SignalRedYellow;
constexpr std::uint8_t GF = SignalGreenFlashing, D = SignalDark;

// One step: its kind and times and the signals of directions 1..8; the
// call panel's row is filled in by the model (Locked outside ТВП1 steps).
struct Step {
    StepKind kind;
    std::int32_t tmin, tmain;
    std::array<std::uint8_t, SignalledDirections> signals;
};

//                                  main side wMain wSide tramL tramS tramR arrow
Step phaseMain(int tmin, int tmain) { return {StepPhase, tmin, tmain, {G, R, R, G, R, G, R, D}}; }
const Step MainGreenEnds{StepIntermediate, 3, 3, {GF, R, R, GF, R, R, R, D}};
const Step MainYellow{StepIntermediate, 3, 3, {Y, R, R, R, R, R, R, D}};
Step pedestrianCall(int tmain) { return {StepPedCall1, tmain, tmain, {R, R, G, R, R, R, R, D}}; }
Step phaseSide(int tmin, int tmain) { return {StepPhase, tmin, tmain, {R, G, G, R, R, R, R, G}}; }
const Step SideGreenEnds{StepIntermediate, 3, 3, {R, GF, GF, R, R, R, R, GF}};
const Step SideYellowMainReady{StepIntermediate, 3, 3, {RY, Y, R, R, R, R, R, D}};
const Step SideYellow{StepIntermediate, 3, 3, {R, Y, R, R, R, R, R, D}};
Step phaseTramTurns(int tmin, int tmain) { return {StepPhase, tmin, tmain, {R, R, R, R, G, R, G, D}}; }
const Step TramTurnsEnd{StepIntermediate, 3, 3, {RY, R, R, R, R, R, R, D}};

void setDirections(Configuration& c)
{
    for (int d = 0; d < static_cast<int>(std::size(Directions)); ++d) {
        c.directionKind[d] = Directions[d].kind;
        c.directionChannels[d] = Directions[d].channels;
        c.directionControl[d] = Directions[d].control;
    }
    c.channelCount = 16;
}

void setProgram(Configuration& c, int program, const std::vector<Step>& steps)
{
    for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
        const Step& step = steps[s];
        c.stepTable[program][s] = {step.kind, step.tmin, step.tmain, 0, 0};
        for (int d = 0; d < SignalledDirections; ++d)
            c.stepSignals[program][s][d] = step.signals[d];
        if (step.kind == StepPedCall1)
            c.stepSignals[program][s][CallPanel] = SignalRed;
    }
    recomputeStepTimes(c, program);
}

struct Alarm {
    int hour, minute, program;  // program as the user numbers it
};

void setDay(Configuration& c, int day, std::initializer_list<Alarm> alarms)
{
    int slot = 0;
    for (const Alarm& alarm : alarms)
        c.calendar[day][slot++] = {static_cast<std::uint8_t>(alarm.minute), static_cast<std::uint8_t>(alarm.hour),
                                   static_cast<std::uint8_t>(alarm.program)};
}

// Programs as the user numbers them.
constexpr int FlashingYellow = 2, DayPlan = 4, PeakPlan = 5, NightPlan = 6;

void setWeek(Configuration& c)
{
    // Entered out of order on purpose: sortCalendarDay puts them in time order.
    for (int day = 0; day < 5; ++day)
        setDay(c, day,
               {{7, 0, PeakPlan}, {10, 0, DayPlan}, {16, 30, PeakPlan}, {20, 0, DayPlan}, {22, 30, NightPlan},
                {0, 0, NightPlan}, {1, 0, FlashingYellow}, {5, 30, NightPlan}});
    for (int day = 5; day < 7; ++day)
        setDay(c, day, {{9, 0, DayPlan}, {22, 0, NightPlan}, {0, 0, NightPlan}, {1, 0, FlashingYellow},
                        {6, 30, NightPlan}});
    sortCalendarDay(c);
}

}  // namespace

Configuration buildCrossroads()
{
    Configuration c = Configuration::startValues();
    setDirections(c);
    recomputeFreeChannels(c);
    regenerateFixedPrograms(c);

    setProgram(c, DayPlan - 1,
               {phaseMain(10, 30), MainGreenEnds, MainYellow, pedestrianCall(15), phaseSide(8, 20), SideGreenEnds,
                SideYellowMainReady});
    setProgram(c, PeakPlan - 1,
               {phaseMain(15, 45), MainGreenEnds, MainYellow, pedestrianCall(15), phaseSide(10, 25), SideGreenEnds,
                SideYellow, phaseTramTurns(5, 10), TramTurnsEnd});
    setProgram(c, NightPlan - 1,
               {phaseMain(8, 20), MainGreenEnds, MainYellow, pedestrianCall(12), phaseSide(5, 12), SideGreenEnds,
                SideYellowMainReady});
    for (int program = 0; program < FixedProgramCount; ++program)
        recomputeStepTimes(c, program);
    normaliseCallRows(c);

    setWeek(c);
    c.tvp1Delay = "20";
    c.tvp2Delay = "0";
    return c;
}

}  // namespace zenod::examples
