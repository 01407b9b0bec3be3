#include "project_format.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

namespace zenod {

namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;

// The part of a delay text that fits on one line.
std::string_view storableLine(std::string_view text)
{
    return text.substr(0, std::min(text.find('\r'), text.find('\n')));
}

// Appends to a buffer the caller owns.
class ByteWriter {
public:
    ByteWriter(Bytes& bytes, std::size_t expectedSize) : bytes_(bytes) { bytes_.reserve(bytes_.size() + expectedSize); }

    void byte(std::uint8_t value) { bytes_.push_back(value); }
    // Little-endian, four bytes each.
    void int32s(std::span<const std::int32_t> values)
    {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + 4 * values.size());
        std::uint8_t* out = bytes_.data() + at;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, values.data(), 4 * values.size());
            return;
        }
        for (const std::int32_t value : values) {
            const auto bits = static_cast<std::uint32_t>(value);
            *out++ = static_cast<std::uint8_t>(bits);
            *out++ = static_cast<std::uint8_t>(bits >> 8);
            *out++ = static_cast<std::uint8_t>(bits >> 16);
            *out++ = static_cast<std::uint8_t>(bits >> 24);
        }
    }
    void line(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        byte(CarriageReturn);
        byte(LineFeed);
    }
    void raw(ByteView data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

private:
    Bytes& bytes_;
};

// Reads forward; past the end every byte is 0 and the reader remembers that
// it ran short.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    bool ranShort() const { return ranShort_; }

    std::uint8_t byte()
    {
        if (atEnd()) {
            ranShort_ = true;
            return 0;
        }
        return bytes_[pos_++];
    }
    // Fills `out` from the data; what is missing becomes 0.
    void bytes(std::span<std::uint8_t> out)
    {
        const std::size_t available = atEnd() ? 0 : std::min(out.size(), bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), available, out.begin());
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(available), out.end(), std::uint8_t{0});
        pos_ += available;
        if (available < out.size())
            ranShort_ = true;
    }
    // Little-endian, four bytes each; what is missing becomes 0.
    void int32s(std::span<std::int32_t> out)
    {
        std::size_t whole = std::min(out.size(), (bytes_.size() - std::min(pos_, bytes_.size())) / 4);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out.data(), bytes_.data() + pos_, 4 * whole);
            pos_ += 4 * whole;
        } else {
            whole = 0;
        }
        // What the fast copy left: numbers read byte by byte while there are
        // bytes (all of them on a big-endian host); once the data runs short,
        // a number gets what is left and the rest are 0.
        auto rest = out.subspan(whole);
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (atEnd()) {
                std::fill(rest.begin() + static_cast<std::ptrdiff_t>(i), rest.end(), 0);
                ranShort_ = true;
                return;
            }
            std::uint32_t bits = 0;
            for (int shift = 0; shift < 32; shift += 8)
                bits |= std::uint32_t{byte()} << shift;
            rest[i] = static_cast<std::int32_t>(bits);
        }
    }

    // A line ends at CR, at LF or at CR LF; a line that runs into the end of
    // the data counts as running short.
    std::string line()
    {
        const std::size_t start = pos_;
        pos_ = lineEnd(start);
        std::string text(reinterpret_cast<const char*>(bytes_.data()) + start, pos_ - start);
        if (atEnd()) {
            ranShort_ = true;
            return text;
        }
        if (bytes_[pos_++] == CarriageReturn && !atEnd() && bytes_[pos_] == LineFeed)
            ++pos_;
        return text;
    }
    Bytes rest()
    {
        Bytes tail(bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, bytes_.size())), bytes_.end());
        pos_ = bytes_.size();
        return tail;
    }

private:
    // The position of the first CR or LF from `from`, or the end.
    std::size_t lineEnd(std::size_t from) const
    {
        if (from >= bytes_.size())
            return bytes_.size();
        const std::uint8_t* begin = bytes_.data() + from;
        const std::size_t length = bytes_.size() - from;
        const void* cr = std::memchr(begin, CarriageReturn, length);
        const void* lf = std::memchr(begin, LineFeed, cr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - begin) : length);
        const void* end = lf ? lf : cr;
        return end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - bytes_.data()) : bytes_.size();
    }

    ByteView bytes_;
    std::size_t pos_ = 0;
    bool ranShort_ = false;
};

