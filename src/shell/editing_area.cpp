#include "shell/editing_area.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "dialogs/editing_dialogs.h"
#include "model/calendar_text.h"
#include "shell/launcher.h"
#include "shell/project_commands.h"
#include "shell/shell_texts.h"
#include "views/image_view.h"

namespace zenod {

namespace {

// Moves a scroll bar by whole wheel notches, as many lines a notch as the
// desktop says.
void scrollBy(QScrollBar* bar, int notches)
{
    if (notches != 0)
        bar->setValue(bar->value() + notches * QApplication::wheelScrollLines());
}

}  // namespace

EditingArea::EditingArea(Document& document, Prompter& prompter, Wiring wiring)
    : document_(document), wiring_(std::move(wiring)), ui_(wiring_.controls), editor_(document_, prompter)
{
    buildPopups();
    connectControls();
    updateUndoItems();
}

void EditingArea::buildPopups()
{
    auto popup = [this](auto items) {
        auto* menu = new QMenu(&wiring_.window);
        for (const auto& [item, caption] : items)
            menu->addAction(shelltext::qt(caption))->setData(numberOf(item));
        return menu;
    };
    using D = DirectionPopupItem;
    using S = StepPopupItem;
    using K = CalendarPopupItem;
    using namespace shelltext;
    directionPopup_ = popup(std::initializer_list<std::pair<D, std::string_view>>{
        {D::DeleteDirection, DeleteDirectionItem}, {D::ResetChannels, ResetChannelsItem}, {D::Cancel, CancelItem}});
    stepPopup_ = popup(std::initializer_list<std::pair<S, std::string_view>>{{S::InsertBefore, InsertStepBeforeItem},
                                                                              {S::InsertAfter, InsertStepAfterItem},
                                                                              {S::Delete, DeleteItem},
                                                                              {S::DeleteAll, DeleteAllStepsItem},
                                                                              {S::Cancel, CancelItem}});
    calendarPopup_ = popup(std::initializer_list<std::pair<K, std::string_view>>{
        {K::Add, AddAlarmItem}, {K::Edit, EditAlarmItem}, {K::Delete, DeleteItem}, {K::Cancel, CancelItem}});
    for (auto [menu, chosen] : {std::pair{directionPopup_, &EditingArea::directionPopupChosen},
                                std::pair{stepPopup_, &EditingArea::stepPopupChosen},
                                std::pair{calendarPopup_, &EditingArea::calendarPopupChosen}})
        connect(menu, &QMenu::triggered, this, [this, chosen](QAction* action) { (this->*chosen)(action->data().toInt()); });
}

void EditingArea::connectControls()
{
    connect(ui_.directionTableScroll, &QScrollBar::valueChanged, this, &EditingArea::redrawDirectionTable);
    connect(ui_.directionTableView, &ImageView::clicked, this, [this](QPoint pos, int type) {
        directionTableClick(pos, type, ui_.directionTableView->lastPressGlobal());
    });
    connect(ui_.diagramView, &ImageView::clicked, this,
            [this](QPoint pos, int type) { diagramClick(pos, type, ui_.diagramView->lastPressGlobal()); });
    connect(ui_.copyProgramButton, &QPushButton::clicked, this, &EditingArea::copyProgram);
    connect(ui_.copyDayButton, &QPushButton::clicked, this, &EditingArea::copyDayPlan);
    connect(&wiring_.undoItem, &QAction::triggered, this, &EditingArea::undo);
    connect(&wiring_.redoItem, &QAction::triggered, this, &EditingArea::redo);
    connect(ui_.channelCountBox, &QComboBox::activated, this, &EditingArea::changeChannelCount);
    connect(ui_.directionTableView, &ImageView::wheelTurned, this,
            [this](int, int vertical) { scrollBy(ui_.directionTableScroll, vertical); });
    connect(ui_.diagramView, &ImageView::wheelTurned, this, [this](int horizontal, int vertical) {
        scrollBy(ui_.stepScrollBar, horizontal);
        scrollBy(ui_.directionScrollBar, vertical);
    });
    connect(ui_.weekdayTabs, &QTabBar::currentChanged, this, [this] {
        // A selected entry belongs to the day it was chosen on.
        ui_.calendarList->clearSelection();
        ui_.calendarList->setCurrentItem(nullptr);
        refreshCalendarList();
    });
    connect(ui_.calendarList, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { showCalendarPopup(ui_.calendarList->viewport()->mapToGlobal(pos)); });
    connect(ui_.stepScrollBar, &QScrollBar::valueChanged, this, &EditingArea::redrawCells);
    connect(ui_.directionScrollBar, &QScrollBar::valueChanged, this, &EditingArea::redrawCells);
    connect(ui_.programBox, &QComboBox::currentIndexChanged, this, &EditingArea::chooseShownProgram);
}

void EditingArea::showDocument()
{
    const Configuration& config = document_.project.config;
    const int countIndex = ui_.channelCountBox->findText(QString::number(config.channelCount));
    ui_.channelCountBox->setCurrentIndex(countIndex);
    ui_.tvp1DelayField->setText(delayFieldText(config, DelayField::Tvp1));
    ui_.tvp2DelayField->setText(delayFieldText(config, DelayField::Tvp2));
    {
        const QSignalBlocker blocker(ui_.programBox);
        const int program = document_.context.currentProgram;
        ui_.programBox->setCurrentIndex(program >= 0 && program < ProgramCount ? program : -1);
    }
    refreshCalendarList();
    redrawDirectionTable();
    redrawCells();
}

void EditingArea::configurationReplaced()
{
    // Steps taken on another configuration cannot be taken back on this one.
    editor_.history().clear();
    // Opened or read: undoing back to here is undoing back to what is on disk.
    if (!document_.modified)
        editor_.history().markSaved();
    updateUndoItems();
    ui_.directionTableScroll->setValue(0);
    showDocument();
}

void EditingArea::chooseShownProgram()
{
    document_.context.currentProgram = ui_.programBox->currentIndex();
}

void EditingArea::redrawCells()
{
    wiring_.diagram.drawDiagramCells(document_.project.config, document_.context.currentProgram, ui_.stepScrollBar->value(),
                                    ui_.directionScrollBar->value());
    ui_.diagramView->refresh();
}

void EditingArea::redrawDirectionTable()
{
    wiring_.directionTable.drawDirectionTable(document_.project.config, ui_.directionTableScroll->value());
    ui_.directionTableView->refresh();
}

void EditingArea::refreshCalendarList()
{
    const int day = ui_.weekdayTabs->currentIndex();
    if (day < 0 || day >= DayCount)
        return;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const CalendarEntry& entry = document_.project.config.calendar[day][slot];
        QTreeWidgetItem* row = ui_.calendarList->topLevelItem(slot);
        row->setText(0, QString::fromStdString(calendarTimeText(entry)));
        row->setText(1, QString::fromStdString(calendarProgramText(entry)));
    }
}

