// The safety gate through the window: a companion file beside the project
// that does not read leaves "Тест" refusing with its name and reason, the
// tables uneditable, until "Продолжить без таблиц безопасности" discards it
// (after a question that names it); the next save keeps it aside.

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "checker/safety_check.h"
#include "crossroads.h"
#include "files/qt_path.h"
#include "project/project_file.h"
#include "project/safety_file.h"
#include "shell/menu_commands.h"
#include "support/shell_fixture.h"

namespace zenod::testing {
namespace {

namespace fs = std::filesystem;

QString qtPathOf(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}

class SafetyGateTest : public MainWindowTest {
protected:
    QTemporaryDir folder;
    fs::path project = pathOf(folder.filePath(QStringLiteral("перекрёсток.ptm")));
    fs::path companion = safetyFilePath(project);

    void writeCompanion(const std::string& text)
    {
        std::ofstream(companion, std::ios::binary) << text;
    }
    QString shownText() const { return ui().errorList->toPlainText(); }
    QAction* discardItem() const
    {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->menu())
                for (QAction* item : menu->menu()->actions())
                    if (item->data().toInt() == numberOf(MenuCommand::DiscardUnreadSafety))
                        return item;
        return nullptr;
    }
    std::string companionPath() const
    {
        const std::u8string text = companion.u8string();
        return std::string(text.begin(), text.end());
    }
};

// Each way a companion file can fail to read; the reason follows the path.
TEST_F(SafetyGateTest, ACompanionThatDoesNotReadIsNamedUntilDiscarded)
{
    const struct {
        const char* name;
        std::string text;  // the companion's bytes; "<dir>": a folder in its place
        std::string reason;
    } cases[] = {
        {"damaged", "{\"format\": \"zenod-safety\", \"version\": 1, \"conflicts\": [[1]]", "это не текст JSON."},
        {"an unknown version", "{\"format\": \"zenod-safety\", \"version\": 9}", "версия 9 этой программе не известна."},
        {"cannot be read", "<dir>", "файл не открывается."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(companion);
        for (const auto& entry : fs::directory_iterator(project.parent_path()))
            fs::remove_all(entry.path());
        ASSERT_EQ(writeProject(project, Project{examples::buildCrossroads(), {}}), ProjectWriteStatus::Ok);
        if (c.text == "<dir>")
            fs::create_directory(companion);
        else
            writeCompanion(c.text);
        prompter.shown.clear();
        ASSERT_TRUE(window->files().projectCommands().openProjectAt(qtPathOf(project)));
        ASSERT_EQ(prompter.shown.size(), 1u);  // told on opening, with the way out
        EXPECT_NE(prompter.shown[0].text.find("«Инструменты» → «Продолжить без таблиц безопасности»"),
                  std::string::npos)
            << prompter.shown[0].text;

        const QString named = QString::fromStdString("Таблицы безопасности не проверены: файл " + companionPath() +
                                                     " не прочитан: " + c.reason);
        ui().testButton->click();
        EXPECT_EQ(shownText(), named);
        window->redrawPass();
        ASSERT_NE(discardItem(), nullptr);
        EXPECT_TRUE(discardItem()->isEnabled());

        // The tables cannot be edited over a file whose contents are unknown.
        prompter.shown.clear();
        window->editing().editor().toggleConflict(0, 1);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_NE(prompter.shown[0].text.find(companionPath()), std::string::npos);
        EXPECT_FALSE(document.project.safety);

        // "Нет" to the discard changes nothing.
        prompter.shown.clear();
        prompter.answers = {Answer::No};
        discardItem()->trigger();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Продолжить без таблиц безопасности");
        EXPECT_NE(prompter.shown[0].text.find(companionPath()), std::string::npos);
        EXPECT_NE(prompter.shown[0].text.find(c.reason), std::string::npos);
        EXPECT_TRUE(document.project.unreadSafety);
        ui().testButton->click();
        EXPECT_EQ(shownText(), named);

        prompter.answers = {Answer::Yes};
        discardItem()->trigger();
        EXPECT_FALSE(document.project.unreadSafety);
        EXPECT_TRUE(document.modified);
        EXPECT_EQ(shownText(), QStringLiteral("Ошибок не обнаружено\nТаблицы безопасности: не заданы"));
        window->redrawPass();
        EXPECT_FALSE(discardItem()->isEnabled());

        if (c.text == "<dir>")
            continue;  // a folder is not copied; the save names it instead
        // The save keeps the damaged file aside, byte for byte, then writes
        // the empty tables in its place.
        prompter.shown.clear();
        ASSERT_EQ(window->files().projectCommands().saveProject(), SaveOutcome::Saved);
        fs::path kept = companion;
        kept += ".bad";
        std::ifstream in(kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
        EXPECT_EQ(readProject(project).safetyStatus, SafetyFileStatus::Ok);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_NE(prompter.shown[0].text.find(".bad"), std::string::npos);
    }
}

// Beside a project that has no companion file, or one that reads, the
// discard is not offered and "Тест" says what it checked.
TEST_F(SafetyGateTest, WithoutAnUnreadCompanionTheLastLineSaysWhatWasChecked)
{
    ASSERT_EQ(writeProject(project, Project{examples::buildCrossroads(), {}}), ProjectWriteStatus::Ok);
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(qtPathOf(project)));
    ui().testButton->click();
    EXPECT_EQ(shownText(), QStringLiteral("Ошибок не обнаружено\nТаблицы безопасности: не заданы"));
    window->redrawPass();
    EXPECT_FALSE(discardItem()->isEnabled());

    writeCompanion("{\"format\": \"zenod-safety\", \"version\": 1, \"conflicts\": [[1, 2]], "
                   "\"intergreen\": [[1, 2, 0], [2, 1, 0]]}");
    ASSERT_TRUE(window->files().projectCommands().openProjectAt(qtPathOf(project)));
    ui().testButton->click();
    EXPECT_EQ(shownText(), QStringLiteral("Ошибок не обнаружено\nТаблицы безопасности: проверены, нарушений нет"));
    EXPECT_TRUE(prompter.shown.empty());
}

// Every finding reaches the error area, joined over consecutive steps and
// never cut off after the first twenty; the area scrolls to the rest and
// its text can be selected and copied.
TEST_F(SafetyGateTest, EveryFindingReachesTheErrorArea)
{
    document.project.config = examples::buildCrossroads();
    document.project.safety = SafetyTable::empty();
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            document.project.safety->setConflict(i, j, true);
    const ProjectCheck check = reviewProject(document.project);
    const std::vector<std::string> lines = verdictLines(document.project.config, check);
    ASSERT_GT(check.findings.size(), std::size_t(MaxVerdictFindings));
    ASSERT_LT(lines.size(), check.findings.size() + check.warnings.size() + 1) << "consecutive steps are joined";

    ui().testButton->click();
    const QStringList shown = shownText().split(u'\n');
    ASSERT_EQ(shown.size(), qsizetype(lines.size()));
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(shown[qsizetype(k)].toStdString(), lines[k]);
    EXPECT_FALSE(shownText().contains(QStringLiteral("показаны первые")));
    EXPECT_EQ(shown.back(), QStringLiteral("Таблицы безопасности: нарушений: %1").arg(check.findings.size()));
    EXPECT_GT(ui().errorList->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(ui().errorList->verticalScrollBar()->value(), 0) << "from the first finding";
    EXPECT_TRUE(ui().errorList->textInteractionFlags() & Qt::TextSelectableByMouse);
}

}  // namespace
}  // namespace zenod::testing
