#pragma once
// The byte pipe under a LinkSession: the serial port in the configurator,
// a scripted fake in tests.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zenod {

using LinkClock = std::chrono::steady_clock;
using LinkTime = LinkClock::time_point;

enum class ReceiveResult {
    Data,     // at least one byte was appended
    Timeout,  // the deadline passed with nothing new
    Closed,   // the port is not (or no longer) open
};

class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // Opens the device with the link's line settings; false when it cannot.
    virtual bool open(const std::string& device) = 0;
    // The system's reason why the last open failed, in the user's words
    // ("не существует", ...); empty when it gave none.
    virtual std::string openFailureReason() const { return {}; }
    // The system's reason why an open port failed or closed during a
    // command ("устройство отключено", ...); empty when it gave none.
    virtual std::string lineFailureReason() const { return {}; }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Drops bytes that arrived before the next request (late or stray
    // replies); true when there were any.
    virtual bool discardInput() = 0;
    // Queues the bytes for sending; false when the port cannot take them.
    virtual bool send(std::span<const std::uint8_t> bytes) = 0;
    // Appends whatever has arrived; when nothing has, waits without spinning
    // until bytes arrive, the port closes or the deadline passes. Keeps the
    // user interface responsive while it waits.
    virtual ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) = 0;
    virtual LinkTime now() const = 0;
};

}  // namespace zenod
