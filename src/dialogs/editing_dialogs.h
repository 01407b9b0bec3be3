#pragma once
// The editing dialogs of the main window: a step's properties, the signal of
// one cell of the step grid, the kind of a new direction, the channel and
// monitor option of one lamp of a direction, and the calendar's alarms.
//
// Each shows the values it is given and hands the user's choice to a
// callback; the main window applies it. A callback that returns bool
// decides whether the dialog closes (false: a check failed and the dialog
// stays open). The dialogs placed at the pointer publish their offset.

#include <array>
#include <functional>
#include <vector>

#include <QPoint>

#include "dialogs/editing_dialog.h"
#include "model/edit_values.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zenod {

class Pictures;

// A step's kind and times. Its title numbers the step from 1 (the letter
// before "№" is a Latin a, as the program has always shown it).
class StepPropertiesDialog : public EditingDialog {
    Q_OBJECT
public:
    static constexpr QPoint Offset{130, 47};
    using Accept = std::function<bool(const StepProperties&)>;

    // `step`: the step's index. "Ок" hands the values to `onOk` and closes
    // when it returns true.
    StepPropertiesDialog(int step, const StepProperties& initial, Accept onOk, QWidget* parent);

    // The values as the controls hold them: kind = list position + 1 (0
    // when nothing is selected), an empty time field 0.
    StepProperties values() const;

    QComboBox* kindList() const { return kind_; }
    QLabel* tminLabel() const { return tminLabel_; }
    QLineEdit* tminField() const { return tmin_; }
    QLineEdit* tmainField() const { return tmain_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void showTminForKind();
    void onOk();

    Accept onOk_;
    QComboBox* kind_ = nullptr;
    QLabel* tminLabel_ = nullptr;
    QLineEdit* tmin_ = nullptr;
    QLineEdit* tmain_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Where a cell dialog's top-left corner lies relative to the pointer.
QPoint cellDialogOffset(CellVariant variant);

// The signal of one cell: a row of picture buttons, one per code the
// variant offers (variantCodes). A picture button hands its code to `onPick`
// and closes the dialog.
class CellStateDialog : public EditingDialog {
    Q_OBJECT
public:
    using Pick = std::function<void(SignalCode)>;

    // `direction`, `step`: indexes, shown from 1 in the title.
    CellStateDialog(CellVariant variant, int direction, int step, const Pictures& pictures, Pick onPick,
                    QWidget* parent);

    // Left to right, in the order of variantCodes(variant).
    const std::vector<QPushButton*>& pictureButtons() const { return buttons_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    std::vector<QPushButton*> buttons_;
    QPushButton* cancel_ = nullptr;
};

// The kind of a new direction: eight picture buttons with their labels,
// in the order of KindButtonKinds. A button hands its kind (7 for the tram
// group) to `onPick` and closes the dialog when that returns true.
class DirectionKindDialog : public EditingDialog {
    Q_OBJECT
public:
    static constexpr QPoint Offset{177, 62};
    static constexpr int ButtonCount = 8;
    using Pick = std::function<bool(int kind)>;

    // `choices`: whether the ТВП1 and ТВП2 buttons (and labels) are enabled.
    DirectionKindDialog(const Pictures& pictures, KindChoices choices, Pick onPick, QWidget* parent);

    QPushButton* kindButton(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    QLabel* kindLabel(int index) const { return labels_[static_cast<std::size_t>(index)]; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void pick(int kind);

    Pick onPick_;
    std::array<QPushButton*, ButtonCount> buttons_{};
    std::array<QLabel*, ButtonCount> labels_{};
    QPushButton* cancel_ = nullptr;
};

// The output channel and monitor option of one lamp (cell) of a direction.
class DirectionCellDialog : public EditingDialog {
    Q_OBJECT
public:
    static constexpr QPoint Offset{137, 58};
    using Accept = std::function<void(const CellSettings&)>;

    // `channels`: the list to offer, in order (0 is shown as "нет"); the
    // first is selected. `mode`: the option checked at opening (none when
    // empty). `monitorOffered`: false disables the current and voltage
    // options. "Ок" hands the choice to `onOk` and closes.
    DirectionCellDialog(int direction, int cell, std::vector<int> channels, std::optional<MonitorMode> mode,
                        bool monitorOffered, Accept onOk, QWidget* parent);

    CellSettings values() const;

    QComboBox* channelList() const { return channels_; }
    // The option of a mode: MonitorCurrent, MonitorVoltage or MonitorOff.
    QRadioButton* modeOption(MonitorMode mode) const;
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QComboBox* channels_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Adds or changes one calendar entry (an alarm): hour, minute and the
// program to switch to (2 to 16). Centred on its parent's window; the
// owner calls show().
class AlarmDialog : public EditingDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    using Accept = std::function<bool(const AlarmValues&)>;

    // A value no list offers opens with nothing selected in that list, and
    // "Ок" then hands 0 for it.
    AlarmDialog(Mode mode, const AlarmValues& initial, Accept onOk, QWidget* parent);

    AlarmValues values() const;

    QComboBox* hourList() const { return hour_; }
    QComboBox* minuteList() const { return minute_; }
    QComboBox* programList() const { return program_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void onOk();

    Accept onOk_;
    QComboBox* hour_ = nullptr;
    QComboBox* minute_ = nullptr;
    QComboBox* program_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zenod
