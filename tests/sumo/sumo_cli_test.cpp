// zenod-cli sumo on the example project: export, evaluate with --json, the
// CSV back into a program, and the exit codes and messages when SUMO is
// missing or a file is not there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "project/project_file.h"

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

CliRun run(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QProcessEnvironment withoutSumo()
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("PATH", "/nonexistent");
    e.remove("SUMO_HOME");
    e.insert("HOME", QDir::tempPath() + "/zenod-no-settings");  // no SUMO folder in the settings either
    return e;
}

class SumoCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        project = folder.filePath("crossroads.ptm");
        for (const char* name : {"crossroads.ptm", "crossroads.traffic.json"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZENOD_EXAMPLES) + "/" + name, folder.filePath(name)));
    }
    QTemporaryDir folder;
    QString project;
};

TEST_F(SumoCli, EvaluateJsonForScripts)
{
    const CliRun r = run({"sumo", "evaluate", project, "--program", "6", "--minutes", "20", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["program"], 6);
    EXPECT_EQ(j["minutes"], 20);
    EXPECT_EQ(j["seed"], 42);
    EXPECT_EQ(j["sumo"], "1.15.0");
    // The directions with links of their own: the arrow (8) only adds green to the main street's right turn.
    std::vector<int> numbers;
    for (const auto& d : j["directions"])
        numbers.push_back(d["direction"]);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const auto& main = j["directions"][0];
    EXPECT_GT(main["vehicles"].get<int>(), 100);  // 400 veh/h for 20 minutes
    EXPECT_TRUE(main["time_lost"].is_number());
    EXPECT_TRUE(main["webster"].is_number());
    // Pedestrians have no queue; the tram turning left never gets green in
    // program 6, so Webster has no delay for it.
    EXPECT_TRUE(j["directions"][2]["queue_max"].is_null());
    EXPECT_TRUE(j["directions"][4]["webster"].is_null());
    // The same again: the run is reproducible.
    EXPECT_EQ(run({"sumo", "evaluate", project, "--program", "6", "--minutes", "20", "--json"}).out, r.out);
    // The text table says the same with its head line.
    const CliRun text = run({"sumo", "evaluate", project, "--program", "6", "--minutes", "20"});
    EXPECT_EQ(text.out.rfind("Программа 6: 20 мин после разгона 112 с (два цикла), зерно 42, SUMO 1.15.0\n", 0), 0u)
        << text.out;
}

TEST_F(SumoCli, ExportThenImportGivesTheSameProgram)
{
    const QString out = folder.filePath("sumo");
    const CliRun e = run({"sumo", "export", project, out});
    ASSERT_EQ(e.exitCode, 0) << e.err;
    EXPECT_NE(e.out.find("crossroads.net.xml"), std::string::npos);
    EXPECT_NE(e.out.find("crossroads.program5.csv"), std::string::npos);
    const QString copy = folder.filePath("copy.ptm");
    const CliRun i = run({"sumo", "import-csv", project, out + "/crossroads.program5.csv", "--program", "5", "--out", copy});
    ASSERT_EQ(i.exitCode, 0) << i.err;
    const auto original = zenod::readProject(zenod::pathFromUtf8(project.toStdString()));
    const auto back = zenod::readProject(zenod::pathFromUtf8(copy.toStdString()));
    ASSERT_EQ(original.status, zenod::ProjectReadStatus::Ok);
    ASSERT_EQ(back.status, zenod::ProjectReadStatus::Ok);
    EXPECT_TRUE(back.project.config == original.project.config);
    EXPECT_TRUE(back.project.traffic == original.project.traffic);  // the companion travels with the copy
    // Into another program: the day plan becomes the peak plan's steps.
    ASSERT_EQ(run({"sumo", "import-csv", project, out + "/crossroads.program5.csv", "--program", "4", "--out", copy}).exitCode, 0);
    const auto moved = zenod::readProject(zenod::pathFromUtf8(copy.toStdString()));
    ASSERT_EQ(moved.status, zenod::ProjectReadStatus::Ok);
    EXPECT_EQ(moved.project.config.stepTable[3][7][zenod::FieldTmain], 10);  // the tram turning phase
}

TEST_F(SumoCli, ARefusedCsvNamesItsLine)
{
    const QString csv = folder.filePath("bad.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[general]\ncycle time;60\n[signal groups]\nid;on1;off1;on2;off2;transOn;transOff\n1;0;30;;;0;3\n2;x;50;;;0;3\n");
    f.close();
    const CliRun r = run({"sumo", "import-csv", project, csv, "--program", "4", "--out", folder.filePath("o.ptm")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Строка 6: «x» — не целое число секунд."), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(folder.filePath("o.ptm")));
}

TEST_F(SumoCli, WithoutSumo)
{
    const CliRun e = run({"sumo", "evaluate", project, "--program", "4"}, withoutSumo());
    EXPECT_EQ(e.exitCode, 2);
    EXPECT_NE(e.err.find("SUMO не найден"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("Искали: в PATH."), std::string::npos) << e.err;
    EXPECT_TRUE(e.out.empty());
    // The export still writes everything but the network, and says so.
    const CliRun x = run({"sumo", "export", project, folder.filePath("sumo")}, withoutSumo());
    EXPECT_EQ(x.exitCode, 0) << x.err;
    EXPECT_NE(x.err.find("Сеть не построена"), std::string::npos) << x.err;
    EXPECT_EQ(x.out.find("crossroads.net.xml"), std::string::npos);
    EXPECT_NE(x.out.find("crossroads.programs.add.xml"), std::string::npos);
}

TEST_F(SumoCli, FilesAndArgumentsThatDoNotDo)
{
    struct Case {
        QStringList arguments;
        std::string message;
    };
    QFile::remove(folder.filePath("crossroads.traffic.json"));
    const Case cases[] = {
        {{"sumo", "evaluate", project, "--program", "4"}, "нет таблицы движения"},
        {{"sumo", "evaluate", folder.filePath("missing.ptm"), "--program", "4"}, "missing.ptm"},
        {{"sumo", "evaluate", project, "--program", "2"}, "--program"},
        {{"sumo", "evaluate", project, "--program", "4", "--minutes", "0"}, "--minutes"},
        {{"sumo", "export", project}, "Не хватает аргументов"},
        {{"sumo", "convert", project}, "Неизвестное действие: convert"},
        {{"sumo"}, "Не задано действие"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
