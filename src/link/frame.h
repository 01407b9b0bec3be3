#pragma once
// The nibble-coded frames of the Controller link. Every wire byte carries four
// bits of payload in its high nibble and a FrameMarker in its low nibble.
// Everything here is a pure function over bytes: no I/O, no clock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link_status.h"

namespace zenod {

enum class FrameMarker : std::uint8_t {
    RequestStart = 1,  // low nibble of the command code
    ReplyStart = 2,    // low nibble of the reply code
    NumberStart = 3,   // lowest nibble of a number field
    DataLow = 4,       // low nibble of a data byte
    ChecksumLow = 5,   // low nibble of the checksum
    HighNibble = 6,    // next higher nibble of the field begun before
};

constexpr std::uint8_t markerValue(FrameMarker marker) { return static_cast<std::uint8_t>(marker); }
constexpr bool hasMarker(std::uint8_t wireByte, FrameMarker marker)
{
    return (wireByte & 0x0F) == markerValue(marker);
}
// The wire byte carrying `nibble` (0..15) with `marker`.
constexpr std::uint8_t wireByte(unsigned nibble, FrameMarker marker)
{
    return static_cast<std::uint8_t>(((nibble & 0x0F) << 4) | markerValue(marker));
}

inline constexpr std::size_t ReceiveCapacity = 100;   // longest reply kept
inline constexpr std::size_t ReplyDataCapacity = 51;  // decoded reply bytes
inline constexpr int MaxNumberDigits = 8;             // hex digits of a number field
inline constexpr std::size_t MaxRequestData = 41;     // data bytes of the longest request
inline constexpr std::size_t MaxRequestBytes = 93;    // wire bytes of the longest request

// The request being built: its wire bytes and the running 8-bit sum.
struct TransmitBuffer {
    std::vector<std::uint8_t> bytes;
    std::uint8_t sum = 0;
};

// Empties the buffer and appends the start byte(s) of command `code`.
void beginRequest(TransmitBuffer& buffer, std::uint8_t code);
// Appends a number field: lowest nibble first, up to the highest non-zero
// nibble, at most eight nibbles; a negative value sends its lowest nibble only.
void addNumber(TransmitBuffer& buffer, std::int64_t value);
// Appends one data byte as its low and high nibble.
void addByte(TransmitBuffer& buffer, std::uint8_t value);
// Appends the checksum pair (inverted sum of every byte so far).
void endRequest(TransmitBuffer& buffer);

// The whole request frame in one call, into the transmit buffer.
void writeRequest(TransmitBuffer& tx, std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data);
// The same as bytes.
std::vector<std::uint8_t> buildRequest(std::uint8_t code, std::int64_t number,
                                       std::span<const std::uint8_t> data);

// The decoded reply of the last exchange. Bytes of replyData at and beyond
// replyLength are zero.
struct Reply {
    std::uint8_t replyCode = 0;
    std::array<std::uint8_t, ReplyDataCapacity> replyData{};
    std::uint8_t replyLength = 0;

    std::span<const std::uint8_t> data() const { return {replyData.data(), replyLength}; }
};

// Checks and decodes one received reply frame (from its ReplyStart byte to its
// checksum pair). Returns Ok or BadReply; on BadReply the reply holds no data.
LinkStatus parseReply(std::span<const std::uint8_t> received, Reply& reply);

// The Controller's "busy" answer: reply code 3 with the single data byte 0,
// five wire bytes in all. It counts as no answer.
bool isBusyReply(const Reply& reply, std::size_t frameLength);

// A request as the Controller takes it apart.
struct Request {
    std::uint8_t code = 0;
    std::uint64_t number = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const Request&) const = default;
};

// Checks and decodes one request frame (from its RequestStart byte to its
// checksum pair): the start byte(s), a number field of one to eight nibbles,
// at least one data pair, the checksum pair and nothing else. Nothing when
// any of it is wrong. The emulator and tests use this; the configurator only
// builds requests.
std::optional<Request> parseRequest(std::span<const std::uint8_t> wire);

// Builds a reply frame as the Controller sends it (the emulator and tests use
// this; the configurator only parses replies).
std::vector<std::uint8_t> buildReply(std::uint8_t code, std::span<const std::uint8_t> data);

// The state of a frame being received, after one more byte.
enum class FrameState {
    NeedMore,  // no complete frame yet
    Valid,     // a complete frame that parsed; the reply is filled
    Invalid,   // a complete frame that did not parse (BadReply)
};

// Collects reply bytes as they arrive. Bytes before a ReplyStart are
// discarded; every ReplyStart starts the frame afresh. A frame is complete
// when a HighNibble byte follows a ChecksumLow byte seen since the frame's
// start. A frame longer than ReceiveCapacity keeps overwriting its last byte
// and then fails its checksum.
class ReplyAssembler {
public:
    void reset();
    FrameState push(std::uint8_t byte, Reply& reply);
    // The bytes of the current (or just completed) frame.
    std::span<const std::uint8_t> frame() const { return {bytes_.data(), count_}; }

private:
    std::array<std::uint8_t, ReceiveCapacity> bytes_{};
    std::size_t count_ = 0;
    bool inFrame_ = false;
    bool checksumSeen_ = false;
};

}  // namespace zenod
