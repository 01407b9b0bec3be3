#pragma once
// What the traffic simulation says to the engineer: why a network cannot be
// built, what it leaves out, why a signal-group file cannot be read.
// Numbered arguments ("%1") are filled by formatText.

#include <string_view>

namespace zenod::sumo {

// The network.
inline constexpr std::string_view ApproachCountProblem = "Подходов должно быть от 1 до %1.";
inline constexpr std::string_view NoLinksProblem =
    "Ни для одного направления не указаны подход и движения (или переход): сеть не из чего построить.";
inline constexpr std::string_view NoApproachNote = "Направление %1: не указаны подход или движения, в сети его нет.";
inline constexpr std::string_view NoCrossingNote = "Направление %1: не указан переход, в сети его нет.";
inline constexpr std::string_view UnknownApproachProblem = "Направление %1: его подхода нет в списке подходов.";
inline constexpr std::string_view NoMovementProblem =
    "Направление %1: с подхода «%2» нет движения «%3»: ни один подход не лежит в эту сторону.";
inline constexpr std::string_view SharedMovementProblem =
    "Направления %1 и %2 оба ведут движение «%4» с подхода «%3».";
inline constexpr std::string_view SharedCrossingProblem =
    "Направления %1 и %2 оба обслуживают переход через подход «%3».";

// The calendar.
inline constexpr std::string_view SkippedCalendarEntry =
    "Календарь, %1 %2: у программы %3 нет шагов, переключение не записано.";

// The signal-group CSV.
inline constexpr std::string_view CsvNotWritten = "Программа %1 не записана в CSV: %2";
inline constexpr std::string_view CsvTooManyGreens = "у направления %1 больше двух зелёных за цикл.";
inline constexpr std::string_view CsvUnevenTransitions =
    "у направления %1 разные красный с жёлтым или жёлтый перед зелёными.";
inline constexpr std::string_view CsvUnsupportedSignal =
    "у направления %1 в шаге %2 сигнал, которого таблица не передаёт (мигающий жёлтый, выключен, жёлтый не после зелёного или красный с жёлтым не перед ним).";
inline constexpr std::string_view CsvLineProblem = "Строка %1: %2";
inline constexpr std::string_view CsvUnknownSection = "неизвестный раздел «%1».";
inline constexpr std::string_view CsvOutsideSection = "строка вне разделов [general], [links], [signal groups].";
inline constexpr std::string_view CsvBadNumber = "«%1» — не целое число секунд.";
inline constexpr std::string_view CsvBadCycle = "время цикла должно быть от 1 до %1 с.";
inline constexpr std::string_view CsvMissingColumn = "в заголовке [signal groups] нет столбца «%1».";
inline constexpr std::string_view CsvUnknownGroup =
    "группа «%1» — не номер направления с сигналами (1–63) этого проекта.";
inline constexpr std::string_view CsvRepeatedGroup = "группа «%1» уже описана.";
inline constexpr std::string_view CsvDirectionTwoTimes =
    "направление %1 получает здесь другие времена, чем от группы в строке %2.";
inline constexpr std::string_view CsvTimeOutsideCycle = "время %1 вне цикла 0–%2 с.";
inline constexpr std::string_view CsvShortRow = "в строке меньше полей, чем в заголовке.";
inline constexpr std::string_view CsvNoCycle = "В файле нет строки «cycle time» в разделе [general].";
inline constexpr std::string_view CsvNoGroups = "В файле нет ни одной группы в разделе [signal groups].";
inline constexpr std::string_view CsvTooManySteps = "Переключений больше, чем шагов в программе (%1).";
inline constexpr std::string_view CsvStepTooLong = "Шаг с %1 по %2 с длиннее 255 с.";
inline constexpr std::string_view CsvOverlap = "Группа «%1»: зелёные и переходы накладываются друг на друга.";

}  // namespace zenod::sumo

namespace zenod::sumo {

// The results table.
inline constexpr std::string_view ColumnDirection = "Направление";
inline constexpr std::string_view ColumnServed = "Проехало";
inline constexpr std::string_view ColumnTimeLost = "Потери, с";
inline constexpr std::string_view ColumnQueueMean = "Очередь ср., м";
inline constexpr std::string_view ColumnQueueMax = "Очередь макс., м";
inline constexpr std::string_view ColumnWebster = "Вебстер, с";
inline constexpr std::string_view PedestrianMark = " (пеш.)";
inline constexpr std::string_view EvaluationHeadline =
    "Программа %1: %2 мин после разгона %3 с (два цикла), зерно %4, SUMO %5";

}  // namespace zenod::sumo
