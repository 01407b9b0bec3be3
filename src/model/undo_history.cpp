#include "undo_history.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>

#include "configuration_tables.h"

namespace zenod {

namespace {

using Segments = std::array<TableBytes<std::uint8_t>, FixedTableCount>;
using ConstSegments = std::array<TableBytes<const std::uint8_t>, FixedTableCount>;

// The rows one move touches in a table: the blocks it applies to (one
// program's steps, or every block for a direction) and where its rows lie.
struct RowSpan {
    std::uint8_t* table;
    RowAxis axis;
    std::size_t firstBlock, endBlock;

    std::uint8_t* row(std::size_t block, std::size_t index) const
    {
        return table + (block * axis.count + index) * axis.rowBytes;
    }
};

// The tables a move touches, in the order of ConfigurationTables.
template <class Visit>
void forEachMovedTable(Configuration& c, const RowShift& shift, Visit&& visit)
{
    for (const auto& [table, bytes] : tableBytes(c)) {
        if (shift.kind == RowShift::RemoveDirection) {
            if (table->directions.present())
                visit(RowSpan{bytes.data(), table->directions, 0, table->directions.outer});
        } else if (table->steps.present()) {
            const auto program = static_cast<std::size_t>(shift.program);
            visit(RowSpan{bytes.data(), table->steps, program, program + 1});
        }
    }
}

// The index of the row a move drops (and a take-back puts back).
std::size_t droppedIndex(const RowShift& shift)
{
    return shift.kind == RowShift::InsertStep ? StepCount - 1 : static_cast<std::size_t>(shift.index);
}

// Copies one row. The rows of a direction in the step signals are single
// bytes, thousands of them a move: those are stored directly rather than
// through a call.
inline void copyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t size)
{
    if (size == 1)
        *to = *from;
    else
        std::memcpy(to, from, size);
}

inline void zeroRow(std::uint8_t* row, std::size_t size)
{
    if (size == 1)
        *row = 0;
    else
        std::memset(row, 0, size);
}

// Rows index+1.. move up one; the last row becomes zero.
void closeRow(const RowSpan& span, std::size_t index)
{
    const std::size_t count = span.axis.count, size = span.axis.rowBytes;
    for (std::size_t b = span.firstBlock; b < span.endBlock; ++b) {
        std::memmove(span.row(b, index), span.row(b, index + 1), (count - 1 - index) * size);
        zeroRow(span.row(b, count - 1), size);
    }
}

// Rows index..count-2 move down one; row index takes `fill` (zero when null),
// taken row by row.
void openRow(const RowSpan& span, std::size_t index, const std::uint8_t*& fill)
{
    const std::size_t count = span.axis.count, size = span.axis.rowBytes;
    for (std::size_t b = span.firstBlock; b < span.endBlock; ++b) {
        std::memmove(span.row(b, index + 1), span.row(b, index), (count - 1 - index) * size);
        if (fill) {
            copyRow(span.row(b, index), fill, size);
            fill += size;
        } else {
            zeroRow(span.row(b, index), size);
        }
    }
}

// Row `index` of every block the move touches goes to `out`, which moves on.
void putRow(const RowSpan& span, std::size_t index, std::uint8_t*& out)
{
    for (std::size_t b = span.firstBlock; b < span.endBlock; ++b) {
        copyRow(out, span.row(b, index), span.axis.rowBytes);
        out += span.axis.rowBytes;
    }
}

bool validShift(const RowShift& shift)
{
    if (shift.kind == RowShift::RemoveDirection)
        return shift.index >= 0 && shift.index < DirectionCount;
    return shift.program >= 0 && shift.program < ProgramCount && shift.index >= 0 && shift.index < StepCount;
}

// The row the move drops, before it is made.
std::vector<std::uint8_t> droppedRow(Configuration& c, const RowShift& shift)
{
    std::size_t size = 0;
    forEachMovedTable(c, shift, [&](const RowSpan& span) { size += (span.endBlock - span.firstBlock) * span.axis.rowBytes; });
    std::vector<std::uint8_t> bytes(size);
    std::uint8_t* out = bytes.data();
    forEachMovedTable(c, shift, [&](const RowSpan& span) { putRow(span, droppedIndex(shift), out); });
    return bytes;
}

// Takes a move back, putting the dropped row where it was.
void undoRowShift(Configuration& c, const RowShift& shift, const std::vector<std::uint8_t>& dropped)
{
    const std::uint8_t* fill = dropped.data();
    const auto index = static_cast<std::size_t>(shift.index);
    forEachMovedTable(c, shift, [&](const RowSpan& span) {
        if (shift.kind == RowShift::InsertStep) {
            closeRow(span, index);
            // closeRow left the last row zero: the dropped one goes there.
            const std::size_t last = span.axis.count - 1;
            for (std::size_t b = span.firstBlock; b < span.endBlock; ++b) {
                copyRow(span.row(b, last), fill, span.axis.rowBytes);
                fill += span.axis.rowBytes;
            }
        } else {
            openRow(span, index, fill);
        }
    });
}

std::size_t textBytes(const TableTexts& texts)
{
    std::size_t total = 0;
    for (const std::string& text : texts)
        total += text.capacity();
    return total;
}

struct Run {
    std::uint8_t segment;
    std::uint32_t offset;
    std::uint32_t length;
};

// Differing bytes closer than this are kept in one run.
constexpr std::size_t RunGap = 8;
constexpr std::size_t Block = 32;

}  // namespace

