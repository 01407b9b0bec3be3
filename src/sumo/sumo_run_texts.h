#pragma once
// What running SUMO says: where it was looked for, what failed, how far a
// run has got. Numbered arguments ("%1") are filled by formatText or
// QString::arg.

#include <string_view>

namespace zenod::sumo {

inline constexpr std::string_view SumoTitle = "SUMO";
inline constexpr std::string_view SumoNotFound =
    "SUMO не найден: нет программ sumo и netconvert.\nИскали: %1.\n"
    "Установите SUMO (в Debian: пакет sumo) или укажите его папку в настройках.";
inline constexpr std::string_view SumoLookedInFolder = "в папке из настроек «%1»";
inline constexpr std::string_view SumoLookedInHome = "в SUMO_HOME «%1»";
inline constexpr std::string_view SumoLookedInPath = "в PATH";
inline constexpr std::string_view SumoNetworkNotBuilt =
    "Сеть не построена: %1\nЗаписаны узлы, дороги, соединения, программы, календарь (WAUT) и CSV; сеть "
    "построит «netconvert -c %2», когда SUMO будет найден. Потоки, которые должны уступать (g), отметятся при "
    "экспорте с построенной сетью.";
inline constexpr std::string_view SumoProcessFailed = "%1 завершился с ошибкой (код %2):\n%3";
inline constexpr std::string_view SumoProcessCrashed = "%1 прерван: %2";
inline constexpr std::string_view SumoProcessNotStarted = "%1 не запускается (%2): %3";
inline constexpr std::string_view SumoFileDamaged = "Файл SUMO повреждён (строка %1): %2";
inline constexpr std::string_view SumoNetworkMismatch =
    "Построенная сеть не та, что записана: в ней нет перекрёстка «C» или его сигналов.";
inline constexpr std::string_view SumoOutputMissing = "SUMO не записал «%1».";
inline constexpr std::string_view SumoCannotWrite = "Не удалось записать «%1».";
inline constexpr std::string_view SumoNoProgram = "У программы %1 нет шагов: оценивать нечего.";
inline constexpr std::string_view SumoNoFlows = "Для программы %1 не заданы потоки (таблица движения): по дорогам некому ехать.";
inline constexpr std::string_view SumoCancelled = "Оценка отменена.";
inline constexpr std::string_view SumoBuildingNetwork = "netconvert строит сеть…";
inline constexpr std::string_view SumoRunning = "SUMO: %1 из %2 с";
inline constexpr std::string_view SumoReading = "Чтение результатов…";
inline constexpr std::string_view SumoNoTraffic =
    "В проекте нет таблицы движения (подходы, движения, потоки): сеть не из чего построить.";

}  // namespace zenod::sumo
