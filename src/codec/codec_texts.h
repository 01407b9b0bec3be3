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

// The contradictions between the files of an image set (image_set_check.h).
inline constexpr std::string_view StepLengthContradictionText =
    "%1 называет длину шагов %2 байт, а в %3 их %4";
inline constexpr std::string_view DirectionCountContradictionText =
    "%1 называет %2 направлений, а в %3 их %4";
inline constexpr std::string_view RecordLengthContradictionText =
    "размер %1 (%2 байт) не кратен длине записи шага (%3 байт)";
inline constexpr std::string_view RecordCheckContradictionText =
    "контрольный байт записи шага №%1 в %2 не сходится при числе направлений из %3";
inline constexpr std::string_view OffsetContradictionText =
    "смещение программы %2 в %1 не указывает на запись шага в %3";
inline constexpr std::string_view CalendarContradictionText =
    "%1 и %2 расходятся в записи календаря №%3";

}  // namespace zenod
