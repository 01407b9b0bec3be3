#pragma once
// The words of the traffic simulation in the window.

#include <array>
#include <string_view>

namespace zenod::shelltext {

inline constexpr std::string_view ExportSumoItem = "Экспорт в SUMO…";
inline constexpr std::string_view ImportCsvItem = "Импорт из CSV…";
inline constexpr std::string_view SumoFolderItem = "Папка SUMO…";
inline constexpr std::string_view EvaluateSumoButton = "Оценить в SUMO";
inline constexpr std::string_view CancelSumoButton = "Отмена";
inline constexpr std::string_view MovementsFrame = "Куда едут направления";
inline constexpr std::string_view ApproachesCaption = "Подходы:";
inline constexpr std::string_view ResultsFrame = "Оценка в SUMO";
inline constexpr std::string_view NoApproach = "—";
inline constexpr std::array<std::string_view, 7> MovementColumns{"Напр.", "Подход / переход", "налево", "прямо",
                                                                 "направо", "разворот", "Доли, %"};
inline constexpr std::string_view SplitRefused =
    "Доли движений направления %1: столько чисел через «/», сколько у него движений (по порядку столбцов), "
    "не меньше нуля; пусто — поровну.";
inline constexpr std::string_view ProposedSuffix = " (предл.)";
inline constexpr std::string_view ExportSumoTitle = "Экспорт в SUMO";
inline constexpr std::string_view SumoConfigFilterName = "Конфигурация SUMO ";
inline constexpr std::string_view SumoConfigFilterPattern = "*.sumocfg";
inline constexpr std::string_view ImportCsvTitle = "Импорт из CSV";
inline constexpr std::string_view CsvFilterName = "Сигнальные группы CSV ";
inline constexpr std::string_view CsvFilterPattern = "*.csv";
inline constexpr std::string_view SumoFolderTitle = "Папка SUMO: программа sumo";
inline constexpr std::string_view SumoProgramFilterName = "Программа sumo ";
#ifdef _WIN32
inline constexpr std::string_view SumoProgramFilterPattern = "sumo.exe";
#else
inline constexpr std::string_view SumoProgramFilterPattern = "sumo";
#endif
inline constexpr std::string_view SumoExported = "Записано файлов: %1, в папку «%2».";
inline constexpr std::string_view CsvImported = "Программа %1 прочитана из «%2»: шагов %3, цикл %4 с.";
inline constexpr std::string_view CsvUnreadable = "Файл «%1» не читается.";
inline constexpr std::string_view NeedsTrafficProgram =
    "Оценить можно программу 4–16 с потоками (таблица движения): выберите её на вкладке «Расчёт цикла».";
inline constexpr std::string_view ImportNeedsProgram = "Импорт из CSV — в программу 4–16: выберите её.";
inline constexpr std::string_view SumoRunsProposed = "Предложенные времена…";
inline constexpr std::string_view SumoFolderStored = "SUMO будет искаться сначала в папке «%1».";

}  // namespace zenod::shelltext
