#pragma once
// The dialog "Расчёт промежуточных времён": the intersection's plan (the
// picture and heads the simulator shows) with the scale, each direction's
// stop line and the selected pair's conflict point and distances drawn on
// it, picked by clicks; beside it the table of every conflicting pair with
// each term of the calculation, the directions' traffic and the method's
// parameters. Every change is an Editor command (undo and redo cover it);
// the dialog shows only the Document and the one IntergreenPlan computed
// from it.

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "checker/intergreen_calculation.h"
#include "model/document.h"
#include "model/editor.h"
#include "simulator/intergreen_plan_drawing.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace zenod {

class Pictures;

// The plan area, 500 x 500 pixels of the simulator's drawing area.
class IntergreenPlanCanvas : public QWidget {
    Q_OBJECT
public:
    explicit IntergreenPlanCanvas(QWidget* parent = nullptr);
    void setBackground(const QImage& background);
    void setMarks(IntergreenMarks marks);
    const IntergreenMarks& marks() const { return marks_; }
    // The pointer's last place on the plan.
    QPointF pointer() const { return pointer_; }
    // Draws everything into `painter` (the paint event and the benchmark).
    void render(QPainter& painter) const;

signals:
    void picked(zenod::PlanPoint point);
    void pointerMoved(QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage background_;
    IntergreenMarks marks_;
    QPointF pointer_{-1, -1};
};

class IntergreenDialog : public QDialog {
    Q_OBJECT
public:
    enum class Pick { Scale, StopLine, ConflictPoint };

    struct Wiring {
        const Pictures& pictures;
        std::filesystem::path programDir;  // the plan pictures' "shem" folder
        // After an edit: the window shows it modified, "Правка" names the step.
        std::function<void()> edited;
    };

    IntergreenDialog(Document& document, Editor& editor, Wiring wiring, QWidget* parent = nullptr);

    // Selects the row of the pair (from, to) (direction indices) and picks
    // its conflict point next.
    void selectPair(int from, int to);
    // Shows the Document again.
    void refresh();

    // For tests and the pictures of the manual.
    IntergreenPlanCanvas* canvas() const { return canvas_; }
    QTableWidget* pairsTable() const { return pairs_; }
    QTableWidget* directionsTable() const { return directions_; }
    QTableWidget* parametersTable() const { return parameters_; }
    QComboBox* methodBox() const { return method_; }
    QComboBox* stopLineDirectionBox() const { return stopLineDirection_; }
    QDoubleSpinBox* scaleBox() const { return scale_; }
    QDoubleSpinBox* scaleMetresBox() const { return scaleMetres_; }
    void setPick(Pick pick);
    Pick pick() const { return pick_; }
    const IntergreenPlan& plan() const { return plan_; }
    // The pair of the selected row, when there is one.
    std::optional<std::pair<int, int>> selectedPair() const;

private:
    void loadPlanPicture();
    void buildPairsTable();
    void buildDirectionsTable();
    void buildParametersTable();
    void updateCanvas();
    void afterEdit();
    void planClicked(PlanPoint point);
    void pairEdited(QTableWidgetItem* item);
    void directionEdited(QTableWidgetItem* item);
    void parameterEdited(QTableWidgetItem* item);
    const IntergreenGeometry& geometry() const;

    Document& document_;
    Editor& editor_;
    Wiring wiring_;
    IntergreenPlan plan_;
    std::vector<int> shownDirections_;
    bool filling_ = false;  // the tables are being filled: their changes are not edits
    Pick pick_ = Pick::ConflictPoint;
    std::optional<PlanPoint> scaleStart_;
    std::optional<std::pair<int, int>> selected_;

    IntergreenPlanCanvas* canvas_ = nullptr;
    QTableWidget* pairs_ = nullptr;
    QTableWidget* directions_ = nullptr;
    QTableWidget* parameters_ = nullptr;
    QComboBox* method_ = nullptr;
    QLabel* formula_ = nullptr;
    QComboBox* stopLineDirection_ = nullptr;
    QDoubleSpinBox* scale_ = nullptr;
    QDoubleSpinBox* scaleMetres_ = nullptr;
    QButtonGroup* picks_ = nullptr;
    QLabel* pointerLine_ = nullptr;
};

}  // namespace zenod
