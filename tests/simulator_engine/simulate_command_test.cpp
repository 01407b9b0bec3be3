// zenod-cli simulate on the example project: lines worked out by hand from
// the programs' steps, a call, the start option and the exit codes.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "project/project_file.h"

using namespace zenod;

namespace {

struct CliRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string err;
};

CliRun simulate(QStringList arguments)
{
    arguments.prepend(QStringLiteral("simulate"));
    QProcess process;
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForFinished(30'000));
    CliRun run{process.exitCode(), {}, process.readAllStandardError().toStdString()};
    std::istringstream out(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);)
        run.lines.push_back(line);
    return run;
}

const QString Example = QStringLiteral(ZENOD_EXAMPLE);

// The example's directions: main street, side street, the two crossings, the
// TramGroup (its aspect on the first row), the right-turn arrow, the ТВП1 panel.
// Thursday 00:00 runs program 6 (night): phase 8/20 s, main green flashing
// 3 s, main yellow 3 s, ТВП1 12 s, side phase 5/12 s, side green flashing
// 3 s, side yellow with main red-yellow 3 s.
const std::string MainGreen = "3,1,1,3,6,3,1,7,9";  // tram straight on: aspect 6
const std::string MainGreenEnds = "5,1,1,5,8,1,1,7,9";
const std::string SideGreen = "1,3,3,1,8,1,1,3,9";
const std::string CallServed = "1,1,3,1,8,1,1,7,1";

std::string line(const std::string& clock, const std::string& readouts, const std::string& states)
{
    return "Чт.01.01.1970  " + clock + "\t6\t" + readouts + "\t" + states;
}

TEST(SimulateCommand, NightProgramWithoutCalls)
{
    const CliRun run = simulate({Example, "--seconds", "45"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 45u);
    EXPECT_EQ(run.lines[0], line("00:00:01", "1\t20\t0\t0\t00", MainGreen));
    EXPECT_EQ(run.lines[19], line("00:00:20", "1\t1\t0\t0\t00", MainGreen));
    EXPECT_EQ(run.lines[20], line("00:00:21", "2\t3\t0\t0\t00", MainGreenEnds));
    EXPECT_EQ(run.lines[26], line("00:00:27", "5\t12\t0\t0\t00", SideGreen));  // ТВП1 passed over
    EXPECT_EQ(run.lines[44], line("00:00:45", "1\t20\t0\t0\t00", MainGreen));  // 44 s a cycle
}

TEST(SimulateCommand, CallShortensThePhaseAndIsServed)
{
    const CliRun run = simulate({Example, "--seconds", "31", "--call", "1@5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 31u);
    EXPECT_EQ(run.lines[4], line("00:00:05", "1\t8\t0\t0\t10", MainGreen));  // Tmin 8 from here
    EXPECT_EQ(run.lines[12], line("00:00:13", "2\t3\t0\t0\t10", MainGreenEnds));
    EXPECT_EQ(run.lines[18], line("00:00:19", "4\t12\t0\t0\t10", CallServed));
    // Served: the delay of 20 s is loaded and counts from this second.
    EXPECT_EQ(run.lines[30], line("00:00:31", "5\t12\t19\t0\t00", SideGreen));
}

TEST(SimulateCommand, StartsWhereTheStartOptionSetsTheClock)
{
    const CliRun run = simulate({Example, "--start", "2014-03-31 12:00:00", "--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    // Monday 10:00 starts the day program 4: its main phase lasts 30 s.
    EXPECT_EQ(run.lines[0], "Пн.31.03.2014  12:00:01\t4\t1\t30\t0\t0\t00\t" + MainGreen);
}

struct ExitCase {
    QStringList arguments;
    int exitCode;
};

class SimulateExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(SimulateExitTest, ExitCode)
{
    const CliRun run = simulate(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    if (run.exitCode != 0) {
        EXPECT_TRUE(run.lines.empty());
        EXPECT_NE(run.err.find("zenod-cli: "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SimulateExitTest,
    ::testing::Values(ExitCase{{Example, "--seconds", "0"}, 0}, ExitCase{{}, 2},
                      ExitCase{{Example + ".missing"}, 2}, ExitCase{{Example, "--seconds", "-1"}, 2},
                      ExitCase{{Example, "--seconds", "ten"}, 2}, ExitCase{{Example, "--call", "3@5"}, 2},
                      ExitCase{{Example, "--call", "1@0"}, 2}, ExitCase{{Example, "--call", "1"}, 2},
                      ExitCase{{Example, "--start", "1969-12-31 23:59:59"}, 2},
                      ExitCase{{Example, "--start", "2038-01-19 03:14:08"}, 2},
                      ExitCase{{Example, "--start", "2014-02-30 00:00:00"}, 2},
                      ExitCase{{Example, "--start", "31.03.2014"}, 2}, ExitCase{{Example, Example}, 2},
                      ExitCase{{Example, "--seconds", "10", "--call", "1@10"}, 0},
                      ExitCase{{Example, "--seconds", "10", "--call", "1@11"}, 2},
                      ExitCase{{Example, "--call", "2@61"}, 2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Each refusal of the command line says in Russian what was given and what
// is expected; the clock dialog's "the clock is unchanged" is not said.
TEST(SimulateCommand, RefusalsSayWhatIsWrongInRussian)
{
    struct Case {
        QStringList arguments;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{Example, "--start", "31.03.2014"},
         {"Неверное значение --start: 31.03.2014", "Укажите дату и время в виде ГГГГ-ММ-ДД ЧЧ:ММ:СС."}},
        {{Example, "--start", "2014-02-30 00:00:00"},
         {"Неверное значение --start: 2014-02-30 00:00:00", "Такой даты или времени не существует."}},
        {{Example, "--start", "1969-12-31 23:59:59"},
         {"Часы имитатора принимают даты с 01.01.1970 00:00:00 по 19.01.2038 03:14:07."}},
        {{Example, "--seconds", "ten"}, {"Неверное значение --seconds: ten", "Укажите целое число секунд"}},
        {{Example, "--call", "3@5"}, {"Неверное значение --call: 3@5", "Укажите номер кнопки ТВП (1 или 2)"}},
        {{Example, "--seconds", "10", "--call", "1@11"},
         {"Вызов --call 1@11 позже последней моделируемой секунды (--seconds 10).",
          "Укажите секунду вызова не больше --seconds."}},
        {{Example, "--call", "1@61"}, {"(--seconds 60)"}},  // the default
    };
    for (const Case& c : cases) {
        const CliRun run = simulate(c.arguments);
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.empty());
        for (const std::string& text : c.said)
            EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Подробнее: zenod-cli simulate --help"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Часы не изменены"), std::string::npos) << run.err;
        // Nothing in English: once the options, the values given and the
        // command are taken out, no Latin letter is left.
        std::string rest = run.err;
        std::vector<std::string> allowed{"zenod-cli", "simulate", "--help", "--start", "--seconds", "--call"};
        for (const QString& argument : c.arguments)
            allowed.push_back(argument.toStdString());
        for (const std::string& word : allowed)
            for (std::size_t at; (at = rest.find(word)) != std::string::npos;)
                rest.erase(at, word.size());
        EXPECT_TRUE(std::none_of(rest.begin(), rest.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
            << rest;
    }
}

TEST(SimulateCommand, RefusesAProjectTheCheckerRefuses)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / "simulate_unchecked.ptm";
    ASSERT_EQ(writeProject(path, Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
    const CliRun run = simulate({QString::fromStdString(path.string())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.err.find("Моделирование невозможно."), std::string::npos) << run.err;
    std::filesystem::remove(path);
}

}  // namespace
