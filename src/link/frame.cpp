#include "frame.h"

#include <algorithm>

namespace zenod {

namespace {

void append(TransmitBuffer& buffer, std::uint8_t byte)
{
    buffer.bytes.push_back(byte);
    buffer.sum = static_cast<std::uint8_t>(buffer.sum + byte);
}

// Appends the start byte(s) of a frame whose code is `code`.
void appendStart(std::vector<std::uint8_t>& out, std::uint8_t code, FrameMarker start)
{
    out.push_back(wireByte(code & 0x0F, start));
    if (code > 0x0F)
        out.push_back(static_cast<std::uint8_t>((code & 0xF0) | markerValue(FrameMarker::HighNibble)));
}

void appendData(std::vector<std::uint8_t>& out, std::uint8_t value)
{
    out.push_back(wireByte(value & 0x0F, FrameMarker::DataLow));
    out.push_back(static_cast<std::uint8_t>((value & 0xF0) | markerValue(FrameMarker::HighNibble)));
}

std::uint8_t invertedSum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return static_cast<std::uint8_t>(~sum);
}

void appendChecksum(std::vector<std::uint8_t>& out, std::uint8_t checksum)
{
    out.push_back(wireByte(checksum & 0x0F, FrameMarker::ChecksumLow));
    out.push_back(static_cast<std::uint8_t>((checksum & 0xF0) | markerValue(FrameMarker::HighNibble)));
}

// Decodes the byte carried by the pair at `at` (low nibble, then high nibble).
std::uint8_t pairValue(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint8_t>((bytes[at] >> 4) | (bytes[at + 1] & 0xF0));
}

bool isDataPair(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return at + 1 < bytes.size() && hasMarker(bytes[at], FrameMarker::DataLow)
        && hasMarker(bytes[at + 1], FrameMarker::HighNibble);
}

}  // namespace

void beginRequest(TransmitBuffer& buffer, std::uint8_t code)
{
    buffer.bytes.clear();
    buffer.sum = 0;
    std::vector<std::uint8_t> start;
    appendStart(start, code, FrameMarker::RequestStart);
    for (std::uint8_t b : start)
        append(buffer, b);
}

void addNumber(TransmitBuffer& buffer, std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    append(buffer, wireByte(bits & 0x0F, FrameMarker::NumberStart));
    if (value < 0)
        return;
    int digits = 1;
    for (int d = 1; d < MaxNumberDigits; ++d) {
        if ((bits >> (4 * d)) != 0)
            digits = d + 1;
    }
    for (int d = 1; d < digits; ++d)
        append(buffer, wireByte((bits >> (4 * d)) & 0x0F, FrameMarker::HighNibble));
}

void addByte(TransmitBuffer& buffer, std::uint8_t value)
{
    append(buffer, wireByte(value & 0x0F, FrameMarker::DataLow));
    append(buffer, static_cast<std::uint8_t>((value & 0xF0) | markerValue(FrameMarker::HighNibble)));
}

void endRequest(TransmitBuffer& buffer)
{
    appendChecksum(buffer.bytes, static_cast<std::uint8_t>(~buffer.sum));
    buffer.sum = 0;
}

void writeRequest(TransmitBuffer& tx, std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data)
{
    beginRequest(tx, code);
    addNumber(tx, number);
    for (std::uint8_t b : data)
        addByte(tx, b);
    endRequest(tx);
}

std::vector<std::uint8_t> buildRequest(std::uint8_t code, std::int64_t number,
                                       std::span<const std::uint8_t> data)
{
    TransmitBuffer buffer;
    writeRequest(buffer, code, number, data);
    return std::move(buffer.bytes);
}

std::vector<std::uint8_t> buildReply(std::uint8_t code, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out;
    appendStart(out, code, FrameMarker::ReplyStart);
    for (std::uint8_t b : data)
        appendData(out, b);
    appendChecksum(out, invertedSum(out));
    return out;
}

