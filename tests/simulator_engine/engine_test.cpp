// The engine run in virtual seconds: the calendar, the step walk, the calls
// with their delays, the tram aspects and the run controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// 1970-01-05 was a Monday: weekday 1..7 at hh:mm:ss of that week.
SimClock weekAt(int weekday, int hour, int minute, int second = 0)
{
    // The weekday is added to 4 January: 1 gives Monday the 5th and 7 gives Sunday the 11th.
    // Outside 1 to 7 the result falls in another week.
    SimClock clock;
    EXPECT_EQ(setClock(clock, {1970, 1, 4 + weekday}, {hour, minute, second}), SetClockStatus::Ok);
    return clock;
}

// The step readout in each second 1..seconds, with ТВП calls pressed before
// the timer of the seconds given.
std::vector<std::string> stepsBySecond(Simulator& sim, int seconds, const std::multimap<int, int>& calls = {})
{
    // Index 0 holds an empty placeholder, so steps[n] is the readout after second n and the tests
    // can use seconds as indexes.
    std::vector<std::string> steps{""};
    sim.run.pressStart();
    for (int second = 1; second <= seconds; ++second) {
        // The keys are seconds and the values panel numbers; a multimap allows several calls in
        // one second. Calls go in before the timer, so the tick of that same second already takes
        // them into account.
        for (auto [at, end] = calls.equal_range(second); at != end; ++at)
            sim.run.pressCall(at->second);
        sim.run.oneSecondTimer();
        steps.push_back(sim.readouts().step);
    }
    return steps;
}

// The first second (1-based) whose step readout is `step`, 0 if none.
int firstSecondOf(const std::vector<std::string>& steps, const std::string& step)
{
    // 0 can stand for "none" because real seconds start at 1 and index 0 holds the placeholder.
    // Looking for an empty step would also give 0.
    const auto at = std::find(steps.begin(), steps.end(), step);
    return at == steps.end() ? 0 : static_cast<int>(at - steps.begin());
}

}  // namespace

// --- The clock ---------------------------------------------------------------

struct ClockCase {
    CalendarDate date;
    TimeOfDay time;
    SetClockStatus status;
    const char* text;  // clockText afterwards; a refusal keeps the clock of 2014-02-10
};

class SetClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SetClockTest, SetsOrRefusesWithoutWrapping)
{
    const ClockCase& c = GetParam();
    SimClock clock;
    // Starts from a known time that differs from every case, so a refusal that changed the clock
    // would show in its text.
    ASSERT_EQ(setClock(clock, {2014, 2, 10}, {8, 30, 0}), SetClockStatus::Ok);
    EXPECT_EQ(setClock(clock, c.date, c.time), c.status);
    EXPECT_EQ(clockText(clock), c.text);
    // Ties the two together in both directions: an accepted time has no refusal text, and every
    // refusal has one.
    EXPECT_EQ(setClockRefusalText(c.status).empty(), c.status == SetClockStatus::Ok);
}

// 03:14:07 on 19 January 2038 is 2^31 - 1 seconds after the start of 1970 and the last time
// accepted; one second more is refused. The 2106 case is exactly 2^32 seconds, which would turn
// into 0 if cut to 32 bits. Times before 1970 are out of range too, while 29 February 2014, month
// 13 and hour 24 are refused as invalid.
INSTANTIATE_TEST_SUITE_P(
    Dates, SetClockTest,
    ::testing::Values(ClockCase{{2014, 3, 31}, {12, 0, 0}, SetClockStatus::Ok, "Пн.31.03.2014  12:00:00"},
                      ClockCase{{1970, 1, 1}, {0, 0, 5}, SetClockStatus::Ok, "Чт.01.01.1970  00:00:05"},
                      ClockCase{{2000, 2, 29}, {23, 59, 59}, SetClockStatus::Ok, "Вт.29.02.2000  23:59:59"},
                      ClockCase{{2038, 1, 19}, {3, 14, 7}, SetClockStatus::Ok, "Вт.19.01.2038  03:14:07"},
                      ClockCase{{2038, 1, 19}, {3, 14, 8}, SetClockStatus::OutOfRange, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{2106, 2, 7}, {6, 28, 16}, SetClockStatus::OutOfRange, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{1969, 12, 31}, {23, 59, 59}, SetClockStatus::OutOfRange, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{1900, 1, 1}, {0, 0, 0}, SetClockStatus::OutOfRange, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{2014, 2, 29}, {0, 0, 0}, SetClockStatus::InvalidDate, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{2014, 13, 1}, {0, 0, 0}, SetClockStatus::InvalidDate, "Пн.10.02.2014  08:30:00"},
                      ClockCase{{2014, 3, 1}, {24, 0, 0}, SetClockStatus::InvalidDate, "Пн.10.02.2014  08:30:00"}));

