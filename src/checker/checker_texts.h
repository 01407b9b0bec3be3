#pragma once
// The words of the checker's verdicts. Each verdict is one template whose
// numbered markers formatText (model/text_format.h) fills: programs, steps
// and directions numbered as the user sees them (index + 1).

#include <string_view>

namespace zenod::checktext {

// %1 program, %2 step.
inline constexpr std::string_view CycleStart =
    "( Программа № %1   Такт №%2 ) - Цикл должен начинаться с такта 'Фаза' или 'ТВП'";
// %1 program, %2 step.
inline constexpr std::string_view StepKind = "( Программа № %1   Такт №%2 ) - Укажите вид такта";
// %1 program, %2 step, %3 direction.
inline constexpr std::string_view UnsetSignal =
    "( Программа № %1   Такт №%2   Направление №%3 ) - Пустая ячейка";
inline constexpr std::string_view FirstDirection = "Установите направление";

// %1 direction.
inline constexpr std::string_view LampsUnconnected =
    "( Направление №%1 ) - Нет полного подключения к каналам\n"
    "Каналы отключать запрещено, исключение  желтый у транспортного";
// %1 direction, %2 the ТВП name (Tvp1Name, Tvp2Name).
inline constexpr std::string_view TvpUnconnected = "( Направление №%1 ) - Направлению '%2' не присвоен номер канала";
// %1 direction, %2 program, %3 step.
inline constexpr std::string_view YellowUnconnected =
    "( Направление №%1 )отключен выход по желтому, а прогр.№%2  такт№%3 использует желтый сигнал";

// %1 the program without the steps, %2 the ТВП name, %3 and %4 the program
// and step that have them.
inline constexpr std::string_view TvpStepsMissing =
    "В программе№%1 нет такта '%2', а в программе№%3   такт№%4 есть\n"
    "Установите такт '%2', либо удалите из обеих программ";
// %1 program, %2 step.
inline constexpr std::string_view IntermediateAfterTvp =
    "( Программа № %1   Такт №%2 ) - После такта 'ТВП' запрещается установка такта 'Промтакт’";
// %1 program.
inline constexpr std::string_view OnlyTvpSteps = "( Программа № %1 ) - Нельзя использовать одни такты 'ТВП'";
// %1 program, %2 step, %3 the ТВП name.
inline constexpr std::string_view TvpRun = "( Программа № %1   Такт №%2 ) - Группа '%3' уже есть";

// %1 the ТВП name.
inline constexpr std::string_view DelayLimit = "Задержка срабатывания '%1' не может превышать 255 секунд";

inline constexpr std::string_view CalendarEmpty = "Пустой каледарь";
// %1 the program byte of the entry.
inline constexpr std::string_view CalendarEmptyProgram = "Запись в календаре ссылается на пустую программу №%1";
// %1 hour, %2 minute, each at least two digits.
inline constexpr std::string_view CalendarTime = "Запись в календаре содержит несуществующее время %1:%2";

// The names of the two pedestrian call panels in the verdicts.
inline constexpr std::string_view Tvp1Name = "ТВП1";
inline constexpr std::string_view Tvp2Name = "ТВП2";


}  // namespace zenod::checktext

namespace zenod {

// The verdict when every rule passes.
inline constexpr std::string_view NoErrorsText = "Ошибок не обнаружено";

// What the callers of checkConfiguration tell the user when it fails
// (title "Внимание", warning icon).
inline constexpr std::string_view SimulationRefusedText =
    "Моделирование невозможно.\nВ конфигурации обнаружены ошибки.\nИсправьте ошибки и повторите.";
inline constexpr std::string_view WriteRefusedText =
    "Запись в ДК невозможна.\nВ конфигурации обнаружены ошибки.\nИсправьте ошибки и повторите.";
// A compile or write refused because a safety companion file did not read:
// below the line that names it (SafetyTablesUnread).
inline constexpr std::string_view SafetyUnreadRefusedText =
    "Запись в ДК и компиляция невозможны, пока файл таблиц безопасности не исправлен (и проект не открыт снова) "
    "или не отброшен явно.";

}  // namespace zenod

namespace zenod::checktext {

// The safety check. %1 program, %2 the step (StepText or StepRangeText),
// %3 and %4 the pair as the direction table labels them.
inline constexpr std::string_view SharedRightOfWay =
    "( Программа № %1   %2 ) - Конфликтующие направления №%3 и №%4 получают право проезда одновременно";
// %1 program, %2 step, %3 from, %4 to, %5 actual seconds, %6 required seconds.
inline constexpr std::string_view ShortIntergreen =
    "( Программа № %1   %2 ) - Промежуточное время от направления №%3 к направлению №%4: %5 с, "
    "а требуется %6 с";
// %1 program, %2 step, %3 direction, %4 actual seconds, %5 required seconds.
inline constexpr std::string_view ShortGreen =
    "( Программа № %1   %2   Направление №%3 ) - Право проезда длится %4 с, "
    "а минимальный зелёный %5 с";
// One step (%1), or the first and last of consecutive steps (%1, %2) with the same finding.
inline constexpr std::string_view StepText = "Такт №%1";
inline constexpr std::string_view StepRangeText = "Такты №%1–%2";
// A matrix value below the time calculated from the geometry. %1 from, %2
// to, %3 the matrix value, %4 the required seconds.
inline constexpr std::string_view BelowComputedIntergreen =
    "( Направления №%1 и №%2 ) - Промежуточное время %3 с меньше расчётного %4 с";
inline constexpr std::string_view BelowOwnIntergreen =
    "( Направления №%1 и №%2 ) - Промежуточное время %3 с меньше заданного %4 с";
// Below the findings a verdict shows, when there are more. %1 the count, %2 how many are shown.
inline constexpr std::string_view MoreSafetyFindings = "Всего нарушений безопасности: %1, показаны первые %2.";


// The last line of every verdict of "Тест": whether the safety tables were checked.
inline constexpr std::string_view SafetyTablesPassed = "Таблицы безопасности: проверены, нарушений нет";
inline constexpr std::string_view SafetyTablesNotSet = "Таблицы безопасности: не заданы";
// %1 the number of findings.
inline constexpr std::string_view SafetyTablesFindings = "Таблицы безопасности: нарушений: %1";
inline constexpr std::string_view SafetyTablesAfterRules =
    "Таблицы безопасности: не проверены, пока конфигурация не проходит проверку правил";
// A companion file that is there but did not read. %1 its path, %2 why.
inline constexpr std::string_view SafetyTablesUnread = "Таблицы безопасности не проверены: файл %1 не прочитан: %2";
// A conflicting pair without an intergreen time (it does not block). %1 and
// %2 the pair; %3 and %4 the way that has none, when only one of the two has none.
inline constexpr std::string_view NoIntergreenEitherWay =
    "Предупреждение: у конфликтующих направлений №%1 и №%2 не задано промежуточное время ни в одну сторону";
inline constexpr std::string_view NoIntergreenOneWay =
    "Предупреждение: у конфликтующих направлений №%1 и №%2 не задано промежуточное время от №%3 к №%4";

}  // namespace zenod::checktext
