#pragma once
// The result of one exchange with the Controller and the message that goes
// with it.

#include <optional>

#include "link/link_texts.h"
#include "model/prompter.h"

namespace zenod {

enum class LinkStatus : int {
    Ok = 0,         // a well-formed reply arrived
    NoCable = 1,    // the link port is not open
    NoAnswer = 2,   // no complete reply in time, or the busy reply
    BadReply = 3,   // a reply arrived but is malformed or its checksum is wrong
    Cancelled = 4,  // the user pressed "Отмена"
    OutOfStep = 5,  // replies came that answered other requests (a reply sent twice)
};

// The message shown when a session ends with this status; none for Ok.
std::optional<Message> linkStatusMessage(LinkStatus status);

// The message of a failure that is not a session status (no adapter found,
// incompatible Controller).
Message linkErrorMessage(const char* text);

}  // namespace zenod