TEST(SimClock, WeekWrapsFromSundayToMonday)
{
    SimClock clock = weekAt(7, 23, 59, 59);
    // Minutes are counted with Monday as day 1, so a week runs from 1440 to 11519. Sunday 23:59 is
    // 10080 + 1439 = 11519, and the next second goes back to 1440 although the date moves on.
    EXPECT_EQ(weekMinute(clock), 7 * 1440 + 23 * 60 + 59);
    advanceClock(clock);
    EXPECT_EQ(weekMinute(clock), 1 * 1440);
    EXPECT_EQ(clockText(clock), "Пн.12.01.1970  00:00:00");
    EXPECT_EQ(weekMinute(SimClock{}), 4 * 1440);  // 1970-01-01 was a Thursday
}

// --- The calendar ------------------------------------------------------------

struct CalendarCase {
    const char* name;
    // The day is counted from 0 for Monday, while weekAt counts from 1: day 2 here is the
    // Wednesday that weekAt calls 3.
    std::vector<std::array<int, 4>> entries;  // day, hour, minute, program, in slot order
    SimClock now;
    int program;
};

class SelectProgramTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(SelectProgramTest, ChoosesByTableOrder)
{
    const CalendarCase& c = GetParam();
    Configuration config = Configuration::startValues();
    // Counts the slots already taken on each day, so entries of one day land in successive slots
    // in the order of the case. Note that a slot stores the minute before the hour, the reverse of
    // the case's order.
    std::array<int, DayCount> used{};
    for (const auto& [day, hour, minute, program] : c.entries)
        config.calendar[day][used[day]++] = {static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(hour),
                                             static_cast<std::uint8_t>(program)};
    EXPECT_EQ(selectProgram(config, c.now), c.program) << c.name;
}

