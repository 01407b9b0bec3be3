#include "link/exchange_prompter.h"

namespace zenod {

ExchangePrompter::ExchangePrompter(Prompter& inner, std::function<void()> closeDialog)
    : inner_(inner), closeDialog_(std::move(closeDialog))
{
}

void ExchangePrompter::hold() { holding_ = true; }

void ExchangePrompter::release()
{
    holding_ = false;
    // A message shown may start nothing new, but take the list first anyway.
    const std::vector<Message> waiting = std::move(held_);
    held_.clear();
    for (const Message& message : waiting)
        inner_.show(message);
}

Answer ExchangePrompter::show(const Message& message)
{
    if (!holding_)
        return inner_.show(message);
    if (message.buttons == MessageButtons::Ok) {
        held_.push_back(message);
        return Answer::Ok;
    }
    // A question needs its answer now: the dialog goes first, then what
    // waited, then the question.
    if (closeDialog_)
        closeDialog_();
    release();
    return inner_.show(message);
}

}  // namespace zenod