// A table of nested arrays as one run of its elements, in file order (row
// by row). Nested std::arrays of these element types hold no padding.
template <typename Element, typename Table>
auto flat(Table& table)
{
    using Out = std::conditional_t<std::is_const_v<Table>, const Element, Element>;
    static_assert(sizeof(Table) % sizeof(Element) == 0);
    return std::span<Out>(reinterpret_cast<Out*>(table.data()), sizeof(Table) / sizeof(Element));
}
static_assert(sizeof(Configuration::stepTable) == sizeof(std::int32_t) * ProgramCount * StepCount * StepFieldCount);
static_assert(sizeof(Configuration::stepSignals) == ProgramCount * StepCount * DirectionCount);

// The tables in file order; one walk serves both directions so that writer
// and reader cannot disagree. `io` has bytes(std::span<std::uint8_t>),
// byte(std::uint8_t&) and int32s(std::span<std::int32_t>) (const for the
// writer).
template <typename Config, typename Io>
void walkTables(Config& config, Io& io)
{
    for (auto& day : config.calendar)
        for (auto& entry : day)
            io.bytes(std::span(entry));
    for (int d = 0; d < DirectionCount; ++d) {
        io.byte(config.directionMarks[d]);
        io.byte(config.directionKind[d]);
        for (int c = 0; c < CellCount; ++c) {
            io.byte(config.directionChannels[d][c]);
            io.byte(config.directionControl[d][c]);
        }
    }
    io.byte(config.channelCount);
    io.int32s(flat<std::int32_t>(config.stepTable));
    io.bytes(flat<std::uint8_t>(config.stepSignals));
}

struct TableWriter {
    ByteWriter& out;
    void bytes(std::span<const std::uint8_t> values) { out.raw(values); }
    void byte(const std::uint8_t& value) { out.byte(value); }
    void int32s(std::span<const std::int32_t> values) { out.int32s(values); }
};

struct TableReader {
    ByteReader& in;
    void bytes(std::span<std::uint8_t> values) { in.bytes(values); }
    void byte(std::uint8_t& value) { value = in.byte(); }
    void int32s(std::span<std::int32_t> values) { in.int32s(values); }
};

bool hasProjectHeader(ByteReader& in)
{
    if (in.line() != ProjectHeader || in.ranShort())
        return false;
    const std::uint8_t version = in.byte();
    return !in.ranShort() && version == ProjectFormatVersion;
}

}  // namespace

std::size_t projectTablesOffset(std::string_view tvp1Delay, std::string_view tvp2Delay)
{
    return ProjectHeader.size() + 2 + 1 + storableLine(tvp1Delay).size() + 2 + storableLine(tvp2Delay).size() + 2;
}

Bytes serializeProject(const Configuration& config, ByteView planBytes)
{
    Bytes bytes;
    serializeProject(config, planBytes, bytes);
    return bytes;
}

void serializeProject(const Configuration& config, ByteView planBytes, Bytes& into)
{
    into.clear();
    ByteWriter out(into, projectTablesOffset(config.tvp1Delay, config.tvp2Delay) + ProjectTableBytes + planBytes.size());
    out.line(ProjectHeader);
    out.byte(ProjectFormatVersion);
    out.line(storableLine(config.tvp1Delay));
    out.line(storableLine(config.tvp2Delay));
    TableWriter tables{out};
    walkTables(config, tables);
    out.raw(planBytes);
}

ParsedProject parseProject(ByteView bytes)
{
    ParsedProject result;
    parseProject(bytes, result);
    return result;
}

void parseProject(ByteView bytes, ParsedProject& into)
{
    into.status = ParseStatus::BadFormat;
    into.truncated = false;
    into.planBytes.clear();
    ByteReader in(bytes);
    if (!hasProjectHeader(in))
        return;
    into.status = ParseStatus::Ok;
    into.config.tvp1Delay = in.line();
    into.config.tvp2Delay = in.line();
    TableReader tables{in};
    walkTables(into.config, tables);  // every table byte, 0 where the data ran short
    into.truncated = in.ranShort();
    into.planBytes = in.rest();
}

Configuration newProjectConfiguration(std::uint8_t channelCount)
{
    Configuration config = Configuration::startValues();
    config.channelCount = channelCount;
    return config;
}

}  // namespace zenod
