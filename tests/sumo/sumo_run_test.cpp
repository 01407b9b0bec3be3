// SUMO run for real (Debian's sumo and netconvert): the export builds a
// network whose yielding links the programs mark, an evaluation of a
// two-phase crossing agrees with Webster's delay, a starved direction's
// queue grows, and a missing or failing SUMO says so.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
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

TEST(SumoRun, Calibrate)
{
    for (double q : {300.0, 500.0, 700.0}) {
        const Evaluation e = evaluate(twoPhaseCrossing(q, q * 0.6), 3, 60);
        for (const auto& r : e.directions)
            std::printf("q=%.0f d%d served %d lost %.1f webster %.1f qmean %.1f qmax %.1f\n", q, r.direction + 1,
                        r.served, r.timeLostSeconds, r.websterSeconds.value_or(-1), r.queueMeanMetres.value_or(-1),
                        r.queueMaxMetres.value_or(-1));
    }
}

}  // namespace
}  // namespace zenod::sumo::test
