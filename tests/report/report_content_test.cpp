// What the commissioning report says, as rows of text.

#include <gtest/gtest.h>

#include "checker/checker.h"
#include "checker/safety_check.h"
#include "codec/encoder.h"
#include "report/report_content.h"

using namespace zenod;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Configuration oneTransport()
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {3, 0, 5, 0, 0, 0, 0};
    c.directionControl[0] = {2, 0, 1, 0, 0, 0, 0};
    return c;
}

}  // namespace

TEST(ReportContent, UsedStepsAndDirectionsReachTheLastNonEmptyOne)
{
    struct Case {
        std::vector<int> steps;       // non-empty steps of program 5
        std::vector<int> directions;  // directions with a kind
        int usedSteps;
        int usedDirections;
    };
    const Case cases[] = {
        {{}, {}, 0, 0},
        {{0}, {0}, 1, 1},
        {{0, 5}, {2, 9}, 6, 10},  // gaps count: the grid shows them
        {{320}, {62}, 321, 63},
    };
    for (const Case& c : cases) {
        Configuration config = Configuration::startValues();
        for (int s : c.steps)
            config.stepTable[4][s][FieldKind] = StepPhase;
        for (int d : c.directions)
            config.directionKind[d] = KindPedestrian;
        EXPECT_EQ(usedStepCount(config, 4), c.usedSteps);
        EXPECT_EQ(usedStepCount(config, 3), 0);
        EXPECT_EQ(usedDirectionCount(config), c.usedDirections);
    }
    EXPECT_EQ(usedStepCount(Configuration::startValues(), ProgramCount), 0);
}

TEST(ReportContent, DirectionTableListsEveryUsedCell)
{
    Configuration c = oneTransport();
    c.directionKind[2] = KindTvp1;
    c.directionChannels[2][CellGreen] = 7;
    for (int d = 3; d < 6; ++d)
        c.directionKind[d] = std::uint8_t(KindTramLeft + (d - 3));
    c.directionChannels[5][CellTramUpperRight] = 9;
    const ReportContent report = buildReportContent(c, {});
    EXPECT_EQ(report.directionRows, 6);
    const Rows expected = {
        {"1", "транспортное", "1", "красный", "3", "по току"},
        {"", "", "2", "желтый", "—", "нет"},
        {"", "", "3", "зеленый", "5", "по напряжению"},
        {"3", "ТВП1", "3", "вызов ТВП", "7", "нет"},
        {"4.1", "трамвай налево", "4", "трамв. левый", "—", "нет"},
        {"", "", "7", "трамв. нижний", "—", "нет"},
        {"5.1", "трамвай прямо", "5", "трамв. прямо", "—", "нет"},
        {"", "", "7", "трамв. нижний", "—", "нет"},
        {"6.1", "трамвай направо", "6", "трамв. правый", "9", "нет"},
        {"", "", "7", "трамв. нижний", "—", "нет"},
    };
    EXPECT_EQ(report.directions.rows, expected);
    EXPECT_EQ(report.directions.headings.size(), expected[0].size());
}

TEST(ReportContent, StepTableShowsWhatTheDiagramHeaderShows)
{
    Configuration c = oneTransport();
    auto& steps = c.stepTable[3];
    steps[0] = {StepPhase, 5, 20, 0, 0};
    steps[1] = {StepIntermediate, 9, 3, 0, 0};
    steps[2] = {StepTvp1, 9, 15, 0, 0};
    steps[3] = {StepPhase, 7, 25, 0, 0};
    const ReportContent report = buildReportContent(c, {});
    ASSERT_EQ(report.programs.size(), 1u);
    EXPECT_EQ(report.programs[0].heading, "Программа 4");
    EXPECT_EQ(report.programs[0].steps, 4);
    const Rows expected = {{"1", "Фаза 1", "5", "20", "20"},
                           {"2", "Промтакт", "", "3", "23"},
                           {"3", "ТВП1", "", "15", ""},
                           {"4", "Фаза 2", "7", "25", "48"}};
    EXPECT_EQ(report.programs[0].stepTable.rows, expected);
    EXPECT_EQ(c.stepTable[3][3][FieldElapsed], 0) << "the shown configuration is left as it was";
}

