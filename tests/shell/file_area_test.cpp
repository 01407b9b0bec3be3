// The "Файл" area of the window on its own: "Последние проекты", the file a
// drag carries and the question at exit, over a menu of its own.

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "project/project_file.h"
#include "shell/file_area.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class NoViews : public ProjectViews {
public:
    int replaced = 0;
    void configurationReplaced() override { ++replaced; }
    void titleChanged(const QString&) override {}
    void delayFieldsRecoloured(const QColor&, const QColor&) override {}
};

class FileAreaTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    NoViews views;
    Editor editor{document, prompter};
    QTemporaryDir folder;
    QString settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    QMenu fileMenu;
    QAction newItem, openItem, saveItem, saveAsItem;
    std::unique_ptr<FileArea> area;

    void SetUp() override { makeArea(); }

    void makeArea()
    {
        area = std::make_unique<FileArea>(
            document, prompter,
            FileArea::Wiring{dialogs, views, std::filesystem::path(folder.path().toStdString()), editor, settingsFile,
                            fileMenu, {newItem, openItem, saveItem, saveAsItem}});
    }

    QString project(const QString& name)
    {
        const QString path = folder.filePath(name);
        EXPECT_EQ(writeProject(path.toStdString(), Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
        return path;
    }

    QStringList recentTexts() const
    {
        QStringList texts;
        for (const QAction* item : area->recentProjectsMenu()->actions())
            texts << (item->isEnabled() ? QString() : QStringLiteral("(off) ")) + item->text();
        return texts;
    }
};

std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

}  // namespace

TEST(DraggedProjectFile, OnlyOneLocalProjectFileIsTaken)
{
    const QUrl project = QUrl::fromLocalFile(QStringLiteral("/data/перекрёсток.ptm"));
    EXPECT_EQ(draggedProjectFile(dragOf({project}).get()), QStringLiteral("/data/перекрёсток.ptm"));
    EXPECT_EQ(draggedProjectFile(dragOf({QUrl::fromLocalFile(QStringLiteral("/data/A.PTM"))}).get()),
              QStringLiteral("/data/A.PTM"))
        << "the extension in any letter case";
    EXPECT_EQ(draggedProjectFile(dragOf({project, project}).get()), std::nullopt) << "two files";
    EXPECT_EQ(draggedProjectFile(dragOf({QUrl::fromLocalFile(QStringLiteral("/data/plan.txt"))}).get()), std::nullopt);
    EXPECT_EQ(draggedProjectFile(dragOf({QUrl::fromLocalFile(QStringLiteral("/data/ptm"))}).get()), std::nullopt);
    EXPECT_EQ(draggedProjectFile(dragOf({QUrl(QStringLiteral("https://example.org/a.ptm"))}).get()), std::nullopt);
    EXPECT_EQ(draggedProjectFile(dragOf({}).get()), std::nullopt);
    EXPECT_EQ(draggedProjectFile(nullptr), std::nullopt);
}

TEST_F(FileAreaTest, RecentProjectsAboveExitAndKeptForTheNextRun)
{
    // Ahead of the menu's last item ("Выход" in the window, whose test shows
    // it); in a menu of its own, the submenu, then a line.
    ASSERT_EQ(fileMenu.actions().size(), 2);
    EXPECT_EQ(fileMenu.actions()[0], area->recentProjectsMenu()->menuAction());
    EXPECT_TRUE(fileMenu.actions()[1]->isSeparator());
    EXPECT_EQ(area->recentProjectsMenu()->title(), QStringLiteral("Последние проекты"));
    EXPECT_FALSE(area->recentProjectsMenu()->menuAction()->isEnabled()) << "nothing to show yet";

    const QString a = project(QStringLiteral("a&b.ptm"));
    const QString b = project(QStringLiteral("b.ptm"));
    ASSERT_TRUE(area->projectCommands().openProjectAt(a));
    ASSERT_TRUE(area->projectCommands().openProjectAt(b));
    QFile::remove(a);
    area->refreshRecentProjects();
    EXPECT_EQ(recentTexts(), (QStringList{QStringLiteral("&1 ") + QDir::toNativeSeparators(b),
                                          QStringLiteral("(off) &2 ") + QDir::toNativeSeparators(folder.path()) +
                                              QDir::separator() + QStringLiteral("a&&b.ptm (нет файла)")}));
    EXPECT_TRUE(area->recentProjectsMenu()->menuAction()->isEnabled());

    QMenu otherMenu;
    QAction n, o, s, sa;
    FileArea next(document, prompter,
                  FileArea::Wiring{dialogs, views, std::filesystem::path(folder.path().toStdString()), editor,
                                  settingsFile, otherMenu, {n, o, s, sa}});
    ASSERT_EQ(next.recentProjectsMenu()->actions().size(), 2);
    EXPECT_EQ(next.recentProjectsMenu()->actions()[0]->data().toString(), b);
}

