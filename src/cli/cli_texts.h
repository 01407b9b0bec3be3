#pragma once
// The texts zenod-cli shows of its own; the messages it shares with the
// configurator come from the subsystems' text headers.

#include <string_view>

namespace zenod::cli {

inline constexpr std::string_view ImageFolderNotMadeText = "Папку для файлов образа создать не удалось.";
inline constexpr std::string_view MixedImageSetText =
    "Файлы образа в папке %1 не составляют одного набора:\n%2.\nПроект не создан.";
inline constexpr std::string_view ImageFileNotWrittenText = "Файл образа записать не удалось.";
inline constexpr std::string_view TraceNotWrittenText = "Файл трассировки создать не удалось.";
// zenod-cli safety: the companion file it needs, named on the next line.
inline constexpr std::string_view SafetyFileMissingText = "Файла таблиц безопасности нет.";
// %1 why it does not read.
inline constexpr std::string_view SafetyFileUnreadTemplate = "Файл таблиц безопасности не прочитан: %1";
// zenod-cli timing: the traffic companion file it needs, named on the next line.
inline constexpr std::string_view TrafficFileMissingText = "Файла транспортных потоков нет.";
inline constexpr std::string_view TrafficFileUnreadTemplate = "Файл транспортных потоков не прочитан: %1";
inline constexpr std::string_view TimingProgramNumberText = "Номер программы: от 4 до 16.";
// %1 the program.
inline constexpr std::string_view NoFlowsForProgramTemplate = "В файле транспортных потоков нет программы № %1.";
inline constexpr std::string_view NoFlowsText = "В файле транспортных потоков нет ни одной программы.";
// The title of a note on standard error that is neither an error nor a warning.
inline constexpr std::string_view NoteTitle = "Примечание";
// check, compile, write --without-safety: the tables are left out on purpose.
inline constexpr std::string_view WithoutSafetyNote =
    "Таблицы безопасности не используются (--without-safety): конфликты, промежуточные времена и минимальные "
    "зелёные не проверяются.";
// After the line naming a companion file that did not read (check, compile, write).
inline constexpr std::string_view SafetyUnreadAdvice =
    "Исправьте файл или запустите команду с --without-safety, чтобы продолжить без таблиц безопасности.";
inline constexpr std::string_view OutputLostText = "При записи произошла ошибка.\nЗаписать в стандартный вывод не удалось.";

}  // namespace zenod::cli

namespace zenod::cli {

inline constexpr std::string_view EmptyPasswordText = "Пароль не может быть пустым. Ничего не сохранено.";
inline constexpr std::string_view PasswordNotUtf8Text =
    "Пароль не в кодировке UTF-8: его нельзя было бы ввести. Ничего не сохранено.";
inline constexpr std::string_view PasswordTooLongText = "Пароль длиннее %1 символов. Ничего не сохранено.";
inline constexpr std::string_view PasswordControlCharacterText =
    "В пароле есть управляющие символы: его нельзя было бы ввести. Ничего не сохранено.";
inline constexpr std::string_view PasswordNotStoredText = "При записи произошла ошибка.\nПароль сохранить не удалось.";
inline constexpr std::string_view WrongServiceOperationText = "Операция сервиса: 1 или 2.";
inline constexpr std::string_view JournalNotWrittenText = "Файл журнала записать не удалось: ";

}  // namespace zenod::cli

namespace zenod::cli {

// zenod-cli simulate: what it refuses on its command line. The value as given
// follows the option's text; then the line of what is expected.
inline constexpr std::string_view SimulateStartText = "Неверное значение --start: ";
inline constexpr std::string_view SimulateStartFormText = "Укажите дату и время в виде ГГГГ-ММ-ДД ЧЧ:ММ:СС.";
inline constexpr std::string_view SimulateSecondsText = "Неверное значение --seconds: ";
inline constexpr std::string_view SimulateSecondsFormText = "Укажите целое число секунд от 0 до 2147483647.";
inline constexpr std::string_view SimulateCallText = "Неверное значение --call: ";
inline constexpr std::string_view SimulateCallFormText =
    "Укажите номер кнопки ТВП (1 или 2) и секунду нажатия (от 1) через @, например 1@5.";
// A call after the last simulated second: "%1" the call as given, "%2" the seconds simulated.
inline constexpr std::string_view SimulateCallLateText =
    "Вызов --call %1 позже последней моделируемой секунды (--seconds %2).\n"
    "Укажите секунду вызова не больше --seconds.";
// After every refusal, before the command's help invocation.
inline constexpr std::string_view SimulateHelpHintText = "Подробнее: ";

// A wrong command line, as the tool's parser finds it; after it HelpHintText
// and the help's command ("zenod-cli check --help").
inline constexpr std::string_view HelpHintText = "Подробнее: ";
inline constexpr std::string_view MissingArgumentsText = "Не хватает аргументов.";
inline constexpr std::string_view UnexpectedArgumentText = "Лишний аргумент: %1";
inline constexpr std::string_view NoCommandText = "Команда не задана.";
inline constexpr std::string_view UnknownCommandText = "Неизвестная команда: %1";
// zenod-cli sumo without its action, or with one it does not know (%1).
inline constexpr std::string_view NoSumoActionText = "Не задано действие (export, import-csv или evaluate).";
inline constexpr std::string_view UnknownSumoActionText = "Неизвестное действие: %1";
inline constexpr std::string_view UnknownOptionText = "Неизвестный параметр «%1»";
inline constexpr std::string_view UnknownOptionsText = "Неизвестные параметры: %1";
inline constexpr std::string_view MissingValueText = "Не задано значение параметра «%1»";
inline constexpr std::string_view UnexpectedValueText = "Параметр «%1» не принимает значения";

}  // namespace zenod::cli
