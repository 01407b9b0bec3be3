#pragma once
// Every text the dialogs show: titles, captions, labels and the lines of
// the exchange dialog. UTF-8; the dialogs turn them into QString where they
// use them. "%1", "%2" are filled with QString::arg.

namespace zenod {

// The buttons of every editing dialog.
inline constexpr const char* CancelCaption = "Отмена";
inline constexpr const char* OkCaption = "Ок";

// "Обмен данными".
inline constexpr const char* ExchangeDialogTitle = "Обмен данными";
inline constexpr const char* ExchangeCancelCaption = "Отмена";
// While the Controller is silent: the attempt the link makes now (%1) of all it makes (%2).
inline constexpr const char* ExchangeRetryText = "повтор %1 из %2";

// "Сравнение с ДК".
inline constexpr const char* DifferencesTitle = "Сравнение с ДК";
inline constexpr const char* DifferencesEqualText = "Конфигурации проекта и ДК совпадают.";

namespace dialogtext {

// The differences window: %1 the number of differences.
inline constexpr const char* DifferencesSummary = "Отличий: %1 (слева от стрелки — проект, справа — ДК)";
inline constexpr const char* DifferencesClose = "Закрыть";

// The exchange dialog: the stage above the bar.
inline constexpr const char* StageBackup = "Копия конфигурации ДК";
inline constexpr const char* StageWrite = "Запись в ДК";
inline constexpr const char* StageVerify = "Проверка записи";
inline constexpr const char* StageRead = "Чтение из ДК";
// The line below the bar: the bytes done, " из " the total, " байт", then
// the time left (%1 minutes, %2 seconds).
inline constexpr const char* ProgressOf = " из ";
inline constexpr const char* ProgressBytes = " байт";
inline constexpr const char* ProgressTimeLeft = ", осталось %1:%2";

// The open and save dialogs.
inline constexpr const char* FileLookIn = "Папка:";
// The side list's places.
inline constexpr const char* PlaceDesktop = "Рабочий стол";
inline constexpr const char* PlaceDocuments = "Документы";
inline constexpr const char* PlaceDownloads = "Загрузки";
inline constexpr const char* FileName = "Имя файла:";
inline constexpr const char* FileType = "Типы файлов:";
inline constexpr const char* FileSave = "Сохранить";
inline constexpr const char* FileOpen = "Открыть";
inline constexpr const char* FileCancel = "Отмена";
// The widest texts of the file list's size, type and date columns, which
// are made as wide as these.
inline constexpr const char* FileColumnSamples[] = {"999,9 МБ", "Неизвестно", "00.00.0000 00:00"};
// The size of a file under a kilobyte in the file dialogs' list.
inline constexpr const char* FileBytesPattern = "%1 Б";

// The alarm dialogs of the calendar.
inline constexpr const char* AlarmAddTitle = "Добавить будильник";
inline constexpr const char* AlarmEditTitle = "Редактировать будильник";
inline constexpr const char* AlarmHour = "Час";
inline constexpr const char* AlarmMinute = "Минут";
inline constexpr const char* AlarmProgram = "Программа №";
// After the numbers of the fixed programs 2 and 3 in the list.
inline constexpr const char* AlarmProgram2Mark = " (ЖМ)";
inline constexpr const char* AlarmProgram3Mark = " (ОС)";

// The direction kind dialog and its buttons' captions.
inline constexpr const char* DirectionsTitle = "Направления";
inline constexpr const char* KindTransport = " - Транспортный";
inline constexpr const char* KindPedestrian = " - Пешеходный";
inline constexpr const char* KindTram = " - Трамвайный";
inline constexpr const char* KindSectionRed = " - Сек.красный";
inline constexpr const char* KindSectionYellow = " - Сек.желтый";
inline constexpr const char* KindSectionGreen = " - Сек.зеленый";
inline constexpr const char* KindTvp1 = " - ТВП1";
inline constexpr const char* KindTvp2 = " - ТВП2";

// The direction cell dialog: %1 direction, %2 cell.
inline constexpr const char* DirectionCellTitle = "Напр.№%1  Ячейка №%2";
inline constexpr const char* ChannelNumber = "Номер канала";
inline constexpr const char* NoChannel = "нет";
inline constexpr const char* MonitorCurrent = "Контроль тока";
inline constexpr const char* MonitorVoltage = "Контроль напржения";  // the program has always spelled it so
inline constexpr const char* MonitorOff = "Контроль выкл.";

// The step properties dialog: the title before the step number (the letter
// before "№" is a Latin a), the step kinds in the order of the list.
inline constexpr const char* StepTitle = "Свойства тактa№";
inline constexpr const char* StepPhase = "Фаза";
inline constexpr const char* StepIntermediate = "Промтакт";
inline constexpr const char* StepTvp1 = "ТВП1";
inline constexpr const char* StepTvp2 = "ТВП2";
inline constexpr const char* StepKind = "Вид такта";
inline constexpr const char* StepTmin = "Т мин";
inline constexpr const char* StepTmain = "Т осн";

// The cell signal dialog: %1 direction, %2 step.
inline constexpr const char* CellSignalTitle = "Напр.№%1  Такт№%2";

// "Предложить по программам". %1: how many pairs.
inline constexpr const char* SuggestConflictsTitle = "Предложить по программам";
inline constexpr const char* SuggestConflictsIntro =
    "Пар направлений, которым ни одна программа 4–16 не дает право проезда одновременно: %1. "
    "Отмеченные станут конфликтующими (промежуточные времена задаются потом).";
inline constexpr const char* SuggestConflictsAdd = "Добавить";
inline constexpr const char* SuggestConflictsTickAll = "Отметить все";
inline constexpr const char* SuggestConflictsTickNone = "Снять все";
// One pair of the list: the two directions as their labels show them.
inline constexpr const char* SuggestConflictsPair = "%1 и %2";

}  // namespace dialogtext

}  // namespace zenod