TEST_F(FileAreaTest, ARecentProjectOpensAsOpenDoesAfterTheQuestionAboutChanges)
{
    const QString a = project(QStringLiteral("a.ptm"));
    ASSERT_TRUE(area->projectCommands().openProjectAt(a));
    const int replacedBefore = views.replaced;
    document.modified = true;
    prompter.answers = {Answer::No};  // keep the changes
    area->recentProjectsMenu()->actions().front()->trigger();
    EXPECT_EQ(views.replaced, replacedBefore);
    EXPECT_TRUE(document.modified);

    prompter.answers = {Answer::Yes};
    area->recentProjectsMenu()->actions().front()->trigger();
    EXPECT_EQ(views.replaced, replacedBefore + 1);
    EXPECT_FALSE(document.modified);
}

TEST_F(FileAreaTest, TheMenuItemsRunTheFileCommands)
{
    const QString a = project(QStringLiteral("a.ptm"));
    dialogs.openAnswers = {a};
    openItem.trigger();
    EXPECT_EQ(document.currentFile, a.toStdString());
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filterName, QStringLiteral("Файлы "));
    EXPECT_EQ(dialogs.openRequests[0].filterPattern, QStringLiteral("*.ptm"));

    newItem.trigger();
    EXPECT_TRUE(document.currentFile.empty());
    EXPECT_TRUE(document.modified);
    const QString saved = folder.filePath(QStringLiteral("new.ptm"));
    dialogs.saveAnswers = {saved};
    saveItem.trigger();
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(document.modified);
}

TEST_F(FileAreaTest, TheExitQuestionOnlyWhenThereAreChanges)
{
    EXPECT_TRUE(area->exitConfirmed());
    EXPECT_TRUE(prompter.shown.empty());

    document.modified = true;
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(area->exitConfirmed());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Выход");

    prompter.answers = {Answer::No};
    EXPECT_TRUE(area->exitConfirmed());

    // Yes saves; a file that cannot be written keeps the program open.
    document.currentFile = folder.filePath(QStringLiteral("no-folder/x.ptm")).toStdString();
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(area->exitConfirmed());
}

TEST_F(FileAreaTest, ADroppedProjectOpensOnlyOnceTheDropIsOver)
{
    const QString a = project(QStringLiteral("a.ptm"));
    area->openDropped(a);
    EXPECT_TRUE(document.currentFile.empty()) << "not inside the drop";
    QCoreApplication::processEvents();
    EXPECT_EQ(document.currentFile, a.toStdString());
}

// A project handed over by a second start waits while a dialog holds the
// program, then opens as "Открыть" does, with the question about changes.
TEST_F(FileAreaTest, AHandedOverProjectWaitsForTheWindowThenOpensAfterTheQuestion)
{
    const QString a = project(QStringLiteral("a.ptm"));
    const QString b = project(QStringLiteral("b.ptm"));
    QWidget window;
    window.show();
    document.modified = true;
    prompter.answers = {Answer::No};  // keep the changes
    area->openHandedOver(a, window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompter.answers.empty(); }));
    EXPECT_TRUE(document.currentFile.empty());

    QDialog question(&window);
    question.setModal(true);
    std::string openWhileModal = "not looked at";
    QTimer::singleShot(0, &question, [&] {
        area->openHandedOver(a, window);
        area->openHandedOver(b, window);  // the later one replaces the one waiting
        QTest::qWait(600);
        openWhileModal = document.currentFile;
        question.accept();
    });
    prompter.answers = {Answer::Yes};
    question.exec();
    EXPECT_EQ(openWhileModal, "") << "nothing opens while a dialog holds the program";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document.currentFile.empty(); }));
    EXPECT_EQ(document.currentFile, b.toStdString());
    EXPECT_FALSE(document.modified);
    EXPECT_TRUE(prompter.answers.empty());
}
