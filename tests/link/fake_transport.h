#pragma once
// A scripted transport with its own clock: every request sent takes the next
// scripted answer, whose chunks then arrive at their times after the request
// like bytes on a line: a chunk due after the attempt's deadline is not lost
// but arrives during a later attempt or session, as a late answer does.
// Waiting for bytes that are not due yet moves the clock to the deadline at
// once, so sessions run in no real time.

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/transport.h"
#include "model/prompter.h"

namespace zenod::testing_support {

using Bytes = std::vector<std::uint8_t>;
using Ms = std::chrono::milliseconds;

struct FakeChunk {
    Ms after;     // since the request was sent
    Bytes bytes;
};

struct FakeAnswer {
    std::vector<FakeChunk> chunks;       // nothing: silence
    bool hangUpAfterChunks = false;      // the port vanishes after the last chunk
    std::function<void()> whileWaiting;  // runs at the attempt's first wait (a click on "Отмена")
};

inline FakeAnswer answer(Bytes bytes, Ms after = Ms{5}) { return {{{after, std::move(bytes)}}, false, {}}; }
inline FakeAnswer silence() { return {}; }

class FakeTransport : public LinkTransport {
public:
    std::string openFailureReason() const override { return openFailure; }
    bool open(const std::string& device) override
    {
        opened.push_back(device);
        open_ = openSucceeds;
        return open_;
    }
    void close() override
    {
        ++closeCount;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    bool discardInput() override
    {
        const bool any = !stale.empty();
        stale.clear();
        return std::erase_if(line_, [this](const Due& d) { return d.at <= time_; }) > 0 || any;
    }
    bool send(std::span<const std::uint8_t> bytes) override
    {
        sent.emplace_back(bytes.begin(), bytes.end());
        sentAt.push_back(time_);
        FakeAnswer answer = answers.empty() ? FakeAnswer{} : std::move(answers.front());
        if (!answers.empty())
            answers.pop_front();
        whileWaiting_ = std::move(answer.whileWaiting);
        for (std::size_t i = 0; i < answer.chunks.size(); ++i) {
            const bool last = i + 1 == answer.chunks.size();
            line_.push_back({time_ + answer.chunks[i].after, std::move(answer.chunks[i].bytes),
                             last && answer.hangUpAfterChunks});
        }
        std::stable_sort(line_.begin(), line_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
        if (answer.chunks.empty() && answer.hangUpAfterChunks)
            hangUpPending_ = true;
        return open_;
    }
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        if (whileWaiting_)
            std::exchange(whileWaiting_, {})();
        ++waits;
        if (hangUpPending_)
            open_ = hangUpPending_ = false;
        if (!open_)
            return ReceiveResult::Closed;
        if (!stale.empty()) {
            into.insert(into.end(), stale.begin(), stale.end());
            stale.clear();
            return ReceiveResult::Data;
        }
        if (!line_.empty() && line_.front().at <= deadline) {
            Due chunk = std::move(line_.front());
            line_.erase(line_.begin());
            time_ = std::max(time_, chunk.at);
            into.insert(into.end(), chunk.bytes.begin(), chunk.bytes.end());
            hangUpPending_ = chunk.hangUpAfter;
            return ReceiveResult::Data;
        }
        time_ = std::max(time_, deadline);
        return ReceiveResult::Timeout;
    }
    LinkTime now() const override { return time_; }

    void openAlready() { open_ = true; }
    // Runs `f` at the next wait for bytes (a click on "Отмена").
    void onNextWait(std::function<void()> f) { whileWaiting_ = std::move(f); }
    Ms elapsed() const { return std::chrono::duration_cast<Ms>(time_ - LinkTime{}); }
    // Bytes still to arrive on the line.
    std::size_t bytesOnTheLine() const
    {
        std::size_t n = 0;
        for (const Due& d : line_)
            n += d.bytes.size();
        return n;
    }

    std::deque<FakeAnswer> answers;
    Bytes stale;  // bytes already waiting in the port
    bool openSucceeds = true;
    std::string openFailure;  // the system's reason of a failed open
    std::vector<std::string> opened;
    std::vector<Bytes> sent;
    std::vector<LinkTime> sentAt;
    int closeCount = 0;
    int waits = 0;

private:
    struct Due {
        LinkTime at;
        Bytes bytes;
        bool hangUpAfter = false;
    };
    bool open_ = false;
    LinkTime time_{};
    std::vector<Due> line_;  // in order of arrival
    std::function<void()> whileWaiting_;
    bool hangUpPending_ = false;
};

// Records every message instead of showing it.
class RecordingPrompter : public Prompter {
public:
    Answer show(const Message& message) override
    {
        messages.push_back(message);
        return Answer::Ok;
    }
    std::vector<Message> messages;
};

}  // namespace zenod::testing_support