// With 07:00 in the first slot and 06:00 in the second, 08:00 selects the second: the later slot
// wins, not the later time. In "later day" it is Tuesday, so Wednesday's entry does not count yet.
// An entry for program 0 or 17 gives 0 and does not fall back to an earlier entry, while hour 125
// is skipped as if the slot were empty. Tests are named by index because GoogleTest allows only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Week, SelectProgramTest,
    ::testing::Values(CalendarCase{"week wraps to Sunday", {{0, 7, 0, 5}}, weekAt(7, 23, 59), 5},
                      CalendarCase{"before the first entry", {{0, 7, 0, 5}}, weekAt(1, 6, 59), 5},
                      CalendarCase{"at the entry", {{0, 7, 0, 5}, {0, 8, 0, 6}}, weekAt(1, 7, 0), 5},
                      CalendarCase{"table order beats time", {{0, 7, 0, 5}, {0, 6, 0, 6}}, weekAt(1, 8, 0), 6},
                      CalendarCase{"later day", {{0, 7, 0, 5}, {2, 6, 0, 6}}, weekAt(2, 12, 0), 5},
                      CalendarCase{"empty calendar", {}, weekAt(3, 12, 0), 0},
                      CalendarCase{"hour 125 is no entry", {{0, 7, 0, 5}, {0, 125, 0, 6}}, weekAt(4, 0, 0), 5},
                      CalendarCase{"program above 16", {{0, 7, 0, 17}}, weekAt(1, 8, 0), 0},
                      CalendarCase{"program 0", {{0, 7, 0, 5}, {0, 8, 0, 0}}, weekAt(1, 9, 0), 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EngineCalendar, EmptyCalendarEntersNoStep)
{
    Configuration config = crossing();
    // Program 4 has a step that could run, so when none is entered the cause is the calendar entry
    // emptied on the next line.
    setSteps(config, 4, {{StepPhase, 5, 20}});
    config.calendar[0][0] = {EmptyEntry, EmptyEntry, EmptyEntry};
    Simulator sim(config);
    sim.startAndRun(3);
    EXPECT_EQ(sim.readouts().program, "0");
    EXPECT_EQ(sim.readouts().step, "0");
    EXPECT_TRUE(sim.handedOut.empty());
}

// --- The step walk -----------------------------------------------------------

TEST(EngineWalk, PhaseAndIntermediateCycle)
{
    Configuration config = crossing();
    setSteps(config, 4, {{StepPhase, 5, 20, SignalGreen}, {StepIntermediate, 3, 3, SignalYellow}});
    Simulator sim(config);
    sim.run.pressStart();
    struct Expect {
        int second;
        const char *step, *time;
        int transport;  // direction 1's state last handed out
    };
    // The phase holds seconds 1 to 20 and the intermediate step 21 to 23, so the cycle starts
    // again at 24. The time readout shows the full length in the second a step is entered and 1 in
    // its last second.
    const Expect expected[] = {{1, "1", "20", SignalGreen},  {2, "1", "19", SignalGreen},
                               {20, "1", "1", SignalGreen},  {21, "2", "3", SignalYellow},
                               {23, "2", "1", SignalYellow}, {24, "1", "20", SignalGreen}};
    int second = 0;
    for (const Expect& e : expected) {
        // The simulator keeps running between rows, so only the seconds since the previous row are
        // added; the rows must be in rising order.
        sim.runSeconds(e.second - second);
        second = e.second;
        EXPECT_EQ(sim.readouts().program, "4") << second;
        EXPECT_EQ(sim.readouts().step, e.step) << second;
        EXPECT_EQ(sim.readouts().time, e.time) << second;
        // Entering a step hands out one round of seven, direction 1 first. Seven back from the end
        // is therefore direction 1 of the latest round.
        ASSERT_EQ(sim.handedOut.size() % ReachedDirections, 0u);
        EXPECT_EQ(sim.handedOut[sim.handedOut.size() - ReachedDirections].state, e.transport) << second;
    }
    // Three steps entered, each handing out the seven directions once.
    EXPECT_EQ(sim.handedOut.size(), 3u * ReachedDirections);
}

TEST(EngineWalk, TramGroupReportsOneAspect)
{
    Configuration config = crossing();
    setSteps(config, 4, {{StepPhase, 5, 20}});  // tram rows red, green, red
    Simulator sim(config);
    sim.startAndRun(1);
    // The group's aspect takes the place of the first tram direction's signal: red, green, red
    // gives 6 on direction 3, while 4 and 5 keep their own signals. The panels are locked because
    // this is no ТВП step, and direction 8, which has no kind, is not handed out.
    const std::vector<HandOut> expected = {
        {1, KindTransport, SignalRed},       {2, KindPedestrian, SignalRed},   {3, KindTramLeft, 6},
        {4, KindTramStraight, SignalGreen},  {5, KindTramRight, SignalRed},    {6, KindTvp1, SignalLocked},
        {7, KindTvp2, SignalLocked}};
    EXPECT_EQ(sim.handedOut, expected);
}

struct AspectCase {
    int a, b, c, aspect;
};
class TramAspectTest : public ::testing::TestWithParam<AspectCase> {};
TEST_P(TramAspectTest, Table)
{
    const AspectCase& c = GetParam();
    EXPECT_EQ(tramAspect(c.a, c.b, c.c), c.aspect);
}
// The eight ways to fill three places with 1 and 3 give the eight results 1 to 8, each once. Of
// the other rows, a leading 2 gives the same as a leading 3 in {3, 1, 1}, a leading 9 before two
// 3s gives 9, and the rest give 0.
INSTANTIATE_TEST_SUITE_P(Aspects, TramAspectTest,
                         ::testing::Values(AspectCase{3, 3, 3, 1}, AspectCase{3, 1, 1, 2}, AspectCase{3, 3, 1, 3},
                                           AspectCase{3, 1, 3, 4}, AspectCase{0, 0, 0, 0}, AspectCase{1, 1, 3, 5},
                                           AspectCase{1, 3, 1, 6}, AspectCase{1, 3, 3, 7}, AspectCase{1, 1, 1, 8},
                                           AspectCase{3, 7, 1, 0}, AspectCase{7, 7, 7, 0}, AspectCase{2, 1, 1, 2},
                                           AspectCase{0, 0, 1, 0}, AspectCase{9, 3, 3, 9}));

// A program whose cycle holds no step to enter ends the second without one;
// once the Calendar gives a program with steps, it runs.
struct NoStepCase {
    const char* name;
    // Holds one step at most: each setSteps call in the test starts again at the first slot, so a
    // second step would overwrite the first.
    std::vector<StepSetup> program5;
};
class EmptyCycleTest : public ::testing::TestWithParam<NoStepCase> {};

TEST_P(EmptyCycleTest, EndsTheSecondWithoutEnteringAStep)
{
    Configuration config = crossing();
    setSteps(config, 4, {{StepPhase, 5, 20, SignalGreen}});
    for (const StepSetup& step : GetParam().program5)
        setSteps(config, 5, {step});
    config.calendar[0][0] = {0, 0, 5};  // Monday 00:00 program 5
    config.calendar[0][1] = {1, 0, 4};  // Monday 00:01 program 4
    // Starts three seconds before the calendar changes programs. The clock advances within each
    // tick, so the first two ticks stay in program 5 and the third reaches 00:01:00.
    Simulator sim(config, weekAt(1, 0, 0, 57));
    sim.startAndRun(2);  // 00:00:58, 00:00:59
    EXPECT_EQ(sim.readouts().program, "5");
    EXPECT_EQ(sim.readouts().step, "0");
    EXPECT_EQ(sim.readouts().time, "1");
    EXPECT_TRUE(sim.handedOut.empty());
    // The change of program and the entry into its first step happen in the same second, which
    // gives exactly one round of handed-out signals.
    sim.runSeconds(1);  // 00:01:00
    EXPECT_EQ(sim.readouts().program, "4");
    EXPECT_EQ(sim.readouts().step, "1");
    EXPECT_EQ(sim.handedOut.size(), static_cast<std::size_t>(ReachedDirections));
}

INSTANTIATE_TEST_SUITE_P(Programs, EmptyCycleTest,
                         ::testing::Values(NoStepCase{"empty first step", {}},
                                           NoStepCase{"only an uncalled ТВП step", {{StepTvp1, 5, 5}}}));

// --- Calls and delays --------------------------------------------------------

Configuration callProgram(const char* tvp1Delay = "30")
{
    Configuration config = crossing();
    // Without a call the cycle is 20 + 3 = 23 seconds; a served call adds the 10 of the ТВП1 step.
    // Each step has its own transport signal, so a flashing yellow among the handed-out signals
    // can only come from the ТВП1 step.
    setSteps(config, 4,
             {{StepPhase, 5, 20, SignalGreen},
              {StepTvp1, 10, 10, SignalYellowFlashing},
              {StepIntermediate, 3, 3, SignalYellow}});
    config.tvp1Delay = tvp1Delay;
    return config;
}

TEST(EngineCalls, UncalledPedestrianStepIsPassedOver)
{
    Simulator sim(callProgram());
    const auto steps = stepsBySecond(sim, 30);
    EXPECT_EQ(steps[20], "1");
    EXPECT_EQ(steps[21], "3");  // the ТВП1 step passed over in the same second
    // The readout is sampled once a second and could miss a step entered and left within one tick.
    // The check of the handed-out signals after this one covers that.
    EXPECT_EQ(firstSecondOf(steps, "2"), 0);
    EXPECT_TRUE(std::none_of(sim.handedOut.begin(), sim.handedOut.end(),
                             [](const HandOut& h) { return h.state == SignalYellowFlashing; }));
}

TEST(EngineCalls, CalledStepRunsThenTheCallIsServed)
{
    Simulator sim(callProgram());
    // Called in second 2 with delay 0: the phase counts Tmin (5) from there.
    const auto steps = stepsBySecond(sim, 16, {{2, 1}});
    // The minimum of 5 covers seconds 2 to 6, so the called step starts at 7. It lasts 10 seconds,
    // to 16, where the run above stops with 1 second left to show.
    EXPECT_EQ(firstSecondOf(steps, "2"), 7);
    EXPECT_TRUE(sim.state().tvp1Pending);
    EXPECT_TRUE(sim.readouts().tvp1Active);  // the panel shows red in its step
    EXPECT_EQ(sim.readouts().time, "1");
    // The call stays pending throughout its own step and is cleared when the next step is entered.
    // The delay is loaded at that moment, not when the button is pressed.
    sim.runSeconds(1);  // the intermediate step: the call is served
    EXPECT_EQ(sim.readouts().step, "3");
    EXPECT_FALSE(sim.state().tvp1Pending);
    EXPECT_FALSE(sim.readouts().tvp1Active);
    EXPECT_EQ(sim.readouts().tvp1Delay, "29");  // loaded with 30, one second counted
    EXPECT_EQ(sim.readouts().tvp2Delay, "0");
}

// A call shortens a phase to Tmin from the second it counts; late in the
// phase that lengthens it. Before any program runs a call is refused.
struct PhaseCallCase {
    int callSecond;
    int phaseEndsBefore;  // the first second of the next step
};
class PhaseLengthTest : public ::testing::TestWithParam<PhaseCallCase> {};

TEST_P(PhaseLengthTest, CallCountsTmin)
{
    Simulator sim(callProgram());
    const auto steps = stepsBySecond(sim, 30, {{GetParam().callSecond, 1}});
    // Starts at index 1 because the placeholder at 0 also differs from "1". Any other step counts
    // as the end of the phase, whether the called one or the one after it.
    const auto next = std::find_if(steps.begin() + 1, steps.end(), [](const std::string& s) { return s != "1"; });
    EXPECT_EQ(next - steps.begin(), GetParam().phaseEndsBefore);
}

// A call in second 2 ends the phase at 2 + 5 = 7, and one in second 18 at 23, later than the 21 of
// an uncalled phase. The call before second 1 is refused, since no program runs yet, and the one
// before second 21 finds the phase already used up; both leave it at 21.
INSTANTIATE_TEST_SUITE_P(Calls, PhaseLengthTest,
                         ::testing::Values(PhaseCallCase{1, 21}, PhaseCallCase{2, 7}, PhaseCallCase{6, 11},
                                           PhaseCallCase{18, 23}, PhaseCallCase{20, 25}, PhaseCallCase{21, 21}));

// The second cycle: a call pressed in second 21 while the delay loaded at
// second 17 still counts shortens the phase (entered in second 20) only once
// the delay is 0, and is served by its step in any case.
struct DelayCase {
    const char* delayText;
    int calledStepStarts;
};
class CallDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(CallDelayTest, CallShortensOnlyOnceItsDelayIsZero)
{
    Simulator sim(callProgram(GetParam().delayText));
    // The first call makes the first cycle run 6 + 10 + 3 = 19 seconds, with the delay loaded at
    // 17 and the second phase entered at 20. The second call comes one second into that phase.
    const auto steps = stepsBySecond(sim, 45, {{2, 1}, {21, 1}});
    ASSERT_EQ(steps[20], "1");
    // The search begins at second 21 to pass over the called step of the first cycle, which ran
    // from 7 to 16.
    const auto next = std::find(steps.begin() + 21, steps.end(), "2");
    EXPECT_EQ(next - steps.begin(), GetParam().calledStepStarts);
}

// "0": Tmin from 21; "10": 6 at second 21, 0 after second 26, Tmin from 27;
// "30": still counting when Tmain runs out at second 39.
INSTANTIATE_TEST_SUITE_P(Delays, CallDelayTest,
                         ::testing::Values(DelayCase{"0", 26}, DelayCase{"10", 32}, DelayCase{"30", 40}));

struct RegisterCase {
    const char* name;
    // Applied after the common setup and before the Simulator takes the configuration, so it can
    // override any of the defaults.
    std::function<void(Configuration&)> change;
    int panel;
    bool accepted;  // else nothing changes
};
class RegisterCallTest : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterCallTest, AcceptedOnlyWhereTheControllerTakesIt)
{
    const RegisterCase& c = GetParam();
    Configuration config = callProgram();
    // Both indexes count from 0: program 4, step 2.
    config.stepSignals[3][1][Panel1] = SignalDark;  // the ТВП1 step leaves its indicator idle
    // Gives program 2 a step to run, so the case that selects it tests a running program other
    // than 4 and not an idle engine.
    setSteps(config, 2, {{StepIntermediate, 1, 1}});
    c.change(config);
    Simulator sim(config);
    stepsBySecond(sim, 7, {{2, 1}});  // in program 4 the ТВП1 step runs from second 7
    // A copy of the whole state. A refused call must leave everything as it was, delays and step
    // included, not just the pending flags.
    const EngineState before = sim.state();
    sim.run.pressCall(c.panel);
    if (!c.accepted) {
        EXPECT_EQ(sim.state(), before);
        return;
    }
    EXPECT_TRUE(c.panel == 1 ? sim.state().tvp1Pending : sim.state().tvp2Pending);
    EXPECT_TRUE(c.panel == 1 ? sim.readouts().tvp1Active : sim.readouts().tvp2Active);
}

