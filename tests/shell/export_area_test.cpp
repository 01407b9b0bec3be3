// The exports on their own: the names they suggest, the extension a name
// without one gets, and the question before a file is replaced.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "report/diagram_export.h"
#include "report/report_content.h"
#include "shell/export_area.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Fixture that drives an ExportArea without a window. A test queues answers in the scripted
// dialogs and prompter, calls the area, then reads back the requests and messages they recorded,
// along with any file left in the temporary folder.
class ExportAreaTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    QTemporaryDir folder;
    // Built from the three members above, so they must stay declared before it: members are
    // constructed in declaration order and destroyed in reverse.
    ExportArea area{document, prompter, dialogs, loadedPictures()};
    const FileDialogRequest request{QStringLiteral("Экспорт диаграммы"), QString(), QStringLiteral("Рисунок"),
                                    QStringLiteral("*.png")};

    // Puts a small file on disk so that a chosen name collides with it. The local QFile closes on
    // return, which flushes the bytes before the area looks at the path. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value.
    QString existing(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        return path;
    }
};

}  // namespace

TEST(SuggestedExportFile, BesideTheProjectNamedAfterIt)
{
    // Only the last extension gives way to the suffix, so "перекрёсток.v2.ptm" keeps its ".v2" and
    // becomes "перекрёсток.v2_5.png". An empty project path has no folder to stand beside, so the
    // third argument comes back as it is.
    const struct {
        std::string project;
        QString expected;
    } cases[] = {
        {"", QStringLiteral("программа_5.png")},
        {"/data/cross.ptm", QStringLiteral("/data/cross_5.png")},
        {"/data/перекрёсток.v2.ptm", QStringLiteral("/data/перекрёсток.v2_5.png")},
        {"relative/a.ptm", QStringLiteral("relative/a_5.png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestedExportFile(c.project, QStringLiteral("_5.png"), QStringLiteral("программа_5.png")),
                  c.expected)
            << c.project;
}

TEST_F(ExportAreaTest, ANameWithoutExtensionGetsTheDefaultOne)
{
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("схема"))};
    EXPECT_EQ(area.chooseExportFile(request, QStringLiteral("png")), folder.filePath(QStringLiteral("схема.png")));
    // An extension the user typed is kept even though the request filters on "*.png" and the
    // default is "png".
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("схема.svg"))};
    EXPECT_EQ(area.chooseExportFile(request, QStringLiteral("png")), folder.filePath(QStringLiteral("схема.svg")));
    // Neither name exists in the fresh folder, so there is nothing to ask about.
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].title, request.title);
}

TEST_F(ExportAreaTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString file = existing(QStringLiteral("схема.png"));
    // No: the dialog again; an empty name or a closed dialog ends it.
    for (const std::optional<QString>& last : {std::optional<QString>{}, std::optional<QString>{QString()}}) {
        // Both queues are refilled for each round. The first save answer hits the existing file
        // and the No sends the area back for the second answer, which ends the choice with no
        // file.
        prompter.answers = {Answer::No};
        dialogs.saveAnswers = {file, last};
        EXPECT_EQ(area.chooseExportFile(request, QStringLiteral("png")), std::nullopt);
    }
    // One question per round; the second save answer of each round raises none.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "Подтвердить сохранение");
    EXPECT_EQ(prompter.shown[0].text, "схема.png уже существует.\nЗаменить?");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);

    prompter.answers = {Answer::Yes};
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("схема"))};  // the same file once the extension is added
    EXPECT_EQ(area.chooseExportFile(request, QStringLiteral("png")), file);
    // The count runs on from the two rounds above. A third question shows that the existence check
    // is made on the completed name, since no plain "схема" is on disk.
    EXPECT_EQ(prompter.shown.size(), 3u);
}

TEST_F(ExportAreaTest, TheDiagramOfTheShownProgram)
{
    document.project.config.directionKind[0] = KindTransport;
    document.project.config.stepTable[6][0] = {StepPhase, 5, 10, 0, 0};
    document.project.config.stepSignals[6][0][0] = SignalGreen;
    // Programs are indexed from 0 but numbered from 1 in file names, so index 6 is suggested as
    // "программа_7.png".
    document.context.currentProgram = 6;
    const QString file = folder.filePath(QStringLiteral("d"));
    dialogs.saveAnswers = {file};
    area.exportDiagram();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].suggestedFile, QStringLiteral("программа_7.png")) << "a project never saved";
    // The area adds ".png" to the chosen "d", so the picture is read back under that name. If the
    // file were missing, QImage would be null with height 0 and the height check would fail.
    const QImage picture(file + QStringLiteral(".png"));
    const QSize part = diagramPartSize(usedStepCount(document.project.config, 6), usedDirectionCount(document.project.config));
    EXPECT_EQ(picture.height(), DiagramHeadingHeight + part.height());
    // The heading strip is cut off before comparing. The expected picture is converted to the
    // format of the loaded one because QImage equality also requires equal formats.
    EXPECT_EQ(picture.copy(QRect(QPoint(0, DiagramHeadingHeight), part)),
              diagramPicture(document.project.config, 6, loadedPictures()).convertToFormat(picture.format()))
        << "the shown program's diagram under its heading";
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ExportAreaTest, AReportThatCannotBeWrittenIsTold)
{
    // The folder "нет" is never created, so the file cannot be opened for writing. The message
    // must name the completed path, with ".pdf" added.
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("нет/отчёт"))};
    area.writeReport();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].suggestedFile, QStringLiteral("отчёт.pdf"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Ошибка");
    EXPECT_EQ(prompter.shown[0].text, "При записи произошла ошибка.\nФайл сохранить не удалось.\n" +
                                          folder.filePath(QStringLiteral("нет/отчёт.pdf")).toStdString());
}
