#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "shell/project_commands.h"
#include "project/project_file.h"
#include "project/project_test_support.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

using ScriptedDialogs = ScriptedFileDialogs;

class RecordingViews : public ProjectViews {
public:
    int replaced = 0;
    std::vector<QString> titles;
    std::vector<std::pair<QColor, QColor>> colours;

    void configurationReplaced() override { ++replaced; }
    void titleChanged(const QString& title) override { titles.push_back(title); }
    void delayFieldsRecoloured(const QColor& tvp1, const QColor& tvp2) override { colours.emplace_back(tvp1, tvp2); }
};

const QColor Red(243, 1, 26);
const QColor White(255, 255, 255);

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }
std::string u8(std::string_view text) { return std::string(text); }

Configuration editedConfiguration()
{
    Configuration c = Configuration::startValues();
    c.channelCount = 24;
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {1, 2, 3, 0, 0, 0, 0};
    c.stepTable[3][0] = {StepPhase, 5, 20, 20, 1};
    c.stepSignals[3][0][0] = SignalGreen;
    c.calendar[2][0] = {30, 6, 4};
    c.tvp1Delay = "12";
    return c;
}

class ProjectCommandsTest : public ::testing::Test {
protected:
    ScratchDir programDir;
    ScratchDir work;
    Document document;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    RecordingViews views;
    Editor editor{document, prompter};
    ProjectCommands commands{document, prompter, dialogs, views, programDir.path(), editor};

    void expectNoMessages() { EXPECT_TRUE(prompter.shown.empty()) << prompter.shown.front().text; }
    void expectWarning(std::string_view text)
    {
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Ошибка");
        EXPECT_EQ(prompter.shown[0].text, text);
        EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::Ok);
    }
    fs::path saveFile(const std::string& name, const Configuration& config, const Bytes& plan = {})
    {
        const fs::path path = work / name;
        EXPECT_EQ(writeProject(path, Project{config, plan}), ProjectWriteStatus::Ok);
        return path;
    }
};

}  // namespace

// --- Pure helpers ------------------------------------------------------------------

TEST(ProjectCommandHelpers, TitleShowsTheFileNameWithoutItsFolder)
{
    const QString prefix = QStringLiteral("Конфигуратор ДК 'Зенод'  -  ");
    EXPECT_EQ(titleFor("/home/user/проекты/cross5.ptm"), prefix + "cross5.ptm");
    EXPECT_EQ(titleFor("C:\\Проекты\\cross5.ptm"), prefix + "cross5.ptm");
    EXPECT_EQ(titleFor("cross5.ptm"), prefix + "cross5.ptm");
    EXPECT_EQ(titleFor(""), QStringLiteral("Конфигуратор ДК 'Зенод'"));  // nothing dangling after "Создать"
    EXPECT_EQ(titleFor("/home/user/"), QStringLiteral("Конфигуратор ДК 'Зенод'"));
}

TEST(ProjectCommandHelpers, SaveNameGetsTheProjectExtensionUnlessItHasIt)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"/d/cross", "/d/cross.ptm"},        {"/d/cross.ptm", "/d/cross.ptm"},
        {"/d/cross.PTM", "/d/cross.PTM"},    {"/d/cross.pTm", "/d/cross.pTm"},
        {"/d/cross.txt", "/d/cross.txt.ptm"}, {"/d/cross.ptm.bak", "/d/cross.ptm.bak.ptm"},
        {"/d.ptm/cross", "/d.ptm/cross.ptm"}, {"C:\\d.ptm\\cross", "C:\\d.ptm\\cross.ptm"},
        {"/d/cross.", "/d/cross..ptm"},
    };
    for (const auto& [chosen, target] : cases)
        EXPECT_EQ(withProjectExtension(chosen), target) << chosen.toStdString();
}

