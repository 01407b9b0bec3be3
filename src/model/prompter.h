#pragma once
// Every message the user sees goes through this interface: message boxes in
// the configurator, standard error in the command-line tool, a script in tests.

#include <string>
#include <string_view>
#include <vector>

namespace zenod {

// The titles of the messages that are not questions: link and file errors,
// and refusals.
inline constexpr std::string_view ErrorTitle = "Ошибка";
inline constexpr std::string_view WarningTitle = "Внимание";

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    std::string title;  // UTF-8
    std::string text;   // UTF-8, shown exactly as given
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // Texts of the buttons in place of the usual ones, in the order Yes, No,
    // Cancel (or Ok); empty: the usual ones.
    std::vector<std::string> buttonTexts = {};
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message and returns the user's answer. Closing a question
    // without choosing answers Cancel (Yes/No/Cancel) or No (Yes/No).
    virtual Answer show(const Message& message) = 0;

    void tell(std::string title, std::string text, MessageIcon icon)
    {
        show({std::move(title), std::move(text), icon, MessageButtons::Ok});
    }
    Answer ask(std::string title, std::string text, MessageIcon icon, MessageButtons buttons)
    {
        return show({std::move(title), std::move(text), icon, buttons});
    }
};

}  // namespace zenod
