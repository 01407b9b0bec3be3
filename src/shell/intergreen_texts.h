#pragma once
// The words of the dialog "Расчёт промежуточных времён".

#include <string_view>

namespace zenod::intergreentext {

inline constexpr std::string_view Title = "Расчёт промежуточных времён";
inline constexpr std::string_view OpenButton = "Расчёт промежуточных времён…";
inline constexpr std::string_view MethodLabel = "Метод:";
inline constexpr std::string_view PickFrame = "Щелчок по плану задаёт";
inline constexpr std::string_view PickScale = "масштаб: две точки и расстояние между ними";
inline constexpr std::string_view PickStopLine = "стоп-линию направления";
inline constexpr std::string_view PickConflictPoint = "точку конфликта выбранной пары";
inline constexpr std::string_view ScaleLabel = "Масштаб, м/пиксель:";
inline constexpr std::string_view ScaleMetresLabel = "Расстояние, м:";
inline constexpr std::string_view PairsFrame = "Конфликтующие пары (из направления → в направление)";
inline constexpr std::string_view DirectionsFrame = "Направления";
inline constexpr std::string_view ParametersFrame = "Параметры метода (пусто: по умолчанию)";
inline constexpr std::string_view UndoButton = "Отменить";
inline constexpr std::string_view RedoButton = "Повторить";
inline constexpr std::string_view CloseButton = "Закрыть";
inline constexpr std::string_view NoPlan =
    "У проекта нет плана перекрёстка: расстояния s_r и s_e вводятся в таблице.";
// What the next click does. %1 a direction's number, %2 a pair.
inline constexpr std::string_view HintScaleFirst = "Щёлкните первую точку отрезка известной длины";
inline constexpr std::string_view HintScaleSecond = "Щёлкните вторую точку отрезка";
inline constexpr std::string_view HintStopLine = "Щёлкните стоп-линию направления №%1";
inline constexpr std::string_view HintConflictPoint = "Щёлкните точку конфликта пары %1";
inline constexpr std::string_view HintNoPair = "Выберите пару в таблице";
// Under the plan: the pointer. %1, %2 pixels; %3 metres from the first scale point.
inline constexpr std::string_view PointerAt = "x %1, y %2 пикс.";
inline constexpr std::string_view PointerMetres = "x %1, y %2 пикс. (%3 м от первой точки)";

// The directions table.
inline constexpr std::string_view DirectionColumn = "Направление";
inline constexpr std::string_view UserColumn = "Участник";
inline constexpr std::string_view SpeedColumn = "Скорость (км/ч; пешеход м/с)";
inline constexpr std::string_view CrossingColumn = "Переход, м";
inline constexpr std::string_view StopLineColumn = "Стоп-линия, пикс.";
inline constexpr std::string_view LeastGreenColumn = "Наим. зелёный, с";
// The parameters table.
inline constexpr std::string_view ParameterColumn = "Параметр";
inline constexpr std::string_view KeyColumn = "Ключ";
inline constexpr std::string_view ValueColumn = "Значение";
inline constexpr std::string_view UnitColumn = "Ед.";
inline constexpr std::string_view DefaultColumn = "По умолчанию";

}  // namespace zenod::intergreentext
