// The desktop conventions of the main window: keys, "Последние проекты",
// project files dropped on the window, and what it keeps between runs.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <functional>

#include "project/project_file.h"
#include "settings/settings_write.h"
#include "settings/window_memory.h"
#include "support/shell_fixture.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

class DesktopConventions : public MainWindowTest {
protected:
    QTemporaryDir projects;

    QString project(const char* name)
    {
        const QString path = projects.filePath(QString::fromUtf8(name));
        if (!QFile::exists(path)) {
            EXPECT_EQ(writeProject(path.toStdString(), Project{Configuration::startValues(), {}}), ProjectWriteStatus::Ok);
        }
        return path;
    }

    QStringList recentCaptions() const
    {
        window->files().refreshRecentProjects();
        QStringList result;
        for (const QAction* item : window->files().recentProjectsMenu()->actions())
            result << (item->isEnabled() ? QString() : QStringLiteral("(off) ")) + item->text();
        return result;
    }

    // Where a window's frame goes without a stored position (fittedWindowGeometry).
    QPoint centred() const
    {
        const QMargins frame = window->windowHandle()->frameMargins();
        return fittedWindowGeometry(window->maximumSize(), frame, window->screen()->availableGeometry()).topLeft()
            - QPoint(frame.left(), frame.top());
    }
};

QMimeData* filesDragged(const QStringList& urls)
{
    auto* data = new QMimeData;
    QList<QUrl> list;
    for (const QString& url : urls)
        list << QUrl(url);
    data->setUrls(list);
    return data;
}

}  // namespace

// Each key reaches its item in the shown window, as a user's press would.
TEST_F(DesktopConventions, KeysReachTheirCommands)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    prompter.answers = {Answer::No, Answer::Cancel};      // "Открыть" after "Создать", then "Выход"
    fileDialogs.saveAnswers = {std::nullopt, std::nullopt};  // "Сохранить", "Сохранить как"
    const std::pair<const char*, QAction*> keys[] = {
        {"F1", window->menuItem(MenuCommand::Help)},          {"F5", window->testShortcut()},
        {"Ctrl+N", window->menuItem(MenuCommand::NewProject)}, {"Ctrl+O", window->menuItem(MenuCommand::OpenProject)},
        {"Ctrl+S", window->menuItem(MenuCommand::SaveProject)},
        {"Ctrl+Shift+S", window->menuItem(MenuCommand::SaveProjectAs)},
        {"Ctrl+Q", window->menuItem(MenuCommand::Exit)}};
    for (const auto& [sequence, action] : keys) {
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(sequence)));
        EXPECT_EQ(triggered.count(), 1) << sequence;
    }
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.front().title, "Справка");  // F1: there is no help file in the test's folder
    // Ctrl+N cleared the verdict F5 showed ("Создать" shows another project): F5 again.
    EXPECT_TRUE(ui().errorList->toPlainText().isEmpty());
    QTest::keySequence(window.get(), QKeySequence(Qt::Key_F5));
    EXPECT_FALSE(ui().errorList->toPlainText().isEmpty());  // F5 ran "Тест"
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_TRUE(fileDialogs.saveAnswers.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DesktopConventions, RecentProjectsFollowOpensAndSavesAcrossRuns)
{
    EXPECT_FALSE(window->menuItem(MenuCommand::RecentProjects)->isEnabled());  // nothing yet
    const QString a = project("a.ptm"), b = project("b & c.ptm"), saved = projects.filePath("saved.ptm");
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(a));
    fileDialogs.saveAnswers = {projects.filePath("saved")};
    window->menuItem(MenuCommand::SaveProjectAs)->trigger();
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(b));
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(projects.path() + "//./a.ptm"));  // a again
    const QStringList expected{"&1 " + a, "&2 " + projects.filePath("b && c.ptm"), "&3 " + saved};
    EXPECT_EQ(recentCaptions(), expected);
    EXPECT_EQ(window->files().recentProjectsMenu()->actions()[1]->data().toString(), b);
    EXPECT_FALSE(window->files().projectCommands().openProjectAt(projects.filePath("none.ptm")));  // a failed open
    EXPECT_EQ(recentCaptions(), expected);

    makeWindow();  // the next run
    EXPECT_TRUE(window->menuItem(MenuCommand::RecentProjects)->isEnabled());
    EXPECT_EQ(recentCaptions(), expected);
    QFile::remove(saved);  // a file gone is shown greyed, and it stays in its place
    EXPECT_EQ(recentCaptions().back(), "(off) &3 " + saved + " (нет файла)");
}

