// The dialog "Расчёт промежуточных времён" on the example project: clicks on
// the plan and typing into the tables change the geometry through the
// editor, undo takes each back, and the conflicts grid shows and opens the
// calculation.

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "crossroads.h"
#include "crossroads_plan.h"
#include "shell/conflicts_area.h"
#include "shell/intergreen_dialog.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class IntergreenDialogTest : public MainWindowTest {
protected:
    QTemporaryDir programFolder;
    int edits = 0;
    std::unique_ptr<IntergreenDialog> dialog;

    void SetUp() override
    {
        programDir = programFolder.path().toStdString();
        config() = examples::buildCrossroads();
        document.project.plan = examples::crossroadsPlanFileBytes(config().directionKind);
        document.project.safety = examples::buildCrossroadsSafety(config());
        makeWindow();
        dialog = std::make_unique<IntergreenDialog>(
            document, window->editing().editor(), IntergreenDialog::Wiring{loadedPictures(), programDir, [this] { ++edits; }});
    }

    const IntergreenGeometry& geometry() { return *document.project.safety->geometry; }
    const PairGeometry& pair(int i, int j) { return geometry().pairs.at({i, j}); }
    void clickPlan(int x, int y) { QTest::mouseClick(dialog->canvas(), Qt::LeftButton, {}, QPoint(x, y)); }
    int rowOf(int from, int to)
    {
        const auto& pairs = dialog->plan().pairs;
        for (int r = 0; r < int(pairs.size()); ++r)
            if (pairs[r].from == from && pairs[r].to == to)
                return r;
        return -1;
    }
    int columnOf(QTableWidget* table, const QString& header)
    {
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text() == header)
                return c;
        return -1;
    }
    // Types into a cell as the table's editor would, then lets the dialog show it.
    void type(QTableWidget* table, int row, const QString& header, const QString& value)
    {
        const int column = columnOf(table, header);
        ASSERT_GE(column, 0) << header.toStdString();
        table->item(row, column)->setText(value);
        QCoreApplication::processEvents();
    }
    QString shown(QTableWidget* table, int row, const QString& header)
    {
        return table->item(row, columnOf(table, header))->text();
    }
    bool undo()
    {
        const bool done = window->editing().editor().undo();
        dialog->refresh();
        return done;
    }
};

