#include "undo_history.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace zenod {

namespace {

// The fixed tables of a Configuration as byte ranges, in a fixed order.
constexpr std::size_t SegmentCount = 8;
using Segments = std::array<std::span<std::uint8_t>, SegmentCount>;

template <class T>
std::span<std::uint8_t> bytesOf(T& table)
{
    return {reinterpret_cast<std::uint8_t*>(&table), sizeof(T)};
}

Segments segmentsOf(Configuration& c)
{
    return {bytesOf(c.stepTable), bytesOf(c.stepSignals), bytesOf(c.directionKind), bytesOf(c.directionChannels),
            bytesOf(c.directionControl), bytesOf(c.directionMarks), bytesOf(c.calendar), bytesOf(c.channelCount)};
}

Segments segmentsOf(const Configuration& c) { return segmentsOf(const_cast<Configuration&>(c)); }

// Writes and reads the rows a move drops, as one byte string.
class RowBytes {
public:
    explicit RowBytes(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    template <class T>
    void put(const T& value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    template <class T>
    void take(T& value)
    {
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
    }

private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

void clearStep(Configuration& c, int p, int s)
{
    c.stepTable[p][s] = {};
    c.stepSignals[p][s].fill(SignalUnset);
}

void moveStep(Configuration& c, int p, int from, int to)
{
    c.stepTable[p][to] = c.stepTable[p][from];
    c.stepSignals[p][to] = c.stepSignals[p][from];
}

// A direction's own rows; its signals move with the step rows they are in.
void moveDirectionData(Configuration& c, int from, int to)
{
    c.directionKind[to] = c.directionKind[from];
    c.directionChannels[to] = c.directionChannels[from];
    c.directionControl[to] = c.directionControl[from];
}

bool validShift(const RowShift& shift)
{
    if (shift.kind == RowShift::RemoveDirection)
        return shift.index >= 0 && shift.index < DirectionCount;
    return shift.program >= 0 && shift.program < ProgramCount && shift.index >= 0 && shift.index < StepCount;
}

// The row the move drops, before it is made.
std::vector<std::uint8_t> droppedRow(const Configuration& c, const RowShift& shift)
{
    std::vector<std::uint8_t> bytes;
    RowBytes out(bytes);
    switch (shift.kind) {
    case RowShift::InsertStep:
    case RowShift::RemoveStep: {
        const int s = shift.kind == RowShift::InsertStep ? StepCount - 1 : shift.index;
        out.put(c.stepTable[shift.program][s]);
        out.put(c.stepSignals[shift.program][s]);
        break;
    }
    case RowShift::RemoveDirection: {
        const int d = shift.index;
        out.put(c.directionKind[d]);
        out.put(c.directionChannels[d]);
        out.put(c.directionControl[d]);
        for (const auto& program : c.stepSignals)
            for (const auto& step : program)
                out.put(step[d]);
        break;
    }
    }
    return bytes;
}

// Takes a move back, putting the dropped row where it was.
void undoRowShift(Configuration& c, const RowShift& shift, std::vector<std::uint8_t>& dropped)
{
    RowBytes in(dropped);
    switch (shift.kind) {
    case RowShift::InsertStep:
        for (int s = shift.index; s < StepCount - 1; ++s)
            moveStep(c, shift.program, s + 1, s);
        in.take(c.stepTable[shift.program][StepCount - 1]);
        in.take(c.stepSignals[shift.program][StepCount - 1]);
        break;
    case RowShift::RemoveStep:
        for (int s = StepCount - 1; s > shift.index; --s)
            moveStep(c, shift.program, s - 1, s);
        in.take(c.stepTable[shift.program][shift.index]);
        in.take(c.stepSignals[shift.program][shift.index]);
        break;
    case RowShift::RemoveDirection: {
        const int d = shift.index;
        const int moved = DirectionCount - 1 - d;
        for (int i = DirectionCount - 1; i > d; --i)
            moveDirectionData(c, i - 1, i);
        in.take(c.directionKind[d]);
        in.take(c.directionChannels[d]);
        in.take(c.directionControl[d]);
        for (auto& program : c.stepSignals)
            for (auto& step : program) {
                std::memmove(step.data() + d + 1, step.data() + d, static_cast<std::size_t>(moved));
                in.take(step[d]);
            }
        break;
    }
    }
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
    switch (shift.kind) {
    case RowShift::InsertStep:
        for (int s = StepCount - 1; s > shift.index; --s)
            moveStep(c, shift.program, s - 1, s);
        clearStep(c, shift.program, shift.index);
        break;
    case RowShift::RemoveStep:
        for (int s = shift.index; s < StepCount - 1; ++s)
            moveStep(c, shift.program, s + 1, s);
        clearStep(c, shift.program, StepCount - 1);
        break;
    case RowShift::RemoveDirection: {
        const int d = shift.index;
        const int moved = DirectionCount - 1 - d;
        for (int i = d; i < DirectionCount - 1; ++i)
            moveDirectionData(c, i + 1, i);
        c.directionKind[DirectionCount - 1] = KindNone;
        c.directionChannels[DirectionCount - 1] = {};
        c.directionControl[DirectionCount - 1] = {};
        for (auto& program : c.stepSignals)
            for (auto& step : program) {
                std::memmove(step.data() + d, step.data() + d + 1, static_cast<std::size_t>(moved));
                step[DirectionCount - 1] = SignalUnset;
            }
        break;
    }
    }
}

struct UndoHistory::Entry {
    struct Move {
        RowShift shift;
        std::vector<std::uint8_t> dropped;
    };
    std::string name;
    std::string mergeKey;
    EditingContext contextBefore, contextAfter;
    std::vector<Move> moves;
    std::vector<Run> runs;
    std::vector<std::uint8_t> beforeBytes, afterBytes;
    bool delaysChanged = false;
    std::string tvp1Before, tvp2Before, tvp1After, tvp2After;

    bool onlyDelays() const { return moves.empty() && runs.empty(); }

    std::size_t bytes() const
    {
        std::size_t total = sizeof(Entry) + name.capacity() + mergeKey.capacity() + moves.capacity() * sizeof(Move) +
                            runs.capacity() * sizeof(Run) + beforeBytes.capacity() + afterBytes.capacity() +
                            tvp1Before.capacity() + tvp2Before.capacity() + tvp1After.capacity() +
                            tvp2After.capacity();
        for (const Move& move : moves)
            total += move.dropped.capacity();
        return total;
    }

    void writeRuns(Configuration& c, const std::vector<std::uint8_t>& bytes) const
    {
        const Segments segments = segmentsOf(c);
        std::size_t at = 0;
        for (const Run& run : runs) {
            std::memcpy(segments[run.segment].data() + run.offset, bytes.data() + at, run.length);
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
    *before_ = document.config;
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
    const Segments from = segmentsOf(shadow);
    const Segments to = segmentsOf(document.config);
    for (std::size_t k = 0; k < SegmentCount; ++k) {
        const std::uint8_t* a = from[k].data();
        const std::uint8_t* b = to[k].data();
        const std::size_t n = from[k].size();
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
    if (before.tvp1Delay != document.config.tvp1Delay || before.tvp2Delay != document.config.tvp2Delay) {
        entry->delaysChanged = true;
        entry->tvp1Before = before.tvp1Delay;
        entry->tvp2Before = before.tvp2Delay;
        entry->tvp1After = document.config.tvp1Delay;
        entry->tvp2After = document.config.tvp2Delay;
    }
    if (entry->moves.empty() && entry->runs.empty() && !entry->delaysChanged)
        return false;
    entry->runs.shrink_to_fit();
    entry->beforeBytes.shrink_to_fit();
    entry->afterBytes.shrink_to_fit();

    undone_.clear();
    if (mergeable_ && !mergeKey.empty() && !done_.empty() && done_.back()->mergeKey == mergeKey &&
        done_.back()->onlyDelays() && entry->onlyDelays()) {
        Entry& top = *done_.back();
        top.tvp1After = entry->tvp1After;
        top.tvp2After = entry->tvp2After;
        top.contextAfter = entry->contextAfter;
        return true;
    }
    done_.push_back(std::move(entry));
    while (done_.size() > limit_)
        done_.pop_front();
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
    Configuration& c = document.config;
    entry->writeRuns(c, entry->beforeBytes);
    for (auto it = entry->moves.rbegin(); it != entry->moves.rend(); ++it)
        undoRowShift(c, it->shift, it->dropped);
    if (entry->delaysChanged) {
        c.tvp1Delay = entry->tvp1Before;
        c.tvp2Delay = entry->tvp2Before;
    }
    document.context = entry->contextBefore;
    document.modified = true;
    undone_.push_back(std::move(entry));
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
    Configuration& c = document.config;
    for (const Entry::Move& move : entry->moves)
        applyRowShift(c, move.shift);
    entry->writeRuns(c, entry->afterBytes);
    if (entry->delaysChanged) {
        c.tvp1Delay = entry->tvp1After;
        c.tvp2Delay = entry->tvp2After;
    }
    document.context = entry->contextAfter;
    document.modified = true;
    done_.push_back(std::move(entry));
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
