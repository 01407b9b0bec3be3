// zenod-cli diagram and report, run as a script would run them, without a
// display: their exit codes and the files they write.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "codec/codec_fixtures.h"
#include "project/project_file.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Runs the tool at ZENOD_CLI to its end and returns its exit code. The checks inside are
// non-fatal, so after a timeout or a crash the test is marked failed but a number still comes
// back, and the table below goes on to its next case.
int runCli(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these two variables the outcome does not depend on the desktop session the tests
    // happen to run in.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the tool chooses offscreen itself
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZENOD_CLI), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return process.exitCode();
}

}  // namespace

TEST(DrawCommands, ExitCodesAndFiles)
{
    QTemporaryDir folder;
    Configuration config = transports(2);
    // Indexes count from 0 while the command line counts programs from 1, so row 3 is what
    // "--program 4" draws. No other program is given steps here, which the case for program 5
    // relies on.
    config.stepTable[3][0] = {StepPhase, 5, 10, 0, 0};
    config.stepTable[3][1] = {StepPhase, 5, 10, 0, 0};
    // The Cyrillic name takes a non-ASCII path through the argument list, and its base name is
    // looked for again in the diagram's heading at the end.
    const QString project = folder.filePath(QStringLiteral("проект.ptm"));
    ASSERT_EQ(writeProject(std::filesystem::path(project.toStdString()), Project{config, {}, {}}), ProjectWriteStatus::Ok);
    const QString missing = folder.filePath(QStringLiteral("нет.ptm"));
    const auto out = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)); };

    struct Case {
        QStringList arguments;
        int exitCode;
        QString written;  // the file an exit code 0 leaves
    };
    // Exit code 2 covers arguments the tool cannot use: a file that does not exist, a program
    // outside 1 to 16 or not a number, an unsupported extension. Exit code 1 is a valid request
    // with nothing to draw. The failing diagram cases mostly share e.png, so one check after the
    // loop shows that none of them left it behind.
    const Case cases[] = {
        {{"diagram", project, "--program", "4", out("d.png")}, 0, out("d.png")},
        {{"diagram", project, "--program", "4", out("d.svg")}, 0, out("d.svg")},
        {{"diagram", project, "--program", "4", out("d.pdf")}, 0, out("d.pdf")},
        {{"diagram", missing, "--program", "4", out("e.png")}, 2, {}},
        {{"diagram", project, "--program", "0", out("e.png")}, 2, {}},
        {{"diagram", project, "--program", "17", out("e.png")}, 2, {}},
        {{"diagram", project, "--program", "четыре", out("e.png")}, 2, {}},
        {{"diagram", project, "--program", "4", out("e.gif")}, 2, {}},
        {{"diagram", project, "--program", "5", out("e.png")}, 1, {}},  // a program without steps
        {{"report", project, out("r.pdf")}, 0, out("r.pdf")},
        {{"report", missing, out("e.pdf")}, 2, {}},
        {{"report", project, out("R.PDF")}, 0, out("R.PDF")},
        {{"report", project, out("r.txt")}, 2, {}},  // only a .pdf name is written
        {{"report", project, out("r")}, 2, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runCli(c.arguments), c.exitCode) << c.arguments.join(u' ').toStdString();
        if (!c.written.isEmpty()) {
            // QFile gives size 0 for a file that does not exist, so this covers both a missing and
            // an empty file.
            EXPECT_GT(QFile(c.written).size(), 0) << c.written.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(out("e.png")));
    EXPECT_FALSE(QFile::exists(out("r.txt")));
    EXPECT_FALSE(QFile::exists(out("r")));
    // The bound is 63 * 3 + 1 = 190 pixels. An unreadable PNG loads as a null image of width 0 and
    // fails here too.
    EXPECT_GE(QImage(out("d.png")).width(), 63 * (2 + 1) + 1) << "the label column and two steps, or the heading";
    QFile report(out("r.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(5).startsWith("%PDF"));

    // The diagram is headed by the project, the program and the date.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The "-" sends the extracted text to standard output. A skip for want of the program comes
    // after the checks above, so those have run in any case.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {out("d.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60'000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QString date = QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (const QString& part : {QStringLiteral("Проект: проект"), QStringLiteral("Программа 4"), date})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
}