void applyRowShift(Configuration& c, const RowShift& shift)
{
    if (!validShift(shift))
        return;
    const auto index = static_cast<std::size_t>(shift.index);
    forEachMovedTable(c, shift, [&](const RowSpan& span) {
        if (shift.kind == RowShift::InsertStep) {
            const std::uint8_t* zero = nullptr;
            openRow(span, index, zero);
        } else {
            closeRow(span, index);
        }
    });
}

struct UndoHistory::Entry {
    struct Move {
        RowShift shift;
        std::vector<std::uint8_t> dropped;
    };
    // The safety tables before and after the step (either may be none).
    struct SafetyChange {
        std::optional<SafetyTable> before, after;

        std::size_t bytes() const
        {
            std::size_t total = sizeof(SafetyChange);
            for (const auto* table : {&before, &after})
                if (*table)
                    total += (*table)->otherKeys.capacity();
            return total;
        }
    };
    // The traffic before and after the step (either may be none).
    struct TrafficChange {
        std::optional<TrafficTable> before, after;

        std::size_t bytes() const
        {
            return sizeof(TrafficChange) + (before ? sizeof(TrafficTable) : 0) + (after ? sizeof(TrafficTable) : 0);
        }
    };
    std::uint64_t number = 0;
    std::string name;
    std::string mergeKey;
    EditingContext contextBefore, contextAfter;
    std::vector<Move> moves;
    std::vector<Run> runs;
    std::vector<std::uint8_t> beforeBytes, afterBytes;
    bool textsChanged = false;  // the delays: kept whole, they are short
    TableTexts textsBefore, textsAfter;
    std::unique_ptr<SafetyChange> safety;  // only when the step changed them
    std::unique_ptr<TrafficChange> traffic;  // only when the step changed it

    bool onlyDelays() const { return moves.empty() && runs.empty() && !safety && !traffic; }
    bool onlySafety() const { return moves.empty() && runs.empty() && !textsChanged && safety && !traffic; }
    bool onlyTraffic() const { return moves.empty() && runs.empty() && !textsChanged && !safety && traffic; }

    std::size_t bytes() const
    {
        std::size_t total = sizeof(Entry) + name.capacity() + mergeKey.capacity() + moves.capacity() * sizeof(Move) +
                            runs.capacity() * sizeof(Run) + beforeBytes.capacity() + afterBytes.capacity() +
                            textBytes(textsBefore) + textBytes(textsAfter);
        for (const Move& move : moves)
            total += move.dropped.capacity();
        if (safety)
            total += safety->bytes();
        if (traffic)
            total += traffic->bytes();
        return total;
    }