TEST(ReportContent, CalendarIsAWeekOfColumns)
{
    Configuration c = oneTransport();
    c.calendar[0][0] = {30, 6, 4};
    c.calendar[0][1] = {0, 18, 2};
    c.calendar[6][0] = {0, 12, 16};
    const ReportContent report = buildReportContent(c, {});
    EXPECT_EQ(report.calendar.headings, (std::vector<std::string>{"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}));
    const Rows expected = {{"06:30 → 04", "", "", "", "", "", "12:00 → 16"},
                           {"18:00 → 02(ЖМ)", "", "", "", "", "", ""}};
    EXPECT_EQ(report.calendar.rows, expected);
}

TEST(ReportContent, FactsNameTheProject)
{
    Configuration c = oneTransport();
    c.channelCount = 24;
    c.tvp1Delay = "15";
    c.tvp2Delay = "";
    // The path as the programs keep it (UTF-8 with slashes, Qt's form); the
    // report shows it in the platform's own form.
    const ReportContent named = buildReportContent(c, {"/home/инженер/Перекрёсток 5.ptm", "01.02.2025 10:00"});
#ifdef _WIN32
    const std::string shownFile = "Файл: \\home\\инженер\\Перекрёсток 5.ptm";
#else
    const std::string shownFile = "Файл: /home/инженер/Перекрёсток 5.ptm";
#endif
    EXPECT_EQ(named.projectName, "Перекрёсток 5");
    EXPECT_EQ(named.facts, (std::vector<std::string>{"Проект: Перекрёсток 5", shownFile,
                                                     "Дата: 01.02.2025 10:00", "Число каналов: 24",
                                                     "Задержка ТВП1: 15 с", "Задержка ТВП2: 0 с"}));
    EXPECT_EQ(buildReportContent(c, {}).projectName, "без имени");
}

// The size report is what `zenod-cli compile` prints after the verdict.
TEST(ReportContent, VerdictAndSizeReport)
{
    Configuration passing = oneTransport();
    passing.directionChannels[0][CellYellow] = 4;
    passing.stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
    passing.stepSignals[3][0][0] = SignalGreen;
    passing.calendar[0][0] = {0, 6, 4};
    ASSERT_TRUE(checkConfiguration(passing).passed());
    const ReportContent good = buildReportContent(passing, {});
    EXPECT_EQ(good.verdict, (std::vector<std::string>{"Ошибок не обнаружено", "Таблицы безопасности: не заданы"}));
    const EncodedImages images = encodeImages(passing);
    EXPECT_EQ(good.sizeReport, compileReportLines(images.externalSize, images.internalSize));

    const ReportContent bad = buildReportContent(Configuration::startValues(), {});
    EXPECT_EQ(bad.verdict, (std::vector<std::string>{"Установите направление", "Таблицы безопасности: не заданы"}));
    EXPECT_EQ(bad.sizeReport, (std::vector<std::string>{"Запись в ДК невозможна.", "В конфигурации обнаружены ошибки.",
                                                         "Исправьте ошибки и повторите."}));
}

namespace {

// Directions 1-3 and 5 transports (4 unused), program 4: a phase with 1 and
// 3 green, then an intermediate step with both yellow.
Configuration withGreens()
{
    Configuration c = oneTransport();
    c.directionChannels[0][CellYellow] = 4;
    for (int d : {1, 2, 4}) {
        c.directionKind[d] = KindTransport;
        for (int cell = 0; cell < 3; ++cell)
            c.directionChannels[d][cell] = std::uint8_t(3 * d + cell + 10);
    }
    c.stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
    c.stepTable[3][1] = {StepIntermediate, 3, 3, 0, 0};
    for (int d : {0, 1, 2, 4})
        c.stepSignals[3][0][d] = c.stepSignals[3][1][d] = SignalRed;
    c.stepSignals[3][0][0] = c.stepSignals[3][0][2] = SignalGreen;
    c.stepSignals[3][1][0] = c.stepSignals[3][1][2] = SignalYellow;
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

}  // namespace

// The conflict matrix, the minimum greens and the findings, for a project
// with safety tables only.
TEST(ReportContent, SafetyPageShowsTheMatrixAndTheFindings)
{
    const Configuration c = withGreens();
    SafetyTable table = SafetyTable::empty();
    table.setConflict(0, 1, true);
    table.setIntergreen(0, 1, 5);
    table.setConflict(0, 2, true);
    table.setIntergreen(2, 0, 0);
    table.minGreen[1] = 7;
    table.minGreen[3] = 9;  // an unused direction's is not shown

    EXPECT_FALSE(buildReportContent(c, {}).safety.has_value());
    const ReportContent report = buildReportContent(c, {}, table);
    ASSERT_TRUE(report.safety.has_value());
    const ReportSafety& safety = *report.safety;
    EXPECT_EQ(safety.matrix.headings, (std::vector<std::string>{"Напр.№", "1", "2", "3", "5"}));
    const Rows matrix = {{"1", "—", "5", "×", ""},  // from 1: 5 s to 2, no time given to 3
                         {"2", "×", "—", "", ""},
                         {"3", "0", "", "—", ""},
                         {"5", "", "", "", "—"}};
    EXPECT_EQ(safety.matrix.rows, matrix);
    EXPECT_EQ(safety.minGreens.rows, (Rows{{"2", "7"}}));
    ASSERT_FALSE(safety.findings.empty());
    EXPECT_EQ(safety.findings.front(),
              "( Программа № 4   Такт №1 ) - Конфликтующие направления №1 и №3 получают право проезда одновременно");
    EXPECT_EQ(safety.findings.size(), checkSafety(c, table).size());

    const ReportContent clean = buildReportContent(c, {}, SafetyTable::empty());
    ASSERT_TRUE(clean.safety.has_value());
    EXPECT_EQ(clean.safety->findings, std::vector<std::string>{"Нарушений нет"});
    EXPECT_TRUE(clean.safety->minGreens.rows.empty());
    EXPECT_EQ(clean.safety->matrix.rows.size(), 4u);
}

// The verdict is the project's: a safety finding refuses the compile as a
// rule's error does.
TEST(ReportContent, SafetyFindingsRefuseTheCompile)
{
    const Configuration c = withGreens();
    ASSERT_TRUE(checkConfiguration(c).passed()) << checkConfiguration(c).text;
    SafetyTable table = SafetyTable::empty();
    table.setConflict(0, 2, true);
    const ReportContent report = buildReportContent(c, {}, table);
    // As "Тест" shows it: the finding, the pair's missing intergreens, the line about the tables.
    EXPECT_EQ(report.verdict,
              (std::vector<std::string>{
                  "( Программа № 4   Такт №1 ) - Конфликтующие направления №1 и №3 получают право проезда одновременно",
                  "Предупреждение: у конфликтующих направлений №1 и №3 не задано промежуточное время ни в одну сторону",
                  "Таблицы безопасности: нарушений: 1"}));
    EXPECT_EQ(report.sizeReport, (std::vector<std::string>{"Запись в ДК невозможна.", "В конфигурации обнаружены ошибки.",
                                                            "Исправьте ошибки и повторите."}));
    // Without the conflict the same project compiles.
    const ReportContent passing = buildReportContent(c, {}, SafetyTable::empty());
    EXPECT_EQ(passing.verdict, (std::vector<std::string>{"Ошибок не обнаружено", "Таблицы безопасности: не заданы"}));
    EXPECT_EQ(passing.sizeReport, buildReportContent(c, {}).sizeReport);

    // A companion file that did not read refuses the compile too, and says which.
    Project unread;
    unread.config = c;
    unread.unreadSafety = UnreadCompanion{"/п/x.safety.json", "это не текст JSON."};
    const ReportContent blocked = buildReportContent(unread, {});
    EXPECT_EQ(blocked.verdict, std::vector<std::string>{"Таблицы безопасности не проверены: файл /п/x.safety.json не "
                                                        "прочитан: это не текст JSON."});
    EXPECT_EQ(blocked.sizeReport, report.sizeReport);
    EXPECT_FALSE(blocked.safety);
}

// A program with flows gets its timing as written: the inputs, L, Y, C₀ and
// a row a direction with green, x and delay, and the warnings of the check.
TEST(ReportContent, TheTimingOfEachProgramWithFlows)
{
    // Program 4: 20 s for direction 1, 3 s, 20 s for direction 2, 3 s.
    Configuration c = Configuration::startValues();
    c.directionKind[0] = c.directionKind[1] = KindTransport;
    const int p = 3;
    c.stepTable[p][0] = {StepPhase, 5, 20, 0, 0};
    c.stepTable[p][1] = {StepIntermediate, 0, 3, 0, 0};
    c.stepTable[p][2] = {StepPhase, 5, 20, 0, 0};
    c.stepTable[p][3] = {StepIntermediate, 0, 3, 0, 0};
    for (int s = 0; s < 4; ++s)
        c.stepSignals[p][s][0] = c.stepSignals[p][s][1] = SignalRed;
    c.stepSignals[p][0][0] = c.stepSignals[p][2][1] = SignalGreen;
    TrafficTable traffic;
    traffic.programs[p].present = true;
    traffic.programs[p].flowVehPerHour[0] = 600;
    traffic.programs[p].flowVehPerHour[1] = 1300;  // x = 1300·46/(1800·18) = 1.85

    EXPECT_TRUE(buildReportContent(c, {}).timing.empty());
    const ReportContent report = buildReportContent(c, {}, std::nullopt, traffic);
    ASSERT_EQ(report.timing.size(), 1u);
    const ReportTiming& timing = report.timing[0];
    EXPECT_EQ(timing.heading, "Расчёт цикла: программа 4");
    // Y = 1/3 + 13/18 ≥ 1: the upper limit.
    EXPECT_EQ(timing.lines, (std::vector<std::string>{
                                "Потерянное время на фазу 2,0 с, пределы цикла 25–120 с, допустимая степень насыщения 0,90",
                                "L = 10,0 с, Y = 1,056, оптимальный цикл C₀ = 120,0 с; цикл программы 46 с, по расчёту 120 с",
                                "Программа перенасыщена: Y не меньше 1, цикл взят по верхнему пределу"}));
    EXPECT_EQ(timing.directions.headings, (std::vector<std::string>{"Напр.№", "q, авт/ч", "s, авт/ч", "g, с", "x", "d, с"}));
    EXPECT_EQ(timing.directions.rows,
              (Rows{{"1", "600", "1800", "18", "0,852", "23,4"}, {"2", "1300", "1800", "18", "1,846", "перегружено"}}));
    EXPECT_EQ(timing.warnings, (std::vector<std::string>{
                                   "( Программа № 4   Направление №2 ) - Степень насыщения 1,85 больше допустимой 0,90"}));
}
