#pragma once
// The frame trace of a link, for diagnosing a line in the field: one line
// for every frame sent and received and for the outcome of every attempt,
// each with the milliseconds since the trace began:
//     1042 > 02 #42 0A 0B 0C        a request: code, number, data bytes (hex)
//     1051 < 02 00                  a reply: code, data bytes
//     1051 < bad 55 02 ...          a malformed reply: its bytes
//     1051 = ok                     the attempt's outcome: ok, busy, bad
//                                   checksum, timeout, short or second
//                                   frame; ", retry" when another attempt
//                                   follows
//     1051 = waiting bytes          before a request or after the last
//                                   reply of a stage: the replies may be
//                                   out of step with the requests
// Plain C++: the lines go to a function the owner gives (a file in zenod-cli
// and the window).

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "link/link_status.h"

namespace zenod {

using FrameTraceSink = std::function<void(std::string_view line)>;

enum class AttemptOutcome {
    Ok,
    Busy,
    BadChecksum,
    Timeout,
    Short,        // a well-formed reply with fewer data bytes than asked for
    SecondFrame,  // more bytes came right behind the reply: it may answer an earlier request
};

std::string_view attemptOutcomeText(AttemptOutcome outcome);

// "1042 > 02 #42 0A 0B 0C"
std::string traceRequestLine(std::chrono::milliseconds at, std::uint8_t code, std::uint64_t number,
                             std::span<const std::uint8_t> data);
// "1051 < 02 00"
std::string traceReplyLine(std::chrono::milliseconds at, std::uint8_t code, std::span<const std::uint8_t> data);
// "1051 < bad 55 02 ..."
std::string traceBadFrameLine(std::chrono::milliseconds at, std::span<const std::uint8_t> frame);
// "1051 = timeout, retry"
std::string traceOutcomeLine(std::chrono::milliseconds at, AttemptOutcome outcome, bool retry);
// "1051 = waiting bytes"
std::string traceWaitingBytesLine(std::chrono::milliseconds at);

}  // namespace zenod