    void writeRuns(Configuration& c, const std::vector<std::uint8_t>& bytes) const
    {
        const Segments segments = tableBytes(c);
        std::size_t at = 0;
        for (const Run& run : runs) {
            std::memcpy(segments[run.segment].bytes.data() + run.offset, bytes.data() + at, run.length);
            at += run.length;
        }
    }
};

UndoHistory::UndoHistory(std::size_t limit)
    : before_(std::make_unique<Configuration>()), shadow_(std::make_unique<Configuration>()), limit_(std::max<std::size_t>(limit, 1))
{
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::begin(const Document& document)
{
    *before_ = document.project.config;
    safetyBefore_ = document.project.safety;
    trafficBefore_ = document.project.traffic;
    contextBefore_ = document.context;
    open_ = true;
}

bool UndoHistory::commit(const Document& document, std::string name, const std::vector<RowShift>& shifts,
                         std::string_view mergeKey)
{
    if (!open_)
        return false;
    open_ = false;
    auto entry = std::make_unique<Entry>();
    entry->name = std::move(name);
    entry->mergeKey = std::string(mergeKey);
    entry->contextBefore = contextBefore_;
    entry->contextAfter = document.context;

    // The state before with only the moves made: what the runs are taken against.
    Configuration& shadow = *shadow_;
    shadow = *before_;
    for (const RowShift& shift : shifts) {
        if (!validShift(shift))
            continue;
        entry->moves.push_back({shift, droppedRow(shadow, shift)});
        applyRowShift(shadow, shift);
    }
    const ConstSegments from = tableBytes(std::as_const(shadow));
    const ConstSegments to = tableBytes(document.project.config);
    for (std::size_t k = 0; k < FixedTableCount; ++k) {
        const std::uint8_t* a = from[k].bytes.data();
        const std::uint8_t* b = to[k].bytes.data();
        const std::size_t n = from[k].bytes.size();
        std::size_t i = 0;
        while (i < n) {
            if (i + Block <= n && std::memcmp(a + i, b + i, Block) == 0) {
                i += Block;
                continue;
            }
            if (a[i] == b[i]) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            std::size_t last = i;
            for (; i < n && i - last <= RunGap; ++i)
                if (a[i] != b[i])
                    last = i;
            const std::size_t length = last - start + 1;
            entry->runs.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint32_t>(start),
                                   static_cast<std::uint32_t>(length)});
            entry->beforeBytes.insert(entry->beforeBytes.end(), a + start, a + start + length);
            entry->afterBytes.insert(entry->afterBytes.end(), b + start, b + start + length);
            i = last + 1;
        }
    }
    const Configuration& before = *before_;
    entry->textsBefore = tableTexts(before);
    entry->textsAfter = tableTexts(document.project.config);
    entry->textsChanged = entry->textsBefore != entry->textsAfter;
    if (!entry->textsChanged) {
        entry->textsBefore = {};
        entry->textsAfter = {};
    }
    if (document.project.safety != safetyBefore_)
        entry->safety = std::make_unique<Entry::SafetyChange>(
            Entry::SafetyChange{std::move(safetyBefore_), document.project.safety});
    safetyBefore_.reset();
    if (document.project.traffic != trafficBefore_)
        entry->traffic = std::make_unique<Entry::TrafficChange>(
            Entry::TrafficChange{std::move(trafficBefore_), document.project.traffic});
    trafficBefore_.reset();
    if (entry->moves.empty() && entry->runs.empty() && !entry->textsChanged && !entry->safety && !entry->traffic)
        return false;
    entry->runs.shrink_to_fit();
    entry->beforeBytes.shrink_to_fit();
    entry->afterBytes.shrink_to_fit();

    undone_.clear();
    const bool merges = mergeable_ && !mergeKey.empty() && !done_.empty() && done_.back()->mergeKey == mergeKey &&
                        ((done_.back()->onlyDelays() && entry->onlyDelays()) ||
                         (done_.back()->onlySafety() && entry->onlySafety()) ||
                         (done_.back()->onlyTraffic() && entry->onlyTraffic()));
    if (merges) {
        Entry& top = *done_.back();
        // The saved state, if it was this step's, is no longer one the history can reach.
        if (top.number == saved_)
            saved_ = NoSavedState;
        if (top.safety)
            top.safety->after = std::move(entry->safety->after);
        else if (top.traffic)
            top.traffic->after = std::move(entry->traffic->after);
        else
            top.textsAfter = entry->textsAfter;
        top.contextAfter = entry->contextAfter;
        ++changes_;
        return true;
    }
    ++changes_;
    entry->number = nextNumber_++;
    done_.push_back(std::move(entry));
    while (done_.size() > limit_) {
        base_ = done_.front()->number;
        done_.pop_front();
    }
    mergeable_ = !mergeKey.empty();
    return true;
}