TEST(ProjectCommandHelpers, DelayColourIsRedAbove255Seconds)
{
    const std::vector<std::pair<std::string, QColor>> cases = {
        {"0", White}, {"", White}, {"255", White}, {"0255", White}, {"abc", White},
        {"256", Red}, {"300", Red}, {"99999999999999999999999", Red},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(delayFieldColour(text), colour) << text;
}

TEST(ProjectCommandHelpers, DelayTextsTravelAsWindows1251)
{
    Configuration c;
    c.tvp1Delay = "\xC0\xE1";  // "Аб" in Windows-1251
    c.tvp2Delay = "42";
    EXPECT_EQ(delayFieldText(c, DelayField::Tvp1), QStringLiteral("Аб"));
    EXPECT_EQ(delayFieldText(c, DelayField::Tvp2), QStringLiteral("42"));
    EXPECT_EQ(delayTextFromField(QStringLiteral("Аб")), "\xC0\xE1");
}

// --- Создать --------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, NewProjectKeepsChannelCountAndMarksModified)
{
    document.project.config = editedConfiguration();
    document.project.config.tvp2Delay = "400";
    document.project.plan = textBytes("plan");
    document.currentFile = "/some/where/old.ptm";
    putFile(programDir / "imit.snt", textBytes("plan"));

    commands.newProject();  // Modified is 0: no question
    EXPECT_TRUE(document.project.plan.empty());

    expectNoMessages();
    EXPECT_TRUE(document.project.config == newProjectConfiguration(24));
    EXPECT_EQ(document.project.config.channelCount, 24);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(document.currentFile.empty());
    EXPECT_EQ(views.titles.back(), titleFor(""));
    ASSERT_FALSE(views.colours.empty());
    EXPECT_EQ(views.colours.back(), std::make_pair(White, White));
    EXPECT_EQ(views.replaced, 1);
    EXPECT_FALSE(fs::exists(programDir / "imit.snt"));

    // Being modified now, a following "Открыть" asks first; No stops it.
    prompter.answers = {Answer::No};
    commands.openProject();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Чтение файла");
    EXPECT_EQ(prompter.shown[0].text, u8(OpenProjectQuestion));
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(dialogs.openRequests.empty());
}

TEST_F(ProjectCommandsTest, NewProjectWithUnsavedChangesAsksAndNoKeepsEverything)
{
    document.project.config = editedConfiguration();
    document.modified = true;
    document.currentFile = "/w/a.ptm";
    putFile(programDir / "imit.snt", textBytes("plan"));

    prompter.answers = {Answer::No};
    commands.newProject();

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Создать");
    EXPECT_EQ(prompter.shown[0].text, "Созданная  программа полностью заменит текущую!\nПродолжить?");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(document.project.config == editedConfiguration());
    EXPECT_EQ(document.currentFile, "/w/a.ptm");
    EXPECT_TRUE(fs::exists(programDir / "imit.snt"));
    EXPECT_EQ(views.replaced, 0);

    prompter.answers = {Answer::Yes};
    commands.newProject();
    EXPECT_TRUE(document.project.config == newProjectConfiguration(24));
}

// --- Открыть and the command-line project ---------------------------------------------

TEST_F(ProjectCommandsTest, OpeningAGoodFileReplacesEverything)
{
    Configuration saved = editedConfiguration();
    saved.tvp2Delay = "300";
    const fs::path path = saveFile("cross5.ptm", saved, textBytes("the plan"));
    document.modified = true;
    putFile(programDir / "imit.snt", textBytes("an older plan"));

    prompter.answers = {Answer::Yes};
    dialogs.openAnswers = {q(path)};
    commands.openProject();

    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].title, "Открыть");
    EXPECT_EQ(dialogs.openRequests[0].filter(), "Файлы |*.ptm");
    EXPECT_EQ(dialogs.openRequests[0].qtFilter(), "Файлы (*.ptm)");
    ASSERT_EQ(prompter.shown.size(), 1u);  // only the confirmation
    EXPECT_TRUE(document.project.config == saved);
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(document.currentFile, path.string());
    EXPECT_EQ(views.titles.back(), QStringLiteral("Конфигуратор ДК 'Зенод'  -  cross5.ptm"));
    EXPECT_EQ(views.colours.back(), std::make_pair(White, Red));  // "300" is above the limit
    EXPECT_EQ(views.replaced, 1);
    EXPECT_EQ(fileBytes(programDir / "imit.snt"), textBytes("the plan"));
    EXPECT_EQ(document.project.plan, textBytes("the plan"));
}