LinkStatus parseReply(std::span<const std::uint8_t> received, Reply& reply)
{
    reply.replyLength = 0;
    reply.replyData.fill(0);
    const std::size_t n = received.size();
    if (n < 4)
        return LinkStatus::BadReply;
    if (!hasMarker(received[n - 2], FrameMarker::ChecksumLow)
        || !hasMarker(received[n - 1], FrameMarker::HighNibble)
        || pairValue(received, n - 2) != invertedSum(received.first(n - 2)))
        return LinkStatus::BadReply;
    if (!hasMarker(received[0], FrameMarker::ReplyStart))
        return LinkStatus::BadReply;

    std::uint8_t code = received[0] >> 4;
    std::size_t p = 1;
    if (hasMarker(received[1], FrameMarker::HighNibble)) {
        code = static_cast<std::uint8_t>(code | (received[1] & 0xF0));
        p = 2;
    }
    reply.replyCode = code;
    if (!isDataPair(received, p))
        return LinkStatus::BadReply;
    std::uint8_t length = 0;
    do {
        if (length == ReplyDataCapacity || p + 2 > ReceiveCapacity) {
            reply.replyData.fill(0);
            return LinkStatus::BadReply;
        }
        reply.replyData[length++] = pairValue(received, p);
        p += 2;
    } while (isDataPair(received, p));
    reply.replyLength = length;
    return LinkStatus::Ok;
}

std::optional<Request> parseRequest(std::span<const std::uint8_t> wire)
{
    const std::size_t n = wire.size();
    if (n < 4 || !hasMarker(wire[0], FrameMarker::RequestStart) || !hasMarker(wire[n - 2], FrameMarker::ChecksumLow)
        || !hasMarker(wire[n - 1], FrameMarker::HighNibble) || pairValue(wire, n - 2) != invertedSum(wire.first(n - 2)))
        return std::nullopt;
    const std::span<const std::uint8_t> body = wire.first(n - 2);
    Request request;
    request.code = static_cast<std::uint8_t>(body[0] >> 4);
    std::size_t p = 1;
    if (p < body.size() && hasMarker(body[p], FrameMarker::HighNibble))
        request.code = static_cast<std::uint8_t>(request.code | (body[p++] & 0xF0));
    if (p >= body.size() || !hasMarker(body[p], FrameMarker::NumberStart))
        return std::nullopt;
    request.number = body[p++] >> 4;
    for (int digit = 1; digit < MaxNumberDigits && p < body.size() && hasMarker(body[p], FrameMarker::HighNibble);
         ++digit)
        request.number |= static_cast<std::uint64_t>(body[p++] >> 4) << (4 * digit);
    for (; isDataPair(body, p); p += 2)
        request.data.push_back(pairValue(body, p));
    if (p != body.size() || request.data.empty())
        return std::nullopt;
    return request;
}

bool isBusyReply(const Reply& reply, std::size_t frameLength)
{
    return reply.replyCode == 3 && frameLength == 5 && reply.replyLength == 1 && reply.replyData[0] == 0;
}

void ReplyAssembler::reset()
{
    count_ = 0;
    inFrame_ = false;
    checksumSeen_ = false;
}

FrameState ReplyAssembler::push(std::uint8_t byte, Reply& reply)
{
    if (hasMarker(byte, FrameMarker::ReplyStart)) {
        count_ = 0;
        inFrame_ = true;
        checksumSeen_ = false;
    }
    if (!inFrame_)
        return FrameState::NeedMore;  // noise before a reply start
    if (count_ == ReceiveCapacity)
        --count_;  // an over-long frame keeps overwriting its last byte
    bytes_[count_++] = byte;
    if (hasMarker(byte, FrameMarker::ChecksumLow)) {
        checksumSeen_ = true;
        return FrameState::NeedMore;
    }
    if (!checksumSeen_ || !hasMarker(byte, FrameMarker::HighNibble))
        return FrameState::NeedMore;
    inFrame_ = false;
    return parseReply(frame(), reply) == LinkStatus::Ok ? FrameState::Valid : FrameState::Invalid;
}

}  // namespace zenod
