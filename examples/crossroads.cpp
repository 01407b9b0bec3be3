#include "crossroads.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

#include "model/document.h"
#include "model/edit_values.h"
#include "model/editor.h"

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

// The engineer at the keyboard: answers Yes to the editor's questions and
// stops the build on any other message, which would mean a refused command.
class YesPrompter : public Prompter {
public:
    Answer show(const Message& message) override
    {
        if (message.buttons == MessageButtons::YesNo)
            return Answer::Yes;
        throw std::logic_error("example refused: " + message.text);
    }
};

constexpr SignalCode R = SignalRed, Y = SignalYellow, G = SignalGreen, RY = SignalRedYellow;
constexpr SignalCode GF = SignalGreenFlashing, D = SignalDark;

// One step: its kind and times and the signals of directions 1..8; the call
// panel shows red in its own steps and is locked in the others.
struct Step {
    StepKind kind;
    std::int32_t tmin, tmain;
    std::array<SignalCode, SignalledDirections> signals;
};

//                                  main side wMain wSide tramL tramS tramR arrow
Step phaseMain(int tmin, int tmain) { return {StepPhase, tmin, tmain, {G, R, R, G, R, G, R, D}}; }
const Step MainGreenEnds{StepIntermediate, 3, 3, {GF, R, R, GF, R, R, R, D}};
const Step MainYellow{StepIntermediate, 3, 3, {Y, R, R, R, R, R, R, D}};
Step pedestrianCall(int tmain) { return {StepTvp1, tmain, tmain, {R, R, G, R, R, R, R, D}}; }
Step phaseSide(int tmin, int tmain) { return {StepPhase, tmin, tmain, {R, G, G, R, R, R, R, G}}; }
const Step SideGreenEnds{StepIntermediate, 3, 3, {R, GF, GF, R, R, R, R, GF}};
const Step SideYellowMainReady{StepIntermediate, 3, 3, {RY, Y, R, R, R, R, R, D}};
const Step SideYellow{StepIntermediate, 3, 3, {R, Y, R, R, R, R, R, D}};
Step phaseTramTurns(int tmin, int tmain) { return {StepPhase, tmin, tmain, {R, R, R, R, G, R, G, D}}; }
const Step TramTurnsEnd{StepIntermediate, 3, 3, {RY, R, R, R, R, R, R, D}};

// What a click on the first empty row's label and a kind button do.
void addDirection(Editor& editor, int d, int kind)
{
    editor.document().context.currentDirection = d;
    if (!editor.addDirection(kind))
        throw std::logic_error("example: direction does not fit");
    editor.dialogClosed(true);
}

// What a click on a lamp of the direction table and "Ок" in its dialog do;
// the channel must be one the dialog offers.
void setLamp(Editor& editor, int d, int cell, int channel, MonitorMode mode)
{
    const std::vector<int> offered = cellChannelChoices(editor.document().project.config, d, cell);
    if (std::find(offered.begin(), offered.end(), channel) == offered.end())
        throw std::logic_error("example: channel not offered");
    editor.acceptCellSettings(d, cell, {channel, mode});
    editor.dialogClosed(true);
}

void setDirections(Editor& editor)
{
    editor.changeChannelCount(16);
    // Each new direction takes the highest free channels: the streets get
    // 16..14 and 13..11, the crossings 10, 9 and 8, 7, the tram rows 6..1.
    addDirection(editor, MainStreet, KindTransport);
    addDirection(editor, SideStreet, KindTransport);
    addDirection(editor, WalkAcrossMain, KindPedestrian);
    addDirection(editor, WalkAcrossSide, KindPedestrian);
    addDirection(editor, TramLeft, KindTramLeft);
    addDirection(editor, RightArrow, KindSectionGreen);
    addDirection(editor, CallPanel, KindTvp1);
    // The tram group's lower lamp is one lamp: its channel goes to all three
    // rows, and the two channels that frees wire the arrow and the call panel,
    // for which none was left.
    setLamp(editor, TramLeft, CellTramLower, 5, MonitorOff);
    setLamp(editor, RightArrow, CellGreen, 3, MonitorVoltage);
    setLamp(editor, CallPanel, CellGreen, 1, MonitorOff);
    // The yellow lamps of the two streets are watched as well.
    setLamp(editor, MainStreet, CellYellow, 15, MonitorVoltage);
    setLamp(editor, SideStreet, CellYellow, 12, MonitorVoltage);
}

// What the step grid's clicks do: a step's properties, then a signal per cell.
void setProgram(Editor& editor, int program, const std::vector<Step>& steps)
{
    EditingContext& at = editor.document().context;
    at.currentProgram = program;
    for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
        const Step& step = steps[s];
        at.currentStep = s;
        if (!editor.acceptStepProperties({step.kind, step.tmin, step.tmain}))
            throw std::logic_error("example: step refused");
        for (int d = 0; d < SignalledDirections; ++d) {
            at.currentDirection = d;
            editor.setCellSignal(step.signals[d]);
        }
        if (step.kind == StepTvp1) {
            at.currentDirection = CallPanel;
            editor.setCellSignal(SignalRed);
        }
    }
}

