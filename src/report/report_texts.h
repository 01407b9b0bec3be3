#pragma once
// The words of the commissioning report and of the diagram export.

#include <string_view>

namespace zenod {

inline constexpr std::string_view ReportTitle = "Отчёт о конфигурации ДК";
inline constexpr std::string_view ReportProjectLabel = "Проект: ";
inline constexpr std::string_view ReportFileLabel = "Файл: ";
inline constexpr std::string_view ReportDateLabel = "Дата: ";
inline constexpr std::string_view ReportChannelCountLabel = "Число каналов: ";
inline constexpr std::string_view ReportTvp1DelayLabel = "Задержка ТВП1: ";
inline constexpr std::string_view ReportTvp2DelayLabel = "Задержка ТВП2: ";
inline constexpr std::string_view ReportSecondsUnit = " с";
inline constexpr std::string_view ReportUnnamedProject = "без имени";
inline constexpr std::string_view ReportNotSaved = "не сохранён";
inline constexpr std::string_view ReportNothing = "—";

inline constexpr std::string_view ReportDirectionsHeading = "Направления";
inline constexpr std::string_view ReportProgramHeading = "Программа ";
inline constexpr std::string_view ReportCalendarHeading = "Календарь";
inline constexpr std::string_view ReportVerdictHeading = "Проверка конфигурации";
inline constexpr std::string_view ReportSizeHeading = "Размер кода";
inline constexpr std::string_view ReportSafetyHeading = "Конфликты";
inline constexpr std::string_view ReportMinGreenHeading = "Минимальные зелёные";
inline constexpr std::string_view ReportSafetyCheckHeading = "Проверка безопасности";
// Under the conflict matrix, a line each.
inline constexpr std::string_view ReportMatrixLegend[] = {
    "Строка — направление, теряющее право проезда, столбец — получающее его.",
    "Число — промежуточное время, с; × — конфликт без промежуточного времени."};
inline constexpr std::string_view ReportConflictMark = "×";
inline constexpr std::string_view ReportNoSafetyFindings = "Нарушений нет";
inline constexpr std::string_view ReportNoMinGreens = "Минимальные зелёные не заданы.";
inline constexpr std::string_view ReportNoSafetyDirections = "Направлений с правом проезда нет.";
// A program with flows: its timing by Webster's method, as written.
inline constexpr std::string_view ReportTimingHeading = "Расчёт цикла: программа ";
// %1 lost time per phase, %2 and %3 the cycle limits, %4 the aimed degree.
inline constexpr std::string_view ReportTimingInputs =
    "Потерянное время на фазу %1 с, пределы цикла %2–%3 с, допустимая степень насыщения %4";
// %1 L, %2 Y, %3 C₀, %4 the cycle as written, %5 the proposed cycle.
inline constexpr std::string_view ReportTimingFigures =
    "L = %1 с, Y = %2, оптимальный цикл C₀ = %3 с; цикл программы %4 с, по расчёту %5 с";
inline constexpr std::string_view ReportTimingColumns[] = {"Напр.№", "q, авт/ч", "s, авт/ч", "g, с", "x", "d, с"};
inline constexpr std::string_view ReportTimingNoDirections = "Направлений с интенсивностью нет.";
inline constexpr std::string_view ReportEvaluationHeading = "Оценка в SUMO: программа ";
inline constexpr std::string_view ReportEvaluationProposed = "Справа — с предложенными временами (цикл %1 с).";
inline constexpr std::string_view ReportEvaluationProposedColumn = " (предл.)";
// "Такты 1–17, направления 1–44" for the matrix split over widths: "Направления 1–21".
inline constexpr std::string_view ReportMatrixColumnsPart = "Столбцы: направления ";
// The minimum greens' columns.
inline constexpr std::string_view ReportMinGreenColumns[] = {"Напр.№", "Мин. зелёный, с"};
// The calculation of the intergreen times.
inline constexpr std::string_view ReportIntergreenHeading = "Расчёт промежуточных времён";
inline constexpr std::string_view ReportMethodLabel = "Метод: ";
inline constexpr std::string_view ReportParametersHeading = "Параметры";
inline constexpr std::string_view ReportParameterColumns[] = {"Параметр", "Значение", "Ед.", "Источник"};
inline constexpr std::string_view ReportParameterDefault = "по умолчанию";
inline constexpr std::string_view ReportParameterOwn = "задан в проекте";
inline constexpr std::string_view ReportTermsHeading = "Расстояния, скорости и члены формулы";
inline constexpr std::string_view ReportResultsHeading = "Расчётные и принятые значения";
inline constexpr std::string_view ReportNoCalculatedPairs = "Ни у одной пары нет геометрии.";
inline constexpr std::string_view ReportWithoutGeometry = "Без расчёта (нет геометрии): ";
inline constexpr std::string_view ReportCrossingsHeading = "Пешеходные переходы";
inline constexpr std::string_view ReportCrossingColumns[] = {"Напр.№", "Длина L, м", "v_p, м/с", "Наим. зелёный ⌈L/v_p⌉, с"};
inline constexpr std::string_view ReportPlanHeading = "План: стоп-линии, точки конфликтов и расстояния";
inline constexpr std::string_view ReportNoPlan = "У проекта нет плана перекрёстка.";
inline constexpr std::string_view ReportNoDirections = "Направлений нет.";
inline constexpr std::string_view ReportNoPrograms = "Программ с тактами нет.";
inline constexpr std::string_view ReportNoEntries = "Записей нет.";
// "Такты 1–17, направления 1–44": the part of a diagram split over pages.
inline constexpr std::string_view ReportStepsPart = "Такты ";
inline constexpr std::string_view ReportDirectionsPart = ", направления ";
inline constexpr std::string_view ReportRangeDash = "–";
// "Страница 2 из 7"
inline constexpr std::string_view ReportPageWord = "Страница ";
inline constexpr std::string_view ReportPageOf = " из ";
// Between the report's title and the project's name: the foot of every page
// and the PDF's title.
inline constexpr std::string_view ReportTitleSeparator = " — ";

// The direction table's columns.
inline constexpr std::string_view ReportDirectionColumns[] = {"Напр.№", "Вид", "Ячейка №", "Лампа", "Канал",
                                                              "Контроль"};
// Lamps of cells 0..6; cell 2 of a ТВП direction is its call panel.
inline constexpr std::string_view ReportLampNames[] = {"красный",      "желтый",        "зеленый",
                                                       "трамв. левый", "трамв. прямо", "трамв. правый",
                                                       "трамв. нижний"};
inline constexpr std::string_view ReportCallPanelLamp = "вызов ТВП";
// The step table's columns.
inline constexpr std::string_view ReportStepColumns[] = {"Такт№", "Вид", "T мин", "Т осн", "Время"};
// Step kinds 1..4 as the step properties dialog names them.
inline constexpr std::string_view ReportStepKinds[] = {"", "Фаза", "Промтакт", "ТВП1", "ТВП2"};
inline constexpr std::string_view ReportEntryArrow = " → ";

// The diagram export.
inline constexpr std::string_view ExportDiagramTitle = "Экспорт диаграммы";
inline constexpr std::string_view ExportDiagramFilterName = "Диаграммы ";
#ifdef ZENOD_HAVE_SVG
inline constexpr std::string_view ExportDiagramFilterPattern = "*.png *.svg *.pdf";
inline constexpr std::string_view DiagramFormatText =
    "Диаграмму можно сохранить в файл PNG, SVG или PDF.\nУкажите имя файла с расширением .png, .svg или .pdf.";
#else
// The Windows build has no SVG writer (Qt Svg is not built for it).
inline constexpr std::string_view ExportDiagramFilterPattern = "*.png *.pdf";
inline constexpr std::string_view DiagramFormatText =
    "Диаграмму можно сохранить в файл PNG или PDF.\nУкажите имя файла с расширением .png или .pdf.";
#endif
inline constexpr std::string_view SvgUnavailableText =
    "Сохранение в SVG в этой версии конфигуратора недоступно.\nСохраните диаграмму в файл PNG или PDF.";
// Between the parts of an exported diagram's heading: "Проект: cross5",
// "Программа 4", "Дата: 21.05.2025 14:03".
inline constexpr std::string_view DiagramHeadingSeparator = "    ";
inline constexpr std::string_view EmptyProgramDiagramText = "В программе нет тактов: диаграмму не из чего строить.";
inline constexpr std::string_view ProgramNumberText = "Номер программы: от 1 до 16.";
// The report.
inline constexpr std::string_view ReportDialogTitle = "Отчёт";
inline constexpr std::string_view ReportFilterName = "Документы PDF ";
inline constexpr std::string_view ReportFilterPattern = "*.pdf";
inline constexpr std::string_view ReportFormatText =
    "Отчёт сохраняется в файл PDF.\nУкажите имя файла с расширением .pdf.";

}  // namespace zenod
