#pragma once
// The editing commands: the step grid's cell and step edits, the row commands
// of steps, directions and calendar entries, the direction-cell settings, the
// channel count, the delays and the safety tables. Each works on the Document and its editing
// context, asks and tells through the Prompter, keeps Modified as the
// configurator always has, and records one undo step when it changed
// something.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <utility>
#include <vector>

#include "document.h"
#include "edit_values.h"
#include "prompter.h"
#include "undo_history.h"

namespace zenod {

enum class AlarmOutcome {
    Stored,     // the entry is in the calendar; the dialog closes
    DayFull,    // nothing stored; the dialog closes, then tellDayFull()
    Refused,    // nothing stored; the message has been shown and the dialog stays open
};

class Editor {
public:
    Editor(Document& document, Prompter& prompter);

    Document& document() { return document_; }
    UndoHistory& history() { return history_; }

    // --- The step grid (programs 4..16 only) ---------------------------------
    // True while the program shown can be edited step by step.
    bool programEditable() const;
    // A cell dialog's picture button: the code into the current cell.
    void setCellSignal(SignalCode code);
    // "Ок" of the step-properties dialog; false when a check failed (its
    // messages have been shown, nothing changed and the dialog stays open).
    bool acceptStepProperties(const StepProperties& values);

    // --- Step rows -----------------------------------------------------------
    void insertStepBefore();
    void insertStepAfter();
    void deleteStep();
    void clearProgram();
    // Copies program `source` (index 3..15) into the program shown.
    void copyProgram(int source);

    // --- Directions ------------------------------------------------------------
    // A kind button of the direction-kind dialog, for CurrentDirection. False
    // (nothing done, the dialog stays open) for a tram group that does not fit.
    bool addDirection(int kind);
    void deleteDirection();
    void resetChannelNumbers();
    // "Ок" of the direction-cell dialog opened for cell c of direction d.
    void acceptCellSettings(int d, int c, const CellSettings& settings);
    // The channel-count box chose `count`: asks, and on Yes sets it. Returns
    // whether the count changed (on No the box must show the old count).
    bool changeChannelCount(int count);
    // The text of a delay field changed (Windows-1251 bytes as stored).
    void editDelayText(bool tvp1, std::string text);

    // --- Calendar ---------------------------------------------------------------
    AlarmOutcome addCalendarEntry(int day, const AlarmValues& values);
    void tellDayFull();
    AlarmOutcome changeCalendarEntry(int day, int slot, const AlarmValues& values);
    void deleteCalendarEntry(int day, int slot);
    void copyDayPlan(int sourceDay, int day);

    // --- The safety tables (directions d 0..62) ---------------------------------
    // The first change of a project without them creates them, empty.
    // Sets the conflict of i and j (both ways) when they have none, clears it
    // (and both intergreen times) when they have one; clearing a conflict
    // that holds an intergreen time asks first and keeps it on No.
    void toggleConflict(int i, int j);
    // IG(from, to): 0..255 seconds, or NoIntergreen to clear it. Giving one to
    // a pair that does not conflict sets their conflict too. While the user
    // goes on typing into the same cell (`startsEntry` false) the changes
    // make one undo step. A time above 255 is refused with a message (the
    // table keeps what it had); returns whether the time was taken.
    bool setIntergreen(int from, int to, int seconds, bool startsEntry = true);
    // Direction d's minimum green, 0..255 seconds (0: not checked); above
    // 255 refused with a message as the intergreen is.
    bool setMinimumGreen(int d, int seconds, bool startsEntry = true);
    // "Предложить по программам": the pairs (lower index first) of the safety
    // directions that no program 4..16 gives right of way in the same step,
    // that do not conflict yet and are not one signal head (two rows of one
    // tram group, or two directions wired to one lamp channel).
    std::vector<std::pair<int, int>> suggestedConflicts() const;
    // Shows the suggested pairs to `choose`, which hands back the ones the
    // user kept (nothing: cancelled), and makes those conflicting as one
    // undo step; with none to suggest, says so instead. Conflicts are only
    // added. Returns the number of pairs added.
    using ConflictChooser =
        std::function<std::optional<std::vector<std::pair<int, int>>>(const std::vector<std::pair<int, int>>&)>;
    int suggestConflicts(const ConflictChooser& choose);

