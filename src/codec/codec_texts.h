#pragma once
// The texts of a compilation: the size report the error list shows and the
// refusal of images that do not fit into the Controller.

#include <string_view>

namespace zenod {

inline constexpr std::string_view CompiledText = "Программа скомпилирована успешно";
inline constexpr std::string_view CodeSizeText = "Размер сгенерированного кода сост.:";
inline constexpr std::string_view ExternalSizeLabel = "Под внешнею EEPROM ";
inline constexpr std::string_view InternalSizeLabel = "Под внутреннею EEPROM ";
inline constexpr std::string_view TotalSizeLabel = "Итого ";
inline constexpr std::string_view BytesUnit = " байт";
inline constexpr std::string_view SizeLimitText =
    "Запись в ДК запрещена\nНет места в памяти ДК\nРазмер программы превышает допустимый предел.\n"
    "Сократите количество тактов или направлений";

}  // namespace zenod
