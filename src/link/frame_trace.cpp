#include "frame_trace.h"

#include <cstdio>

namespace zenod {

namespace {

void appendHex(std::string& into, std::span<const std::uint8_t> bytes)
{
    char text[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(text, sizeof text, " %02X", byte);
        into += text;
    }
}

std::string stamp(std::chrono::milliseconds at) { return std::to_string(at.count()); }

}  // namespace

std::string_view attemptOutcomeText(AttemptOutcome outcome)
{
    switch (outcome) {
    case AttemptOutcome::Ok: return "ok";
    case AttemptOutcome::Busy: return "busy";
    case AttemptOutcome::BadChecksum: return "bad checksum";
    case AttemptOutcome::Timeout: return "timeout";
    case AttemptOutcome::Short: return "short";
    case AttemptOutcome::SecondFrame: return "second frame";
    }
    return "?";
}

std::string traceRequestLine(std::chrono::milliseconds at, std::uint8_t code, std::uint64_t number,
                             std::span<const std::uint8_t> data)
{
    std::string line = stamp(at) + " >";
    const std::uint8_t codeByte[] = {code};
    appendHex(line, codeByte);
    line += " #" + std::to_string(number);
    appendHex(line, data);
    return line;
}

std::string traceReplyLine(std::chrono::milliseconds at, std::uint8_t code, std::span<const std::uint8_t> data)
{
    std::string line = stamp(at) + " <";
    const std::uint8_t codeByte[] = {code};
    appendHex(line, codeByte);
    appendHex(line, data);
    return line;
}

std::string traceBadFrameLine(std::chrono::milliseconds at, std::span<const std::uint8_t> frame)
{
    std::string line = stamp(at) + " < bad";
    appendHex(line, frame);
    return line;
}

std::string traceOutcomeLine(std::chrono::milliseconds at, AttemptOutcome outcome, bool retry)
{
    return stamp(at) + " = " + std::string(attemptOutcomeText(outcome)) + (retry ? ", retry" : "");
}

std::string traceWaitingBytesLine(std::chrono::milliseconds at) { return stamp(at) + " = waiting bytes"; }

}  // namespace zenod
