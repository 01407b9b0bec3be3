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
// Replies kept coming that answered other requests than the one sent (a
// Controller that sends an answer twice), even after the requests were
// repeated.
inline constexpr const char* OutOfStepText =
    "Выполнить команду не удалось!!!\nДК отвечает не на те запросы: ответы приходят дважды или не по порядку.";
inline constexpr const char* CancelledText =
    "Выполнить команду не удалось!!!\nОперация прервана пользователем";
// Below the cable text: the port tried, where it came from, and why it failed.
inline constexpr std::string_view NoAdapterFoundText = "Адаптер ДК не найден среди последовательных портов компьютера.";
inline constexpr std::string_view PortTriedText = "Порт ";
inline constexpr std::string_view PortFromCommandLineText = "задан параметром --port";
inline constexpr std::string_view PortFromEnvironmentText = "задан переменной ZENOD_PORT";
inline constexpr std::string_view PortFromSearchText = "найден по адаптеру ДК";
inline constexpr std::string_view PortFromChoiceText = "выбран в поле «Порт ДК»";
// Below an adapter not found: the ports the search saw, and where to name one.
inline constexpr std::string_view PortsSeenText = "Последовательные порты компьютера: ";
inline constexpr std::string_view NoPortsSeenText = "Последовательных портов в компьютере нет.";
inline constexpr std::string_view CommandLinePortHintText =
    "Порт адаптера можно задать параметром --port или переменной ZENOD_PORT.";
inline constexpr const char* IncompatibleText = "конфигуратор не совместим с ДК!";

// --- Configuration write and read ----------------------------------------------

inline constexpr std::string_view CannotOpenFileText = "Выполнить команду не удалось!!!\nНевозможно открыть файл ";
inline constexpr std::string_view ReadTitle = "Читать из ДК";
inline constexpr std::string_view ReadQuestionText =
    "Считанная программа из ДК полностью сотрет текущею\nСохранить текущею программу в файл?";
inline constexpr std::string_view ReadDeclinedText = "Операция чтения из ДК отменена пользователем";
inline constexpr std::string_view ReadNotSavedText =
    "Чтение из ДК не выполнено:\nтекущую программу сохранить не удалось.";
// A read that stored a configuration not fit to run.
inline constexpr std::string_view ReadMixedText =
    "Конфигурация считана из ДК, но её части не подходят друг к другу:\n%1.";
inline constexpr std::string_view ReadRefusedText =
    "Конфигурация считана из ДК, но не проходит проверку:\n%1";
inline constexpr std::string_view ReadUnusableAdviceText =
    "Возможно, запись в ДК была прервана и ДК хранит смесь двух конфигураций.\n"
    "Не оставляйте ДК в таком состоянии: запишите в него проверенную конфигурацию.";
// Verify after write: the file whose region differs, and the position.
inline constexpr std::string_view VerifyFailedText = "Проверка после записи не пройдена!!!\nДК хранит не то, что записано из файла '";
inline constexpr std::string_view VerifyFailedOffsetText = "': первое отличие в байте ";
// Backup before write.
inline constexpr std::string_view BackupReadFailedText =
    "Запись в ДК не выполнена:\nне удалось прочитать конфигурацию ДК для резервной копии.\nВ ДК ничего не записано.";
inline constexpr std::string_view BackupSaveFailedText =
    "Запись в ДК не выполнена:\nне удалось сохранить резервную копию конфигурации ДК в файл ";
inline constexpr std::string_view WriteTitle = "Записать в ДК";
// What the Controller holds after a write that stopped early, added below
// the message of the stop.
inline constexpr std::string_view NothingWrittenText = "В ДК ничего не записано: в нём осталась прежняя конфигурация.";
inline constexpr std::string_view PartlyWrittenText =
    "Запись прервана: ДК может теперь хранить смесь прежней и новой конфигурации.";
inline constexpr std::string_view NotVerifiedText =
    "Конфигурация передана в ДК целиком, но не проверена: неизвестно, хранит ли ДК то, что записано.";
inline constexpr std::string_view DoNotLeaveText = "Не оставляйте ДК в таком состоянии: повторите запись.";
inline constexpr std::string_view RestoreBackupText =
    "Чтобы вернуть прежнюю конфигурацию, запишите в ДК её резервную копию:\n";
// The line of the error area after a write that stopped early (in place of
// the compile report, which told of a success).
inline constexpr std::string_view NothingWrittenLine = "Запись в ДК не выполнена: в ДК ничего не записано.";
inline constexpr std::string_view PartlyWrittenLine =
    "Запись в ДК прервана: ДК может хранить смесь прежней и новой конфигурации.";
