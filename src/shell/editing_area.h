#pragma once
// The editing of the first two tabs: clicks on the direction table and the
// time diagram, their pop-up menus and the calendar's, the editing dialogs,
// the calendar list, copying a program or a day plan, the channel count and
// "Правка". What changes the Configuration is the Editor's; this side opens
// dialogs and shows the result.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <string_view>

#include "dialogs/editing_dialog.h"
#include "model/document.h"
#include "model/editor.h"
#include "model/prompter.h"
#include "shell/main_tabs.h"
#include "shell/menu_commands.h"
#include "views/direction_table.h"
#include "views/time_diagram.h"

class QAction;
class QMenu;
class QWidget;

namespace zenod {

class Pictures;

class EditingArea : public QObject {
    Q_OBJECT
public:
    // What the area reaches beyond the Document.
    struct Wiring {
        const Pictures& pictures;
        // The window: the parent of the pop-up menus and dialogs, marked
        // modified after an edit.
        QWidget& window;
        // The controls of the first two tabs.
        const MainControls& controls;
        TimeDiagram& diagram;
        DirectionTable& directionTable;
        // "Отменить" and "Повторить", named after the steps they take.
        QAction& undoItem;
        QAction& redoItem;
        // After an undo or redo: the delay fields take their colours again.
        std::function<void()> recolourDelayFields;
        // F1 in an editing dialog: its chapter of the manual (manualchapter).
        std::function<void(std::string_view chapter)> openHelp = {};
    };

    EditingArea(Document& document, Prompter& prompter, Wiring wiring);

    Editor& editor() { return editor_; }
    QMenu* directionPopup() const { return directionPopup_; }
    QMenu* stepPopup() const { return stepPopup_; }
    QMenu* calendarPopup() const { return calendarPopup_; }
    PopupContext popupContext() const { return popupContext_; }
    // The editing dialog open now (at most one: each is modal), or null.
    EditingDialog* editingDialog() const { return editingDialog_; }

    // Shows the document again after it was replaced or changed as a whole:
    // channel count, delay fields, calendar list, both grids.
    void showDocument();
    // Another configuration took this one's place: its history goes, the
    // direction table returns to the top.
    void configurationReplaced();
    void chooseShownProgram();
    void redrawCells();
    void redrawDirectionTable();
    void refreshCalendarList();
    void updateUndoItems();

    // A click on the step grid (eventType 0 left, 1 right) at `pos` in the
    // picture; dialogs and pop-up menus open at `globalPos`.
    void diagramClick(QPoint pos, int eventType, QPoint globalPos);
    void directionTableClick(QPoint pos, int eventType, QPoint globalPos);
    void showCalendarPopup(QPoint globalPos);
    // The pop-up menus' items, by the item's number.
    void directionPopupChosen(int item);
    void stepPopupChosen(int item);
    void calendarPopupChosen(int item);
    void changeChannelCount();
    void copyProgram();
    void copyDayPlan();
    // The editing dialogs; each does nothing while an editing dialog is open.
    void openStepProperties(QPoint globalPos);
    void openCellDialog(CellVariant variant, QPoint globalPos);
    void openDirectionKindDialog(QPoint globalPos);
    void openDirectionCellDialog(int d, int c, QPoint globalPos);
    void openAddAlarm();
    void openEditAlarm();
    // "Правка": takes the last edit back, or does it again.
    void undo();
    void redo();

private:
    void buildPopups();
    void connectControls();
    // After an edit: both grids and the calendar list show the document, the
    // undo items name the steps.
    void afterEdit();
    // Shows `dialog` as the one editing dialog; `closed` runs when it closes
    // by any of its buttons.
    // Shows `dialog`, whose F1 opens `chapter` of the manual.
    void showEditingDialog(EditingDialog* dialog, std::string_view chapter, std::function<void()> closed);
    int calendarDay() const;
    int selectedCalendarSlot() const;

    Document& document_;
    Wiring wiring_;
    const MainControls& ui_;
    Editor editor_;
    QPointer<EditingDialog> editingDialog_;
    bool dayFullPending_ = false;
    QMenu* directionPopup_ = nullptr;
    QMenu* stepPopup_ = nullptr;
    QMenu* calendarPopup_ = nullptr;
    PopupContext popupContext_ = PopupContext::None;
};

}  // namespace zenod
