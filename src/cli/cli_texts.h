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