struct Alarm {
    int hour, minute, program;  // program as the user numbers it
};

void setDay(Editor& editor, int day, std::initializer_list<Alarm> alarms)
{
    for (const Alarm& alarm : alarms)
        if (editor.addCalendarEntry(day, {alarm.hour, alarm.minute, alarm.program}) != AlarmOutcome::Stored)
            throw std::logic_error("example: calendar entry refused");
}

// Programs as the user numbers them.
constexpr int FlashingYellow = 2, DayPlan = 4, PeakPlan = 5, NightPlan = 6;

void setWeek(Editor& editor)
{
    // Entered out of order on purpose: the calendar keeps each day in time order.
    setDay(editor, 0,
           {{7, 0, PeakPlan}, {10, 0, DayPlan}, {16, 30, PeakPlan}, {20, 0, DayPlan}, {22, 30, NightPlan},
            {0, 0, NightPlan}, {1, 0, FlashingYellow}, {5, 30, NightPlan}});
    for (int day = 1; day < 5; ++day)
        editor.copyDayPlan(0, day);
    setDay(editor, 5, {{9, 0, DayPlan}, {22, 0, NightPlan}, {0, 0, NightPlan}, {1, 0, FlashingYellow},
                       {6, 30, NightPlan}});
    editor.copyDayPlan(5, 6);
}

// The pairs of directions whose paths cross and which no program lets go together.
constexpr std::array<std::pair<int, int>, 11> Conflicts{{
    {MainStreet, SideStreet}, {MainStreet, WalkAcrossMain}, {MainStreet, TramLeft},
    {SideStreet, WalkAcrossSide}, {SideStreet, TramLeft}, {SideStreet, TramStraight}, {SideStreet, TramRight},
    {WalkAcrossMain, TramLeft}, {WalkAcrossMain, TramStraight}, {WalkAcrossMain, TramRight},
    {WalkAcrossSide, RightArrow},
}};

// Where the plan picture (assets/generator/plan.cpp) has them: the side
// street is 80 px (8 m) wide, so the scale is 0.1 m a pixel. Stop lines of
// the main street's eastbound lane, the side street's southbound lane and
// the eastbound tram; the pedestrians wait at the kerb of their crossing.
struct StopLine {
    int direction;
    PlanPoint point;
};
constexpr std::array<StopLine, 5> StopLines{{
    {MainStreet, {155, 292}},
    {SideStreet, {230, 130}},
    {TramStraight, {150, 250}},
    {WalkAcrossMain, {305, 180}},
    {WalkAcrossSide, {200, 140}},
}};

// The conflict points picked for the pairs the calculation covers; the
// other pairs keep their typed times.
struct Picked {
    int clearing, entering;
    PlanPoint point;
    PathTurn turn;
    std::optional<int> own;
    const char* reason;
};
const std::array<Picked, 4> PickedPairs{{
    // 3 + (7.5 + 6)/10 − 16.2/11.1 = 2.89 → 3 s
    {MainStreet, SideStreet, {230, 292}, PathTurn::Straight, std::nullopt, ""},
    // 3 + (8 + 15)/10 − 12/11.1 = 4.22 → 5 s
    {TramStraight, SideStreet, {230, 250}, PathTurn::Straight, std::nullopt, ""},
    // 3 + (15.5 + 15)/10 − 7/1.5 = 1.38 → 2 s, held to 4 s
    {TramStraight, WalkAcrossMain, {305, 250}, PathTurn::Straight, 4, "переход за остановкой трамвая, обзор закрыт"},
    // 0 + 3/1.2 − 1/11.1 = 2.41 → 3 s
    {WalkAcrossSide, SideStreet, {230, 140}, PathTurn::Straight, std::nullopt, ""},
}};

// The matrix: every conflicting ordered pair's intergreen as the engineer
// typed it (at most the 3 s the programs give between the streets, 6 s
// after the straight tram).
struct Typed {
    int from, to, seconds;
};
constexpr std::array<Typed, 8> TypedIntergreens{{
    {MainStreet, SideStreet, 3}, {SideStreet, MainStreet, 3}, {MainStreet, WalkAcrossMain, 3},
    {WalkAcrossMain, MainStreet, 3}, {TramStraight, SideStreet, 5}, {TramStraight, WalkAcrossMain, 4},
    {WalkAcrossSide, SideStreet, 3}, {SideStreet, WalkAcrossSide, 3},
}};

}  // namespace