TEST_F(ProjectCommandsTest, CommandLineOpenOfGoodMissingAndBadFiles)
{
    const fs::path good = saveFile("good.ptm", editedConfiguration());
    putFile(work / "bad.ptm", textBytes("wersia 1.00 DK\r\n\x03" "0\r\n0\r\n"));
    fs::create_directory(work / "folder.ptm");
    // A good project grown (sparsely) one byte past the limit.
    const fs::path huge = saveFile("huge.ptm", editedConfiguration());
    fs::resize_file(huge, MaxProjectFileBytes + 1);
    struct Case {
        const char* name;
        fs::path path;
        std::optional<std::string_view> message;  // none: opened
    };
    const std::vector<Case> cases = {
        {"good", good, std::nullopt},
        {"missing", work / "missing.ptm", ReadErrorText},
        {"bad", work / "bad.ptm", FormatErrorText},
        {"directory", work / "folder.ptm", ReadErrorText},
        {"too large", huge, TooLargeFileText},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Document start;
        start.project.config.tvp1Delay = "7";
        start.modified = true;
        start.currentFile = "/earlier/project.ptm";
        document = start;
        prompter.shown.clear();
        views = RecordingViews{};
        putFile(programDir / "imit.snt", textBytes("kept plan"));

        const bool opened = commands.openProjectAt(q(test.path));

        EXPECT_EQ(opened, !test.message.has_value());
        if (!test.message) {
            expectNoMessages();
            EXPECT_TRUE(document.project.config == editedConfiguration());
            EXPECT_FALSE(document.modified);
            EXPECT_EQ(document.currentFile, test.path.string());
            EXPECT_EQ(fs::file_size(programDir / "imit.snt"), 0u);  // the project had no plan
            continue;
        }
        expectWarning(*test.message);
        EXPECT_TRUE(document.project.config == start.project.config);
        EXPECT_TRUE(document.modified);
        EXPECT_EQ(document.currentFile, start.currentFile);
        EXPECT_TRUE(views.titles.empty());
        EXPECT_EQ(views.replaced, 0);
        EXPECT_EQ(fileBytes(programDir / "imit.snt"), textBytes("kept plan"));
    }
    EXPECT_FALSE(fs::exists(work / "missing.ptm"));
}

