#pragma once
// Every text the simulator window "Имитатор" shows (UTF-8): its title, the
// captions of its controls and menus, its messages and file dialogs. The
// engine's own texts are in engine_texts.h.

#include <string_view>

namespace zenod::simtext {

inline constexpr std::string_view Title = "Имитатор";
// The clock before it is set.
inline constexpr std::string_view UnsetClock = "??.??.??.???? ??:??:??";

// Across the drawing area while the plan shows nothing: how to begin.
inline constexpr std::string_view StartHint = "Правой кнопкой мыши: загрузите план перекрестка, расставьте светофоры";

// Under the controls, after a safety violation's words when the step
// entered brings more than one; %1: how many more.
inline constexpr std::string_view MoreViolations = " (и ещё %1)";
// Under the controls once "шаг вперед" has cut a step short, until "Стоп".
inline constexpr std::string_view ShortenedByHand =
    "Времена сокращены вручную (\"шаг вперед\"): промежуточные времена и зелёные через сокращённый такт "
    "не проверяются.";

// Messages.
inline constexpr std::string_view RunningTitle = "Внимание!";
inline constexpr std::string_view RunningText = "Запущено моделирование.\nИзменения невозможны\nдо остановки процесса";
inline constexpr std::string_view ConfirmSaveTitle = "Подтвердить сохранение";
// After the file's name.
inline constexpr std::string_view ReplaceSuffix = " уже существует.\nЗаменить?";
// Before the file's path.
inline constexpr std::string_view CannotWriteScreenshot = "Не удалось записать скриншот в файл\n";
inline constexpr std::string_view CannotReadPlan = "Не удалось прочитать план перекрестка из файла\n";

// File dialogs: the screenshot, the plan picture.
inline constexpr std::string_view ScreenshotTitle = "Сохранить скриншот";
inline constexpr std::string_view ScreenshotFilterName = "Файлы ";
inline constexpr std::string_view ScreenshotFilterPattern = "*.bmp";
inline constexpr std::string_view PlanPictureTitle = "Открыть";
inline constexpr std::string_view PlanPictureFilterName = "PNG ";
inline constexpr std::string_view PlanPictureFilterPattern = "*.png";

// The controls below the plan.
inline constexpr std::string_view SetClock = "Установить";
inline constexpr std::string_view TvpGroup = "ТВП";
inline constexpr std::string_view NoDelay = "000";
inline constexpr std::string_view DebuggerGroup = "Отладчик";
inline constexpr std::string_view Start = "Пуск";
inline constexpr std::string_view Pause = "Пауза";
inline constexpr std::string_view Stop = "Стоп";
inline constexpr std::string_view StepForward = "шаг вперед";
inline constexpr std::string_view ProgramLabel = "Пр.№";
inline constexpr std::string_view StepLabel = "Такт №";
inline constexpr std::string_view TimeLabel = "Время";
inline constexpr std::string_view Close = "Закрыть";

// The menu of a signal head.
inline constexpr std::string_view Unmount = "Демонтировать обьект";
inline constexpr std::string_view Turn = "Повернуть";
inline constexpr std::string_view Clockwise = "По часовой стрелке";
inline constexpr std::string_view Counterclockwise = "Против часовой стрелки";
inline constexpr std::string_view Angles[4] = {"45°", "90°", "135°", "180°"};
inline constexpr std::string_view Scale = "Маштаб";
inline constexpr std::string_view Percents[5] = {"400%", "200%", "100%", "50%", "25%"};

// The menu of the plan.
inline constexpr std::string_view LoadPlan = "Загрузить план перекрестка";
inline constexpr std::string_view Mount = "Смонтировать объект";
inline constexpr std::string_view PlaceHeads = "Расставить светофоры";
inline constexpr std::string_view Screenshot = "Скриншот";
// A head to mount: "Напр.№" and the direction as the direction table labels
// it, then its kind; a tram group's first direction as "Напр.№5.1-7.1 Трамвайный".
inline constexpr std::string_view MountDirection = "Напр.№";
inline constexpr std::string_view MountTransport = " Транспортный";
inline constexpr std::string_view MountPedestrian = " Пешеходный";
inline constexpr std::string_view MountSectionRed = " Допсекция красный";
inline constexpr std::string_view MountSectionYellow = " Допсекция желтый";
inline constexpr std::string_view MountSectionGreen = " Допсекция зеленый";
inline constexpr std::string_view MountTram = " Трамвайный";

}  // namespace zenod::simtext
