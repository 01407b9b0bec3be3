#pragma once
// The Controller link: opening the adapter's port with the check of the
// Controller, and the LinkSession that exchanges one request for one reply.
//
// Calling order of every Controller command:
//   openLink(); then for each request: beginRequest/addNumber/addByte/endRequest
//   on transmitBuffer(), exchange(), read reply() when the status is Ok;
//   finally closeLink() on every path (closeExchangeDialog does it).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frame.h"
#include "link_status.h"
#include "model/prompter.h"
#include "transport.h"

namespace zenod {

inline constexpr std::chrono::milliseconds AttemptTimeLimit{1000};
inline constexpr int MaxAttempts = 6;

enum class LinkOpenResult { Ready = 0, Failed = 1 };

// What the last session did, for tests and benchmarks.
struct SessionReport {
    LinkStatus status = LinkStatus::Ok;
    int attempts = 0;
    std::size_t frameLength = 0;  // wire bytes of the last reply frame
};

class Link {
public:
    // Gives the device to open: empty when no adapter is found.
    using PortLocator = std::function<std::string()>;

    Link(LinkTransport& transport, Prompter& prompter, PortLocator locator);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Finds and opens the port (or keeps the one already open) and checks
    // that the Controller is of the supported compatibility class. On Failed
    // the user has been told.
    LinkOpenResult openLink();
    // Closes the port if it is open.
    void closeLink();
    bool isOpen() const { return transport_.isOpen(); }

    TransmitBuffer& transmitBuffer() { return transmit_; }
    // Runs one LinkSession with the request in the transmit buffer and shows
    // the message of its final status.
    LinkStatus exchange();
    // The same without the message.
    LinkStatus runSession();
    // Sends Identify and exchanges it (reply: model, firmware, class).
    LinkStatus identify();

    const Reply& reply() const { return reply_; }
    const SessionReport& lastSession() const { return report_; }

    // The "Отмена" hook: takes effect once the attempt in progress has ended.
    void requestCancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

private:
    LinkStatus runAttempt();
    LinkStatus collectReply(LinkTime deadline);

    LinkTransport& transport_;
    Prompter& prompter_;
    PortLocator locator_;
    TransmitBuffer transmit_;
    Reply reply_;
    ReplyAssembler assembler_;
    std::vector<std::uint8_t> chunk_;
    SessionReport report_;
    bool cancelRequested_ = false;
};

// ZENOD_PORT when set, otherwise the adapter in this system's device map.
Link::PortLocator systemPortLocator();
// `device` when not empty, otherwise systemPortLocator().
Link::PortLocator portLocatorWithOverride(std::string device);

}  // namespace zenod
