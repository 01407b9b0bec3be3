#pragma once
// The texts the file commands show, in one place for the configurator, the
// command-line tool and the tests.

#include <string>
#include <string_view>

#include "model/prompter.h"
#include "project/project_file.h"

namespace zenod {

inline constexpr std::string_view WriteErrorText = "При записи произошла ошибка.\nФайл сохранить не удалось.\n";
// Below the file's path in a failed write: why, as far as the disk shows.
inline constexpr std::string_view FolderMissingText = "Папка для файла не существует.";
inline constexpr std::string_view TargetIsFolderText = "Под этим именем уже есть папка.";
inline constexpr std::string_view TargetReadOnlyText = "Файл защищён от записи.";
inline constexpr std::string_view FolderNotWritableText = "Нет права на запись в эту папку.";
inline constexpr std::string_view DiskFullText = "На диске не хватает места.";
inline constexpr std::string_view DiskWriteErrorText = "Ошибка записи на диск.";
inline constexpr std::string_view ReplaceFailedText = "Прежний файл занят другой программой.";
inline constexpr std::string_view ReadErrorText = "При чтении произошла ошибка.\nФайл открыть не удалось.\n\n";
inline constexpr std::string_view FormatErrorText = "Формат файла не поддерживается";
inline constexpr std::string_view TooLargeFileText =
    "При чтении произошла ошибка.\nФайл слишком большой для файла проекта (больше 64 МБ).";
// What a file cut short means; the configurator adds its advice (the
// command-line tool, which does not save over the file, does not).
inline constexpr std::string_view TruncatedFileFacts =
    "Файл проекта неполный: он обрывается раньше, чем положено.\nНедостающие данные заменены нулями.";
inline constexpr std::string_view TruncatedFileAdvice =
    "Проверьте конфигурацию, прежде чем сохранять её поверх исходного файла.";
// The configurator's warning about a file cut short.
std::string truncatedFileText();
inline constexpr std::string_view NewProjectTitle = "Создать";
inline constexpr std::string_view NewProjectQuestion = "Созданная  программа полностью заменит текущую!\nПродолжить?";
inline constexpr std::string_view OpenProjectTitle = "Чтение файла";
inline constexpr std::string_view OpenProjectQuestion = "Загруженная программа полностью заменит текущую!\nПродолжить?";
inline constexpr std::string_view OverwriteTitle = "Подтвердить сохранение";
inline constexpr std::string_view OverwriteQuestionTail = " уже существует.\nЗаменить?";
// The same when the project there has a safety companion file beside it.
inline constexpr std::string_view OverwriteWithSafetyQuestionTail =
    " уже существует.\nЗаменить его и его таблицы безопасности?";
inline constexpr std::string_view ExitTitle = "Выход";
inline constexpr std::string_view ExitQuestion = "файл не был сохранен. Сохранить его сейчас?";
inline constexpr std::string_view OpenDialogTitle = "Открыть";
inline constexpr std::string_view SaveDialogTitle = "Сохранить";
// The main window's title, and what stands between it and the file's name.
inline constexpr std::string_view ProgramTitle = "Конфигуратор ДК 'Зенод'";
inline constexpr std::string_view TitleSeparator = "  -  ";

// Why a safety companion file was not read. %1 a key or list name, %2 the
// entry as written, further markers as noted.
namespace safetytext {
inline constexpr std::string_view NotNumbers = "в списке \"%1\" запись %2 не из %3 чисел";
inline constexpr std::string_view NotWholeNumbers = "в списке \"%1\" запись %2 не из целых чисел";
inline constexpr std::string_view DirectionRange = "в списке \"%1\" запись %2: направления нумеруются от 1 до %3";
inline constexpr std::string_view SecondsRange = "в списке \"%1\" запись %2: время от 0 до %3 с";
inline constexpr std::string_view NotAList = "\"%1\" не список";
inline constexpr std::string_view SelfConflict = "в списке \"%1\" запись %2: направление не конфликтует само с собой";
inline constexpr std::string_view NoConflict = "в списке \"%1\" запись %2: направления %3 и %4 не конфликтуют";
inline constexpr std::string_view TwoIntergreens = "в списке \"%1\" два разных времени от %2 к %3";
inline constexpr std::string_view TwoMinGreens = "в списке \"%1\" два разных времени для направления %2";
inline constexpr std::string_view NotJson = "это не текст JSON.";
inline constexpr std::string_view TooDeep = "вложенность глубже %1 уровней: файл повреждён.";
inline constexpr std::string_view TooManyKeys = "в нём больше %1 ключей: файл повреждён.";
inline constexpr std::string_view NotADigest = "\"%1\" не сумма SHA-256 из 64 шестнадцатеричных цифр.";
inline constexpr std::string_view NotOurFormat = "в нём нет \"%1\": \"%2\".";
inline constexpr std::string_view NoVersion = "в нём нет номера версии \"%1\".";
inline constexpr std::string_view UnknownVersion = "версия %1 этой программе не известна.";
inline constexpr std::string_view TooLarge = "файл слишком большой.";
inline constexpr std::string_view CannotOpen = "файл не открывается.";
// Any companion that names another project file (%1 the key).
inline constexpr std::string_view OtherProject =
    "он сохранён вместе с другой версией файла проекта (сумма \"%1\" не совпадает с файлом проекта рядом); "
    "похоже, сохранение было прервано, и таблицы могут не относиться к этому проекту.";
// The geometry of the intergreen calculation. %1 the key, %2 the entry as written.
inline constexpr std::string_view GeometryNotObject = "\"%1\" не объект";
inline constexpr std::string_view GeometryBadEntry = "в \"geometry\" запись \"%1\" %2 не по форме";
inline constexpr std::string_view GeometryUnknownName = "в \"geometry\" у \"%1\" значение %2 не известно";
inline constexpr std::string_view GeometryBadNumber = "в \"geometry\" у \"%1\" значение %2 не допустимо";
inline constexpr std::string_view GeometryTwice = "в \"geometry\" в списке \"%1\" запись %2 повторяется";
}  // namespace safetytext

// Why a traffic companion file was not read. %1 where (a list, a direction
// or a program), further markers as noted. The common ones are safetytext's.
namespace traffictext {
inline constexpr std::string_view Direction = "направление %1";
inline constexpr std::string_view Program = "программа %1";
inline constexpr std::string_view EntryShape = "в списке \"%1\" запись %2 не вида [номер, {…}]";
inline constexpr std::string_view ProgramRange = "в списке \"%1\" запись %2: потоки задаются программам от 4 до %3";
inline constexpr std::string_view Twice = "в списке \"%1\" номер %2 назван дважды";
inline constexpr std::string_view NotNumber = "%1: \"%2\" — не число";
inline constexpr std::string_view Range = "%1: \"%2\" %3 — допустимо от %4 до %5";
inline constexpr std::string_view CycleShape =
    "%1: \"%2\" %3 — нужны [наименьший, наибольший] цикл в целых секундах от 1 до %4, наименьший не больше наибольшего";
inline constexpr std::string_view Approaches = "\"%1\": нужно от 1 до %2 разных непустых названий не длиннее %3 байт";
inline constexpr std::string_view UnknownApproach = "%1: \"%2\" %3 — такого подхода нет в \"approaches\"";
inline constexpr std::string_view UnknownMovement = "%1: \"%2\" %3 — движения: left, straight, right, uturn";
}  // namespace traffictext

// A project opened without its safety companion file (%1 its path, %2 why).
inline constexpr std::string_view SafetyReadFailureTemplate =
    "Файл таблиц безопасности %1 не прочитан: %2\n"
    "Пока файл не исправлен или не отброшен явно, проект не проходит проверку, а компиляция и запись в ДК "
    "отказываются.";
// A damaged companion file kept before the save replaced it (%1 the copy).
inline constexpr std::string_view SafetyKeptCopyTemplate =
    "Прежний файл таблиц безопасности не читался как таковой; его копия сохранена: %1";
// A project opened without its traffic companion file (%1 its path, %2 why).
inline constexpr std::string_view TrafficReadFailureTemplate =
    "Файл транспортных потоков %1 не прочитан: %2\n"
    "Проект открыт без интенсивностей движения. Файл не будет заменён без сохранения его копии.";
// A damaged traffic companion file kept before the save replaced it (%1 the copy).
inline constexpr std::string_view TrafficKeptCopyTemplate =
    "Прежний файл транспортных потоков не читался как таковой; его копия сохранена: %1";
// The message for a companion file that could not be read (status neither Ok nor Absent).
std::string trafficReadFailureText(const std::filesystem::path& projectPath, const ProjectReadResult& result);
std::string trafficKeptCopyText(const std::filesystem::path& copy);
std::string safetyReadFailureText(const std::filesystem::path& projectPath, const ProjectReadResult& result);
std::string safetyKeptCopyText(const std::filesystem::path& copy);
// A readable companion of another project replaced by empty tables (%1 the copy).
inline constexpr std::string_view CompanionReplacedCopyTemplate =
    "Прежний файл таблиц безопасности заменён пустым; его копия сохранена: %1";
inline constexpr std::string_view TrafficReplacedCopyTemplate =
    "Прежний файл транспортных потоков заменён пустым; его копия сохранена: %1";
// The message for every copy kept aside by a save.
std::string keptCompanionText(const KeptCompanion& kept);

// The text of a file that could not be written: WriteErrorText, the path
// and, when the disk shows it, the cause.
std::string writeFailureText(const std::filesystem::path& file, ProjectWriteStatus status, std::size_t bytes);

// The message for a project file that could not be read.
std::string_view readFailureText(ProjectReadStatus status);

}  // namespace zenod
