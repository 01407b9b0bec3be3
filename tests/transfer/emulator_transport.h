#pragma once
// A transport wired straight to a ControllerEmulator, with a clock of its
// own: replies are there as soon as the request is sent, a Controller that
// keeps silent moves the clock to the attempt's deadline at once. Whole
// transfers run in no real time and exactly the same way every run.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controller_emulator.h"
#include "link/transport.h"

namespace zenod::testing {

class EmulatorTransport : public LinkTransport {
public:
    static constexpr const char* Device = "emulated";

    explicit EmulatorTransport(emulator::ControllerEmulator& controller) : controller_(controller) {}

    bool open(const std::string& device) override
    {
        ++opens;
        open_ = device == Device;
        return open_;
    }
    void close() override
    {
        ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    bool discardInput() override
    {
        const bool any = !pending_.empty();
        pending_.clear();
        return any;
    }

    bool send(std::span<const std::uint8_t> bytes) override
    {
        if (!open_)
            return false;
        sentBytes += bytes.size();
        ++requests;
        if (beforeAnswer)
            beforeAnswer(requests);
        for (emulator::EmulatorAnswer& answer : controller_.receive(bytes)) {
            if (rewriteReply && !answer.bytes.empty())
                answer.bytes = rewriteReply(controller_.receivedFrames().back(), answer.bytes);
            pending_.insert(pending_.end(), answer.bytes.begin(), answer.bytes.end());
            hangUpPending_ = hangUpPending_ || answer.hangUp;
        }
        return true;
    }

    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        if (!pending_.empty()) {
            receivedBytes += pending_.size();
            into.insert(into.end(), pending_.begin(), pending_.end());
            pending_.clear();
            return ReceiveResult::Data;
        }
        if (hangUpPending_)
            open_ = hangUpPending_ = false;
        if (!open_)
            return ReceiveResult::Closed;
        time_ = std::max(time_, deadline);
        return ReceiveResult::Timeout;
    }

    LinkTime now() const override { return time_; }

    // Called with the request's number (1, 2, ...) before the Controller sees it.
    std::function<void(int request)> beforeAnswer;
    // Replaces a reply of the Controller.
    std::function<emulator::Bytes(const emulator::ReceivedFrame& request, const emulator::Bytes& reply)> rewriteReply;

    int opens = 0;
    int closes = 0;
    int requests = 0;
    std::size_t sentBytes = 0;
    std::size_t receivedBytes = 0;

private:
    emulator::ControllerEmulator& controller_;
    emulator::Bytes pending_;
    bool open_ = false;
    bool hangUpPending_ = false;
    LinkTime time_{};
};

}  // namespace zenod::testing