TEST_F(ProjectCommandsTest, CutOffFileIsLoadedWithAWarning)
{
    const Bytes full = serializeProject(editedConfiguration(), textBytes("plan"));
    const std::size_t cut = projectTablesOffset("12", "0") + StepTableOffset + 10;
    putFile(work / "cut.ptm", Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    putFile(programDir / "imit.snt", textBytes("older plan"));

    ASSERT_TRUE(commands.openProjectAt(q(work / "cut.ptm")));

    expectWarning(truncatedFileText());
    EXPECT_EQ(document.project.config.calendar, editedConfiguration().calendar);      // before the cut
    EXPECT_EQ(document.project.config.stepTable[3][0], (StepRow{0, 0, 0, 0, 0}));     // after it
    EXPECT_EQ(document.currentFile, (work / "cut.ptm").string());
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(fs::file_size(programDir / "imit.snt"), 0u);
    EXPECT_EQ(views.replaced, 1);
}

TEST_F(ProjectCommandsTest, OpenDialogCancelledChangesNothing)
{
    document.project.config = editedConfiguration();
    dialogs.openAnswers = {std::nullopt};
    commands.openProject();
    expectNoMessages();
    EXPECT_TRUE(document.project.config == editedConfiguration());
    EXPECT_EQ(views.replaced, 0);
}

// --- Сохранить / Сохранить как ------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveNameRulesDecideTheFileWritten)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain.ptm"}, {"upper.PTM", "upper.PTM"}, {"mixed.Ptm", "mixed.Ptm"}, {"notes.txt", "notes.txt.ptm"},
    };
    // The plan saved is the one in memory, whatever the folder's plan file holds.
    putFile(programDir / "imit.snt", textBytes("a plan file of another run"));
    for (const auto& [typed, written] : cases) {
        SCOPED_TRACE(typed);
        document = Document{};
        document.project.config = editedConfiguration();
        document.project.plan = textBytes("plan bytes");
        document.modified = true;
        dialogs.saveAnswers = {q(work / typed)};

        EXPECT_EQ(commands.saveProject(), SaveOutcome::Saved);

        EXPECT_EQ(fileBytes(work / written), serializeProject(editedConfiguration(), textBytes("plan bytes")));
        EXPECT_EQ(document.currentFile, (work / written).string());
        EXPECT_FALSE(document.modified);
        EXPECT_EQ(views.titles.back(), titleFor(QString::fromStdString(written)));
        EXPECT_EQ(dialogs.saveRequests.back().title, "Сохранить");
        EXPECT_EQ(dialogs.saveRequests.back().filter(), "Файлы |*.ptm");
    }
    expectNoMessages();
    EXPECT_FALSE(fs::exists(work / "notes.txt"));
}

TEST_F(ProjectCommandsTest, OverwriteNoShowsTheDialogAgainUntilCancelled)
{
    putFile(work / "old.ptm", textBytes("precious"));
    document.project.config = editedConfiguration();
    document.modified = true;
    dialogs.saveAnswers = {q(work / "old.ptm"), q(work / "old"), std::nullopt};
    prompter.answers = {Answer::No, Answer::No};

    EXPECT_EQ(commands.saveProject(), SaveOutcome::Cancelled);

    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
    ASSERT_EQ(prompter.shown.size(), 2u);
    for (const Message& question : prompter.shown) {
        EXPECT_EQ(question.title, "Подтвердить сохранение");
        EXPECT_EQ(question.text, "old.ptm уже существует.\nЗаменить?");
        EXPECT_EQ(question.icon, MessageIcon::Warning);
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(fileBytes(work / "old.ptm"), textBytes("precious"));
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(document.currentFile.empty());
    EXPECT_TRUE(views.titles.empty());
}

TEST_F(ProjectCommandsTest, OverwriteYesReplacesTheFile)
{
    putFile(work / "old.ptm", textBytes("precious"));
    document.project.config = editedConfiguration();
    dialogs.saveAnswers = {q(work / "old.ptm")};
    prompter.answers = {Answer::Yes};

    EXPECT_EQ(commands.saveProjectAs(), SaveOutcome::Saved);
    EXPECT_EQ(fileBytes(work / "old.ptm"), serializeProject(editedConfiguration(), {}));
}

TEST_F(ProjectCommandsTest, SaveToCurrentFileAsksNothingButSaveAsConfirms)
{
    const fs::path current = saveFile("current.ptm", Configuration::startValues());
    putFile(current, textBytes("changed on disk meanwhile"));
    document.project.config = editedConfiguration();
    document.currentFile = current.string();
    document.modified = true;

    EXPECT_EQ(commands.saveProject(), SaveOutcome::Saved);
    expectNoMessages();
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_EQ(fileBytes(current), serializeProject(editedConfiguration(), {}));
    EXPECT_FALSE(document.modified);

    // "Сохранить как" suggests the current file and confirms replacing it.
    dialogs.saveAnswers = {q(current)};
    prompter.answers = {Answer::No};
    dialogs.saveAnswers.push_back(std::nullopt);
    EXPECT_EQ(commands.saveProjectAs(), SaveOutcome::Cancelled);
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].suggestedFile, q(current));
    EXPECT_EQ(prompter.shown.at(0).text, "current.ptm уже существует.\nЗаменить?");
}