TEST_F(IntergreenDialogTest, ShowsEveryConflictingPairWithItsTerms)
{
    // 11 conflicts, both ways.
    ASSERT_EQ(dialog->pairsTable()->rowCount(), 22);
    const int row = rowOf(0, 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(shown(dialog->pairsTable(), row, "s_r, м"), "7.5");
    EXPECT_EQ(shown(dialog->pairsTable(), row, "s_e, м"), "16.2");
    EXPECT_EQ(shown(dialog->pairsTable(), row, "t_r, с"), "1.35");
    EXPECT_EQ(shown(dialog->pairsTable(), row, "Расчёт, с"), "3");
    EXPECT_EQ(shown(dialog->pairsTable(), rowOf(5, 2), "Требуется, с"), "4");  // the engineer's own
    EXPECT_EQ(dialog->scaleBox()->value(), 0.1);
    // The plan picture and the heads are drawn behind the marks.
    QImage frame(PlanAreaSize, PlanAreaSize, QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        dialog->canvas()->render(painter);
    }
    EXPECT_NE(frame.pixel(20, 20), qRgb(0, 0, 125)) << "the plan picture is there";
    EXPECT_EQ(dialog->canvas()->marks().stopLines.size(), 5u);
}

TEST_F(IntergreenDialogTest, ClicksOnThePlanSetScaleStopLineAndPointEachUndoable)
{
    // A stop line of direction 2 further north: s_e of 1 → 2 follows.
    dialog->setPick(IntergreenDialog::Pick::StopLine);
    dialog->stopLineDirectionBox()->setCurrentIndex(dialog->stopLineDirectionBox()->findData(1));
    clickPlan(230, 100);
    EXPECT_EQ(geometry().directions.at(1).stopLine, (PlanPoint{230, 100}));
    EXPECT_DOUBLE_EQ(pair(0, 1).enteringMetres, 19.2);  // 192 px at 0.1 m
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(window->editing().editor().undoText(), "Отменить: стоп-линия");

    // The scale from two clicks 80 px apart and 16 m: 0.2 m a pixel.
    dialog->setPick(IntergreenDialog::Pick::Scale);
    dialog->scaleMetresBox()->setValue(16);
    clickPlan(210, 200);
    EXPECT_EQ(geometry().scaleMetresPerPixel, 0.1) << "one click sets nothing";
    clickPlan(290, 200);
    EXPECT_DOUBLE_EQ(geometry().scaleMetresPerPixel, 0.2);
    EXPECT_DOUBLE_EQ(pair(0, 1).enteringMetres, 38.4);
    EXPECT_DOUBLE_EQ(dialog->scaleBox()->value(), 0.2);

    // The conflict point of the selected pair.
    dialog->selectPair(0, 1);
    EXPECT_EQ(dialog->pick(), IntergreenDialog::Pick::ConflictPoint);
    clickPlan(255, 292);
    EXPECT_EQ(pair(0, 1).point, (PlanPoint{255, 292}));
    EXPECT_DOUBLE_EQ(pair(0, 1).clearingMetres, 20.0);  // 100 px at 0.2 m

    ASSERT_TRUE(undo());
    EXPECT_EQ(pair(0, 1).point, (PlanPoint{230, 292}));
    ASSERT_TRUE(undo());
    EXPECT_EQ(geometry().scaleMetresPerPixel, 0.1);
    ASSERT_TRUE(undo());
    EXPECT_DOUBLE_EQ(pair(0, 1).enteringMetres, 16.2);
    EXPECT_EQ(*document.project.safety, examples::buildCrossroadsSafety(config()));
    EXPECT_EQ(shown(dialog->pairsTable(), rowOf(0, 1), "s_e, м"), "16.2") << "the table follows the undo";
}

TEST_F(IntergreenDialogTest, TypedValuesGoThroughTheEditor)
{
    QTableWidget* pairs = dialog->pairsTable();
    // A pair without geometry gets it from a typed distance: 1 → 3, the car
    // clears 12 m, the pedestrians enter from 0 m: 3 + 18/10 − 0 = 4.8 → 5.
    int row = rowOf(0, 2);
    EXPECT_EQ(shown(pairs, row, "Расчёт, с"), "—");
    type(pairs, row, "s_r, м", "12,0");
    row = rowOf(0, 2);
    EXPECT_EQ(shown(pairs, row, "Расчёт, с"), "5");
    EXPECT_EQ(shown(pairs, row, "В матрице, с"), "3");
    EXPECT_EQ(dialog->plan().pairs[row].belowRequired(), true);

    // A typed distance over a picked point: the point goes, the typed value counts.
    type(pairs, rowOf(0, 1), "s_r, м", "9");
    EXPECT_FALSE(pair(0, 1).point);
    EXPECT_EQ(pair(0, 1).clearingMetres, 9.0);
    // Own time and reason; a bad value changes nothing.
    const std::size_t steps = window->editing().editor().history().size();
    type(pairs, rowOf(0, 1), "Своё, с", "x");
    type(pairs, rowOf(0, 1), "Своё, с", "2.5");
    EXPECT_EQ(window->editing().editor().history().size(), steps);
    type(pairs, rowOf(0, 1), "Своё, с", "6");
    type(pairs, rowOf(0, 1), "Причина", "уклон");
    EXPECT_EQ(pair(0, 1).ownSeconds, 6);
    EXPECT_EQ(pair(0, 1).reason, "уклон");
    type(pairs, rowOf(0, 1), "Путь", "поворот r < 10 м");
    EXPECT_EQ(pair(0, 1).turn, PathTurn::Tight);

    // A direction's traffic and a parameter.
    QTableWidget* directions = dialog->directionsTable();
    type(directions, 0, "Участник", "велосипед");
    EXPECT_EQ(geometry().directions.at(0).user, RoadUser::Bicycle);
    type(directions, 3, "Переход, м", "13");  // direction 4
    EXPECT_EQ(geometry().directions.at(3).crossingMetres, 13.0);
    EXPECT_EQ(shown(directions, 3, "Наим. зелёный, с"), "10");
    QTableWidget* parameters = dialog->parametersTable();
    int vE = -1;
    for (int r = 0; r < parameters->rowCount(); ++r)
        if (parameters->item(r, 4)->text() == "v_e_car")
            vE = r;
    ASSERT_GE(vE, 0);
    type(parameters, vE, "Значение", "5");
    EXPECT_EQ(geometry().parameters.at("v_e_car"), 5.0);
    type(parameters, vE, "Значение", "");
    EXPECT_FALSE(geometry().parameters.count("v_e_car"));

    // The method: its columns.
    dialog->methodBox()->setCurrentIndex(dialog->methodBox()->findData(int(IntergreenMethod::BrakingClearing)));
    EXPECT_EQ(geometry().method, IntergreenMethod::BrakingClearing);
    EXPECT_GE(columnOf(pairs, "V/(7,2·a), с"), 0);
    EXPECT_LT(columnOf(pairs, "t_ü, с"), 0);

    // Every one of them is undone, back to the example.
    while (window->editing().editor().undo()) {
    }
    EXPECT_EQ(*document.project.safety, examples::buildCrossroadsSafety(config()));
}

TEST_F(IntergreenDialogTest, AProjectWithoutTablesOrPlanCanStillBeMeasured)
{
    document.project.safety.reset();
    document.project.plan.clear();
    dialog = std::make_unique<IntergreenDialog>(
        document, window->editing().editor(), IntergreenDialog::Wiring{loadedPictures(), programDir, [this] { ++edits; }});
    EXPECT_EQ(dialog->pairsTable()->rowCount(), 0);
    EXPECT_EQ(dialog->directionsTable()->rowCount(), 8) << "every direction but the call panel";
    dialog->setPick(IntergreenDialog::Pick::StopLine);
    clickPlan(100, 100);
    ASSERT_TRUE(document.project.safety && document.project.safety->geometry) << "the first edit makes the tables";
    EXPECT_EQ(geometry().directions.at(0).stopLine, (PlanPoint{100, 100}));
    ASSERT_TRUE(undo());
    EXPECT_EQ(document.project.safety, SafetyTable::empty());
}

TEST_F(IntergreenDialogTest, TheGridShowsTheRequiredTimesAndADoubleClickOpensThePair)
{
    // 1 → 3 gets a calculation above its matrix value, 1 → 5 one without a matrix value.
    window->editing().editor().setPairGeometry(0, 2, PairGeometry{12, 0, PathTurn::Straight, {}, {}, ""});
    window->editing().editor().setPairGeometry(0, 4, PairGeometry{12, 0, PathTurn::Straight, {}, {}, ""});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    showTab(MainTab::Conflicts);
    ConflictsGrid* grid = window->conflicts().grid();
    EXPECT_EQ(grid->cellText(0, 2), "3<5");
    EXPECT_EQ(grid->lookOf(0, 2), ConflictsGrid::CellLook::BelowRequired);
    EXPECT_EQ(grid->cellText(0, 4), "(5)");
    EXPECT_EQ(grid->lookOf(0, 4), ConflictsGrid::CellLook::Conflict);
    EXPECT_EQ(grid->cellText(0, 1), "3");

    std::optional<std::pair<int, int>> opened;
    QTimer::singleShot(0, [&] {
        if (auto* shownDialog = qobject_cast<IntergreenDialog*>(QApplication::activeModalWidget())) {
            opened = shownDialog->selectedPair();
            shownDialog->accept();
        }
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 4).center());
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, std::pair(0, 4));
    EXPECT_TRUE(document.project.safety->conflicts(0, 4)) << "the double click left the conflict as it was";
}

}  // namespace
