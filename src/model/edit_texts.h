#pragma once
// The texts of the editing commands: their messages and the names the undo
// and redo items give them.

#include <string_view>

namespace zenod::edit {

// Step properties.
inline constexpr std::string_view StepErrorTitle = "Ошибка !";
inline constexpr std::string_view TmainAbove255 = "Т осн. не может превышать 255 сек\n";
inline constexpr std::string_view TmainZero = "Т осн. не может быть 0 сек\n";
inline constexpr std::string_view TminAbove255 = "Т мин. не может превышать 255 сек\n";
inline constexpr std::string_view TminZero = "Т мин. не может быть 0 сек\n";
inline constexpr std::string_view TminAboveTmain = "Т мин. не может быть больше Т осн\n";

// Step rows.
inline constexpr std::string_view StepTableFullTitle = "Внимание !";
inline constexpr std::string_view StepTableFull = "Таблица переполнена. Для вставки нет места\n";
inline constexpr std::string_view ClearProgramTitle = "Внимание";
inline constexpr std::string_view ClearProgramQuestion = "Вся страница будет очищена, кроме направлений.\nВыполнить?";

// Channel count.
inline constexpr std::string_view ChannelCountTitle = "Внимание!";
inline constexpr std::string_view ChannelCountQuestion =
    "Номера каналов, имеющие значения выше установленного, будут сброшены в нуль\n"
    "Изменить количество каналов в ДК?\n";

// Calendar.
inline constexpr std::string_view DayFullTitle = "Внимание!";
inline constexpr std::string_view DayFull = "Список переполнен.\nНет места для новой записи.";
inline constexpr std::string_view SameTimeTitle = "Ошибка!";
inline constexpr std::string_view SameTime = "Задано несколько, одинаковых, временных интервалов";
// An entry whose stored program no list offers, confirmed without choosing one.
inline constexpr std::string_view NoProgramChosen = "Не выбран номер программы.";

// The safety tables.
inline constexpr std::string_view SuggestConflictsTitle = "Предложить по программам";
inline constexpr std::string_view ClearConflictTitle = "Конфликт направлений";
// %1, %2: the pair; %3: its intergreen times, IntergreenOfPair joined by ", ".
inline constexpr std::string_view ClearConflictQuestion =
    "Снять конфликт направлений %1 и %2?\nЕго промежуточные времена будут удалены: %3.";
inline constexpr std::string_view IntergreenOfPair = "%1 → %2: %3 с";
inline constexpr std::string_view SafetySecondsTitle = "Конфликты";
// %1: the number typed, %2: the largest.
inline constexpr std::string_view IntergreenTooLong =
    "Промежуточное время %1 с не принято: оно не может быть больше %2 с.";
inline constexpr std::string_view MinimumGreenTooLong =
    "Минимальный зелёный %1 с не принят: он не может быть больше %2 с.";
inline constexpr std::string_view NoConflictsToSuggest =
    "Новых конфликтов нет: каждой паре направлений без конфликта какая-нибудь программа "
    "дает право проезда одновременно.";

// The names of the undo steps ("Отменить: …", "Повторить: …").
inline constexpr std::string_view UndoPrefix = "Отменить";
inline constexpr std::string_view RedoPrefix = "Повторить";
inline constexpr std::string_view NameCellSignal = "сигнал в такте";
inline constexpr std::string_view NameStepProperties = "свойства такта";
inline constexpr std::string_view NameInsertStep = "вставка такта";
inline constexpr std::string_view NameDeleteStep = "удаление такта";
inline constexpr std::string_view NameClearProgram = "очистка программы";
inline constexpr std::string_view NameCopyProgram = "копирование программы";
inline constexpr std::string_view NameAddDirection = "добавление направления";
inline constexpr std::string_view NameDeleteDirection = "удаление направления";
inline constexpr std::string_view NameResetChannels = "сброс номеров каналов";
inline constexpr std::string_view NameCellSettings = "настройка ячейки";
inline constexpr std::string_view NameChannelCount = "изменение количества каналов";
inline constexpr std::string_view NameAddAlarm = "добавление будильника";
inline constexpr std::string_view NameChangeAlarm = "изменение будильника";
inline constexpr std::string_view NameDeleteAlarm = "удаление будильника";
inline constexpr std::string_view NameCopyDay = "копирование суточного плана";
inline constexpr std::string_view NameDelay = "задержка ТВП";
inline constexpr std::string_view NameConflict = "конфликт направлений";
inline constexpr std::string_view NameIntergreen = "промежуточное время";
inline constexpr std::string_view NameMinimumGreen = "минимальный зелёный";
inline constexpr std::string_view NameSuggestConflicts = "конфликты по программам";
inline constexpr std::string_view NameIntergreenMethod = "метод расчёта промежуточных времён";
inline constexpr std::string_view NamePlanScale = "масштаб плана";
inline constexpr std::string_view NameDirectionGeometry = "движение направления";
inline constexpr std::string_view NameStopLine = "стоп-линия";
inline constexpr std::string_view NamePairGeometry = "расстояния пары";
inline constexpr std::string_view NameConflictPoint = "точка конфликта";
inline constexpr std::string_view NameIntergreenParameter = "параметр расчёта";

// An edit of the safety tables while their file did not read (%1 the file,
// %2 why): what it holds is unknown, so nothing is built over it.
inline constexpr std::string_view SafetyUnreadTitle = "Таблицы безопасности";
inline constexpr std::string_view SafetyUnreadRefusal =
    "Файл таблиц безопасности %1 не прочитан: %2\n"
    "Таблицы нельзя править, пока файл не исправлен (и проект не открыт снова) или не отброшен: "
    "«Инструменты» → «Продолжить без таблиц безопасности».";
inline constexpr std::string_view NameLanes = "число полос";
inline constexpr std::string_view NameSaturationFlow = "поток насыщения";
inline constexpr std::string_view NameFlow = "интенсивность движения";
inline constexpr std::string_view NameLostTime = "потерянное время";
inline constexpr std::string_view NameCycleLimits = "пределы цикла";
inline constexpr std::string_view NameSaturationAim = "допустимая степень насыщения";
inline constexpr std::string_view NameApplyTiming = "расчёт цикла в программе";
inline constexpr std::string_view NameApproaches = "подходы перекрёстка";
inline constexpr std::string_view NameApproach = "подход направления";
inline constexpr std::string_view NameMovements = "движения направления";
inline constexpr std::string_view NameCrossing = "переход направления";
inline constexpr std::string_view NameSplit = "доли движений";
inline constexpr std::string_view NameImportCsv = "импорт программы из CSV";
inline constexpr std::string_view ApproachesTitle = "Подходы";
inline constexpr std::string_view ApproachesRefused =
    "Подходов может быть от 1 до %1, у каждого своё непустое имя не длиннее %2 байт.";

}  // namespace zenod::edit
