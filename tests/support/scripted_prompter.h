#pragma once
// A Prompter for tests: records every message and answers from a script.

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "model/prompter.h"

namespace zenod::testing {

class ScriptedPrompter : public Prompter {
public:
    std::vector<Message> shown;
    std::deque<Answer> answers;
    // Called with every message as it is shown, when set.
    std::function<void(const Message&)> onShow;

    Answer show(const Message& message) override
    {
        shown.push_back(message);
        if (onShow)
            onShow(message);
        if (message.buttons == MessageButtons::Ok)
            return Answer::Ok;
        if (answers.empty())
            throw std::logic_error("unexpected question: " + message.title + ": " + message.text);
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zenod::testing
