// "Экспорт диаграммы…" and "Отчёт…" in the window: the save dialog they ask,
// the files they write and the overwrite question.

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "report/diagram_export.h"
#include "report/report_content.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Fixture that runs both exports through the menu of a real window. SetUp gives the document one
// filled program and a project path in a temporary folder; each test then queues dialog and
// prompter answers, triggers a menu command and checks the recorded requests and the files on
// disk.
class ExportMenuTest : public MainWindowTest {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        // The base set-up goes first, so the values below are laid over whatever state it leaves.
        MainWindowTest::SetUp();
        config().directionKind[0] = KindTransport;
        config().stepTable[4][0] = {StepPhase, 5, 10, 0, 0};
        config().stepTable[4][1] = {StepIntermediate, 3, 3, 0, 0};
        config().stepSignals[4][0][0] = SignalGreen;
        // Index 4 is the program filled above, and it appears as 5 in the suggested file name.
        document.context.currentProgram = 4;
        document.currentFile = folder.filePath(QStringLiteral("перекрёсток.ptm")).toStdString();
    }
    // The tests check results straight after this call, so they rely on the command having
    // finished, dialogs included, when trigger() returns.
    void choose(MenuCommand command) { window->menuItem(command)->trigger(); }
};

}  // namespace

TEST_F(ExportMenuTest, DiagramOfTheShownProgramBesideTheProject)
{
    const QString file = folder.filePath(QStringLiteral("диаграмма"));
    fileDialogs.saveAnswers.push_back(file);
    choose(MenuCommand::ExportDiagram);
    ASSERT_EQ(fileDialogs.saveRequests.size(), 1u);
    EXPECT_EQ(fileDialogs.saveRequests[0].title, QStringLiteral("Экспорт диаграммы"));
    // The suggestion comes from the current project: "перекрёсток.ptm" loses its extension and
    // gains "_5.png" in the same folder. The name actually chosen is a different one, so the two
    // cannot be confused.
    EXPECT_EQ(fileDialogs.saveRequests[0].suggestedFile, folder.filePath(QStringLiteral("перекрёсток_5.png")));
    const QImage picture(file + QStringLiteral(".png"));  // a name without extension becomes PNG
    const QSize part = diagramPartSize(usedStepCount(config(), 4), usedDirectionCount(config()));
    EXPECT_EQ(picture.height(), DiagramHeadingHeight + part.height());
    // Compared below the heading only, and in the format of the loaded file, since images of
    // different formats never compare equal.
    EXPECT_EQ(picture.copy(QRect(QPoint(0, DiagramHeadingHeight), part)),
              diagramPicture(config(), 4, loadedPictures()).convertToFormat(picture.format()))
        << "the shown program's diagram under its heading";
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExportMenuTest, ReportAsksBeforeReplacingAFile)
{
    const QString file = folder.filePath(QStringLiteral("отчёт.pdf"));
    {
        // The inner scope closes the file, so "old" is on disk before the export looks at it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    prompter.answers.push_back(Answer::No);
    fileDialogs.saveAnswers.push_back(file);
    fileDialogs.saveAnswers.push_back(std::nullopt);  // the dialog again, then cancelled
    choose(MenuCommand::Report);
    // One request for the refused name and one for the cancelled dialog. The old bytes checked
    // next show that the refusal left the file untouched.
    EXPECT_EQ(fileDialogs.saveRequests.size(), 2u);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // Closed before the second export replaces the file, and because the same QFile is opened
    // again afterwards, which fails on an object that is still open.
    kept.close();

    prompter.answers.push_back(Answer::Yes);
    fileDialogs.saveAnswers.push_back(file);
    choose(MenuCommand::Report);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Every PDF begins with this marker, so it is enough to tell that the old content is gone
    // without depending on the layout of the report.
    EXPECT_TRUE(kept.readAll().startsWith("%PDF"));
    EXPECT_EQ(prompter.shown.size(), 2u);  // the two questions, no error
}

TEST_F(ExportMenuTest, EmptyProgramIsRefused)
{
    // SetUp puts steps into program 4 only, so this one has nothing to draw.
    document.context.currentProgram = 7;
    const QString file = folder.filePath(QStringLiteral("пусто.png"));
    // A usable answer is queued on purpose: if the export went ahead and asked for a name, it
    // would get one and the file check below would catch the result.
    fileDialogs.saveAnswers.push_back(file);
    choose(MenuCommand::ExportDiagram);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_FALSE(QFile::exists(file));
}
