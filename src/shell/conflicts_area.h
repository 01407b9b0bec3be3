#pragma once
// The tab "Конфликты": the project's safety tables as a grid of its
// directions. Row i, column j is the pair (i, j): its colour says whether they
// conflict and whether IG(i, j) is given, its number is IG(i, j); the column
// beside the labels holds each direction's minimum green. A click toggles a
// conflict (the mirror cell follows), digits typed into the selected cell set
// its time. Every change is an Editor command; the grid only shows the
// Document and is redrawn from it.

#include <QAbstractScrollArea>
#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "model/document.h"
#include "model/editor.h"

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
    // A double click on a conflicting pair calls this with its directions
    // (the calculation of its intergreen opens there).
    void setOpenPair(std::function<void(int from, int to)> openPair) { openPair_ = std::move(openPair); }
    // The text a cell shows: IG(row, column) or the minimum green, or none;
    // for a pair with geometry "(5)" when only the calculation gives a time,
    // "3<5" when the matrix value is below the required one.
    QString cellText(int row, int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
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
    std::function<void(int, int)> openPair_;
    // The click that began a double click took this pair's conflict away.
    bool pressClearedConflict_ = false;
    // The required intergreen of each pair calculated from the geometry
    // (NoIntergreen: none), as of the last rebuild.
    std::array<std::array<std::int16_t, DirectionCount>, DirectionCount> required_{};
};

// The page of the tab: the grid, the legend of its colours and
// "Предложить по программам".
class ConflictsArea : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        QWidget& page;
        const Pictures& pictures;
        const CanvasText& text;
        // After an edit: the window shows it modified, "Правка" names the step.
        std::function<void()> edited;
        // The plan pictures' folder, for the calculation's plan.
        std::filesystem::path programDir = {};
    };

    ConflictsArea(Document& document, Editor& editor, Wiring wiring);

    ConflictsGrid* grid() const { return grid_; }
    QPushButton* suggestButton() const { return suggestButton_; }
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
    QPushButton* intergreenButton_ = nullptr;
};

}  // namespace zenod