inline constexpr std::string_view VerifyFailedLine =
    "Запись в ДК не прошла проверку: ДК хранит не то, что записано.";
inline constexpr std::string_view NotVerifiedLine =
    "Запись в ДК не проверена: ДК может хранить не то, что записано.";
inline constexpr std::string_view WrittenWithBackupText =
    "Конфигурация записана в ДК.\nПрежняя конфигурация ДК сохранена в файле ";
// Progress of a transfer: "Запись: 1234 из 5678 байт, осталось 0:42".
inline constexpr std::string_view ProgressBackupText = "Копия";
inline constexpr std::string_view ProgressWriteText = "Запись";
inline constexpr std::string_view ProgressVerifyText = "Проверка";
inline constexpr std::string_view ProgressReadText = "Чтение";
inline constexpr std::string_view ProgressOfText = " из ";
inline constexpr std::string_view ProgressBytesText = " байт";
inline constexpr std::string_view ProgressLeftText = ", осталось ";
inline constexpr std::string_view DamagedSizeText =
    "Выполнить команду не удалось!!!\nДК сообщил недопустимый размер программы: ";

// --- "Инф.о ДК" --------------------------------------------------------------

inline constexpr const char* ControllerInfoTitle = "Информация о ДК";
inline constexpr std::string_view InfoNameLine = "Название ДК........... Зенод";
inline constexpr std::string_view InfoModelLabel = "Модель.................. ";
inline constexpr std::string_view InfoFirmwareLabel = "Микропрограмма....... ";
inline constexpr std::string_view InfoClassLabel = "Класс совместимости.. ";

}  // namespace zenod

namespace zenod {

// --- Journal -----------------------------------------------------------------

// The "Событие" texts of event codes 1 .. 10, in code order (double spaces kept).
inline constexpr std::string_view JournalEventTexts[] = {
    "ППЗУ внешняя  выдает ошибочные данные",
    "Часы не отвечают",
    "ППЗУ процессора  выдает ошибочные данные",
    "В часах сбилось время",
    "Плата силовых ключей не отвечает",
    "Нет нагрузки",
    "Конфликт",
    "Работа ДК восстановлена после критической ошибки (сбой)",
    "Нормальный запуск ДК",
    "Установлена новая конфигурация",
};
// Codes 11 .. 19 have no text of their own: this text followed by the code.
inline constexpr std::string_view JournalOtherEventText = "Событие с кодом ";
// The "Время,дата" column of the clock events, whose date cannot be trusted.
inline constexpr std::string_view JournalUnknownDate = "??.??.????  ??:??:??";
inline constexpr std::string_view JournalBoardLabel = "Плата №";
inline constexpr std::string_view JournalColumnHeaders[] = {"Время,дата", "Канал", "Направление", "Событие"};
// The first line of a saved journal (the TABs are the file's own).
inline constexpr std::string_view JournalFileHeader = "Дата\t\tВремя\tКанал\tНаправление\tСобытие";
inline constexpr std::string_view SaveJournalTitle = "Сохранить журнал";
inline constexpr std::string_view JournalFilterName = "Файлы ";
inline constexpr std::string_view JournalFilterPattern = "*.txt";
inline constexpr std::string_view ConfirmSaveTitle = "Подтвердить сохранение";
inline constexpr std::string_view ReplaceFileQuestion = " уже существует.\nЗаменить?";

// --- Clock -------------------------------------------------------------------

// Weekday names 1 (Monday) .. 7 (Sunday).
inline constexpr std::string_view ClockWeekdayNames[] = {"Пн.", "Вт.", "Ср.", "Чт.", "Пт.", "Сб.", "Вс."};
// Appended to a clock text whose bytes do not form a valid date and time.
inline constexpr std::string_view InvalidClockMark = " (неверная дата)";
inline constexpr std::string_view ClockSynchronisedText = "Время синхронизировано";

// --- "Сервис" ------------------------------------------------------------------

inline constexpr std::string_view ServiceTitle = "Сервис";
inline constexpr std::string_view ServicePasswordPrompt = "Пароль";
// A text that is neither password (title "Внимание"); nothing is sent.
inline constexpr std::string_view WrongServicePasswordText = "Неверный пароль";
// After the Controller took service operation %1 (title "Сервис").
inline constexpr std::string_view ServiceDoneText = "ДК принял сервисную операцию %1.";
// Added after operation 1 when the journal read that follows it succeeded.
inline constexpr std::string_view ServiceJournalReadText = "Журнал ДК прочитан заново.";

}  // namespace zenod
