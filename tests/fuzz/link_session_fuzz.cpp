// The link session against a line the fuzzer plays, in virtual time: every
// request sent gets the answer the input describes, or none — late, cut,
// with noise before or a stray byte inside, busy, after a frame-shaped
// burst — arriving within the settle time after its request, one byte
// stream on one line. A run of requests, each asking for 40 bytes
// that only its own answers carry, must never end Ok with another request's
// bytes, and every session must end within its attempts.
//
// The first input byte's lowest bit chooses the mode: the model above, or raw
// chunks of arbitrary bytes at arbitrary times, where only the session's own
// bounds are checked.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/frame.h"
#include "link/link.h"

namespace {

using namespace zenod;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    bool empty() const { return at_ >= bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr std::uint8_t ReadCode = 21;
constexpr std::size_t ReplyData = 40;

// The 40 bytes that only the answers to request `tag` carry.
Bytes dataOf(std::uint8_t tag)
{
    Bytes data(ReplyData);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(tag * 41 + i);
    return data;
}

struct Arrival {
    LinkTime at;
    Bytes bytes;
};

// A line whose answers the fuzzer writes.
class FuzzLine : public LinkTransport {
public:
    FuzzLine(Input& input, bool modelled) : input_(input), modelled_(modelled) {}

    bool open(const std::string&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool discardInput() override
    {
        return std::erase_if(line_, [this](const Arrival& a) { return a.at <= time_; }) > 0;
    }
    bool send(std::span<const std::uint8_t> bytes) override
    {
        ++sends;
        const std::uint8_t tag = tagOf(bytes);
        modelled_ ? answerModelled(tag) : answerRaw();
        std::stable_sort(line_.begin(), line_.end(), [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
        return open_;
    }
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        check(deadline - time_ <= milliseconds{60'000});  // every wait is bounded
        if (!open_)
            return ReceiveResult::Closed;
        if (!line_.empty() && line_.front().at <= deadline) {
            time_ = std::max(time_, line_.front().at);
            into.insert(into.end(), line_.front().bytes.begin(), line_.front().bytes.end());
            line_.erase(line_.begin());
            return ReceiveResult::Data;
        }
        time_ = std::max(time_, deadline);
        return ReceiveResult::Timeout;
    }
    LinkTime now() const override { return time_; }

    int sends = 0;

private:
    // The number field of a ReadRegion request is the tag.
    static std::uint8_t tagOf(std::span<const std::uint8_t> request)
    {
        std::uint8_t tag = 0;
        for (std::size_t i = 1; i < request.size(); ++i) {
            if (hasMarker(request[i], FrameMarker::NumberStart))
                tag = static_cast<std::uint8_t>(request[i] >> 4);
            else if (i >= 2 && hasMarker(request[i - 1], FrameMarker::NumberStart)
                     && hasMarker(request[i], FrameMarker::HighNibble))
                tag = static_cast<std::uint8_t>(tag | (request[i] & 0xF0));
        }
        return tag;
    }

    // One serial line: bytes arrive one after another, so a chunk never
    // arrives before the one scheduled before it (two answers cannot be
    // interleaved on the wire).
    void arrive(milliseconds after, Bytes bytes)
    {
        lineFreeAt_ = std::max(lineFreeAt_, time_ + after);
        line_.push_back({lineFreeAt_, std::move(bytes)});
    }
    // 0 .. 1200 ms: within the settle time after the request.
    milliseconds delay() { return milliseconds{(input_.next() % 121) * 10}; }

    void answerModelled(std::uint8_t tag)
    {
        // The Controller answers a request once or not at all; the retries
        // of a request are answered each.
        const int answers = input_.next() % 2;
        for (int i = 0; i < answers; ++i) {
            const std::uint8_t shape = input_.next();
            Bytes frame = buildReply(ReadCode, dataOf(tag));
            const milliseconds after = delay();
            switch (shape % 6) {
            case 0:  // as sent
                break;
            case 1:  // busy
                frame = buildReply(3, Bytes{0});
                break;
            case 2:  // cut: the rest never comes
                frame.resize(input_.next() % frame.size());
                break;
            case 3: {  // one stray byte of any value inside
                const std::size_t at = 1 + input_.next() % (frame.size() - 1);
                frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(at), input_.next());
                break;
            }
            case 4: {  // noise before, without a reply start
                Bytes noise(input_.next() % 16);
                for (std::uint8_t& b : noise) {
                    b = input_.next();
                    if (hasMarker(b, FrameMarker::ReplyStart))
                        b ^= 0x01;
                }
                frame.insert(frame.begin(), noise.begin(), noise.end());
                break;
            }
            case 5: {  // a frame-shaped burst with a wrong checksum, then the answer
                Bytes burst = buildReply(ReadCode, Bytes{input_.next()});
                burst[burst.size() - 2] ^= 0x10;
                arrive(delay(), std::move(burst));
                break;
            }
            }
            // Sometimes in two pieces, the second up to the settle time later.
            if ((shape & 0x80) != 0 && frame.size() > 2) {
                const std::size_t split = 1 + input_.next() % (frame.size() - 1);
                arrive(after, Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(split)));
                arrive(after + milliseconds{input_.next() % 50},
                       Bytes(frame.begin() + static_cast<std::ptrdiff_t>(split), frame.end()));
            } else {
                arrive(after, std::move(frame));
            }
        }
    }

    void answerRaw()
    {
        const int chunks = input_.next() % 4;
        for (int i = 0; i < chunks; ++i) {
            Bytes bytes(input_.next() % 48);
            for (std::uint8_t& b : bytes)
                b = input_.next();
            arrive(milliseconds{input_.next() * 20}, std::move(bytes));
        }
    }

    Input& input_;
    bool modelled_;
    bool open_ = false;
    LinkTime time_{};
    LinkTime lineFreeAt_{};
    std::vector<Arrival> line_;
};

class Silent : public Prompter {
public:
    Answer show(const Message&) override { return Answer::Ok; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input({data, size});
    const bool modelled = (input.next() & 1) == 0;
    FuzzLine line(input, modelled);
    Silent prompter;
    Link link(line, prompter, [] { return std::string("fuzz"); });
    line.open("fuzz");

    for (std::uint8_t tag = 1; tag <= 12 && !input.empty(); ++tag) {
        writeRequest(link.transmitBuffer(), ReadCode, tag, Bytes{0});
        const int sendsBefore = line.sends;
        const LinkStatus status = link.exchange(ReplyData);
        const SessionReport& report = link.lastSession();
        check(report.attempts >= 1 && report.attempts <= MaxAttempts);
        check(line.sends - sendsBefore == report.attempts);
        check(link.reply().replyLength <= ReplyDataCapacity);
        if (status != LinkStatus::Ok)
            break;  // a command stops at its first failed session
        check(link.reply().replyLength >= ReplyData);
        if (modelled) {
            const Bytes expected = dataOf(tag);
            check(std::equal(expected.begin(), expected.end(), link.reply().data().begin()));
        }
    }
    return 0;
}
