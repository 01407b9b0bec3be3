// zenod-cli timing and the saturation warnings of zenod-cli check, run as a
// user's script would run them.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <nlohmann/json.hpp>

#include "codec/codec_fixtures.h"
#include "project/project_file.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

CliRun run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForStarted(30'000));
    EXPECT_TRUE(process.waitForFinished(30'000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Program 4: 20 s for direction 1, 3 s yellow, 20 s for direction 2, 3 s
// yellow; flows q1 and q2 against 1800 veh/h each.
Project twoPhases(double q1, double q2)
{
    Project project{transports(2), {}};
    Configuration& c = project.config;
    regenerateFixedPrograms(c);
    setStep(c, 3, 0, StepPhase, 5, 20);
    setStep(c, 3, 1, StepIntermediate, 3, 3);
    setStep(c, 3, 2, StepPhase, 5, 20);
    setStep(c, 3, 3, StepIntermediate, 3, 3);
    for (int s = 0; s < 4; ++s)
        c.stepSignals[3][s][0] = c.stepSignals[3][s][1] = SignalRed;
    c.stepSignals[3][0][0] = c.stepSignals[3][2][1] = SignalGreen;
    c.stepSignals[3][1][0] = c.stepSignals[3][3][1] = SignalYellow;
    c.calendar[0][0] = {0, 6, 4};
    recomputeStepTimes(c, 3);
    project.traffic = TrafficTable{};
    project.traffic->programs[3].present = true;
    project.traffic->programs[3].flowVehPerHour[0] = q1;
    project.traffic->programs[3].flowVehPerHour[1] = q2;
    return project;
}

std::filesystem::path written(const TempFolder& folder, const char* name, const Project& project)
{
    const auto path = folder.path() / name;
    EXPECT_EQ(writeProject(path, project), ProjectWriteStatus::Ok);
    return path;
}

}  // namespace

TEST(CliTiming, PrintsTheFiguresAsTextAndJsonAndExitsByTheAimedDegree)
{
    TempFolder folder("cli-timing");
    const auto served = written(folder, "served.ptm", twoPhases(600, 300));
    const auto over = written(folder, "over.ptm", twoPhases(1200, 900));
    Project noTraffic = twoPhases(0, 0);
    noTraffic.traffic.reset();
    const auto without = written(folder, "without.ptm", noTraffic);
    const auto damaged = written(folder, "damaged.ptm", noTraffic);
    std::ofstream(folder.path() / "damaged.traffic.json") << R"({"format": "zenod-traffic", "version": 1, "programs": 4})";

    const CliRun text = run({"timing", q(served)});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    for (const char* line : {"Программа № 4\n", "L = 10,0 с", "Y = 0,500", "C₀ = 40,0 с", "Цикл программы 46 с, предлагаемый 40 с",
                             "  1     0,333   20    22\n", "  1      600       1800      18     0,852  23,4         20     0,667  10,3\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;

    const CliRun json = run({"timing", "--json", "--program", "4", q(served)});
    EXPECT_EQ(json.exitCode, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["programs"][0]["cycle"], 40);
    EXPECT_EQ(parsed["programs"][0]["phases"][0], nlohmann::json::parse(R"({"step": 1, "y": 0.333, "tmain": 20, "proposed": 22})"));
    EXPECT_EQ(parsed["programs"][0]["directions"][0]["current"],
              nlohmann::json::parse(R"({"green": 18, "x": 0.852, "delay": 23.4})"));

    // Y = 7/6: oversaturated, exit 1, no delay where x ≥ 1.
    const CliRun oversaturated = run({"timing", "--json", q(over)});
    EXPECT_EQ(oversaturated.exitCode, 1);
    const auto overParsed = nlohmann::json::parse(oversaturated.out);
    EXPECT_EQ(overParsed["programs"][0]["oversaturated"], true);
    EXPECT_TRUE(overParsed["programs"][0]["directions"][0]["current"]["delay"].is_null());

    struct Refusal {
        const char* name;
        QStringList arguments;
        const char* err;
    };
    const Refusal refusals[] = {
        {"no traffic file", {"timing", q(without)}, "Файла транспортных потоков нет."},
        {"a damaged traffic file", {"timing", q(damaged)}, "Файл транспортных потоков не прочитан: \"programs\" не список"},
        {"no project file", {"timing", q(folder.path() / "none.ptm")}, "При чтении произошла ошибка."},
        {"a fixed program", {"timing", "--program", "3", q(served)}, "Номер программы: от 4 до 16."},
        {"a program without flows", {"timing", "--program", "5", q(served)}, "нет программы № 5"},
        {"no project named", {"timing"}, "zenod-cli: Ошибка: "},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const CliRun refused = run(r.arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(r.err), std::string::npos) << refused.err;
    }
}

TEST(CliTiming, ApplyWritesTheProposedTimesWithTheCompanions)
{
    TempFolder folder("cli-timing-apply");
    Project project = twoPhases(600, 300);
    project.safety = SafetyTable::empty();
    project.safety->minGreen[1] = 15;  // lifts phase 2 from 12 to 15
    const auto source = written(folder, "source.ptm", project);
    const auto out = folder.path() / "out.ptm";
    const CliRun applied = run({"timing", "--apply", q(out), q(source)});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    const ProjectReadResult read = readProject(out);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_EQ(read.project.config.stepTable[3][0][FieldTmain], 22);
    EXPECT_EQ(read.project.config.stepTable[3][2][FieldTmain], 15);
    EXPECT_EQ(read.project.config.stepTable[3][3][FieldElapsed], 22 + 3 + 15 + 3);
    EXPECT_EQ(read.project.traffic, project.traffic);
    EXPECT_EQ(read.project.safety, project.safety);
    EXPECT_EQ(readProject(source).project, project) << "the source stays as it was";

    const CliRun unwritable = run({"timing", "--apply", q(folder.path() / "no" / "out.ptm"), q(source)});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find("Папка для файла не существует."), std::string::npos) << unwritable.err;
}

TEST(CliTiming, CheckWarnsOfDirectionsAboveTheAimOnStandardError)
{
    TempFolder folder("cli-timing-check");
    const CliRun over = run({"check", q(written(folder, "over.ptm", twoPhases(1200, 900)))});
    EXPECT_EQ(over.exitCode, 0);
    EXPECT_EQ(over.out, "Ошибок не обнаружено\n");
    // x = 1200·46/(1800·18) = 1.70 and 900·46/(1800·18) = 1.28.
    EXPECT_EQ(over.err,
              "zenod-cli: Внимание: ( Программа № 4   Направление №1 ) - Степень насыщения 1,70 больше допустимой 0,90\n"
              "zenod-cli: Внимание: ( Программа № 4   Направление №2 ) - Степень насыщения 1,28 больше допустимой 0,90\n"
              "Таблицы безопасности: не заданы\n");
    const CliRun served = run({"check", q(written(folder, "served.ptm", twoPhases(600, 300)))});
    EXPECT_EQ(served.exitCode, 0);
    EXPECT_EQ(served.err, "Таблицы безопасности: не заданы\n");
}

// Every command that reads a project tells a traffic file that is there but
// does not read, as opening it in the window does, and goes on without flows.
TEST(CliTiming, EveryCommandTellsATrafficFileThatDoesNotRead)
{
    TempFolder folder("cli-traffic-unread");
    const auto project = written(folder, "x.ptm", twoPhases(600, 300));
    std::ofstream(folder.path() / "x.traffic.json", std::ios::trunc) << "{ damaged";
    const CliRun simulated = run({"simulate", q(project), "--seconds", "1"});
    EXPECT_EQ(simulated.exitCode, 0) << simulated.err;
    EXPECT_NE(simulated.err.find("Файл транспортных потоков"), std::string::npos) << simulated.err;
    const CliRun checked = run({"check", q(project)});
    EXPECT_NE(checked.err.find("Файл транспортных потоков"), std::string::npos) << checked.err;
}
