#pragma once
// The commands of the main menu and of the three pop-up menus. The numbers
// are the items' identifiers; each action keeps its number as its data.

namespace zenod {

enum class MenuCommand : int {
    NewProject = 10,     // "Создать"
    OpenProject = 11,    // "Открыть"
    SaveProject = 12,    // "Сохранить"
    SaveProjectAs = 13,  // "Сохранить как"
    Exit = 14,           // "Выход"
    Help = 15,           // "Справка"
    Site = 16,           // "Сайт"
    About = 17,          // "О программе"
    Simulator = 18,      // "Имитатор"
    Service = 19,        // "Сервис"
    VerifyAfterWrite = 20,   // "Проверять после записи" (a check box)
    BackupBeforeWrite = 21,  // "Сохранять копию перед записью" (a check box)
    Undo = 22,               // "Отменить" (menu "Правка")
    Redo = 23,               // "Повторить"
    CompareWithController = 24,  // "Сравнить с ДК" (menu "Инструменты")
    TraceFrames = 25,            // "Журнал кадров обмена" (a check box)
    ExportDiagram = 26,          // "Экспорт диаграммы…" (menu "Инструменты")
    Report = 27,                 // "Отчёт…"
    DiscardUnreadSafety = 28,    // "Продолжить без таблиц безопасности" (menu "Инструменты")
    RecentProjects = 30,         // "Последние проекты" (a submenu of "Файл")
    ExportSumo = 31,             // "Экспорт в SUMO…" (menu "Инструменты")
    ImportCsv = 32,              // "Импорт из CSV…"
    SumoFolder = 33,             // "Папка SUMO…"
};

enum class DirectionPopupItem : int {
    DeleteDirection = 1,  // "Удалить направление"
    Cancel = 2,           // "Отмена"
    ResetChannels = 3,    // "Сбросить все номера каналов"
};

enum class StepPopupItem : int {
    InsertBefore = 1,  // "Вставить до"
    InsertAfter = 2,   // "Вставить после"
    Delete = 3,        // "Удалить"
    Cancel = 4,        // "Отмена"
    DeleteAll = 5,     // "Удалить все"
};

enum class CalendarPopupItem : int {
    Add = 1,     // "Добавить"
    Edit = 2,    // "Редактировать"
    Delete = 3,  // "Удалить"
    Cancel = 4,  // "Отмена"
};

// The pop-up menu shown last, whose choice the next menu event answers.
enum class PopupContext : int { None = 0, Direction = 1, Step = 2, Calendar = 3 };

constexpr int numberOf(auto item) { return static_cast<int>(item); }

}  // namespace zenod
