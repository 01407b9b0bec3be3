#include "link_status.h"

#include <array>

namespace zenod {

namespace {

struct StatusText {
    LinkStatus status;
    const char* text;  // nullptr: nothing is shown
};

constexpr std::array<StatusText, 6> StatusTexts{{
    {LinkStatus::Ok, nullptr},
    {LinkStatus::NoCable, NoCableText},
    {LinkStatus::NoAnswer, NoAnswerText},
    {LinkStatus::BadReply, BadReplyText},
    {LinkStatus::Cancelled, CancelledText},
    {LinkStatus::OutOfStep, OutOfStepText},
}};

}  // namespace

Message linkErrorMessage(const char* text)
{
    return {std::string(ErrorTitle), text, MessageIcon::Error, MessageButtons::Ok};
}

std::optional<Message> linkStatusMessage(LinkStatus status)
{
    for (const StatusText& entry : StatusTexts) {
        if (entry.status == status && entry.text != nullptr)
            return linkErrorMessage(entry.text);
    }
    return std::nullopt;
}

}  // namespace zenod
