#pragma once
// The result of one exchange with the Controller and the message that goes
// with it.

#include <optional>

#include "model/prompter.h"

namespace zenod {

enum class LinkStatus : int {
    Ok = 0,         // a well-formed reply arrived
    NoCable = 1,    // the link port is not open
    NoAnswer = 2,   // no complete reply in time, or the busy reply
    BadReply = 3,   // a reply arrived but is malformed or its checksum is wrong
    Cancelled = 4,  // the user pressed "Отмена"
};

inline constexpr const char* LinkErrorTitle = "Ошибка";
inline constexpr const char* NoCableText =
    "Выполнить команду не удалось!!!\nКонфигуратор не видит соединительного кабеля.";
inline constexpr const char* NoAnswerText = "Выполнить команду не удалось!!!\nДК не отвечает.";
// Six malformed replies in a row: the line or the Controller is faulty.
inline constexpr const char* BadReplyText = "Выполнить команду не удалось!!!\nДК отвечает с ошибками.";
inline constexpr const char* CancelledText =
    "Выполнить команду не удалось!!!\nОперация прервана пользователем";
inline constexpr const char* IncompatibleText = "конфигуратор не совместим с ДК!";

// The message shown when a session ends with this status; none for Ok.
std::optional<Message> linkStatusMessage(LinkStatus status);

// The message of a failure that is not a session status (no adapter found,
// incompatible Controller).
Message linkErrorMessage(const char* text);

}  // namespace zenod
