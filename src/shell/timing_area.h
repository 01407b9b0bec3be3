#pragma once
// The tab "Расчёт цикла": the signal timing of the program shown by
// Webster's method. A row of the program's own inputs (lost time per phase,
// the cycle limits, the aimed degree of saturation), the figures C₀, L and Y,
// a table of the program's transport and tram directions (q, lanes and
// saturation flow editable; green, x and delay as written and proposed; a
// bar of x against the aim) beside a table of its phases (y, Tmain as
// written and proposed), and a row of buttons with "Применить к программе".
// Every change is an Editor command; the tab only shows the Document and one
// TimingResult computed from it, and is refreshed by the window's redraw
// pass when what it computes from has changed.
//
// The page is laid out in rows (QVBoxLayout): the inputs, the figures, the
// tables side by side (`tablesRow`, room for another table beside them) and
// the buttons (`buttonRow`, room for more buttons).

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "model/document.h"
#include "model/editor.h"
#include "timing/signal_timing.h"

class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace zenod {

class TimingArea : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        QWidget& page;
        // After an edit: the window shows it modified, "Правка" names the step.
        std::function<void()> edited;
        // The program box chose program p (0..15): the programs tab shows it too.
        std::function<void(int)> chooseProgram;
    };

    // The columns of the directions table.
    enum DirectionColumn {
        ColumnDirection,
        ColumnFlow,
        ColumnLanes,
        ColumnSaturation,
        ColumnGreenNow,
        ColumnDegreeNow,
        ColumnDelayNow,
        ColumnGreenProposed,
        ColumnDegreeProposed,
        ColumnDelayProposed,
        ColumnBar,
        DirectionColumnCount
    };
    enum PhaseColumn { ColumnStep, ColumnRatio, ColumnTmainNow, ColumnTmainProposed, ColumnFloor, PhaseColumnCount };

    TimingArea(Document& document, Editor& editor, Wiring wiring);

    // Shows the Document again when what the tab computes from has changed
    // since it was last shown (the redraw pass of the window calls it). Not
    // while a cell of the directions table is being edited.
    void refresh();

    // What the tab's rows are laid out in (inside a scroll area, so that
    // every table keeps rows to read on a small window): other areas add
    // their rows to its layout.
    QWidget& content() const { return *content_; }

    // The result shown; nothing for a fixed program or one without flows.
    const std::optional<TimingResult>& result() const { return result_; }
    // The directions of the table's rows, in order.
    const std::vector<int>& directions() const { return directions_; }

    QComboBox* programBox() const { return programBox_; }
    QDoubleSpinBox* lostTimeBox() const { return lostTimeBox_; }
    QSpinBox* cycleMinBox() const { return cycleMinBox_; }
    QSpinBox* cycleMaxBox() const { return cycleMaxBox_; }
    QDoubleSpinBox* aimBox() const { return aimBox_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* notesLabel() const { return notes_; }
    QTableWidget* directionTable() const { return directionTable_; }
    QTableWidget* phaseTable() const { return phaseTable_; }
    QPushButton* applyButton() const { return applyButton_; }
    // Where more tables and buttons go.
    QBoxLayout* tablesRow() const { return tablesRow_; }
    QBoxLayout* buttonRow() const { return buttonRow_; }

    // "Применить к программе": the proposed Tmain into the phase steps, one undo step.
    void applyToProgram();

private:
    QWidget* content_ = nullptr;
    void build();
    void programChosen(int index);
    void cellEdited(QTableWidgetItem* item);
    void programInputEdited(QWidget* field);
    void show(const std::optional<TimingInput>& input);
    void fillInputs();
    void fillDirections();
    void fillPhases();
    void afterEdit();
    // Whether an edit of `field` starts a new undo step (another field, or the same after a refresh).
    bool startsEntry(const QWidget* field);

    Document& document_;
    Editor& editor_;
    Wiring wiring_;
    QComboBox* programBox_ = nullptr;
    QDoubleSpinBox* lostTimeBox_ = nullptr;
    QSpinBox* cycleMinBox_ = nullptr;
    QSpinBox* cycleMaxBox_ = nullptr;
    QDoubleSpinBox* aimBox_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* notes_ = nullptr;
    QTableWidget* directionTable_ = nullptr;
    QTableWidget* phaseTable_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QBoxLayout* tablesRow_ = nullptr;
    QBoxLayout* buttonRow_ = nullptr;

    // What is shown, to tell whether the Document has changed since.
    bool shown_ = false;
    int shownProgram_ = -1;
    std::optional<TimingInput> shownInput_;
    bool shownPresent_ = false;
    std::optional<TimingResult> result_;
    std::vector<int> directions_;
    bool filling_ = false;
    const QWidget* lastField_ = nullptr;
};

}  // namespace zenod
