#pragma once
// The traffic simulation in the window. On the tab "Расчёт цикла": the
// table of where each direction drives (one row a direction: its approach,
// or for pedestrians the approach whose crossing they use, and its
// movements), the approaches' names, and "Оценить в SUMO" with a progress
// line and "Отмена", whose results table shows per direction the vehicles
// served, the time lost and the queues beside Webster's delay, for the
// program as written and, when the timing proposes other times, for those
// too. In the menu "Инструменты": "Экспорт в SUMO…" and "Импорт из CSV…"
// (into the shown program, one undo step). Every edit is an Editor command;
// SUMO runs as separate processes read through Qt's signals (SumoJob), so
// the window stays responsive.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/editor.h"
#include "model/prompter.h"
#include "report/report_content.h"
#include "sumo/sumo_results.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace zenod {

namespace sumo {
class SumoJob;
}

class SumoArea : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        QWidget& window;  // the dialogs' parent
        QWidget& timingPage;  // the tab "Расчёт цикла": the rows go below its own
        ProjectFileDialogs& fileDialogs;
        QString settingsFile;
        // After an edit: the window shows it modified, "Правка" names the step.
        std::function<void()> edited;
    };

    // The movements table's columns.
    enum MovementColumn {
        ColumnDirection,
        ColumnApproach,
        ColumnLeft,
        ColumnStraight,
        ColumnRight,
        ColumnUTurn,
        ColumnSplit,  // the shown program's split of the flow, in per cent, "20/80" in the movements' order
        MovementColumnCount
    };
    // The results table: the direction, then per run served, time lost,
    // mean and maximum queue and Webster's delay.
    static constexpr int ResultFigures = 5;

    SumoArea(Document& document, Editor& editor, Prompter& prompter, Wiring wiring);
    ~SumoArea() override;

    // Shows the Document again when the directions or where they drive
    // have changed since (the window's redraw pass on the timing tab).
    void refresh();

    // "Экспорт в SUMO…": the SUMO configuration's name, and every file beside it.
    void exportToSumo();
    // "Импорт из CSV…": a signal-group CSV into the shown program.
    void importCsv();
    // "Оценить в SUMO" and "Отмена".
    void evaluate();
    void cancel();
    bool isEvaluating() const;
    // "Папка SUMO…": the sumo program chosen; the folder it lies in is kept
    // in the settings and looked in first.
    void chooseSumoFolder();

    // The last evaluation of each program, as written and as proposed (the
    // report shows them).
    const std::array<std::optional<sumo::Evaluation>, ProgramCount>& evaluations() const { return evaluations_; }
    const std::array<std::optional<sumo::Evaluation>, ProgramCount>& proposedEvaluations() const { return proposed_; }

    // The report's sections of the programs evaluated, by program; an
    // evaluation of a program or traffic edited since is left out.
    std::vector<ReportEvaluation> reportEvaluations() const;

    QTableWidget* movementTable() const { return movementTable_; }
    QLineEdit* approachesField() const { return approachesField_; }
    QPushButton* evaluateButton() const { return evaluateButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* progressLabel() const { return progress_; }
    QTableWidget* resultTable() const { return resultTable_; }

signals:
    // An evaluation ended: its results are shown, or its message was.
    void evaluationEnded();

private:
    struct Shown;
    void build();
    void fillMovements();
    void fillResults();
    void approachChosen(int row, int index);
    void movementToggled(int row);
    void splitEdited(int row);
    void approachesEdited();
    void startRun(bool proposed);
    void runEnded();
    void tell(const std::string& text, MessageIcon icon);
    int shownProgram() const;

    Document& document_;
    Editor& editor_;
    Prompter& prompter_;
    Wiring wiring_;
    QTableWidget* movementTable_ = nullptr;
    QLineEdit* approachesField_ = nullptr;
    QPushButton* evaluateButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* progress_ = nullptr;
    QTableWidget* resultTable_ = nullptr;
    std::unique_ptr<sumo::SumoJob> job_;
    std::unique_ptr<Shown> shown_;
    bool filling_ = false;
    int runProgram_ = -1;
    int resultsProgram_ = -1;  // the program whose results the table shows
    bool runProposed_ = false;
    std::array<std::optional<sumo::Evaluation>, ProgramCount> evaluations_{};
    std::array<std::optional<sumo::Evaluation>, ProgramCount> proposed_{};
    // What each evaluation ran on: an edit since makes it stale, and the report leaves it out.
    struct RanOn {
        std::array<StepRow, StepCount> steps;
        std::array<StepSignalRow, StepCount> lamps;
        TrafficTable traffic;
        bool operator==(const RanOn&) const = default;
    };
    std::array<std::optional<RanOn>, ProgramCount> ranOn_{};
    RanOn ranOnNow(int p) const;
};

}  // namespace zenod