    // --- The geometry of the intergreen calculation (SafetyTable::geometry) ------
    // The first change creates it. After each, the distances of every pair
    // with a picked point follow from the stop lines and the scale.
    void setIntergreenMethod(IntergreenMethod method);
    // Metres per pixel of the plan (> 0), or 0 to clear it.
    void setPlanScale(double metresPerPixel);
    void setDirectionGeometry(int d, const DirectionGeometry& geometry);
    // A click on the plan: direction d's stop line.
    void setStopLine(int d, PlanPoint point);
    // The geometry of the conflicting pair (from, to), or none to drop it.
    // Refused (nothing recorded) for a pair that does not conflict.
    void setPairGeometry(int from, int to, const std::optional<PairGeometry>& geometry);
    // A click on the plan: the pair's conflict point (its geometry is made
    // when it has none).
    void setConflictPoint(int from, int to, PlanPoint point);
    // The project's value of a parameter (intergreenParameterInfos' keys), or
    // none for the default.
    void setIntergreenParameter(const std::string& key, const std::optional<double>& value);

    // --- The traffic (directions d 0..62, programs p 3..15) -----------------------
    // The first change of a project without it creates it. While the user
    // goes on typing into the same field (`startsEntry` false) the changes
    // make one undo step. Values out of the file's ranges are refused.
    void setLanes(int d, int lanes, bool startsEntry = true);
    void setSaturationPerLane(int d, double vehPerHour, bool startsEntry = true);
    // The flow q of direction d in program p; nullopt clears it.
    void setFlow(int p, int d, std::optional<double> vehPerHour, bool startsEntry = true);
    void setLostTime(int p, double seconds, bool startsEntry = true);
    void setCycleLimits(int p, int minSeconds, int maxSeconds);
    void setSaturationAim(int p, double aim, bool startsEntry = true);
    // Runs `change` on the traffic (a default table first when there is
    // none) as one command named `name`; marks the project modified when
    // it changed it. For every edit of the traffic, the window's own too.
    void editTraffic(std::string_view name, const std::function<bool(TrafficTable&)>& change,
                     std::string_view mergeKey = {});
    // "Применить к программе": the Tmain of each (step, seconds) of program
    // p, as one undo step. False when a step is not a Phase step of p or a
    // time is outside 1..255 (nothing changed).
    bool applyPhaseTimes(int p, const std::vector<std::pair<int, int>>& tmainOfStep);

    // --- Where each direction drives (editor_routes.cpp) -----------------------
    // The intersection's approaches: 1..MaxApproaches names, each of 1..
    // MaxApproachNameBytes bytes, all different. A direction whose approach
    // or crossing is past the end of the new list loses it. False (the user
    // has been told) when refused.
    bool setApproaches(const std::vector<std::string>& names);
    // A transport or tram direction's approach (-1: none) and movements; a
    // pedestrian direction's crossing (-1: none). Out of range: nothing.
    void setApproach(int d, int approach);
    void setMovements(int d, const std::vector<Movement>& movements);
    void setCrossing(int d, int approach);
    // Direction d's split of its flow between its movements in program p
    // (shares 0..1; empty: equal shares).
    void setSplit(int p, int d, const std::vector<std::pair<Movement, double>>& split);
    // Program p (3..15) as `from` has it (its steps and their signals, the
    // call panels' rows as they follow from them), as one undo step named
    // `name`: a program read from a file. False when p is a fixed program.
    bool replaceProgram(int p, const Configuration& from, std::string_view name);

    // Any editing dialog closed, by any button: Modified is set; the
    // direction dialogs also regenerate the fixed programs.
    void dialogClosed(bool regenerateFixed);

    // --- Undo -------------------------------------------------------------------
    bool undo() { return history_.undo(document_); }
    bool redo() { return history_.redo(document_); }
    // The item texts: "Отменить: <name>" / "Повторить: <name>", or the bare
    // word when there is nothing to take back or do again.
    std::string undoText() const;
    std::string redoText() const;

private:
    // Runs `change` as one command named `name`. `change` returns false when it
    // was refused (nothing recorded) and may list the rows it moved.
    bool record(std::string_view name, const std::function<bool(std::vector<RowShift>&)>& change,
                std::string_view mergeKey = {});
    bool insertStepAt(int step);
    bool calendarTimeTaken(int day, int exceptSlot, int hour, int minute) const;
    // Runs `change` on the safety tables (made empty first when there are
    // none) as one command; marks the project modified when it changed them.
    void recordSafety(std::string_view name, const std::function<bool(SafetyTable&)>& change,
                      std::string_view mergeKey = {});
    // Runs `change` on the geometry (made first when there is none) as one
    // command, then follows the picked points.
    void recordGeometry(std::string_view name, const std::function<bool(IntergreenGeometry&, const SafetyTable&)>& change);
    std::string entryKey(std::string_view what, int a, int b, bool startsEntry);
    // Tells that `seconds` (above 255) is refused, with `text`; false when it is not above.
    bool refuseSafetySeconds(std::string_view text, int seconds);

    Document& document_;
    Prompter& prompter_;
    UndoHistory history_;
    unsigned entrySerial_ = 0;  // numbers the typing entries into the safety cells
};

}  // namespace zenod
