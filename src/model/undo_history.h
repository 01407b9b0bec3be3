#pragma once
// The undo and redo history of the editing commands. An entry keeps what a
// command changed, not a copy of the Configuration: the rows a command moved
// (a step inserted or removed, a direction removed) as row moves with the one
// row each move dropped, and every other change as runs of changed bytes with
// their old and new values.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document.h"

namespace zenod {

// A move of whole rows that a command made. Each drops one row, which the
// history keeps so that the move can be taken back.
struct RowShift {
    enum Kind {
        InsertStep,       // steps index..319 of `program` move down one; step index becomes empty
        RemoveStep,       // steps index+1..320 of `program` move up one; step 320 becomes empty
        RemoveDirection,  // directions index+1..62 move up one in every table; direction 62 becomes empty
    };
    Kind kind;
    int program = 0;
    int index = 0;
};

// The moves themselves, as the commands make them.
void applyRowShift(Configuration& config, const RowShift& shift);

class UndoHistory {
public:
    static constexpr std::size_t DefaultLimit = 100;

    explicit UndoHistory(std::size_t limit = DefaultLimit);
    ~UndoHistory();

    // Remembers the document as it is before a command.
    void begin(const Document& document);
    // Records what the command changed since begin(), under `name`, as one
    // step; the redo steps are dropped. A command that changed nothing adds
    // nothing. Two commands in a row with the same non-empty `mergeKey`
    // (typing into one field) make one step. Returns whether a step was added
    // or extended.
    bool commit(const Document& document, std::string name, const std::vector<RowShift>& shifts,
                std::string_view mergeKey = {});
    // Forgets begin() without recording anything.
    void abandon() { open_ = false; }

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The name of the step undo() or redo() would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    // Takes the newest step back (or does it again): the Configuration and the
    // editing context return to what they were. Modified is set, unless the
    // step leads back to the state last marked saved, which clears it.
    bool undo(Document& document);
    bool redo(Document& document);
    // Forgets every step; no state of the history counts as saved until
    // markSaved() says so.
    void clear();
    // The document as it is now is the one on disk (saved, or just opened).
    void markSaved();

    std::size_t size() const { return done_.size(); }
    // Counts every change the history saw: a step recorded or extended, an
    // undo, a redo, a clear. Whoever showed something about the document
    // can tell by it whether the document has changed since.
    std::uint64_t changeCount() const { return changes_; }
    // The bytes the kept steps hold.
    std::size_t memoryBytes() const;

private:
    struct Entry;
    std::unique_ptr<Configuration> before_;
    std::unique_ptr<Configuration> shadow_;
    std::optional<SafetyTable> safetyBefore_;
    std::optional<TrafficTable> trafficBefore_;
    EditingContext contextBefore_;
    std::deque<std::unique_ptr<Entry>> done_;
    std::vector<std::unique_ptr<Entry>> undone_;
    // The steps are numbered as they are recorded; the state after a step is
    // known by its number, the state below the oldest step kept by base_.
    std::uint64_t topNumber() const;
    static constexpr std::uint64_t NoSavedState = ~std::uint64_t{0};
    std::uint64_t base_ = 0;
    std::uint64_t nextNumber_ = 1;
    std::uint64_t saved_ = NoSavedState;
    std::uint64_t changes_ = 0;
    std::size_t limit_;
    bool open_ = false;
    bool mergeable_ = false;  // the newest step may still take a step with its key
};

}  // namespace zenod
