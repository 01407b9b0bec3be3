// SUMO run for real (Debian's sumo and netconvert): the export builds a
// network whose yielding links the programs mark, an evaluation of a
// two-phase crossing agrees with Webster's delay, a starved direction's
// queue grows, and a missing or failing SUMO says so.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "sumo/sumo_evaluation.h"
#include "sumo/sumo_job.h"
#include "sumo_fixtures.h"

namespace zenod::sumo::test {
namespace {

// SUMO must be there: the tests block what they guard when it is not.
SumoTools requiredSumo()
{
    const SumoSearch search = findSumo({});
    if (!search.tools) {
        ADD_FAILURE() << "SUMO is not installed (scripts/bootstrap.sh installs Debian's sumo): "
                      << sumoNotFoundText(search).toStdString();
        return {};
    }
    return *search.tools;
}

void waitFor(SumoJob& job)
{
    QEventLoop loop;
    QObject::connect(&job, &SumoJob::finished, &loop, &QEventLoop::quit);
    if (job.isRunning())
        loop.exec();
}

Evaluation evaluate(const Project& project, int p, int minutes, int seed = DefaultSeed)
{
    SumoJob job;
    job.startEvaluation(project.config, *project.traffic, p, minutes, seed, requiredSumo());
    waitFor(job);
    EXPECT_EQ(job.error().toStdString(), "");
    Evaluation e = job.evaluation();
    attachWebster(e, evaluationSubject(project, p, false).timing, false);
    return e;
}

const DirectionResult& resultOf(const Evaluation& e, int d)
{
    for (const DirectionResult& r : e.directions)
        if (r.direction == d)
            return r;
    static const DirectionResult none;
    ADD_FAILURE() << "no result for direction " << d + 1;
    return none;
}

// Webster's delay assumes random arrivals at a fixed-time signal and no
// start-up effects of real vehicles; SUMO's drivers brake, start and keep
// their gaps. On an undersaturated crossing the two agree within 30 % or
// 5 s, whichever is larger (measured here: 11-26 % at x = 0.3..0.9).
TEST(SumoEvaluation, TwoPhaseCrossingAgreesWithWebster)
{
    // Direction 1: 500 veh/h, green 30 of 60 s; direction 2: 300 veh/h, green 20 s.
    const Evaluation e = evaluate(twoPhaseCrossing(500, 300), 3, 60);
    EXPECT_EQ(e.sumoVersion, "1.15.0");
    EXPECT_EQ(e.cycleSeconds, 60);
    EXPECT_EQ(e.warmUpSeconds, 120);
    ASSERT_EQ(e.directions.size(), 2u);
    for (int d : {0, 1}) {
        const DirectionResult& r = resultOf(e, d);
        SCOPED_TRACE("direction " + std::to_string(d + 1));
        ASSERT_TRUE(r.websterSeconds);
        const double tolerance = std::max(5.0, 0.3 * *r.websterSeconds);
        ASSERT_TRUE(r.timeLostSeconds);
        EXPECT_NEAR(*r.timeLostSeconds, *r.websterSeconds, tolerance);
        // About the flow of an hour is served (Poisson arrivals: within 15 %).
        EXPECT_NEAR(r.served, d == 0 ? 500 : 300, d == 0 ? 75 : 45);
        EXPECT_GT(*r.queueMaxMetres, 0.0);
        EXPECT_LT(*r.queueMeanMetres, *r.queueMaxMetres);
    }
}

TEST(SumoEvaluation, ReproducibleWithItsSeed)
{
    const Project crossing = twoPhaseCrossing(500, 300);
    const Evaluation a = evaluate(crossing, 3, 10, 7);
    const Evaluation b = evaluate(crossing, 3, 10, 7);
    const Evaluation c = evaluate(crossing, 3, 10, 8);
    ASSERT_EQ(a.directions.size(), 2u);
    EXPECT_EQ(a.seed, 7);
    EXPECT_EQ(resultOf(a, 0).served, resultOf(b, 0).served);
    EXPECT_DOUBLE_EQ(*resultOf(a, 0).timeLostSeconds, *resultOf(b, 0).timeLostSeconds);
    EXPECT_NE(*resultOf(a, 0).timeLostSeconds, *resultOf(c, 0).timeLostSeconds);
}

TEST(SumoEvaluation, AStarvedDirectionsQueueGrows)
{
    // Direction 2 gets 20 s of 60 for 650 veh/h: its capacity is about
    // 1800 x 20 / 60 = 600 veh/h, so its queue grows all the time.
    const Project starved = twoPhaseCrossing(300, 650);
    const Evaluation shortRun = evaluate(starved, 3, 4);
    const Evaluation longRun = evaluate(starved, 3, 12);
    const DirectionResult& early = resultOf(shortRun, 1);
    const DirectionResult& late = resultOf(longRun, 1);
    EXPECT_GT(*late.queueMeanMetres, *early.queueMeanMetres + 20.0);
    EXPECT_GT(*late.queueMaxMetres, *early.queueMaxMetres + 30.0);
    EXPECT_GT(*late.timeLostSeconds, *early.timeLostSeconds);
    // Webster's formula has no delay for an overloaded direction.
    EXPECT_FALSE(late.websterSeconds);
    // The other direction is not starved.
    EXPECT_LT(*resultOf(longRun, 0).queueMaxMetres, 80.0);
}

// A four-arm junction where a left turn goes with the oncoming straight and a
// right turn with the pedestrians across its exit: the exported program
// marks them g, from the junction logic netconvert built.
TEST(SumoExport, YieldingLinksFromTheBuiltNetwork)
{
    Project project;
    Configuration& config = project.config;
    config.directionKind[0] = KindTransport;
    config.directionKind[1] = KindTransport;
    config.directionKind[2] = KindPedestrian;
    setProgram(config, 3, {{StepPhase, 30, {G, G, R}}, {StepIntermediate, 3, {Y, Y, R}}, {StepPhase, 20, {R, R, G}}});
    TrafficTable traffic;
    setDirection(traffic, 0, 1, {Movement::Left, Movement::Straight});  // from the east
    setDirection(traffic, 1, 3, {Movement::Straight, Movement::Right}); // from the west, towards the east's exit...
    traffic.directionPresent[2] = true;
    traffic.directions[2].crossing = 2;  // ...and pedestrians across the south arm
    setFlows(traffic, 3, {{0, 300}, {1, 300}, {2, 100}});
    project.traffic = traffic;
    QTemporaryDir folder;
    SumoJob job;
    job.startExport(config, traffic, folder.path(), "x", findSumo({}));
    waitFor(job);
    ASSERT_EQ(job.error().toStdString(), "");
    EXPECT_TRUE(job.exportResult().networkBuilt);
    QFile programs(folder.filePath("x.programs.add.xml"));
    ASSERT_TRUE(programs.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(programs.readAll());
    // Links: east straight, east left (to the south), west right (to the
    // south), west straight, the south crossing. In step 1 the left turn
    // yields to the oncoming straight and crosses the south crossing (red
    // now); the west's right turn goes into the south arm freely.
    EXPECT_TRUE(xml.contains(R"(<phase duration="30" state="GgGGr" name="1"/>)")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(<phase duration="3" state="yyyyr" name="2"/>)"));
    EXPECT_TRUE(xml.contains(R"(<phase duration="20" state="rrrrG" name="3"/>)"));
    for (const char* file : {"x.nod.xml", "x.edg.xml", "x.con.xml", "x.tll.xml", "x.net.xml", "x.rou.xml",
                             "x.sumocfg", "x.program4.csv"})
        EXPECT_TRUE(QFile::exists(folder.filePath(file))) << file;
    QFile csv(folder.filePath("x.program4.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The crossing's links as the built network names them.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QRegularExpression("\n3;:C_w\\d+;:C_c0\n")));

    // SUMO's own tool turns the CSV back into the same program, second by second.
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SUMO_HOME", "/usr/share/sumo");
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(folder.path());
    tool.start("python3", {"/usr/share/sumo/tools/tls/tls_csvSignalGroups.py", "-n", "x.net.xml", "-i",
                           "x.program4.csv", "-o", "back.add.xml"});
    ASSERT_TRUE(tool.waitForFinished(60'000));
    ASSERT_EQ(tool.exitCode(), 0) << "SUMO's tls_csvSignalGroups.py (package sumo-tools): "
                                  << tool.readAllStandardError().toStdString();
    QFile back(folder.filePath("back.add.xml"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    auto seconds = [](const QString& text) {
        QStringList states;
        QRegularExpressionMatchIterator it =
            QRegularExpression(R"re(<phase duration="(\d+)" state="([^"]+)")re").globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            for (int i = 0; i < m.captured(1).toInt(); ++i)
                states << m.captured(2);
        }
        return states;
    };
    const QString ours = xml.mid(xml.indexOf(R"(programID="4")"));
    const QStringList expected = seconds(ours.left(ours.indexOf("</tlLogic>")));
    EXPECT_EQ(expected.size(), 53);
    EXPECT_EQ(seconds(QString::fromUtf8(back.readAll())), expected);
}

TEST(SumoExport, WithoutSumoEverythingButTheNetwork)
{
    const Project crossing = twoPhaseCrossing(500, 300);
    QTemporaryDir folder;
    SumoSearch none;
    none.places << "в PATH";
    SumoJob job;
    job.startExport(crossing.config, *crossing.traffic, folder.path(), "x", none);
    waitFor(job);
    ASSERT_EQ(job.error().toStdString(), "");
    EXPECT_FALSE(job.exportResult().networkBuilt);
    EXPECT_FALSE(QFile::exists(folder.filePath("x.net.xml")));
    for (const char* file : {"x.nod.xml", "x.edg.xml", "x.con.xml", "x.tll.xml", "x.netccfg", "x.programs.add.xml",
                             "x.rou.xml", "x.sumocfg", "x.program4.csv"})
        EXPECT_TRUE(QFile::exists(folder.filePath(file))) << file;
    ASSERT_FALSE(job.exportResult().notes.isEmpty());
    const QString note = job.exportResult().notes.last();
    EXPECT_TRUE(note.contains("Искали: в PATH")) << note.toStdString();
    EXPECT_TRUE(note.contains("netconvert -c x.netccfg")) << note.toStdString();
}

// A "sumo" that fails as SUMO does, with its message on standard error.
TEST(SumoEvaluation, AFailedRunShowsSumosOwnMessage)
{
    QTemporaryDir folder;
    const QString fake = folder.filePath("sumo");
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'Error: the network is upside down.' >&2\nexit 1\n");
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SumoTools tools = requiredSumo();
    tools.sumo = fake;
    const Project crossing = twoPhaseCrossing(500, 300);
    SumoJob job;
    job.startEvaluation(crossing.config, *crossing.traffic, 3, 10, DefaultSeed, tools);
    waitFor(job);
    EXPECT_EQ(job.error().toStdString(), "sumo завершился с ошибкой (код 1):\nError: the network is upside down.");
    tools.sumo = folder.filePath("missing/sumo");
    job.startEvaluation(crossing.config, *crossing.traffic, 3, 10, DefaultSeed, tools);
    waitFor(job);
    EXPECT_TRUE(job.error().startsWith("sumo не запускается (")) << job.error().toStdString();
}

TEST(SumoEvaluation, CancelEndsTheRun)
{
    const Project crossing = twoPhaseCrossing(500, 300);
    SumoJob job;
    QStringList lines;
    // A day of traffic, cancelled once sumo reports its first simulated minutes.
    const QRegularExpression running("^SUMO: [1-9][0-9]* из ");
    QObject::connect(&job, &SumoJob::progress, [&](const QString& line) {
        lines << line;
        if (running.match(line).hasMatch())
            job.cancel();
    });
    job.startEvaluation(crossing.config, *crossing.traffic, 3, 24 * 60, DefaultSeed, requiredSumo());
    waitFor(job);
    EXPECT_EQ(job.error().toStdString(), "Оценка отменена.");
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(lines.front().toStdString(), "netconvert строит сеть…");
    EXPECT_TRUE(running.match(lines.last()).hasMatch()) << lines.last().toStdString();
    EXPECT_FALSE(lines.contains("Чтение результатов…"));
}

TEST(SumoSearchTest, SaysWhereItLooked)
{
    const QByteArray path = qgetenv("PATH");
    const QByteArray home = qgetenv("SUMO_HOME");
    qputenv("PATH", "/nonexistent");
    qputenv("SUMO_HOME", "/nowhere/sumo");
    const SumoSearch search = findSumo("/opt/sumo-here");
    qputenv("PATH", path);
    if (home.isEmpty())
        qunsetenv("SUMO_HOME");
    else
        qputenv("SUMO_HOME", home);
    EXPECT_FALSE(search.tools);
    EXPECT_EQ(sumoNotFoundText(search).toStdString(),
              "SUMO не найден: нет программ sumo и netconvert.\nИскали: в папке из настроек «/opt/sumo-here», в "
              "SUMO_HOME «/nowhere/sumo/bin», в PATH.\nУстановите SUMO (в Debian: пакет sumo) или укажите его папку "
              "в настройках.");
}

}  // namespace
}  // namespace zenod::sumo::test