// Every refusal differs from the accepted first case in one thing, either the panel pressed or one
// configuration value, so a failure points to the rule concerned.
INSTANTIATE_TEST_SUITE_P(
    Calls, RegisterCallTest,
    ::testing::Values(
        RegisterCase{"ТВП2 accepted", [](Configuration&) {}, 2, true},
        RegisterCase{"ТВП1 during its own step", [](Configuration&) {}, 1, false},
        RegisterCase{"program 2 runs", [](Configuration& c) { c.calendar[0][0][EntryProgram] = 2; }, 2, false},
        RegisterCase{"no ТВП2 panel", [](Configuration& c) { c.directionKind[Panel2] = KindNone; }, 2, false},
        RegisterCase{"panel 3", [](Configuration&) {}, 3, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EngineDelays, RefreshDelaysLoadsOneAndCountsTheOtherDown)
{
    Configuration config = crossing();
    config.tvp1Delay = "5";
    config.tvp2Delay = "3";
    SimulationEngine engine(config, {});
    struct Row {
        int which, tvp1, tvp2;
    };
    // Each row goes on from the state the one before it left, so their order matters. Row {2, 4,
    // 3} loads ТВП2 with 3 while ТВП1 counts from 5 to 4. With 0 nothing is loaded and both count
    // down, stopping at 0; 7 loads nothing either.
    const Row rows[] = {{1, 5, 0}, {2, 4, 3}, {0, 3, 2}, {0, 2, 1}, {0, 1, 0}, {0, 0, 0}, {7, 0, 0}, {1, 5, 0}};
    for (const Row& row : rows) {
        engine.refreshDelays(row.which);
        EXPECT_EQ(engine.state().tvp1Delay, row.tvp1) << row.which;
        EXPECT_EQ(engine.state().tvp2Delay, row.tvp2) << row.which;
    }
}

TEST(EngineDelays, DelayTexts)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 15x" gives 15. Text without a number and negative values give 0, and a number too large is
    // held at the highest 32-bit value.
    const std::pair<const char*, std::int32_t> rows[] = {
        {"", 0}, {"abc", 0}, {"30", 30}, {"  15x", 15}, {"-5", 0}, {"255", 255},
        {"99999999999999999999999", std::numeric_limits<std::int32_t>::max()}};
    for (const auto& [text, seconds] : rows)
        EXPECT_EQ(delaySeconds(text), seconds) << text;
}

// --- The run controls --------------------------------------------------------

enum Event { Start, Pause, Stop, StepForward, Second, HalfSecond };

struct RunCase {
    const char* name;
    std::vector<Event> events;
    RunState state;
    // Counted from 0, as the Simulator is given no start time; it shows which events moved the
    // clock.
    std::int64_t clock;  // seconds
    const char* step;
    RunResult last;  // what the last event asked of the window
};
class RunControlTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunControlTest, Transitions)
{
    const RunCase& c = GetParam();
    Configuration config = crossing();
    setSteps(config, 4, {{StepPhase, 5, 20}, {StepIntermediate, 3, 3}});
    Simulator sim(config);
    RunResult last;
    // The result is overwritten at every event, so the expectation covers the last one alone,
    // while state, clock and step reflect the whole sequence.
    for (Event event : c.events) {
        switch (event) {
        case Start: last = sim.run.pressStart(); break;
        case Pause: last = sim.run.pressPause(); break;
        case Stop: last = sim.run.pressStop(); break;
        case StepForward: last = sim.run.pressStepForward(); break;
        case Second: last = sim.run.oneSecondTimer(); break;
        case HalfSecond: last = sim.run.halfSecondTimer(); break;
        }
    }
    EXPECT_EQ(sim.run.runState(), c.state);
    EXPECT_EQ(sim.clock.seconds, c.clock);
    EXPECT_EQ(sim.readouts().step, c.step);
    EXPECT_EQ(last, c.last);
}

