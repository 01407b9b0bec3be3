#pragma once
// The words of the comparison of two Configurations and of two projects' safety
// tables.

#include <string_view>

namespace zenod {

inline constexpr std::string_view CompareDirectionLabel = "Направление ";
inline constexpr std::string_view CompareCellLabel = ", ячейка ";
inline constexpr std::string_view CompareKindLabel = ": тип ";
inline constexpr std::string_view CompareChannelLabel = ": канал ";
inline constexpr std::string_view CompareMonitorLabel = ": контроль ";
inline constexpr std::string_view CompareProgramLabel = "Программа ";
inline constexpr std::string_view CompareStepLabel = ", такт ";
inline constexpr std::string_view CompareStepKindLabel = ": вид ";
inline constexpr std::string_view CompareTminLabel = ": Т мин ";
inline constexpr std::string_view CompareTmainLabel = ": Т осн ";
inline constexpr std::string_view CompareSignalLabel = ": сигнал ";
inline constexpr std::string_view CompareDirectionInStep = ", направление ";
inline constexpr std::string_view CompareProgramWord = "программа ";
inline constexpr std::string_view CompareNothing = "—";
inline constexpr std::string_view CompareArrow = " → ";
inline constexpr std::string_view CompareChannelCount = "Число каналов: ";
inline constexpr std::string_view CompareTvp1Delay = "Задержка ТВП1: ";
inline constexpr std::string_view CompareTvp2Delay = "Задержка ТВП2: ";
inline constexpr std::string_view CompareDayNames[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
// Step kinds 0..4.
inline constexpr std::string_view CompareStepKinds[] = {"пусто", "фаза", "промтакт", "ТВП1", "ТВП2"};
// Signal codes 0..9.
inline constexpr std::string_view CompareSignals[] = {"нет",        "К",  "Ж",     "З",  "Ж миг.",
                                                      "З миг.", "КЖ", "темно", "вне", "закрыт"};
// Monitoring modes 0..3.
inline constexpr std::string_view CompareMonitorModes[] = {"нет", "по напряжению", "по току", "недоступен"};
// Direction kinds 0..13.
inline constexpr std::string_view CompareDirectionKinds[] = {
    "нет",          "транспортное",    "пешеходное",    "трамвайный сигнал", "секция К",
    "секция Ж",     "секция З",        "трамвай налево", "трамвай прямо",    "трамвай направо",
    "вне таблицы",  "11",              "ТВП1",           "ТВП2"};

}  // namespace zenod

namespace zenod {

// The comparison of two projects' safety tables.
inline constexpr std::string_view CompareSafetyTables = "Таблицы безопасности: ";
inline constexpr std::string_view CompareSafetyPresent = "есть";
inline constexpr std::string_view CompareSafetyAbsent = "нет";
// The geometry of the intergreen calculation.
inline constexpr std::string_view CompareGeometryLabel = "Геометрия расчёта промежуточных времён: ";
inline constexpr std::string_view CompareMethodLabel = "Метод расчёта промежуточных времён: ";
inline constexpr std::string_view CompareScaleLabel = "Масштаб плана, м/пиксель: ";
inline constexpr std::string_view CompareDirectionGeometryLabel = "Движение направления ";
inline constexpr std::string_view ComparePairGeometryLabel = "Расстояния пары от ";
inline constexpr std::string_view CompareParameterLabel = "Параметр расчёта ";
inline constexpr std::string_view CompareOwnLabel = ", своё ";
inline constexpr std::string_view ComparePairLabel = "Направления ";
inline constexpr std::string_view ComparePairAnd = " и ";
inline constexpr std::string_view CompareConflictLabel = ": конфликт ";
inline constexpr std::string_view CompareIntergreenFrom = "Промежуточное время от ";
inline constexpr std::string_view CompareIntergreenTo = " к ";
inline constexpr std::string_view CompareMinGreenLabel = ": минимальный зелёный ";
// Comparing with the Controller a project that has safety tables: said
// once, as a note beside the differences, never as one of them.
inline constexpr std::string_view ControllerHoldsNoSafetyText =
    "ДК не хранит таблиц безопасности: конфликты, промежуточные времена и минимальные зелёные проекта не сравниваются.";

}  // namespace zenod
