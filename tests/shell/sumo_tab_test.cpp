// The traffic simulation in the real main window: the table of where each
// direction drives edits through the editor (one undo step each), "Оценить
// в SUMO" runs SUMO without blocking the window and fills the results for
// the program as written and as proposed, "Отмена" stops it, and the menu's
// export and CSV import (into the shown program, undoable) work.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "crossroads.h"
#include "shell/sumo_area.h"
#include "shell/timing_area.h"
#include "support/shell_fixture.h"
#include "sumo/signal_group_csv.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

constexpr int EvaluationTimeoutMs = 60'000;

class SumoTabTest : public MainWindowTest {
public:
    SumoArea& area() { return window->sumo(); }
    void open()
    {
        document.project.config = examples::buildCrossroads();
        document.project.traffic = examples::buildCrossroadsTraffic();
        window->configurationReplaced();
        window->resize(1500, 950);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        showTab(MainTab::Timing);
    }
    std::string undoItem() { return window->menuItem(MenuCommand::Undo)->text().toStdString(); }
    int rowOf(int d)
    {
        QTableWidget* t = area().movementTable();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, SumoArea::ColumnDirection)->text().toInt() == d + 1)
                return r;
        return -1;
    }
};

TEST_F(SumoTabTest, WhereEachDirectionDrivesIsEditedWithUndo)
{
    open();
    QTableWidget* t = area().movementTable();
    // Directions 1..8 have lamps; the call panel (9) has no row.
    ASSERT_EQ(t->rowCount(), 8);
    auto* approach = qobject_cast<QComboBox*>(t->cellWidget(rowOf(0), SumoArea::ColumnApproach));
    ASSERT_NE(approach, nullptr);
    EXPECT_EQ(approach->currentText(), QStringLiteral("Восток"));
    EXPECT_EQ(t->item(rowOf(0), SumoArea::ColumnLeft)->checkState(), Qt::Checked);
    EXPECT_EQ(t->item(rowOf(0), SumoArea::ColumnUTurn)->checkState(), Qt::Unchecked);
    // A pedestrian direction has a crossing, no movements.
    auto* crossing = qobject_cast<QComboBox*>(t->cellWidget(rowOf(2), SumoArea::ColumnApproach));
    EXPECT_EQ(crossing->currentText(), QStringLiteral("Восток"));
    EXPECT_FALSE(t->item(rowOf(2), SumoArea::ColumnLeft)->flags() & Qt::ItemIsUserCheckable);

    emit approach->activated(3);  // "Юг"
    EXPECT_EQ(document.project.traffic->directions[0].approach, 2);
    EXPECT_EQ(undoItem(), "Отменить: подход направления");
    t->item(rowOf(0), SumoArea::ColumnUTurn)->setCheckState(Qt::Checked);
    EXPECT_EQ(document.project.traffic->directions[0].movements,
              (std::vector<Movement>{Movement::Left, Movement::Straight, Movement::Right, Movement::UTurn}));
    EXPECT_EQ(undoItem(), "Отменить: движения направления");
    window->menuItem(MenuCommand::Undo)->trigger();
    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_TRUE(document.project.traffic == examples::buildCrossroadsTraffic());
    showTab(MainTab::Timing);
    EXPECT_EQ(qobject_cast<QComboBox*>(t->cellWidget(rowOf(0), SumoArea::ColumnApproach))->currentText(),
              QStringLiteral("Восток"));

    // The shown program's split of the main street's flow, in the columns' order.
    EXPECT_EQ(t->item(rowOf(0), SumoArea::ColumnSplit)->text(), QString());  // the day plan: equal shares
    t->item(rowOf(0), SumoArea::ColumnSplit)->setText("10/80/10");
    EXPECT_EQ(document.project.traffic->programs[3].split[0],
              (std::vector<std::pair<Movement, double>>{{Movement::Left, 0.1}, {Movement::Straight, 0.8}, {Movement::Right, 0.1}}));
    EXPECT_EQ(undoItem(), "Отменить: доли движений");
    t->item(rowOf(0), SumoArea::ColumnSplit)->setText("1/2");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(t->item(rowOf(0), SumoArea::ColumnSplit)->text(), QStringLiteral("10/80/10"));
    prompter.shown.clear();
    ui().programBox->setCurrentIndex(4);  // the peak plan has a split of its own
    showTab(MainTab::Timing);
    EXPECT_EQ(t->item(rowOf(0), SumoArea::ColumnSplit)->text(), QStringLiteral("25/60/15"));
    EXPECT_FALSE(t->item(rowOf(2), SumoArea::ColumnSplit)->flags() & Qt::ItemIsEditable);  // pedestrians

    area().approachesField()->setText("Север, Восток, Юг, Запад, Северо-Запад");
    emit area().approachesField()->editingFinished();
    EXPECT_EQ(document.project.traffic->approaches.size(), 5u);
    EXPECT_EQ(undoItem(), "Отменить: подходы перекрёстка");
}

