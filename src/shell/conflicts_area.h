#pragma once
// The tab "Конфликты": the project's safety tables as a grid of its
// directions. Row i, column j is the pair (i, j): its colour says whether they
// conflict and whether IG(i, j) is given, its number is IG(i, j); the column
// beside the labels holds each direction's minimum green. A click selects a
// cell; Space or Enter toggles its conflict (the mirror cell follows), a
// double click on a cell without one sets it, digits typed into the selected
// cell set its time. With a program chosen, each conflict cell also shows the
// intergreen that program gives the pair (givenIntergreens), marked where it
// is shorter than IG(i, j). Every change is an Editor command; the grid only
// shows the Document and is redrawn from it.

#include <QAbstractScrollArea>
#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "checker/safety_check.h"
#include "model/document.h"
#include "model/editor.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace zenod {

class CanvasText;
class Pictures;

namespace conflictgrid {
inline constexpr int LabelWidth = 63;      // the direction table's label pictures
inline constexpr int MinGreenWidth = 40;   // the minimum-green column
inline constexpr int CellSize = 33;
inline constexpr int HeaderHeight = 33;
inline constexpr int CellsX = LabelWidth + MinGreenWidth;  // where the pair cells begin
inline constexpr int MinGreenColumn = -1;  // the column index of the minimum greens
}  // namespace conflictgrid

class ConflictsGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // How a cell is coloured.
    enum class CellLook { Diagonal, NoConflict, Conflict, IntergreenMissing, BelowRequired };

    // `edited` runs after each change the grid made through the editor.
    ConflictsGrid(Document& document, Editor& editor, const Pictures& pictures, const CanvasText& text,
                  std::function<void()> edited, QWidget* parent = nullptr);

    // Shows the Document again when what the grid shows has changed since
    // it was last shown (the redraw pass of the window calls it); a number
    // being typed into a cell then ends.
    void refresh();
    // Takes the directions and tables from the Document whatever they are.
    void rebuild();

    // The directions of the rows and columns, in order (direction indices).
    const std::vector<int>& directions() const { return directions_; }
    // The selected cell: row and column in the grid (column MinGreenColumn:
    // the minimum green); row -1 when there are no rows.
    int selectedRow() const { return row_; }
    int selectedColumn() const { return column_; }
    void select(int row, int column);
    // Where the cell is in the viewport now (it may lie outside).
    QRect cellRect(int row, int column) const;
    CellLook lookOf(int row, int column) const;
    // The text a cell shows: IG(row, column) or the minimum green, or none;
    // for a pair with geometry "(5)" when only the calculation gives a time,
    // "3<5" when the matrix value is below the required one.
    QString cellText(int row, int column) const;

    // What a pair cell shows, all of it; paintPairCell draws exactly this.
    struct PairCell {
        CellLook look = CellLook::NoConflict;
        QString required;         // IG(i, j) in seconds, or empty
        QString given;            // what the chosen program gives the pair, or empty
        bool givenShort = false;  // given below required
        QString toolTip;
    };
    PairCell pairCell(int row, int column) const;

    // The program (0..15) whose intergreens the conflict cells show beside
    // the required ones; -1: none.
    void showProgram(int program);
    int shownProgram() const { return program_; }

signals:
    // A double click on a pair that conflicts (directions `from`, `to`,
    // indices 0..62): where the pair's own editing opens.
    void pairActivated(int from, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateScrollRange();
    void ensureSelectedVisible();
    bool cellAt(QPoint pos, int& row, int& column) const;
    void typeDigit(int digit);
    void clearSelected();
    void toggleSelected();
    void paintCells(QPainter& painter, const QRect& visible);
    void paintPairCell(QPainter& painter, const QRect& cell, const PairCell& shown) const;
    // The given intergreens of the program shown, taken again when its steps
    // or the direction kinds have changed since.
    bool givenChanged() const;
    void takeGiven();
    void paintHeaders(QPainter& painter);
    void afterEdit();

    Document& document_;
    Editor& editor_;
    const Pictures& pictures_;
    const CanvasText& text_;
    std::function<void()> edited_;
    // What is shown, to tell whether the Document has changed since.
    bool shown_ = false;
    std::array<std::uint8_t, DirectionCount> kinds_{};
    std::optional<SafetyTable> safety_;
    std::vector<int> directions_;
    int row_ = -1, column_ = 0;
    // Digits typed into the selected cell so far (-1: none yet).
    int typed_ = -1;
    // The program chosen beside the grid, its steps as last measured and
    // what they give.
    int program_ = -1;
    std::array<StepRow, StepCount> givenSteps_{};
    std::array<StepSignalRow, StepCount> givenSignals_{};
    std::unique_ptr<ProgramIntergreens> given_;
    // The required intergreen of each pair calculated from the geometry
    // (NoIntergreen: none), as of the last rebuild.
    std::array<std::array<std::int16_t, DirectionCount>, DirectionCount> required_{};
};

// The page of the tab: the grid, the program chooser, the legend of its
// colours and "Предложить по программам".
class ConflictsArea : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        QWidget& page;
        const Pictures& pictures;
        const CanvasText& text;
        // After an edit: the window shows it modified, "Правка" names the step.
        std::function<void()> edited;
        // Shows the suggested pairs and hands back the ones kept (nothing:
        // cancelled); empty: the dialog "Предложить по программам".
        Editor::ConflictChooser chooseConflicts = {};
        // F1 in the dialog "Предложить по программам": its chapter.
        std::function<void(std::string_view chapter)> openHelp = {};
        // The plan pictures' folder, for the calculation's plan.
        std::filesystem::path programDir = {};
    };

    ConflictsArea(Document& document, Editor& editor, Wiring wiring);

    ConflictsGrid* grid() const { return grid_; }
    QPushButton* suggestButton() const { return suggestButton_; }
    QComboBox* programBox() const { return programBox_; }
    void refresh() { grid_->refresh(); }
    void suggestConflicts();
    // "Расчёт промежуточных времён", at the pair (from, to) when given.
    void openIntergreens(std::optional<std::pair<int, int>> pair = std::nullopt);
    QPushButton* intergreenButton() const { return intergreenButton_; }

private:
    Document& document_;
    Editor& editor_;
    Wiring wiring_;
    ConflictsGrid* grid_ = nullptr;
    QPushButton* suggestButton_ = nullptr;
    QComboBox* programBox_ = nullptr;
    QPushButton* intergreenButton_ = nullptr;
};

// The dialog "Предложить по программам" over `parent`: the pairs by their
// labels, handing back the ticked ones; F1 in it calls `help`, when given.
std::optional<std::vector<std::pair<int, int>>> chooseSuggestedConflicts(QWidget* parent, const Configuration& config,
                                                                         const std::vector<std::pair<int, int>>& pairs,
                                                                         const std::function<void()>& help = {});

}  // namespace zenod