TEST_F(ProjectCommandsTest, CurrentFileWithOtherExtensionDoesNotSilentlyReplaceItsPtmNeighbour)
{
    putFile(work / "notes.txt", textBytes("opened from the command line"));
    putFile(work / "notes.txt.ptm", textBytes("someone else's project"));
    document.project.config = editedConfiguration();
    document.currentFile = (work / "notes.txt").string();

    prompter.answers = {Answer::No};
    dialogs.saveAnswers = {std::nullopt};
    EXPECT_EQ(commands.saveProject(), SaveOutcome::Cancelled);
    EXPECT_EQ(prompter.shown.at(0).text, "notes.txt.ptm уже существует.\nЗаменить?");
    EXPECT_EQ(fileBytes(work / "notes.txt.ptm"), textBytes("someone else's project"));

    fs::remove(work / "notes.txt.ptm");
    prompter.shown.clear();
    EXPECT_EQ(commands.saveProject(), SaveOutcome::Saved);  // no neighbour: written without asking
    expectNoMessages();
    EXPECT_EQ(document.currentFile, (work / "notes.txt.ptm").string());
    EXPECT_EQ(fileBytes(work / "notes.txt"), textBytes("opened from the command line"));
}

TEST_F(ProjectCommandsTest, FailedSaveShowsTheErrorAndKeepsTheOldFileAndState)
{
    const Bytes oldBytes = serializeProject(Configuration::startValues(), {});
    const fs::path current = saveFile("current.ptm", Configuration::startValues());
    document.project.config = editedConfiguration();
    document.currentFile = current.string();
    document.modified = true;

    SaveOutcome outcome;
    {
        FileSizeLimit limit(4096);  // the disk fills up part-way
        outcome = commands.saveProject();
    }

    EXPECT_EQ(outcome, SaveOutcome::Failed);
    // The file named, and the cause as far as the disk shows it.
    expectWarning("При записи произошла ошибка.\nФайл сохранить не удалось.\n" + current.string() +
                  "\nОшибка записи на диск.");
    EXPECT_EQ(fileBytes(current), oldBytes);
    EXPECT_EQ(document.currentFile, current.string());
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(views.titles.empty());
    EXPECT_EQ(work.entries(), std::vector<std::string>{"current.ptm"});
}

TEST_F(ProjectCommandsTest, SaveIntoAMissingFolderFailsWithoutChangingState)
{
    document.project.config = editedConfiguration();
    document.modified = true;
    dialogs.saveAnswers = {q(work / "gone" / "new")};
    EXPECT_EQ(commands.saveProjectAs(), SaveOutcome::Failed);
    expectWarning(std::string(WriteErrorText) + (work / "gone" / "new.ptm").string() + "\nПапка для файла не существует.");
    EXPECT_TRUE(document.currentFile.empty());
    EXPECT_TRUE(document.modified);
}