SafetyTable buildCrossroadsSafety(const Configuration& config)
{
    Document document;
    document.project.config = config;
    YesPrompter yes;
    Editor editor(document, yes);
    for (const auto& [i, j] : Conflicts)
        editor.toggleConflict(i, j);
    for (const Typed& typed : TypedIntergreens)
        editor.setIntergreen(typed.from, typed.to, typed.seconds);
    editor.setMinimumGreen(MainStreet, 10);
    editor.setMinimumGreen(SideStreet, 8);
    // Two clicks across the side street and its 8 metres.
    editor.setPlanScale(8.0 / 80.0);
    for (const StopLine& line : StopLines)
        editor.setStopLine(line.direction, line.point);
    // The crossing over the side street, 8 m: at least ceil(8/1.3) = 7 s of green.
    DirectionGeometry walk = document.project.safety->geometry->directions[WalkAcrossSide];
    walk.crossingMetres = 8.0;
    editor.setDirectionGeometry(WalkAcrossSide, walk);
    for (const Picked& pair : PickedPairs) {
        editor.setConflictPoint(pair.clearing, pair.entering, pair.point);
        PairGeometry geometry = document.project.safety->geometry->pairs.at({pair.clearing, pair.entering});
        geometry.turn = pair.turn;
        geometry.ownSeconds = pair.own;
        geometry.reason = pair.reason;
        editor.setPairGeometry(pair.clearing, pair.entering, geometry);
    }
    return *document.project.safety;
}

Configuration buildCrossroads()
{
    Document document;
    YesPrompter yes;
    Editor editor(document, yes);
    setDirections(editor);

    setProgram(editor, DayPlan - 1,
               {phaseMain(10, 30), MainGreenEnds, MainYellow, pedestrianCall(15), phaseSide(8, 20), SideGreenEnds,
                SideYellowMainReady});
    setProgram(editor, PeakPlan - 1,
               {phaseMain(15, 45), MainGreenEnds, MainYellow, pedestrianCall(15), phaseSide(10, 25), SideGreenEnds,
                SideYellow, phaseTramTurns(5, 10), TramTurnsEnd});
    setProgram(editor, NightPlan - 1,
               {phaseMain(8, 20), MainGreenEnds, MainYellow, pedestrianCall(12), phaseSide(5, 12), SideGreenEnds,
                SideYellowMainReady});

    setWeek(editor);
    editor.editDelayText(true, "20");

    // What the window's redraw keeps current before a save: the running times
    // and phase numbers, and the call panel locked outside its own steps.
    Configuration config = document.project.config;
    for (int program = 0; program < ProgramCount; ++program)
        recomputeStepTimes(config, program);
    normaliseCallRows(config);
    return config;
}

TrafficTable buildCrossroadsTraffic()
{
    Document document;
    document.project.config = buildCrossroads();
    YesPrompter yes;
    Editor editor(document, yes);
    // Two lanes each way on the main street, one on the side street; a tram
    // stop line passes a tram every six seconds at most.
    editor.setLanes(MainStreet, 2);
    editor.setLanes(SideStreet, 1);
    editor.setSaturationPerLane(SideStreet, 1700);
    for (const int tram : {TramLeft, TramStraight, TramRight})
        editor.setSaturationPerLane(tram, 600);
    struct Flows {
        int program;  // as the user numbers it
        double main, side, tramLeft, tramStraight, tramRight;
    };
    for (const Flows& f : {Flows{DayPlan, 1100, 400, 4, 12, 4}, Flows{PeakPlan, 1300, 350, 6, 20, 6},
                           Flows{NightPlan, 400, 120, 2, 6, 2}}) {
        const int p = f.program - 1;
        editor.setFlow(p, MainStreet, f.main);
        editor.setFlow(p, SideStreet, f.side);
        editor.setFlow(p, TramLeft, f.tramLeft);
        editor.setFlow(p, TramStraight, f.tramStraight);
        editor.setFlow(p, TramRight, f.tramRight);
    }
    // Where each direction drives, for the traffic simulation: the main
    // street from the east, its right turn also on the arrow's green; the
    // side street from the south; the tram line from the west;
    // the pedestrians across the east and the south arms.
    enum Approach : int { North = 0, East = 1, South = 2, West = 3 };
    using M = Movement;
    editor.setApproach(MainStreet, East);
    editor.setMovements(MainStreet, {M::Straight, M::Left, M::Right});
    editor.setApproach(RightArrow, East);
    editor.setMovements(RightArrow, {M::Right});
    editor.setApproach(SideStreet, South);
    editor.setMovements(SideStreet, {M::Left, M::Straight, M::Right});
    editor.setApproach(TramLeft, West);
    editor.setMovements(TramLeft, {M::Left});
    editor.setApproach(TramStraight, West);
    editor.setMovements(TramStraight, {M::Straight});
    editor.setApproach(TramRight, West);
    editor.setMovements(TramRight, {M::Right});
    editor.setCrossing(WalkAcrossMain, East);
    editor.setCrossing(WalkAcrossSide, South);
    // In the peak a quarter of the main street turns left, few right.
    editor.setSplit(PeakPlan - 1, MainStreet, {{M::Straight, 0.6}, {M::Left, 0.25}, {M::Right, 0.15}});
    return *document.project.traffic;
}

}  // namespace zenod::examples
