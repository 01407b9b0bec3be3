#include "project_format.h"

#include <algorithm>
#include <string>

namespace zenod {

namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;

// The part of a delay text that fits on one line.
std::string_view storableLine(std::string_view text)
{
    return text.substr(0, std::min(text.find('\r'), text.find('\n')));
}

class ByteWriter {
public:
    explicit ByteWriter(std::size_t expectedSize) { bytes_.reserve(expectedSize); }

    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void int32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(bits >> shift));
    }
    void line(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        byte(CarriageReturn);
        byte(LineFeed);
    }
    void raw(ByteView data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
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
    std::int32_t int32()
    {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= std::uint32_t{byte()} << shift;
        return static_cast<std::int32_t>(bits);
    }
    // A line ends at CR, at LF or at CR LF; a line that runs into the end of
    // the data counts as running short.
    std::string line()
    {
        const std::size_t start = pos_;
        while (!atEnd() && bytes_[pos_] != CarriageReturn && bytes_[pos_] != LineFeed)
            ++pos_;
        std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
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
    ByteView bytes_;
    std::size_t pos_ = 0;
    bool ranShort_ = false;
};

// The tables in file order; one walk serves both directions so that writer
// and reader cannot disagree. `io` has bytes(std::span<std::uint8_t>),
// byte(std::uint8_t&) and int32(std::int32_t&) (const for the writer).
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
    for (auto& program : config.stepTable)
        for (auto& step : program)
            for (auto& field : step)
                io.int32(field);
    for (auto& program : config.stepSignals)
        for (auto& step : program)
            io.bytes(std::span(step));
}

struct TableWriter {
    ByteWriter& out;
    void bytes(std::span<const std::uint8_t> values) { out.raw(values); }
    void byte(const std::uint8_t& value) { out.byte(value); }
    void int32(const std::int32_t& value) { out.int32(value); }
};

struct TableReader {
    ByteReader& in;
    void bytes(std::span<std::uint8_t> values) { in.bytes(values); }
    void byte(std::uint8_t& value) { value = in.byte(); }
    void int32(std::int32_t& value) { value = in.int32(); }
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
    ByteWriter out(projectTablesOffset(config.tvp1Delay, config.tvp2Delay) + ProjectTableBytes + planBytes.size());
    out.line(ProjectHeader);
    out.byte(ProjectFormatVersion);
    out.line(storableLine(config.tvp1Delay));
    out.line(storableLine(config.tvp2Delay));
    TableWriter tables{out};
    walkTables(config, tables);
    out.raw(planBytes);
    return out.take();
}

ParsedProject parseProject(ByteView bytes)
{
    ParsedProject result;
    ByteReader in(bytes);
    if (!hasProjectHeader(in))
        return result;
    result.status = ParseStatus::Ok;
    result.config.tvp1Delay = in.line();
    result.config.tvp2Delay = in.line();
    TableReader tables{in};
    walkTables(result.config, tables);
    result.truncated = in.ranShort();
    result.planBytes = in.rest();
    return result;
}

Configuration newProjectConfiguration(std::uint8_t channelCount)
{
    Configuration config = Configuration::startValues();
    config.channelCount = channelCount;
    return config;
}

}  // namespace zenod
