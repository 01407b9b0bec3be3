#pragma once
// A scripted transport with its own clock: every request sent takes the next
// scripted answer; waiting for a reply that never comes moves the clock to
// the deadline at once, so sessions run in no real time.

#include <chrono>
#include <deque>
#include <functional>
#include <string>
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
    void discardInput() override { stale.clear(); }
    bool send(std::span<const std::uint8_t> bytes) override
    {
        sent.emplace_back(bytes.begin(), bytes.end());
        sentAt.push_back(time_);
        current_ = answers.empty() ? FakeAnswer{} : std::move(answers.front());
        if (!answers.empty())
            answers.pop_front();
        next_ = 0;
        firstWait_ = true;
        sendTime_ = time_;
        return open_;
    }
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        if (firstWait_ && current_.whileWaiting) {
            firstWait_ = false;
            current_.whileWaiting();
        }
        ++waits;
        if (!open_)
            return ReceiveResult::Closed;
        if (!stale.empty()) {
            into.insert(into.end(), stale.begin(), stale.end());
            stale.clear();
            return ReceiveResult::Data;
        }
        if (next_ < current_.chunks.size() && sendTime_ + current_.chunks[next_].after <= deadline) {
            const FakeChunk& chunk = current_.chunks[next_++];
            time_ = std::max(time_, sendTime_ + chunk.after);
            into.insert(into.end(), chunk.bytes.begin(), chunk.bytes.end());
            return ReceiveResult::Data;
        }
        if (next_ == current_.chunks.size() && current_.hangUpAfterChunks) {
            open_ = false;
            return ReceiveResult::Closed;
        }
        time_ = std::max(time_, deadline);
        return ReceiveResult::Timeout;
    }
    LinkTime now() const override { return time_; }

    void openAlready() { open_ = true; }
    Ms elapsed() const { return std::chrono::duration_cast<Ms>(time_ - LinkTime{}); }

    std::deque<FakeAnswer> answers;
    Bytes stale;  // bytes already waiting in the port
    bool openSucceeds = true;
    std::vector<std::string> opened;
    std::vector<Bytes> sent;
    std::vector<LinkTime> sentAt;
    int closeCount = 0;
    int waits = 0;

private:
    bool open_ = false;
    LinkTime time_{};
    LinkTime sendTime_{};
    FakeAnswer current_;
    std::size_t next_ = 0;
    bool firstWait_ = false;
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