void EditingArea::showCalendarPopup(QPoint globalPos)
{
    popupContext_ = PopupContext::Calendar;
    calendarPopup_->popup(globalPos);
}


void EditingArea::directionTableClick(QPoint pos, int eventType, QPoint globalPos)
{
    DirectionTable::Hit hit;
    if (!DirectionTable::hitTest(pos.x(), pos.y(), ui_.directionTableScroll->value(), hit))
        return;
    const auto& kinds = document_.project.config.directionKind;
    const int d = hit.direction;
    if (hit.cell < 0) {
        if (eventType == ImageView::RightClick && kinds[d] != KindNone) {
            popupContext_ = PopupContext::Direction;
            document_.context.currentDirection = d;
            directionPopup_->popup(globalPos);
        } else if (eventType == ImageView::LeftClick && kinds[d] == KindNone && (d == 0 || kinds[d - 1] != KindNone)) {
            document_.context.currentDirection = d;
            openDirectionKindDialog(globalPos);
        }
        return;
    }
    if (eventType == ImageView::LeftClick && usesCell(kinds[d], hit.cell))
        openDirectionCellDialog(d, hit.cell, globalPos);
}

void EditingArea::diagramClick(QPoint pos, int eventType, QPoint globalPos)
{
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
        if (program < 0 || program >= ProgramCount)
            return;
        if (const auto variant = cellVariantFor(config.directionKind[hit.direction], stepKindAt(config, program, hit.step)))
            openCellDialog(*variant, globalPos);
        return;
    }
    case DiagramHit::Label: {
        at.currentDirection = hit.direction;
        const auto& kinds = config.directionKind;
        const int d = hit.direction;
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

void EditingArea::directionPopupChosen(int item)
{
    switch (static_cast<DirectionPopupItem>(item)) {
    case DirectionPopupItem::DeleteDirection: editor_.deleteDirection(); break;
    case DirectionPopupItem::ResetChannels: editor_.resetChannelNumbers(); break;
    case DirectionPopupItem::Cancel: return;
    }
    afterEdit();
}

void EditingArea::stepPopupChosen(int item)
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

void EditingArea::calendarPopupChosen(int item)
{
    switch (static_cast<CalendarPopupItem>(item)) {
    case CalendarPopupItem::Add: openAddAlarm(); return;
    case CalendarPopupItem::Edit: openEditAlarm(); return;
    case CalendarPopupItem::Delete: {
        const int day = calendarDay();
        const int slot = selectedCalendarSlot();
        if (day < 0 || slot < 0)
            return;
        editor_.deleteCalendarEntry(day, slot);
        afterEdit();
        return;
    }
    case CalendarPopupItem::Cancel: return;
    }
}

void EditingArea::copyProgram()
{
    if (!editor_.programEditable())
        return;
    editor_.copyProgram(ui_.copyProgramBox->currentText().toInt() - 1);
    afterEdit();
}

void EditingArea::copyDayPlan()
{
    const int source = ui_.copyDayBox->currentIndex();
    const int day = calendarDay();
    if (source < 0 || day < 0)
        return;
    editor_.copyDayPlan(source, day);
    afterEdit();
}

int EditingArea::calendarDay() const
{
    const int day = ui_.weekdayTabs->currentIndex();
    return day >= 0 && day < DayCount ? day : -1;
}

int EditingArea::selectedCalendarSlot() const
{
    const QList<QTreeWidgetItem*> selected = ui_.calendarList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int slot = ui_.calendarList->indexOfTopLevelItem(selected.front());
    return slot >= 0 && slot < SlotCount ? slot : -1;
}

void EditingArea::showEditingDialog(EditingDialog* dialog, std::string_view chapter, std::function<void()> closed)
{
    editingDialog_ = dialog;
    // The dialog is modal: the window's own F1 does not reach it.
    if (wiring_.openHelp) {
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
        connect(help, &QShortcut::activated, dialog, [this, chapter] { wiring_.openHelp(chapter); });
    }
    connect(dialog, &QDialog::finished, this, [this, closed = std::move(closed)] {
        closed();
        afterEdit();
    });
    dialog->show();
}

void EditingArea::openStepProperties(QPoint globalPos)
{
    const EditingContext& at = document_.context;
    if (editingDialog_ || !editor_.programEditable() || at.currentStep < 0 || at.currentStep >= StepCount)
        return;
    const StepRow& step = document_.project.config.stepTable[at.currentProgram][at.currentStep];
    auto* dialog = new StepPropertiesDialog(at.currentStep, {step[FieldKind], step[FieldTmin], step[FieldTmain]},
                                            [this](const StepProperties& values) {
                                                const bool stored = editor_.acceptStepProperties(values);
                                                if (stored)
                                                    redrawCells();
                                                return stored;
                                            },
                                            &wiring_.window);
    dialog->placeNearPointer(globalPos, StepPropertiesDialog::Offset);
    showEditingDialog(dialog, manualchapter::StepProperties, [this] { editor_.dialogClosed(false); });
}

void EditingArea::openCellDialog(CellVariant variant, QPoint globalPos)
{
    const EditingContext& at = document_.context;
    if (editingDialog_ || !editor_.programEditable())
        return;
    auto* dialog = new CellStateDialog(variant, at.currentDirection, at.currentStep, wiring_.pictures,
                                       [this](SignalCode code) {
                                           editor_.setCellSignal(code);
                                           redrawCells();
                                       },
                                       &wiring_.window);
    dialog->placeNearPointer(globalPos, cellDialogOffset(variant));
    showEditingDialog(dialog, manualchapter::CellSignal, [this] { editor_.dialogClosed(false); });
}

void EditingArea::openDirectionKindDialog(QPoint globalPos)
{
    if (editingDialog_)
        return;
    auto* dialog = new DirectionKindDialog(wiring_.pictures, kindChoices(document_.project.config),
                                           [this](int kind) {
                                               const bool added = editor_.addDirection(kind);
                                               if (added)
                                                   redrawCells();
                                               return added;
                                           },
                                           &wiring_.window);
    dialog->placeNearPointer(globalPos, DirectionKindDialog::Offset);
    showEditingDialog(dialog, manualchapter::DirectionKind, [this] { editor_.dialogClosed(true); });
}

void EditingArea::openDirectionCellDialog(int d, int c, QPoint globalPos)
{
    if (editingDialog_)
        return;
    Configuration& config = document_.project.config;
    const int kind = config.directionKind[d];
    std::vector<int> channels = cellChannelChoices(config, d, c);
    auto* dialog = new DirectionCellDialog(
        d, c, std::move(channels), storedMonitorMode(config, d, c), monitorChoiceOffered(kind),
        [this, d, c](const CellSettings& settings) { editor_.acceptCellSettings(d, c, settings); }, &wiring_.window);
    dialog->placeNearPointer(globalPos, DirectionCellDialog::Offset);
    showEditingDialog(dialog, manualchapter::DirectionCell, [this] { editor_.dialogClosed(true); });
}

void EditingArea::openAddAlarm()
{
    const int day = calendarDay();
    if (editingDialog_ || day < 0)
        return;
    auto* dialog = new AlarmDialog(AlarmDialog::Mode::Add, AlarmValues{},
                                   [this, day](const AlarmValues& values) {
                                       switch (editor_.addCalendarEntry(day, values)) {
                                       case AlarmOutcome::Stored: return true;
                                       case AlarmOutcome::DayFull: dayFullPending_ = true; return true;
                                       case AlarmOutcome::Refused: break;
                                       }
                                       return false;
                                   },
                                   &wiring_.window);
    dialog->centreOn(&wiring_.window);
    showEditingDialog(dialog, manualchapter::Alarm, [this] {
        editor_.dialogClosed(false);
        if (std::exchange(dayFullPending_, false))
            editor_.tellDayFull();  // after the dialog has gone
    });
}

void EditingArea::openEditAlarm()
{
    const int day = calendarDay();
    const int slot = selectedCalendarSlot();
    if (editingDialog_ || day < 0 || slot < 0)
        return;
    const CalendarEntry& entry = document_.project.config.calendar[day][slot];
    if (!isOccupied(entry))
        return;
    const AlarmValues initial{entry[EntryHour], entry[EntryMinute], entry[EntryProgram]};
    auto* dialog = new AlarmDialog(AlarmDialog::Mode::Edit, initial,
                                   [this, day, slot](const AlarmValues& values) {
                                       return editor_.changeCalendarEntry(day, slot, values) == AlarmOutcome::Stored;
                                   },
                                   &wiring_.window);
    dialog->centreOn(&wiring_.window);
    showEditingDialog(dialog, manualchapter::Alarm, [this] { editor_.dialogClosed(false); });
}

void EditingArea::undo()
{
    if (editingDialog_ || !editor_.undo())
        return;
    wiring_.recolourDelayFields();
    showDocument();
    updateUndoItems();
}

void EditingArea::redo()
{
    if (editingDialog_ || !editor_.redo())
        return;
    wiring_.recolourDelayFields();
    showDocument();
    updateUndoItems();
}

void EditingArea::afterEdit()
{
    refreshCalendarList();
    redrawDirectionTable();
    redrawCells();
    wiring_.window.setWindowModified(document_.modified);
    updateUndoItems();
}

void EditingArea::updateUndoItems()
{
    wiring_.undoItem.setText(QString::fromStdString(editor_.undoText()));
    wiring_.undoItem.setEnabled(editor_.history().canUndo());
    wiring_.redoItem.setText(QString::fromStdString(editor_.redoText()));
    wiring_.redoItem.setEnabled(editor_.history().canRedo());
}

void EditingArea::changeChannelCount()
{
    if (editor_.changeChannelCount(ui_.channelCountBox->currentText().toInt())) {
        afterEdit();
    } else {
        const QSignalBlocker quiet(ui_.channelCountBox);
        ui_.channelCountBox->setCurrentIndex(
            ui_.channelCountBox->findText(QString::number(document_.project.config.channelCount)));
    }
}

}  // namespace zenod
