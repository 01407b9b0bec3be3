#pragma once
// Every text the Controller link shows the user: the messages of a
// session's end, of the configuration write and read, and the information
// about the Controller. The configurator, zenod-cli and the tests use these.

#include <string_view>

namespace zenod {

// --- Sessions ----------------------------------------------------------------

inline constexpr const char* NoCableText =
    "Выполнить команду не удалось!!!\nКонфигуратор не видит соединительного кабеля.";
inline constexpr const char* NoAnswerText = "Выполнить команду не удалось!!!\nДК не отвечает.";
// Six malformed replies in a row: the line or the Controller is faulty.
inline constexpr const char* BadReplyText = "Выполнить команду не удалось!!!\nДК отвечает с ошибками.";
inline constexpr const char* CancelledText =
    "Выполнить команду не удалось!!!\nОперация прервана пользователем";
inline constexpr const char* IncompatibleText = "конфигуратор не совместим с ДК!";

// --- Configuration write and read ----------------------------------------------

inline constexpr std::string_view CannotOpenFileText = "Выполнить команду не удалось!!!\nНевозможно открыть файл ";
inline constexpr std::string_view ReadTitle = "Читать из ДК";
inline constexpr std::string_view ReadQuestionText =
    "Считанная программа из ДК полностью сотрет текущею\nСохранить текущею программу в файл?";
inline constexpr std::string_view ReadDeclinedText = "Операция чтения из ДК отменена пользователем";
inline constexpr std::string_view ReadNotSavedText =
    "Чтение из ДК не выполнено:\nтекущую программу сохранить не удалось.";
inline constexpr std::string_view DamagedSizeText =
    "Выполнить команду не удалось!!!\nДК сообщил недопустимый размер программы: ";

// --- "Инф.о ДК" --------------------------------------------------------------

inline constexpr const char* ControllerInfoTitle = "Информация о ДК";
inline constexpr std::string_view InfoNameLine = "Название ДК........... Зенод";
inline constexpr std::string_view InfoModelLabel = "Модель.................. ";
inline constexpr std::string_view InfoFirmwareLabel = "Микропрограмма....... ";
inline constexpr std::string_view InfoClassLabel = "Класс совместимости.. ";

}  // namespace zenod