// --- Exit ------------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, ExitQuestionAndItsSave)
{
    enum class Setup { Writable, NoFolder };
    struct Case {
        const char* name;
        bool modified;
        std::vector<Answer> answers;
        std::optional<std::string> dialogChoice;  // nullopt: cancel; not asked when answers are not Yes
        Setup setup;
        ExitDecision expected;
        bool savedAfterwards;
    };
    const std::vector<Case> cases = {
        {"nothing to save", false, {}, std::nullopt, Setup::Writable, ExitDecision::Exit, false},
        {"cancel the question", true, {Answer::Cancel}, std::nullopt, Setup::Writable, ExitDecision::Stay, false},
        {"leave without saving", true, {Answer::No}, std::nullopt, Setup::Writable, ExitDecision::Exit, false},
        {"save and leave", true, {Answer::Yes}, "exit.ptm", Setup::Writable, ExitDecision::Exit, true},
        {"cancel the save dialog", true, {Answer::Yes}, std::nullopt, Setup::Writable, ExitDecision::Exit, false},
        {"save fails: stay", true, {Answer::Yes}, "exit.ptm", Setup::NoFolder, ExitDecision::Stay, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        document = Document{};
        document.modified = test.modified;
        prompter.shown.clear();
        prompter.answers.assign(test.answers.begin(), test.answers.end());
        const fs::path folder = test.setup == Setup::Writable ? work.path() : work / "gone";
        const fs::path target = folder / test.dialogChoice.value_or("unused.ptm");
        dialogs.saveAnswers.clear();
        if (!test.answers.empty() && test.answers[0] == Answer::Yes)
            dialogs.saveAnswers.push_back(test.dialogChoice ? std::optional<QString>(q(target)) : std::nullopt);

        EXPECT_EQ(commands.confirmExit(), test.expected);

        EXPECT_TRUE(dialogs.saveAnswers.empty());
        EXPECT_TRUE(prompter.answers.empty());
        if (test.modified) {
            EXPECT_EQ(prompter.shown.at(0).title, "Выход");
            EXPECT_EQ(prompter.shown.at(0).text, "файл не был сохранен. Сохранить его сейчас?");
            EXPECT_EQ(prompter.shown.at(0).icon, MessageIcon::Question);
            EXPECT_EQ(prompter.shown.at(0).buttons, MessageButtons::YesNoCancel);
        } else {
            EXPECT_TRUE(prompter.shown.empty());
        }
        EXPECT_EQ(fs::exists(target), test.savedAfterwards);
        EXPECT_EQ(document.modified, test.modified && !test.savedAfterwards);
        fs::remove(target);
    }
}

// --- Delay fields --------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, EditingADelayFieldStoresItMarksModifiedAndRecolours)
{
    commands.delayFieldEdited(DelayField::Tvp1, "256");
    EXPECT_EQ(document.project.config.tvp1Delay, "256");
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(views.colours.back(), std::make_pair(Red, White));

    commands.delayFieldEdited(DelayField::Tvp1, "25");
    EXPECT_EQ(views.colours.back(), std::make_pair(White, White));

    commands.delayFieldEdited(DelayField::Tvp2, "");
    EXPECT_EQ(document.project.config.tvp2Delay, "");
    EXPECT_EQ(views.colours.back(), std::make_pair(White, White));

    commands.delayFieldEdited(DelayField::Tvp2, "1000");
    EXPECT_EQ(document.project.config.tvp1Delay, "25");
    EXPECT_EQ(views.colours.back(), std::make_pair(White, Red));
    EXPECT_EQ(views.colours.size(), 4u);

    // Each field's typing is one undo step.
    EXPECT_EQ(editor.history().size(), 2u);
    editor.undo();
    EXPECT_EQ(document.project.config.tvp2Delay, "0");
}

// --- The safety companion file ----------------------------------------------------------

TEST_F(ProjectCommandsTest, SafetyTablesOpenAndSaveWithTheProjectAndADamagedFileIsKept)
{
    Project withTables{editedConfiguration(), {}};
    withTables.safety = SafetyTable::empty();
    withTables.safety->setConflict(0, 1, true);
    const fs::path path = work / "cross.ptm";
    ASSERT_EQ(writeProject(path, withTables), ProjectWriteStatus::Ok);

    ASSERT_TRUE(commands.openProjectAt(q(path)));
    expectNoMessages();
    EXPECT_EQ(document.project.safety, withTables.safety);

    // A damaged companion: the project opens without tables, and says so.
    putFile(work / "cross.safety.json", textBytes("{ damaged"));
    ASSERT_TRUE(commands.openProjectAt(q(path)));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].text, "Файл таблиц безопасности " + (work / "cross.safety.json").string() +
                                          " не прочитан: это не текст JSON.\nПроект открыт без конфликтов и "
                                          "промежуточных времён. Файл не будет заменён без сохранения его копии.");
    EXPECT_FALSE(document.project.safety);

    // Tables made afresh replace it only after a copy was kept.
    prompter.shown.clear();
    document.project.safety = withTables.safety;
    ASSERT_EQ(commands.saveProject(), SaveOutcome::Saved);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompter.shown[0].text, "Прежний файл таблиц безопасности не читался как таковой; его копия сохранена: " +
                                          (work / "cross.safety.json.bad").string());
    EXPECT_EQ(fileBytes(work / "cross.safety.json.bad"), textBytes("{ damaged"));
    EXPECT_EQ(readProject(path).project.safety, withTables.safety);

    // "Создать" starts without tables.
    commands.newProject();
    EXPECT_FALSE(document.project.safety);
}