std::string UndoHistory::undoName() const { return done_.empty() ? std::string() : done_.back()->name; }

std::string UndoHistory::redoName() const { return undone_.empty() ? std::string() : undone_.back()->name; }

bool UndoHistory::undo(Document& document)
{
    if (done_.empty())
        return false;
    std::unique_ptr<Entry> entry = std::move(done_.back());
    done_.pop_back();
    Configuration& c = document.project.config;
    entry->writeRuns(c, entry->beforeBytes);
    for (auto it = entry->moves.rbegin(); it != entry->moves.rend(); ++it)
        undoRowShift(c, it->shift, it->dropped);
    if (entry->textsChanged)
        setTableTexts(c, entry->textsBefore);
    // Tables made in this session and undone to nothing stay as empty
    // tables: a save then writes them empty rather than leaving the
    // companion file of an earlier save to come back at the next opening.
    if (entry->safety)
        document.project.safety = entry->safety->before ? entry->safety->before : SafetyTable::empty();
    if (entry->traffic)
        document.project.traffic = entry->traffic->before ? *entry->traffic->before : TrafficTable();
    document.context = entry->contextBefore;
    undone_.push_back(std::move(entry));
    ++changes_;
    document.modified = topNumber() != saved_;
    mergeable_ = false;
    open_ = false;
    return true;
}

bool UndoHistory::redo(Document& document)
{
    if (undone_.empty())
        return false;
    std::unique_ptr<Entry> entry = std::move(undone_.back());
    undone_.pop_back();
    Configuration& c = document.project.config;
    for (const Entry::Move& move : entry->moves)
        applyRowShift(c, move.shift);
    entry->writeRuns(c, entry->afterBytes);
    if (entry->textsChanged)
        setTableTexts(c, entry->textsAfter);
    if (entry->safety)
        document.project.safety = entry->safety->after;
    if (entry->traffic)
        document.project.traffic = entry->traffic->after;
    document.context = entry->contextAfter;
    done_.push_back(std::move(entry));
    ++changes_;
    document.modified = topNumber() != saved_;
    mergeable_ = false;
    open_ = false;
    return true;
}

void UndoHistory::clear()
{
    done_.clear();
    undone_.clear();
    mergeable_ = false;
    open_ = false;
    saved_ = NoSavedState;
    base_ = nextNumber_++;
    ++changes_;
}

std::uint64_t UndoHistory::topNumber() const { return done_.empty() ? base_ : done_.back()->number; }

void UndoHistory::markSaved()
{
    saved_ = topNumber();
    // Typing on into the field of the newest step would change the saved state.
    mergeable_ = false;
}

std::size_t UndoHistory::memoryBytes() const
{
    std::size_t total = 0;
    for (const auto& entry : done_)
        total += entry->bytes();
    for (const auto& entry : undone_)
        total += entry->bytes();
    return total;
}

}  // namespace zenod
