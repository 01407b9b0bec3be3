// The calendar's alarm dialogs: add an entry, change one.

#include <QComboBox>
#include <QPushButton>

#include "dialogs/editing_dialogs.h"

namespace zenod {

namespace {

constexpr QSize AlarmClient{266, 117};
constexpr QRect HourLabelRect{5, 30, 40, 15};
constexpr QRect HourListRect{5, 50, 45, 20};
constexpr QRect MinuteLabelRect{65, 30, 40, 15};
constexpr QRect MinuteListRect{65, 50, 45, 20};
constexpr QRect ProgramLabelRect{130, 30, 75, 15};
constexpr QRect ProgramListRect{130, 50, 65, 20};
constexpr QRect AlarmOkRect{90, 80, 80, 25};
constexpr QRect AlarmCancelRect{180, 80, 80, 25};

constexpr int FirstProgram = 2;  // program 1 is never scheduled
constexpr int LastProgram = 16;

QComboBox* numberList(QWidget* parent, QRect area, int first, int last, int selected)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(area);
    for (int n = first; n <= last; ++n)
        list->addItem(QString::number(n));
    list->setCurrentIndex(selected >= first && selected <= last ? selected - first : -1);
    return list;
}

}  // namespace

AlarmDialog::AlarmDialog(Mode mode, const AlarmValues& initial, Accept onOk, QWidget* parent)
    : EditingDialog(mode == Mode::Add ? QString::fromUtf8(dialogtext::AlarmAddTitle) : QString::fromUtf8(dialogtext::AlarmEditTitle),
                    AlarmClient, parent),
      onOk_(std::move(onOk))
{
    addLabel(QString::fromUtf8(dialogtext::AlarmHour), HourLabelRect);
    hour_ = numberList(this, HourListRect, 0, 23, initial.hour);
    addLabel(QString::fromUtf8(dialogtext::AlarmMinute), MinuteLabelRect);
    minute_ = numberList(this, MinuteListRect, 0, 59, initial.minute);
    addLabel(QString::fromUtf8(dialogtext::AlarmProgram), ProgramLabelRect);
    program_ = numberList(this, ProgramListRect, FirstProgram, LastProgram, initial.program);
    program_->setItemText(0, program_->itemText(0) + QString::fromUtf8(dialogtext::AlarmProgram2Mark));
    program_->setItemText(1, program_->itemText(1) + QString::fromUtf8(dialogtext::AlarmProgram3Mark));
    ok_ = addButton(QString::fromUtf8(OkCaption), AlarmOkRect);
    ok_->setDefault(true);
    cancel_ = addCancelButton(AlarmCancelRect);
    connect(ok_, &QPushButton::clicked, this, &AlarmDialog::onOk);
    if (parent)
        centreOn(parent->window());
}

AlarmValues AlarmDialog::values() const
{
    // Read from the entries' texts, as "2 (ЖМ)" gives 2; no selection gives 0.
    return {leadingNumber(hour_->currentText()), leadingNumber(minute_->currentText()),
            leadingNumber(program_->currentText())};
}

void AlarmDialog::onOk()
{
    if (onOk_ && onOk_(values()))
        accept();
}

}  // namespace zenod