TEST_F(ProjectCommandsTest, TrafficOpensAndSavesWithTheProjectAndADamagedFileIsKept)
{
    Project withTraffic{editedConfiguration(), {}};
    withTraffic.traffic = TrafficTable{};
    withTraffic.traffic->programs[3].present = true;
    withTraffic.traffic->programs[3].flowVehPerHour[0] = 500;
    const fs::path path = work / "cross.ptm";
    ASSERT_EQ(writeProject(path, withTraffic), ProjectWriteStatus::Ok);
    ASSERT_TRUE(commands.openProjectAt(q(path)));
    expectNoMessages();
    EXPECT_EQ(document.project.traffic, withTraffic.traffic);

    putFile(work / "cross.traffic.json", textBytes(R"({"format": "zenod-traffic", "version": 9})"));
    ASSERT_TRUE(commands.openProjectAt(q(path)));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].text, "Файл транспортных потоков " + (work / "cross.traffic.json").string() +
                                          " не прочитан: версия 9 этой программе не известна.\nПроект открыт без "
                                          "интенсивностей движения. Файл не будет заменён без сохранения его копии.");
    EXPECT_FALSE(document.project.traffic);

    // Saved without traffic: the file it could not read stays as it is.
    prompter.shown.clear();
    ASSERT_EQ(commands.saveProject(), SaveOutcome::Saved);
    expectNoMessages();
    EXPECT_EQ(fileBytes(work / "cross.traffic.json"), textBytes(R"({"format": "zenod-traffic", "version": 9})"));
    // Traffic made afresh replaces it only after a copy was kept.
    document.project.traffic = withTraffic.traffic;
    ASSERT_EQ(commands.saveProject(), SaveOutcome::Saved);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Прежний файл транспортных потоков не читался как таковой; его копия сохранена: " +
                                          (work / "cross.traffic.json.bad").string());
    EXPECT_EQ(readProject(path).project.traffic, withTraffic.traffic);

    // "Создать" starts without traffic.
    commands.newProject();
    EXPECT_FALSE(document.project.traffic);
}

TEST_F(ProjectCommandsTest, AProjectWithoutTablesSavedOverAnotherTakesItsCompanionsPlaceEmpty)
{
    Project other{Configuration::startValues(), {}};
    other.safety = SafetyTable::empty();
    other.safety->setConflict(0, 1, true);
    other.traffic = TrafficTable{};
    other.traffic->programs[3].present = true;
    ASSERT_EQ(writeProject(work / "other.ptm", other), ProjectWriteStatus::Ok);

    document.project.config = editedConfiguration();
    dialogs.saveAnswers = {q(work / "other.ptm")};
    prompter.answers = {Answer::Yes};
    ASSERT_EQ(commands.saveProjectAs(), SaveOutcome::Saved);
    EXPECT_EQ(readProject(work / "other.ptm").project.safety, SafetyTable::empty());
    EXPECT_EQ(readProject(work / "other.ptm").project.traffic, TrafficTable{});
    EXPECT_FALSE(document.project.safety);
    EXPECT_FALSE(document.project.traffic);

    // Its own file again: a companion someone put there meanwhile is left alone.
    putFile(work / "other.safety.json", textBytes(serializeSafetyFile(*other.safety)));
    ASSERT_EQ(commands.saveProject(), SaveOutcome::Saved);
    EXPECT_EQ(readProject(work / "other.ptm").project.safety, other.safety);
}
