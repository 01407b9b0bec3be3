// The main window's editing: clicks on the two grids, the pop-up menus, the
// copy buttons, the editing dialogs and "Правка". What changes the
// Configuration is the Editor's; this side opens dialogs and shows the result.

#include <utility>

#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "dialogs/editing_dialogs.h"
#include "main_window.h"
#include "shell/project_commands.h"
#include "views/image_view.h"

namespace zenod {

// Uses hitTest to turn the click into a table row and cell, where a negative cell means the row's
// own label. A label click opens the pop-up menu or the kind dialog, depending on the button and
// on whether the row holds a direction. A left click on a cell opens its settings, provided that
// usesCell says this kind of direction has such a cell.
void MainWindow::directionTableClick(QPoint pos, int eventType, QPoint globalPos)
{
    DirectionTable::Hit hit;
    // The scroll bar's value goes in with the position, since the same pixel means another row
    // once the table is scrolled.
    if (!DirectionTable::hitTest(pos.x(), pos.y(), ui_.directionTableScroll->value(), hit))
        return;
    const auto& kinds = document_.project.config.directionKind;
    const int d = hit.direction;
    if (hit.cell < 0) {
        if (eventType == ImageView::RightClick && kinds[d] != KindNone) {
            // Item numbers repeat between the pop-up menus: 1 is DeleteDirection in one,
            // InsertBefore in another and Add in the third. The context therefore has to be
            // recorded before the menu shows, or the chosen number could be taken for another
            // menu's item.
            popupContext_ = PopupContext::Direction;
            document_.context.currentDirection = d;
            directionPopup_->popup(globalPos);
        } else if (eventType == ImageView::LeftClick && kinds[d] == KindNone && (d == 0 || kinds[d - 1] != KindNone)) {
            // Only the first free row gets here, so directions fill the table without gaps: with
            // rows 0 to 2 in use, a click on row 3 opens the dialog and one on row 4 does nothing.
            // For row 0 the d == 0 test also keeps kinds[d - 1] from being read before the start.
            document_.context.currentDirection = d;
            openDirectionKindDialog(globalPos);
        }
        return;
    }
    if (eventType == ImageView::LeftClick && usesCell(kinds[d], hit.cell))
        openDirectionCellDialog(d, hit.cell, globalPos);
}

// Maps the click through both scroll bars to a cell, a direction label or a step header. The
// position found is stored in the document's context before anything opens, because the dialog
// openers read the step and direction from there instead of taking them as arguments.
void MainWindow::diagramClick(QPoint pos, int eventType, QPoint globalPos)
{
    // Other mouse events leave here, before the context is touched. The step header branch relies
    // on this too: its else can only mean a right click.
    if (eventType != ImageView::LeftClick && eventType != ImageView::RightClick)
        return;
    const DiagramHit hit =
        diagramHitAt(pos.x(), pos.y(), ui_.stepScrollBar->value(), ui_.directionScrollBar->value());
    const Configuration& config = document_.project.config;
    EditingContext& at = document_.context;
    switch (hit.area) {
    case DiagramHit::Cell: {
        if (eventType != ImageView::LeftClick)
            return;
        at.currentStep = hit.step;
        at.currentDirection = hit.direction;
        const int program = at.currentProgram;
        // currentProgram indexes the step table, so a value outside 0 to ProgramCount - 1 must
        // stop here. The step and direction just clicked stay current even so.
        if (program < 0 || program >= ProgramCount)
            return;
        // The direction's kind and the step's kind together decide which form of the cell dialog
        // fits. Some pairs may give no variant, and then the click only moves the current
        // position.
        if (const auto variant = cellVariantFor(config.directionKind[hit.direction], stepKindAt(config, program, hit.step)))
            openCellDialog(*variant, globalPos);
        return;
    }
    case DiagramHit::Label: {
        at.currentDirection = hit.direction;
        const auto& kinds = config.directionKind;
        const int d = hit.direction;
        // The same rule as in directionTableClick: an empty label opens the kind dialog only when
        // the direction before it exists, and an occupied one answers the right button.
        if (eventType == ImageView::LeftClick && kinds[d] == KindNone && (d == 0 || kinds[d - 1] != KindNone)) {
            openDirectionKindDialog(globalPos);
        } else if (eventType == ImageView::RightClick && kinds[d] != KindNone) {
            popupContext_ = PopupContext::Direction;
            directionPopup_->popup(globalPos);
        }
        return;
    }
    case DiagramHit::StepHeader:
        at.currentStep = hit.step;
        if (eventType == ImageView::LeftClick) {
            openStepProperties(globalPos);
        } else if (editor_.programEditable()) {
            popupContext_ = PopupContext::Step;
            stepPopup_->popup(globalPos);
        }
        return;
    case DiagramHit::None: return;
    }
}

// Cancel returns at once, while the other items go on to afterEdit, so a new item that edits
// should break out of the switch and not return.
void MainWindow::directionPopupChosen(int item)
{
    switch (static_cast<DirectionPopupItem>(item)) {
    case DirectionPopupItem::DeleteDirection: editor_.deleteDirection(); break;
    case DirectionPopupItem::ResetChannels: editor_.resetChannelNumbers(); break;
    case DirectionPopupItem::Cancel: return;
    }
    afterEdit();
}

void MainWindow::stepPopupChosen(int item)
{
    switch (static_cast<StepPopupItem>(item)) {
    case StepPopupItem::InsertBefore: editor_.insertStepBefore(); break;
    case StepPopupItem::InsertAfter: editor_.insertStepAfter(); break;
    case StepPopupItem::Delete: editor_.deleteStep(); break;
    case StepPopupItem::DeleteAll: editor_.clearProgram(); break;
    case StepPopupItem::Cancel: return;
    }
    afterEdit();
}

// Add and Edit return without afterEdit because their dialogs are still open at this point;
// showEditingDialog runs it when they finish. Delete is done on the spot and refreshes the window
// itself.
void MainWindow::calendarPopupChosen(int item)
{
    switch (static_cast<CalendarPopupItem>(item)) {
    case CalendarPopupItem::Add: openAddAlarm(); return;
    case CalendarPopupItem::Edit: openEditAlarm(); return;
    case CalendarPopupItem::Delete: {
        const int day = calendarDay();
        const int slot = selectedCalendarSlot();
        // Either may be -1, when no day tab or no list row is chosen, and must not reach the
        // Editor as an index.
        if (day < 0 || slot < 0)
            return;
        editor_.deleteCalendarEntry(day, slot);
        afterEdit();
        return;
    }
    case CalendarPopupItem::Cancel: return;
    }
}

void MainWindow::copyProgram()
{
    if (!editor_.programEditable())
        return;
    // The box lists programs from 1 and the Editor counts from 0, so the text "3" passes 2.
    editor_.copyProgram(ui_.copyProgramBox->currentText().toInt() - 1);
    afterEdit();
}

// Copies from the day chosen in the box to the day whose tab is shown. Here the box's index is the
// day number itself, so nothing is subtracted as in copyProgram.
void MainWindow::copyDayPlan()
{
    const int source = ui_.copyDayBox->currentIndex();
    const int day = calendarDay();
    if (source < 0 || day < 0)
        return;
    editor_.copyDayPlan(source, day);
    afterEdit();
}

// Gives the shown tab's index as the day, or -1 when there is no current tab or its index is not
// below DayCount. Callers test for a negative value before indexing the calendar.
int MainWindow::calendarDay() const
{
    const int day = ui_.weekdayTabs->currentIndex();
    return day >= 0 && day < DayCount ? day : -1;
}

// A row's place in the list is its slot number in the day's calendar, so the list has to keep the
// slots' order. With several rows selected the first one returned counts; an item that is not
// top-level gives -1, as does no selection.
int MainWindow::selectedCalendarSlot() const
{
    const QList<QTreeWidgetItem*> selected = ui_.calendarList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int slot = ui_.calendarList->indexOfTopLevelItem(selected.front());
    return slot >= 0 && slot < SlotCount ? slot : -1;
}

// Shows the dialog without waiting for it: show() returns at once, so callers hand over in
// `closed` whatever must happen at the end. That runs first and afterEdit second, so the refresh
// sees the state the Editor is left in. This happens however the dialog ends, accepted or
// cancelled.
void MainWindow::showEditingDialog(EditingDialog* dialog, std::function<void()> closed)
{
    editingDialog_ = dialog;
    connect(dialog, &QDialog::finished, this, [this, closed = std::move(closed)] {
        closed();
        afterEdit();
    });
    dialog->show();
}

void MainWindow::openStepProperties(QPoint globalPos)
{
    const EditingContext& at = document_.context;
    // While a dialog is recorded in editingDialog_, the openers in this file refuse, so two
    // dialogs never edit the configuration side by side.
    if (editingDialog_ || !editor_.programEditable() || at.currentStep < 0 || at.currentStep >= StepCount)
        return;
    const StepRow& step = document_.project.config.stepTable[at.currentProgram][at.currentStep];
    auto* dialog = new StepPropertiesDialog(at.currentStep, {step[FieldKind], step[FieldTmin], step[FieldTmain]},
                                            [this](const StepProperties& values) {
                                                // The Editor decides whether the values are taken,
                                                // and its answer goes back to the dialog. Cells are
                                                // redrawn only after a success; the calendar, the
                                                // direction table and the undo items wait for
                                                // afterEdit.
                                                const bool stored = editor_.acceptStepProperties(values);
                                                if (stored)
                                                    redrawCells();
                                                return stored;
                                            },
                                            this);
    dialog->placeNearPointer(globalPos, StepPropertiesDialog::Offset);
    showEditingDialog(dialog, [this] { editor_.dialogClosed(false); });
}

void MainWindow::openCellDialog(CellVariant variant, QPoint globalPos)
{
    const EditingContext& at = document_.context;
    if (editingDialog_ || !editor_.programEditable())
        return;
    auto* dialog = new CellStateDialog(variant, at.currentDirection, at.currentStep, services_.pictures,
                                       [this](SignalCode code) {
                                           // Each signal picked is applied and drawn while the
                                           // dialog is still open, so the diagram follows the
                                           // choice before closing.
                                           editor_.setCellSignal(code);
                                           redrawCells();
                                       },
                                       this);
    dialog->placeNearPointer(globalPos, cellDialogOffset(variant));
    showEditingDialog(dialog, [this] { editor_.dialogClosed(false); });
}

void MainWindow::openDirectionKindDialog(QPoint globalPos)
{
    if (editingDialog_)
        return;
    auto* dialog = new DirectionKindDialog(services_.pictures, kindChoices(document_.project.config),
                                           [this](int kind) {
                                               const bool added = editor_.addDirection(kind);
                                               if (added)
                                                   redrawCells();
                                               return added;
                                           },
                                           this);
    dialog->placeNearPointer(globalPos, DirectionKindDialog::Offset);
    showEditingDialog(dialog, [this] { editor_.dialogClosed(true); });
}

void MainWindow::openDirectionCellDialog(int d, int c, QPoint globalPos)
{
    if (editingDialog_)
        return;
    Configuration& config = document_.project.config;
    const int kind = config.directionKind[d];
    std::vector<int> channels = cellChannelChoices(config, d, c);
    // The channel list, monitor mode and offer are worked out once, on opening. The callback keeps
    // d and c by value, so later clicks cannot redirect the settings to another cell, and it draws
    // nothing itself: the table is refreshed by afterEdit on closing.
    auto* dialog = new DirectionCellDialog(
        d, c, std::move(channels), storedMonitorMode(config, d, c), monitorChoiceOffered(kind),
        [this, d, c](const CellSettings& settings) { editor_.acceptCellSettings(d, c, settings); }, this);
    dialog->placeNearPointer(globalPos, DirectionCellDialog::Offset);
    showEditingDialog(dialog, [this] { editor_.dialogClosed(true); });
}

void MainWindow::openAddAlarm()
{
    const int day = calendarDay();
    if (editingDialog_ || day < 0)
        return;
    auto* dialog = new AlarmDialog(AlarmDialog::Mode::Add, AlarmValues{},
                                   [this, day](const AlarmValues& values) {
                                       switch (editor_.addCalendarEntry(day, values)) {
                                       case AlarmOutcome::Stored: return true;
                                       // A full day also answers true, as a stored alarm does, and
                                       // leaves a flag behind so that the message can follow once
                                       // the dialog has finished.
                                       case AlarmOutcome::DayFull: dayFullPending_ = true; return true;
                                       case AlarmOutcome::Refused: break;
                                       }
                                       return false;
                                   },
                                   this);
    dialog->centreOn(this);
    showEditingDialog(dialog, [this] {
        editor_.dialogClosed(false);
        // exchange reads and clears the flag in one step, so the message comes once and does not
        // return after the next alarm dialog.
        if (std::exchange(dayFullPending_, false))
            editor_.tellDayFull();  // after the dialog has gone
    });
}

void MainWindow::openEditAlarm()
{
    const int day = calendarDay();
    const int slot = selectedCalendarSlot();
    if (editingDialog_ || day < 0 || slot < 0)
        return;
    const CalendarEntry& entry = document_.project.config.calendar[day][slot];
    // An empty slot can be selected in the list but has no values to edit, so no dialog opens for
    // it.
    if (!isOccupied(entry))
        return;
    const AlarmValues initial{entry[EntryHour], entry[EntryMinute], entry[EntryProgram]};
    auto* dialog = new AlarmDialog(AlarmDialog::Mode::Edit, initial,
                                   [this, day, slot](const AlarmValues& values) {
                                       return editor_.changeCalendarEntry(day, slot, values) == AlarmOutcome::Stored;
                                   },
                                   this);
    dialog->centreOn(this);
    showEditingDialog(dialog, [this] { editor_.dialogClosed(false); });
}

// Refused while an editing dialog is open, since that dialog was filled from the state undo would
// replace. When the Editor has nothing to undo, the view stays as it is. Otherwise the whole
// document is shown again, not just the parts afterEdit refreshes, and the delay fields are
// recoloured.
void MainWindow::undo()
{
    if (editingDialog_ || !editor_.undo())
        return;
    projectCommands_->colourDelayFields();
    showDocument();
    updateUndoItems();
}

void MainWindow::redo()
{
    if (editingDialog_ || !editor_.redo())
        return;
    projectCommands_->colourDelayFields();
    showDocument();
    updateUndoItems();
}

// The common end of an edit: redraws what an edit can change, copies the document's modified flag
// to the window title and renews the undo items. It also runs after a cancelled dialog, so it must
// not assume that something changed.
void MainWindow::afterEdit()
{
    refreshCalendarList();
    redrawDirectionTable();
    redrawCells();
    setWindowModified(document_.modified);
    updateUndoItems();
}

// The texts come from the Editor along with the enabled states, so this has to run after each
// change of the history or the menu would name the wrong step.
void MainWindow::updateUndoItems()
{
    QAction* undoItem = menuItem(MenuCommand::Undo);
    QAction* redoItem = menuItem(MenuCommand::Redo);
    undoItem->setText(QString::fromStdString(editor_.undoText()));
    undoItem->setEnabled(editor_.history().canUndo());
    redoItem->setText(QString::fromStdString(editor_.redoText()));
    redoItem->setEnabled(editor_.history().canRedo());
}

void MainWindow::changeChannelCount()
{
    if (editor_.changeChannelCount(ui_.channelCountBox->currentText().toInt())) {
        afterEdit();
    } else {
        // The count was refused, so the box goes back to the stored one. Its signals are blocked
        // meanwhile, as setting the index would otherwise announce a change the user never made.
        const QSignalBlocker quiet(ui_.channelCountBox);
        ui_.channelCountBox->setCurrentIndex(
            ui_.channelCountBox->findText(QString::number(document_.project.config.channelCount)));
    }
}

}  // namespace zenod
