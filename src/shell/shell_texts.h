#pragma once
// Every text the configurator's window shows on its own: the menus, the
// tabs and their captions, the pop-up menus, the buttons, the file filters
// and the short messages of the window's areas. The words of the file
// commands, the link, the checker and the reports live with their layers.

#include <QString>
#include <string_view>

namespace zenod::shelltext {

// A text of this header as a QString.
inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// --- The main menu -------------------------------------------------------------

// Above the error area's lines once the configuration has changed since.
inline constexpr std::string_view StaleVerdictLine =
    "Конфигурация изменена после проверки, нажмите \"Тест\" ещё раз:";
inline constexpr std::string_view FileMenu = "Файл";
inline constexpr std::string_view NewProjectItem = "Создать";
inline constexpr std::string_view OpenProjectItem = "Открыть";
inline constexpr std::string_view SaveProjectItem = "Сохранить";
inline constexpr std::string_view SaveProjectAsItem = "Сохранить как";
inline constexpr std::string_view ExitItem = "Выход";
inline constexpr std::string_view EditMenu = "Правка";
inline constexpr std::string_view UndoItem = "Отменить";
inline constexpr std::string_view RedoItem = "Повторить";
inline constexpr std::string_view ToolsMenu = "Инструменты";
inline constexpr std::string_view SimulatorItem = "Имитатор";
inline constexpr std::string_view ServiceItem = "Сервис";
inline constexpr std::string_view VerifyAfterWriteItem = "Проверять после записи";
inline constexpr std::string_view BackupBeforeWriteItem = "Сохранять копию перед записью";
inline constexpr std::string_view CompareWithControllerItem = "Сравнить с ДК";
inline constexpr std::string_view TraceFramesItem = "Журнал кадров обмена";
inline constexpr std::string_view ExportDiagramItem = "Экспорт диаграммы…";
inline constexpr std::string_view ReportItem = "Отчёт…";
inline constexpr std::string_view DiscardSafetyItem = "Продолжить без таблиц безопасности";
// Below the message of a project opened with a companion file that did not read.
inline constexpr std::string_view DiscardSafetyAdvice =
    "Чтобы продолжить без таблиц безопасности: «Инструменты» → «Продолжить без таблиц безопасности».";
inline constexpr std::string_view DiscardSafetyTitle = "Продолжить без таблиц безопасности";
// %1 the companion file, %2 why it did not read.
inline constexpr std::string_view DiscardSafetyQuestion =
    "Файл таблиц безопасности %1 не прочитан: %2\n\n"
    "Продолжить без таблиц безопасности? Проект будет проверяться без конфликтов, промежуточных времён и "
    "минимальных зелёных. При следующем сохранении этот файл будет сохранён рядом как копия \".bad\" и "
    "заменён пустыми таблицами.";
inline constexpr std::string_view HelpMenu = "Помощь";
inline constexpr std::string_view HelpItem = "Справка";
// "Справка" when no help file is where it is looked for; the places follow,
// one a line.
inline constexpr std::string_view HelpMissingText = "Справка не найдена. Файл справки искался здесь:";
inline constexpr std::string_view SiteItem = "Сайт";
// The system has no program for what was to be opened.
inline constexpr std::string_view NoBrowserText =
    "Адрес сайта открыть не удалось: в системе не задана программа для веб-страниц (браузер).";
inline constexpr std::string_view HelpNotOpenedText =
    "Справку открыть не удалось: в системе не задана программа, которая открывает такие файлы (для руководства — браузер).";
inline constexpr std::string_view BootLoaderTitle = "Загрузчик";
inline constexpr std::string_view BootLoaderMissingText =
    "Программа загрузчика не найдена. Положите её в папку конфигуратора:";
inline constexpr std::string_view BootLoaderNotStartedText = "Программу загрузчика запустить не удалось:";
inline constexpr std::string_view AboutItem = "О программе";
inline constexpr std::string_view RecentProjectsMenu = "Последние проекты";
// A recent project's item: its number (the item's key) and its path.
inline constexpr std::string_view RecentProjectItemPattern = "&%1 %2";
// After the path of a recent project whose file has gone.
inline constexpr std::string_view MissingFileSuffix = " (нет файла)";
inline constexpr std::string_view TestKeyTip = "Тест (F5)";

// --- The pop-up menus ------------------------------------------------------------

inline constexpr std::string_view DeleteDirectionItem = "Удалить направление";
inline constexpr std::string_view ResetChannelsItem = "Сбросить все номера каналов";
inline constexpr std::string_view InsertStepBeforeItem = "Вставить до";
inline constexpr std::string_view InsertStepAfterItem = "Вставить после";
inline constexpr std::string_view DeleteItem = "Удалить";
inline constexpr std::string_view DeleteAllStepsItem = "Удалить все";
inline constexpr std::string_view AddAlarmItem = "Добавить";
inline constexpr std::string_view EditAlarmItem = "Редактировать";
inline constexpr std::string_view CancelItem = "Отмена";

// --- The tabs --------------------------------------------------------------------

inline constexpr std::string_view DirectionsTab = "Направления,каналы,календарь";
inline constexpr std::string_view ProgramsTab = "Программы,фазы,такты";
inline constexpr std::string_view ConflictsTab = "Конфликты";
inline constexpr std::string_view TimingTab = "Расчёт цикла";
inline constexpr std::string_view LinkTab = "Связь с ДК";

// "Конфликты"
inline constexpr std::string_view SuggestConflictsButton = "Предложить по программам";
// The grid's corner above the labels (rows: from, columns: to) and the
// minimum-green column's heading.
inline constexpr std::string_view ConflictsCorner = "из \\ в";
inline constexpr std::string_view MinGreenHeading = "Мин.\nзел.";
// Over the empty grid of a project without directions.
inline constexpr std::string_view NoSafetyDirections =
    "Нет направлений: они задаются на вкладке \"Направления,каналы,календарь\".";
inline constexpr std::string_view ConflictsLegendFrame = "Обозначения";
inline constexpr std::string_view LegendConflict = "конфликт, промежуточное время задано (с)";
inline constexpr std::string_view LegendIntergreenMissing = "конфликт без промежуточного времени";
inline constexpr std::string_view LegendBelowRequired = "время меньше расчётного (матрица<расчёт)";
inline constexpr std::string_view LegendNoConflict = "нет конфликта";
inline constexpr std::string_view LegendDiagonal = "то же направление";
inline constexpr std::string_view ConflictsHelp =
    "Строка - из какого направления, столбец - в какое.\n"
    "Щелчок: выбрать ячейку. Пробел или Enter: конфликт (и обратный) - поставить или снять; "
    "двойной щелчок по пустой ячейке ставит конфликт.\n"
    "Цифры: промежуточное время, с (не больше 255).\n"
    "Delete: стереть время.\n"
    "Стрелки: выбор ячейки.\n"
    "Двойной щелчок по конфликту: расчёт промежуточных времён.\n"
    "\"Мин. зел.\": минимальный зелёный, с (0 - не проверяется).";
// The program chooser beside the grid and what its cells then show.
inline constexpr std::string_view GivenProgramCaption = "Программа:";
inline constexpr std::string_view GivenProgramNone = "не показывать";
// %1: the program 4..16.
inline constexpr std::string_view GivenProgramItem = "№ %1";
inline constexpr std::string_view GivenProgramHint =
    "Внизу ячейки - промежуточное время, которое программа дает паре при кратчайших временах тактов; "
    "красное - меньше заданного.";
// A pair cell's tooltip. %1, %2: the pair; %3: the seconds required.
inline constexpr std::string_view PairRequiredTip = "%1 → %2: задано %3 с";
inline constexpr std::string_view PairNoRequiredTip = "%1 → %2: промежуточное время не задано";
// Added to it when a program is chosen. %1: program, %2: seconds, %3: step.
inline constexpr std::string_view PairGivenTip = "программа %1 дает %2 с (такт %3)";
inline constexpr std::string_view PairNotGivenTip = "программа %1 не дает промежуточного времени этой паре";

// "Расчёт цикла"
inline constexpr std::string_view TimingProgramCaption = "Программа";
inline constexpr std::string_view LostTimeCaption = "Потерянное время на фазу, с";
inline constexpr std::string_view CycleLimitsCaption = "Цикл от, с";
inline constexpr std::string_view CycleLimitsTo = "до";
inline constexpr std::string_view SaturationAimCaption = "Допустимая степень насыщения";
inline constexpr std::string_view ApplyTimingButton = "Применить к программе";
inline constexpr std::string_view TimingDirectionsFrame = "Направления";
inline constexpr std::string_view TimingPhasesFrame = "Фазы";
inline constexpr std::string_view TimingDirectionColumns[] = {
    "Напр.", "q,\nавт/ч", "Полос", "s полосы,\nавт/ч", "g, с\nсейчас", "x\nсейчас", "d, с\nсейчас",
    "g, с\nпредл.", "x\nпредл.", "d, с\nпредл.", "Насыщение\n(сейчас / предл.)"};
inline constexpr std::string_view TimingPhaseColumns[] = {"Такт", "y", "Tосн\nсейчас", "Tосн\nпредл.", "Поднято\nдо"};
// %1 L, %2 Y, %3 C₀, %4 the cycle as written, %5 as proposed (seconds).
inline constexpr std::string_view TimingSummary =
    "L = %1 с    Y = %2    C₀ = %3 с    Цикл программы %4 с, предлагаемый %5 с";
inline constexpr std::string_view TimingFixedProgram = "Программы 1-3 формируются по таблице направлений: цикл не рассчитывается.";
inline constexpr std::string_view TimingNoFlows =
    "Интенсивности не заданы: введите q направлений в таблицу (авт/ч), остальное берётся по умолчанию.";
inline constexpr std::string_view TimingMethodNote =
    "Расчёт по Вебстеру. Промтакты и такты ТВП входят в потерянное время; ТВП - как будто вызывается в каждом "
    "цикле. Направление, которое обслуживают несколько фаз, учтено в каждой из них.";
inline constexpr std::string_view NotComputed = "—";

// "Направления,каналы,календарь"
inline constexpr std::string_view CalendarFrame = "Календарь";
inline constexpr std::string_view ChannelCountCaption = "Кол.каналов в ДК ";
inline constexpr std::string_view Tvp1DelayCaption = "ТВП1 Задержка сек.";
inline constexpr std::string_view Tvp2DelayCaption = "ТВП2 Задержка сек.";
inline constexpr std::string_view Weekdays[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
inline constexpr std::string_view CalendarTimeColumn = "ЧЧ:ММ";
inline constexpr std::string_view CalendarProgramColumn = "Прог.№";
inline constexpr std::string_view CopyDayCaption = "Копия из сут.плана";
inline constexpr std::string_view OkButton = "Ok";

// "Программы,фазы,такты"
inline constexpr std::string_view ProgramCaption = "Программа № ";
inline constexpr std::string_view CopyProgramCaption = "Копия из пр.№";

// "Связь с ДК"
inline constexpr std::string_view ConfigurationFrame = "Конфигурация ДК";
inline constexpr std::string_view FirmwareFrame = "Микропрограмма ДК";
inline constexpr std::string_view ClockFrame = "Работа с RTC";
inline constexpr std::string_view JournalFrame = "Журнал";
inline constexpr std::string_view PortFrame = "Порт ДК";
inline constexpr std::string_view AutomaticPortItem = "Автоматически (адаптер ДК)";
// After a chosen port the system does not list now.
inline constexpr std::string_view PortAbsentSuffix = " (нет в компьютере)";
// The last line of "adapter not found".
inline constexpr std::string_view WindowPortHintText =
    "Порт адаптера можно выбрать на вкладке «Связь с ДК» в поле «Порт ДК».";
inline constexpr std::string_view WriteButton = "Записать в ДК";
inline constexpr std::string_view ReadButton = "Читать из ДК";
inline constexpr std::string_view ReadJournalButton = "Читать журнал";
inline constexpr std::string_view InfoButton = "Инф.о ДК";
inline constexpr std::string_view BootLoaderButton = "Загрузчик";
inline constexpr std::string_view SystemDateCaption = "Системная дата";
inline constexpr std::string_view ControllerDateCaption = "Дата счит. с ДК";
inline constexpr std::string_view ReadClockButton = "Читать время и дату";
inline constexpr std::string_view SyncClockButton = "Синхр.часы";
inline constexpr std::string_view JournalTimeColumn = "Время,дата";
inline constexpr std::string_view JournalChannelColumn = "Канал";
inline constexpr std::string_view JournalDirectionColumn = "Направление";
inline constexpr std::string_view JournalEventColumn = "Событие";
inline constexpr std::string_view SaveJournalButton = "Сохранить в файл";

// The error area.
inline constexpr std::string_view ErrorsFrame = "Ошибки";
inline constexpr std::string_view TestButton = "Тест";

// --- The file dialogs of the window's areas ------------------------------------------

inline constexpr std::string_view ProjectFilterName = "Файлы ";
inline constexpr std::string_view ProjectFilterPattern = "*.ptm";
// The suggested names of an export from a project never saved; the number
// of the program follows the diagram's stem.
inline constexpr std::string_view UnnamedDiagramStem = "программа_";
inline constexpr std::string_view UnnamedReportFile = "отчёт.pdf";
// The extension a chosen name without one gets.
inline constexpr std::string_view DiagramExportExtension = "png";
inline constexpr std::string_view ReportExtension = "pdf";

// --- The frame-trace file -------------------------------------------------------------

inline constexpr std::string_view LinkTraceNotWrittenText = "Журнал кадров обмена не ведётся: не удалось создать файл ";

// --- "О программе..." -------------------------------------------------------------------

inline constexpr std::string_view AboutTitle = "О программе...";
inline constexpr std::string_view AboutProgramLine = "Программа: Конфигуратор 'Зенод'";
inline constexpr std::string_view AboutVersionLine = "Версия: 1.02";
inline constexpr std::string_view AboutClassPrefix = "Класс : ";
inline constexpr std::string_view AboutOkButton = "Ок";

// --- After a write that stopped with a backup -------------------------------------------

// %1: the backup file, on a line of its own.
inline constexpr std::string_view OfferBackupText =
    "Запись в ДК не завершена. Резервная копия прежней конфигурации ДК:\n%1\n\n"
    "Записать её в ДК сейчас, чтобы вернуть прежнюю конфигурацию, или открыть её в окне?";
inline constexpr std::string_view WriteBackupButton = "Записать резервную копию в ДК";
inline constexpr std::string_view OpenBackupButton = "Открыть резервную копию";
inline constexpr std::string_view CloseOfferButton = "Закрыть";
inline constexpr std::string_view BackupWrittenText = "Резервная копия записана в ДК:\n%1";
inline constexpr std::string_view BackupUnreadableText = "Резервную копию не удалось прочитать:\n%1";

// --- The buttons of a message box -------------------------------------------------------

inline constexpr std::string_view MessageOkButton = "ОК";
inline constexpr std::string_view MessageYesButton = "Да";
inline constexpr std::string_view MessageNoButton = "Нет";
inline constexpr std::string_view MessageCancelButton = "Отмена";

}  // namespace zenod::shelltext
