#pragma once
// The Configuration of one Controller: directions, channels, programs,
// calendar and channel count, held in fixed-size tables exactly as they
// are stored in a project file and compiled for the Controller.

#include <array>
#include <cstdint>
#include <string>

namespace zenod {

inline constexpr int ProgramCount = 16;    // program p 0..15, shown as p+1
inline constexpr int StepCount = 321;      // step s 0..320
inline constexpr int StepFieldCount = 5;   // StepTable field f 0..4
inline constexpr int DirectionCount = 63;  // direction d 0..62
inline constexpr int CellCount = 7;        // cell (lamp) c 0..6
inline constexpr int DayCount = 7;         // Monday .. Sunday
inline constexpr int SlotCount = 24;       // calendar slots of a day
inline constexpr int EntryFieldCount = 3;  // minute, hour, program
inline constexpr int FixedProgramCount = 3;  // programs 1..3 are generated

// StepTable fields.
enum StepField : int { FieldKind = 0, FieldTmin = 1, FieldTmain = 2, FieldElapsed = 3, FieldPhaseNumber = 4 };

// StepKind values (StepTable field 0).
enum StepKind : std::int32_t {
    StepEmpty = 0,
    StepPhase = 1,         // "Фаза"
    StepIntermediate = 2,  // "Промтакт"
    StepTvp1 = 3,      // "ТВП1"
    StepTvp2 = 4,      // "ТВП2"
};

// SignalCode values (StepSignals elements).
enum SignalCode : std::uint8_t {
    SignalUnset = 0,
    SignalRed = 1,
    SignalYellow = 2,
    SignalGreen = 3,
    SignalYellowFlashing = 4,
    SignalGreenFlashing = 5,
    SignalRedYellow = 6,
    SignalDark = 7,
    SignalOutside = 8,  // never stored: a grid cell outside the table
    SignalLocked = 9,
};

// DirectionKind values.
enum DirectionKindCode : std::uint8_t {
    KindNone = 0,
    KindTransport = 1,
    KindPedestrian = 2,
    KindTramSignal = 3,
    KindSectionRed = 4,
    KindSectionYellow = 5,
    KindSectionGreen = 6,
    KindTramLeft = 7,
    KindTramStraight = 8,
    KindTramRight = 9,
    KindOutside = 10,  // never stored: a row beyond direction 63
    KindTvp1 = 12,
    KindTvp2 = 13,
};

// Cells of a direction, one per lamp.
enum Cell : int {
    CellRed = 0,
    CellYellow = 1,
    CellGreen = 2,
    CellTramUpperLeft = 3,
    CellTramUpperMiddle = 4,
    CellTramUpperRight = 5,
    CellTramLower = 6,
};

// MonitorMode values (DirectionControl elements).
enum MonitorMode : std::uint8_t { MonitorOff = 0, MonitorVoltage = 1, MonitorCurrent = 2, MonitorGreyed = 3 };

// Calendar entry components.
enum EntryField : int { EntryMinute = 0, EntryHour = 1, EntryProgram = 2 };
inline constexpr std::uint8_t EmptyEntry = 128;

inline constexpr std::uint8_t DefaultChannelCount = 64;

using StepRow = std::array<std::int32_t, StepFieldCount>;
using StepSignalRow = std::array<std::uint8_t, DirectionCount>;
using CalendarEntry = std::array<std::uint8_t, EntryFieldCount>;

struct Configuration {
    std::array<std::array<StepRow, StepCount>, ProgramCount> stepTable{};
    std::array<std::array<StepSignalRow, StepCount>, ProgramCount> stepSignals{};
    std::array<std::uint8_t, DirectionCount> directionKind{};
    std::array<std::array<std::uint8_t, CellCount>, DirectionCount> directionChannels{};
    std::array<std::array<std::uint8_t, CellCount>, DirectionCount> directionControl{};
    std::array<std::uint8_t, DirectionCount> directionMarks{};
    std::array<std::array<CalendarEntry, SlotCount>, DayCount> calendar{};
    std::uint8_t channelCount = 0;
    // The ТВП delays as the user typed them: decimal seconds, as the bytes
    // stored in a project file (Windows-1251; may be empty or hold anything
    // a file brought).
    std::string tvp1Delay;
    std::string tvp2Delay;

    // The start values: every table zero, every calendar slot empty,
    // 64 channels, both delays "0".
    static Configuration startValues();

    bool operator==(const Configuration&) const = default;
};

// The kind of step s of program p (StepTable field 0).
inline std::int32_t stepKindAt(const Configuration& config, int p, int s) { return config.stepTable[p][s][FieldKind]; }

// A direction whose kind is 1..9, 12 or 13: it is numbered and counted.
bool isCountedDirection(int kind);
bool isTramKind(int kind);
// The cells a direction kind uses, as a bit mask over cells 0..6.
unsigned cellsUsedBy(int kind);
inline bool usesCell(int kind, int cell) { return cell >= 0 && cell < CellCount && (cellsUsedBy(kind) >> cell) & 1u; }

// A calendar slot counts as occupied only if all three components are below 128.
bool isOccupied(const CalendarEntry& entry);

// The ordinal of the TramGroup that direction d belongs to: the number of
// kind-7 directions among directions 0..d.
int tramGroupOrdinal(const Configuration& config, int d);
// Direction d (0..62) as the direction table labels it, the one name every
// finding, message and picture uses: its number from 1, and for a row of a
// tram group the group's ordinal after a dot ("5.1", "6.1", "7.1" for the
// three rows of the first group at directions 5..7). A file that needs a
// number keeps d + 1 beside it.
std::string directionLabel(const Configuration& config, int d);
// The same from the direction kinds alone (the simulator's plan has no more).
std::string directionLabel(const std::array<std::uint8_t, DirectionCount>& kinds, int d);

// --- The four shared operations ------------------------------------------

// Rebuilds DirectionMarks (free channel numbers, highest first, then zeros)
// and resets channel numbers above ChannelCount to 0.
void recomputeFreeChannels(Configuration& config);

// Rewrites step 0 of programs 1, 2 and 3 (all red, yellow flashing, dark)
// from the direction table.
void regenerateFixedPrograms(Configuration& config);

// Sets every step's signal of direction d in the given program to Unset.
void clearDirectionSignals(Configuration& config, int program, int d);

// Puts the occupied slots of every day in time order, empty slots last.
void sortCalendarDay(Configuration& config);

// --- Derived data kept current by the step grid ---------------------------

// Recomputes StepTable fields 3 (running time) and 4 (phase number) of one
// program over all 321 steps.
void recomputeStepTimes(Configuration& config, int program);

// Locks the ТВП directions' cells outside their own steps and clears them in
// empty steps, in every program.
void normaliseCallRows(Configuration& config);

// Zeroes the channels of the cells a direction's kind does not use
// (only for kinds 1, 2, 4..9, 12, 13; other kinds keep their values).
void zeroUnusedChannels(Configuration& config, int d);

}  // namespace zenod