TEST_F(SumoTabTest, EvaluatesTheShownProgramAsWrittenAndAsProposed)
{
    open();
    QSignalSpy ended(&area(), &SumoArea::evaluationEnded);
    area().evaluateButton()->click();
    // SUMO runs as a process: the window takes events meanwhile.
    EXPECT_FALSE(area().evaluateButton()->isEnabled());
    EXPECT_TRUE(area().cancelButton()->isEnabled());
    ASSERT_TRUE(ended.wait(EvaluationTimeoutMs));
    ASSERT_TRUE(prompter.shown.empty()) << prompter.shown.front().text;
    const auto& now = area().evaluations()[3];
    const auto& proposed = area().proposedEvaluations()[3];
    ASSERT_TRUE(now);
    ASSERT_TRUE(proposed);  // the timing proposes other times for the day plan
    EXPECT_EQ(now->seed, 42);
    EXPECT_EQ(now->minutes, 60);
    QTableWidget* r = area().resultTable();
    ASSERT_EQ(r->rowCount(), static_cast<int>(now->directions.size()));
    EXPECT_EQ(r->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(r->item(0, 1)->text(), QString::number(now->directions[0].served));
    EXPECT_EQ(r->item(0, 1 + SumoArea::ResultFigures)->text(), QString::number(proposed->directions[0].served));
    EXPECT_TRUE(area().progressLabel()->text().startsWith("Программа 4: 60 мин")) << area().progressLabel()->text().toStdString();
    EXPECT_TRUE(area().evaluateButton()->isEnabled());
    EXPECT_FALSE(area().cancelButton()->isEnabled());
    if (const QByteArray shot = qgetenv("ZENOD_SUMO_SCREENSHOT"); !shot.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shot));
    // The report gets the table, both runs side by side, while the program stays as it ran.
    std::vector<ReportEvaluation> sections = area().reportEvaluations();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].heading, "Оценка в SUMO: программа 4");
    EXPECT_EQ(sections[0].directions.headings.size(), 11u);
    window->timing().applyToProgram();
    EXPECT_TRUE(area().reportEvaluations().empty());
}

TEST_F(SumoTabTest, CancelStopsTheRun)
{
    open();
    QSignalSpy ended(&area(), &SumoArea::evaluationEnded);
    area().evaluateButton()->click();
    area().cancelButton()->click();
    ASSERT_TRUE(ended.wait(EvaluationTimeoutMs));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Оценка отменена.");
    EXPECT_FALSE(area().evaluations()[3]);
    EXPECT_TRUE(area().evaluateButton()->isEnabled());
}

TEST_F(SumoTabTest, ExportAndImportFromTheMenu)
{
    open();
    QTemporaryDir folder;
    fileDialogs.saveAnswers.push_back(folder.filePath("day.sumocfg"));
    window->menuItem(MenuCommand::ExportSumo)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!prompter.shown.empty(), EvaluationTimeoutMs);
    EXPECT_EQ(prompter.shown[0].text.rfind("Записано файлов: 12, в папку", 0), 0u) << prompter.shown[0].text;
    EXPECT_TRUE(QFile::exists(folder.filePath("day.net.xml")));
    ASSERT_TRUE(QFile::exists(folder.filePath("day.program5.csv")));

    // Program 5's CSV into the shown program 4: one undo step.
    prompter.shown.clear();
    fileDialogs.openAnswers.push_back(folder.filePath("day.program5.csv"));
    window->menuItem(MenuCommand::ImportCsv)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Программа 4 прочитана из «day.program5.csv»: шагов 9, цикл 110 с.");
    const Configuration built = examples::buildCrossroads();
    // The peak plan's steps and signals; where a step shows what the day
    // plan's step of that number showed, it keeps that step's Tmin.
    EXPECT_TRUE(document.project.config.stepSignals[3] == built.stepSignals[4]);
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(document.project.config.stepTable[3][s][FieldTmain], built.stepTable[4][s][FieldTmain]) << s;
    EXPECT_EQ(document.project.config.stepTable[3][0][FieldTmin], built.stepTable[3][0][FieldTmin]);
    EXPECT_EQ(undoItem(), "Отменить: импорт программы из CSV");
    window->menuItem(MenuCommand::Undo)->trigger();
    EXPECT_TRUE(document.project.config == built);

    // A table that makes no network is told at once.
    prompter.shown.clear();
    document.project.traffic->directions[1].movements = {Movement::UTurn, Movement::Left};
    document.project.traffic->directions[0].movements.push_back(Movement::Left);
    document.project.traffic->directions[1].approach = 1;  // the main street's approach: both turn left from it
    fileDialogs.saveAnswers.push_back(folder.filePath("bad.sumocfg"));
    window->menuItem(MenuCommand::ExportSumo)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Направления 1 и 2 оба ведут движение «налево» с подхода «Восток».");
    document.project.traffic = examples::buildCrossroadsTraffic();

    // A refused file names its line, and changes nothing.
    QFile bad(folder.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[general]\ncycle time;sixty\n");
    bad.close();
    prompter.shown.clear();
    fileDialogs.openAnswers.push_back(bad.fileName());
    window->menuItem(MenuCommand::ImportCsv)->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text.rfind("Строка 2: «sixty» — не целое число секунд.", 0), 0u) << prompter.shown[0].text;
    EXPECT_TRUE(document.project.config == built);
}

}  // namespace