// The first part says whether the clock is to be shown again, the second what to do with the
// signal heads; the cases below need just these four combinations.
constexpr RunResult Nothing{}, ClockShown{true, HeadsUpdate::None}, Heads{false, HeadsUpdate::Refresh},
    Dark{false, HeadsUpdate::Dark};

// A second Start while running enters step 1 with the clock still at 0: it drives the engine
// without advancing time. Stepping forward in a pause moves from step 1 to 2 at clock 1, long
// before the phase's 20 seconds are over. Stop resets the step to 0 and darkens the heads but
// leaves the clock at 2.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RunControlTest,
    ::testing::Values(RunCase{"timer while stopped", {Second, HalfSecond}, RunState::Stopped, 0, "0", Nothing},
                      RunCase{"pause while stopped", {Pause}, RunState::Stopped, 0, "0", Nothing},
                      RunCase{"step while stopped", {StepForward}, RunState::Stopped, 0, "0", Nothing},
                      RunCase{"start waits for the timer", {Start}, RunState::Running, 0, "0", Nothing},
                      RunCase{"running", {Start, Second, Second}, RunState::Running, 2, "1", ClockShown},
                      RunCase{"flashing", {Start, Second, HalfSecond}, RunState::Running, 1, "1", Heads},
                      RunCase{"start while down ticks", {Start, Start}, RunState::Running, 0, "1", Nothing},
                      RunCase{"paused", {Start, Second, Pause, Second, HalfSecond}, RunState::Paused, 1, "1",
                              Nothing},
                      RunCase{"step while paused", {Start, Second, Pause, StepForward}, RunState::Paused, 1, "2",
                              Heads},
                      RunCase{"start while paused ticks", {Start, Second, Pause, Start}, RunState::Paused, 1, "1",
                              Nothing},
                      RunCase{"pause released", {Start, Pause, Pause, Second}, RunState::Running, 1, "1",
                              ClockShown},
                      RunCase{"stop", {Start, Second, Second, Stop}, RunState::Stopped, 2, "0", Dark}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RunControl, StopClearsCallsAndDelays)
{
    Simulator sim(callProgram());
    stepsBySecond(sim, 18, {{2, 1}});  // served in second 17: delay loaded
    // Pressed while the loaded delay is still counting, so a pending call and a running delay
    // exist together when Stop comes.
    sim.run.pressCall(1);
    ASSERT_TRUE(sim.state().tvp1Pending);
    sim.run.pressStop();
    // A freshly made state is the expected value, so a field added to EngineState later is covered
    // here as long as its comparison includes it.
    EngineState cleared;
    EXPECT_EQ(sim.state(), cleared);
    EXPECT_EQ(sim.readouts().program, "1");  // ProgramIndex 0 after the reset
}

TEST(RunControl, SetClockKeepsTheClockOnRefusal)
{
    Simulator sim(crossing());
    EXPECT_EQ(sim.run.pressSetClock({2014, 3, 31}, {12, 0, 0}), SetClockStatus::Ok);
    EXPECT_EQ(clockText(sim.clock), "Пн.31.03.2014  12:00:00");
    // 2040 lies past the last accepted time in January 2038. The clock must still show the value
    // set two lines earlier, not the start value and not a wrapped date.
    EXPECT_EQ(sim.run.pressSetClock({2040, 1, 1}, {0, 0, 0}), SetClockStatus::OutOfRange);
    EXPECT_EQ(clockText(sim.clock), "Пн.31.03.2014  12:00:00");
}
