#pragma once
// File dialogs that answer from a script and remember what they were asked.

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "dialogs/file_dialogs.h"

namespace zenod::testing {

class ScriptedFileDialogs : public ProjectFileDialogs {
public:
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        return next(openAnswers, "open");
    }
    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        return next(saveAnswers, "save");
    }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& answers, const char* which)
    {
        if (answers.empty())
            throw std::logic_error(std::string("unexpected ") + which + " dialog");
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace zenod::testing