// A recent project and a dropped file open as "Открыть" does: the unsaved
// work is not replaced without asking.
TEST_F(DesktopConventions, ARecentOrDroppedProjectOpensWithTheQuestionsOfOpen)
{
    const QString chosen = project("Перекрёсток.PTM");
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(chosen));
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"recent", [&] { window->files().recentProjectsMenu()->actions().front()->trigger(); }},
        {"drop", [&] {
             std::unique_ptr<QMimeData> data(filesDragged({QUrl::fromLocalFile(chosen).toString()}));
             QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &enter);  // a drop ends a drag that entered
             QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &drop);
             EXPECT_TRUE(drop.isAccepted());
             QApplication::processEvents();  // the file opens once the drop is over
         }}};
    for (const auto& [way, open] : ways) {
        document.currentFile.clear();
        document.modified = true;
        prompter.shown.clear();
        prompter.answers = {Answer::No};
        open();
        ASSERT_EQ(prompter.shown.size(), 1u) << way;
        EXPECT_EQ(prompter.shown[0].title, "Чтение файла") << way;
        EXPECT_TRUE(document.currentFile.empty()) << way;

        prompter.answers = {Answer::Yes};
        open();
        EXPECT_EQ(document.currentFile, chosen.toStdString()) << way;
        EXPECT_FALSE(document.modified) << way;
    }
}

TEST_F(DesktopConventions, OnlyOneProjectFileIsTakenFromADrag)
{
    const struct {
        QStringList urls;
        bool taken;
    } cases[] = {{{"file:///data/cross.ptm"}, true},
                 {{"file:///data/CROSS.PTM"}, true},
                 {{"file:///data/cross.Ptm"}, true},
                 {{"file:///data/cross.txt"}, false},
                 {{"file:///data/ptm"}, false},
                 {{"file:///data/cross.ptm.bak"}, false},
                 {{"file:///data/a.ptm", "file:///data/b.ptm"}, false},
                 {{"https://zenod.example/cross.ptm"}, false},
                 {{}, false}};
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> data(filesDragged(c.urls));
        if (c.urls.isEmpty())
            data->setText(QStringLiteral("/data/cross.ptm"));  // a path as text is no file
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken) << c.urls.join(' ').toStdString();
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.taken) << c.urls.join(' ').toStdString();
    }
    document.modified = true;
    prompter.answers = {Answer::No, Answer::No, Answer::No};  // one per file taken
    QApplication::processEvents();
    EXPECT_EQ(prompter.shown.size(), 3u);
}

TEST_F(DesktopConventions, TheWindowReturnsWhereItWasLeftWhileThatIsOnAScreen)
{
    const QPoint start = centred();
    window->show();
    window->move(30, 40);
    window->close();
    makeWindow();
    EXPECT_EQ(window->pos(), QPoint(30, 40));

    storeWindowPosition(QPoint(5000, 40), settingsFile);  // a screen no longer there
    makeWindow();
    EXPECT_EQ(window->pos(), start);
}

TEST_F(DesktopConventions, AGarbledSettingsFileStartsWithTheDefaults)
{
    const QPoint start = centred();
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const char garbage[] = "\x00\xff[write]\nverify=\x01@Point(\nrecent\\projects=@Variant(\x02\x89PNG\r\n[window]position";
    file.write(garbage, sizeof garbage - 1);
    file.close();

    makeWindow();
    EXPECT_TRUE(window->menuItem(MenuCommand::VerifyAfterWrite)->isChecked());
    EXPECT_TRUE(window->menuItem(MenuCommand::BackupBeforeWrite)->isChecked());
    EXPECT_FALSE(window->menuItem(MenuCommand::TraceFrames)->isChecked());
    EXPECT_FALSE(window->menuItem(MenuCommand::RecentProjects)->isEnabled());
    EXPECT_EQ(window->pos(), start);

    // and the settings are kept again from then on
    window->menuItem(MenuCommand::VerifyAfterWrite)->trigger();
    makeWindow();
    EXPECT_FALSE(window->menuItem(MenuCommand::VerifyAfterWrite)->isChecked());
}

TEST_F(DesktopConventions, FileDialogsStartWhereTheirKindOfFileWasLastChosen)
{
    const QString a = project("a.ptm");
    QTemporaryDir journals;
    fileDialogs.openAnswers = {a};
    window->menuItem(MenuCommand::OpenProject)->trigger();
    fileDialogs.saveAnswers = {journals.filePath("j.txt")};
    ui().saveJournalButton->click();

    makeWindow();  // the next run, with no project open
    document = Document{};
    fileDialogs.saveAnswers = {std::nullopt, std::nullopt, std::nullopt};
    window->menuItem(MenuCommand::SaveProject)->trigger();
    ui().saveJournalButton->click();
    document.currentFile = a.toStdString();
    window->menuItem(MenuCommand::SaveProjectAs)->trigger();  // the open project names its own file

    ASSERT_EQ(fileDialogs.saveRequests.size(), 4u);
    EXPECT_EQ(fileDialogs.saveRequests[1].suggestedFile, projects.path() + '/');
    EXPECT_EQ(fileDialogs.saveRequests[2].suggestedFile, journals.path() + '/');
    EXPECT_EQ(fileDialogs.saveRequests[3].suggestedFile, a);
}
