// The editing commands on the Configuration: what each changes, what it
// refuses with which message, how it leaves Modified, and that every change
// can be taken back and done again byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "crossroads.h"
#include "model/edit_texts.h"
#include "model/editor.h"
#include "support/scripted_prompter.h"

namespace zenod {
namespace {

using testing::ScriptedPrompter;

class EditorTest : public ::testing::Test {
public:
    Document doc;
    ScriptedPrompter prompter;
    Editor editor{doc, prompter};

    Configuration& config() { return doc.project.config; }
    EditingContext& at() { return doc.context; }

    // Program p gets `count` steps, step s of kind Phase with Tmain s + 1 and
    // direction 0 showing green.
    void fillSteps(int p, int count)
    {
        for (int s = 0; s < count; ++s) {
            config().stepTable[p][s] = {StepPhase, 1, s + 1, 0, 0};
            config().stepSignals[p][s][0] = SignalGreen;
        }
    }
    std::vector<std::int32_t> tmains(int p, int count)
    {
        std::vector<std::int32_t> values;
        for (int s = 0; s < count; ++s)
            values.push_back(config().stepTable[p][s][FieldTmain]);
        return values;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        for (const Message& m : prompter.shown)
            all.push_back(m.title + "|" + m.text);
        return all;
    }
};

TEST_F(EditorTest, StepRowCommandsMoveTheRowsOfTheProgramShown)
{
    struct Case {
        const char* name;
        std::function<void(Editor&)> command;
        std::vector<std::int32_t> tmains;  // of steps 0..5 afterwards, 0 = the empty step
    };
    const Case cases[] = {
        {"insert before step 3", [](Editor& e) { e.insertStepBefore(); }, {1, 2, 0, 3, 4, 5}},
        {"insert after step 3", [](Editor& e) { e.insertStepAfter(); }, {1, 2, 3, 0, 4, 5}},
        {"delete step 3", [](Editor& e) { e.deleteStep(); }, {1, 2, 4, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = Document{};
        fillSteps(5, 5);
        at().currentProgram = 5;
        at().currentStep = 2;
        c.command(editor);
        EXPECT_EQ(tmains(5, 6), c.tmains);
        EXPECT_TRUE(doc.modified);
        EXPECT_TRUE(prompter.shown.empty());
        for (int s = 0; s < 6; ++s) {
            const bool empty = c.tmains[s] == 0;
            EXPECT_EQ(stepKindAt(config(), 5, s), empty ? StepEmpty : StepPhase) << s;
            EXPECT_EQ(config().stepSignals[5][s][0], empty ? SignalUnset : SignalGreen) << s;
        }
        EXPECT_EQ(config().stepTable[4], Configuration::startValues().stepTable[4]) << "another program changed";
    }
}

TEST_F(EditorTest, InsertingIntoAFullProgramIsRefusedButMarksTheProjectModified)
{
    fillSteps(3, 1);
    config().stepTable[3][StepCount - 1] = {StepIntermediate, 3, 3, 0, 0};
    const Configuration before = config();
    for (auto command : {&Editor::insertStepBefore, &Editor::insertStepAfter}) {
        prompter.shown.clear();
        (editor.*command)();
        EXPECT_EQ(config(), before);
        EXPECT_EQ(texts(), (std::vector<std::string>{"Внимание !|Таблица переполнена. Для вставки нет места\n"}));
        EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    }
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(editor.history().canUndo());
}

TEST_F(EditorTest, DeletingTheOnlyStepLeavesTheProgramEmpty)
{
    fillSteps(3, 1);
    editor.deleteStep();
    EXPECT_EQ(config().stepTable[3], Configuration::startValues().stepTable[3]);
    EXPECT_EQ(config().stepSignals[3], Configuration::startValues().stepSignals[3]);
}

TEST_F(EditorTest, ClearProgramAsksAndMarksModifiedEvenOnNo)
{
    fillSteps(3, 4);
    const Configuration before = config();
    prompter.answers = {Answer::No};
    editor.clearProgram();
    EXPECT_EQ(config(), before);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Внимание|Вся страница будет очищена, кроме направлений.\nВыполнить?"}));
    EXPECT_FALSE(editor.history().canUndo());

    prompter.answers = {Answer::Yes};
    editor.clearProgram();
    EXPECT_EQ(config().stepTable[3], Configuration::startValues().stepTable[3]);
    EXPECT_EQ(config().stepSignals[3], Configuration::startValues().stepSignals[3]);
}

TEST_F(EditorTest, StepCommandsDoNothingToTheFixedPrograms)
{
    regenerateFixedPrograms(config());
    config().stepTable[1][StepCount - 1] = {StepPhase, 1, 1, 0, 0};  // would refuse an insert
    const Configuration before = config();
    at().currentProgram = 1;
    editor.insertStepBefore();
    editor.deleteStep();
    editor.copyProgram(4);
    editor.setCellSignal(SignalGreen);
    EXPECT_FALSE(editor.acceptStepProperties({StepPhase, 5, 10}));
    EXPECT_EQ(config(), before);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(EditorTest, CopyProgramCopiesTheChosenProgramIntoTheOneShown)
{
    fillSteps(3, 7);
    at().currentProgram = 5;
    editor.copyProgram(3);
    EXPECT_EQ(config().stepTable[5], config().stepTable[3]);
    EXPECT_EQ(config().stepSignals[5], config().stepSignals[3]);
    EXPECT_TRUE(doc.modified);

    const Configuration before = config();
    editor.copyProgram(5);  // onto itself
    EXPECT_EQ(config(), before);
}

TEST_F(EditorTest, StepPropertiesShowEveryFailedCheckInOrderAndStoreNothing)
{
    struct Case {
        StepProperties values;
        std::vector<std::string_view> messages;
    };
    const Case cases[] = {
        {{StepPhase, 0, 300}, {edit::TmainAbove255, edit::TminZero}},
        {{StepPhase, 300, 0}, {edit::TmainZero, edit::TminAbove255, edit::TminAboveTmain}},
        {{StepPhase, 20, 10}, {edit::TminAboveTmain}},
        {{StepIntermediate, 0, 0}, {edit::TmainZero}},
        {{StepEmpty, 0, 256}, {edit::TmainAbove255}},
        {{StepIntermediate, 999, 3}, {}},  // Tmin only counts for a phase
        {{StepPhase, 255, 255}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.values.kind << " " << c.values.tmin << " " << c.values.tmain);
        doc = Document{};
        prompter.shown.clear();
        const bool accepted = editor.acceptStepProperties(c.values);
        EXPECT_EQ(accepted, c.messages.empty());
        std::vector<std::string> expected;
        for (std::string_view m : c.messages)
            expected.push_back("Ошибка !|" + std::string(m));
        EXPECT_EQ(texts(), expected);
        const StepRow stored = config().stepTable[3][0];
        if (accepted)
            EXPECT_EQ(stored, (StepRow{c.values.kind, c.values.tmin, c.values.tmain, 0, 0}));
        else
            EXPECT_EQ(stored, StepRow{});
    }
}

TEST_F(EditorTest, ChangingAStepsKindClearsItsSignalsKeepingItKeepsThem)
{
    fillSteps(3, 1);
    config().stepSignals[3][0][5] = SignalRed;
    ASSERT_TRUE(editor.acceptStepProperties({StepPhase, 4, 8}));
    EXPECT_EQ(config().stepSignals[3][0][5], SignalRed);
    ASSERT_TRUE(editor.acceptStepProperties({StepIntermediate, 4, 3}));
    EXPECT_EQ(config().stepSignals[3][0], StepSignalRow{});
    EXPECT_EQ(config().stepTable[3][0], (StepRow{StepIntermediate, 4, 3, 0, 0}));
}

TEST_F(EditorTest, NewDirectionsTakeTheHighestFreeChannels)
{
    struct Case {
        int count;
        int kind;
        std::array<std::uint8_t, CellCount> channels, modes;
    };
    constexpr std::uint8_t I = MonitorCurrent, V = MonitorVoltage;
    const Case cases[] = {
        {64, KindTransport, {62, 61, 60, 0, 0, 0, 0}, {I, 0, V, 0, 0, 0, 0}},
        {16, KindPedestrian, {16, 0, 15, 0, 0, 0, 0}, {I, 0, V, 0, 0, 0, 0}},
        {8, KindSectionRed, {8, 0, 0, 0, 0, 0, 0}, {I, 0, 0, 0, 0, 0, 0}},
        {8, KindSectionYellow, {0, 8, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {8, KindSectionGreen, {0, 0, 8, 0, 0, 0, 0}, {0, 0, V, 0, 0, 0, 0}},
        {8, KindTvp1, {0, 0, 8, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        doc = Document{};
        config().channelCount = static_cast<std::uint8_t>(c.count);
        config().directionChannels[0] = {9, 9, 9, 9, 9, 9, 9};  // stale values in the empty row
        config().stepSignals[3][4][0] = SignalGreen;
        config().stepSignals[6][4][0] = SignalGreen;
        at().currentDirection = 0;
        ASSERT_TRUE(editor.addDirection(c.kind));
        EXPECT_EQ(config().directionKind[0], c.kind);
        EXPECT_EQ(config().directionChannels[0], c.channels);
        EXPECT_EQ(config().directionControl[0], c.modes);
        EXPECT_EQ(config().stepSignals[3][4][0], SignalUnset) << "the program shown is cleared";
        EXPECT_EQ(config().stepSignals[6][4][0], SignalGreen) << "other programs keep theirs";
        EXPECT_EQ(stepKindAt(config(), 0, 0), StepIntermediate) << "the fixed programs are regenerated";
        EXPECT_TRUE(doc.modified);
    }
}

TEST_F(EditorTest, ATramGroupIsThreeRowsEachWithItsOwnLowerLamp)
{
    at().currentDirection = 0;
    ASSERT_TRUE(editor.addDirection(KindTramLeft));
    EXPECT_EQ(config().directionKind[0], KindTramLeft);
    EXPECT_EQ(config().directionKind[1], KindTramStraight);
    EXPECT_EQ(config().directionKind[2], KindTramRight);
    EXPECT_EQ(config().directionChannels[0], (std::array<std::uint8_t, CellCount>{0, 0, 0, 62, 0, 0, 61}));
    EXPECT_EQ(config().directionChannels[1], (std::array<std::uint8_t, CellCount>{0, 0, 0, 0, 60, 0, 59}));
    EXPECT_EQ(config().directionChannels[2], (std::array<std::uint8_t, CellCount>{0, 0, 0, 0, 0, 58, 57}));

    // A group that would not fit does nothing at all.
    for (int d : {61, 62}) {
        const Configuration before = config();
        doc.modified = false;
        at().currentDirection = d;
        EXPECT_FALSE(editor.addDirection(KindTramLeft));
        EXPECT_EQ(config(), before);
        EXPECT_FALSE(doc.modified);
    }
    at().currentDirection = 60;
    EXPECT_TRUE(editor.addDirection(KindTramLeft));
}

TEST_F(EditorTest, DeletingADirectionMovesTheRowsBelowUpInEveryProgram)
{
    config() = examples::buildCrossroads();  // 1, 2 transport, 3, 4 pedestrian, 5..7 tram, 8 arrow, 9 ТВП1
    const Configuration before = config();
    struct Case {
        int clicked;
        int removedFirst, removedCount;
    };
    for (const Case c : {Case{5, 4, 3}, Case{4, 4, 3}, Case{6, 4, 3}, Case{1, 1, 1}, Case{8, 8, 1}}) {
        SCOPED_TRACE(c.clicked);
        config() = before;
        at().currentDirection = c.clicked;
        editor.deleteDirection();
        EXPECT_EQ(at().currentDirection, c.removedFirst);
        for (int d = 0; d < DirectionCount; ++d) {
            const int from = d < c.removedFirst ? d : d + c.removedCount;
            const std::uint8_t kind = from < DirectionCount ? before.directionKind[from] : std::uint8_t{KindNone};
            ASSERT_EQ(config().directionKind[d], kind) << d;
            for (int p : {3, 4, 5})
                for (int s = 0; s < 10; ++s)
                    ASSERT_EQ(config().stepSignals[p][s][d], from < DirectionCount ? int(before.stepSignals[p][s][from]) : 0)
                        << p << " " << s << " " << d;
        }
        EXPECT_TRUE(doc.modified);
    }
}

TEST_F(EditorTest, ATramRowOutsideAWholeGroupIsDeletedAlone)
{
    // A file may bring a tram row that is not part of a group of three.
    config().directionKind = {KindTransport, KindTramStraight, KindTransport};
    at().currentDirection = 1;
    editor.deleteDirection();
    EXPECT_EQ(config().directionKind[0], KindTransport);
    EXPECT_EQ(config().directionKind[1], KindTransport);
    EXPECT_EQ(config().directionKind[2], KindNone);
}

TEST_F(EditorTest, ResettingTheChannelsLeavesModifiedAsItWas)
{
    config() = examples::buildCrossroads();
    const auto modes = config().directionControl;
    editor.resetChannelNumbers();
    for (const auto& channels : config().directionChannels)
        EXPECT_EQ(channels, (std::array<std::uint8_t, CellCount>{}));
    EXPECT_EQ(config().directionControl, modes);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(editor.history().canUndo());
}

TEST_F(EditorTest, CellSettings)
{
    config() = examples::buildCrossroads();
    // The lower lamp of the group's middle row goes to all three rows.
    editor.acceptCellSettings(5, CellTramLower, {20, MonitorCurrent});
    for (int d : {4, 5, 6}) {
        EXPECT_EQ(config().directionChannels[d][CellTramLower], 20) << d;
    }
    EXPECT_EQ(config().directionControl[5][CellTramLower], MonitorOff) << "tram lamps are never monitored";
    // An upper tram lamp is the row's own.
    editor.acceptCellSettings(6, CellTramUpperRight, {21, MonitorVoltage});
    EXPECT_EQ(config().directionChannels[6][CellTramUpperRight], 21);
    EXPECT_EQ(config().directionChannels[5][CellTramUpperMiddle], 4);
    // No option chosen keeps the stored mode; "нет" disconnects.
    editor.acceptCellSettings(0, CellRed, {0, std::nullopt});
    EXPECT_EQ(config().directionChannels[0][CellRed], 0);
    EXPECT_EQ(config().directionControl[0][CellRed], MonitorCurrent);
    // The yellow lamp's channel decides program 2 at once.
    editor.acceptCellSettings(0, CellYellow, {0, MonitorOff});
    EXPECT_EQ(config().stepSignals[1][0][0], SignalDark);
    EXPECT_TRUE(doc.modified);
}

TEST_F(EditorTest, ChannelListsOfTheCellDialog)
{
    config().channelCount = 8;
    config().directionKind[0] = config().directionKind[1] = KindTransport;
    config().directionChannels[0] = {1, 2, 0, 0, 0, 0, 0};
    config().directionChannels[1] = {5, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(cellChannelChoices(config(), 0, CellYellow), (std::vector<int>{2, 0, 3, 4, 6, 7, 8}));
    EXPECT_EQ(cellChannelChoices(config(), 0, CellGreen), (std::vector<int>{0, 3, 4, 6, 7, 8}));

    config() = Configuration::startValues();
    const std::vector<int> all = cellChannelChoices(config(), 0, CellRed);
    EXPECT_EQ(all.size(), 63u);  // "нет" and 1..62, never 63 or 64
    EXPECT_EQ(all.back(), 62);

    // A channel above the count is offered first and taken out of the table.
    config().channelCount = 8;
    config().directionChannels[0][CellRed] = 12;
    EXPECT_EQ(cellChannelChoices(config(), 0, CellRed).front(), 12);
    EXPECT_EQ(config().directionChannels[0][CellRed], 0);
}

TEST_F(EditorTest, ChannelCountAsksAndResetsTheChannelsAboveIt)
{
    config() = examples::buildCrossroads();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(editor.changeChannelCount(8));
    EXPECT_EQ(config().channelCount, 16);
    EXPECT_FALSE(doc.modified);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(editor.changeChannelCount(8));
    EXPECT_EQ(config().channelCount, 8);
    EXPECT_EQ(config().directionChannels[0][CellRed], 0);    // was 16
    EXPECT_EQ(config().directionChannels[2][CellGreen], 0);  // was 9
    EXPECT_EQ(config().directionChannels[3][CellRed], 8);    // stays
    EXPECT_EQ(config().directionChannels[4][CellTramLower], 5);
    EXPECT_TRUE(doc.modified);
}

TEST_F(EditorTest, CalendarEntries)
{
    const auto entry = [](int h, int m, int p) {
        return CalendarEntry{static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(p)};
    };
    EXPECT_EQ(editor.addCalendarEntry(0, {18, 0, 4}), AlarmOutcome::Stored);
    EXPECT_EQ(editor.addCalendarEntry(0, {6, 30, 5}), AlarmOutcome::Stored);
    EXPECT_EQ(editor.addCalendarEntry(0, {12, 0, 2}), AlarmOutcome::Stored);
    EXPECT_EQ(config().calendar[0][0], entry(6, 30, 5));
    EXPECT_EQ(config().calendar[0][1], entry(12, 0, 2));
    EXPECT_EQ(config().calendar[0][2], entry(18, 0, 4));
    EXPECT_FALSE(isOccupied(config().calendar[0][3]));

    // The same time twice in a day is refused; the dialog stays open.
    EXPECT_EQ(editor.addCalendarEntry(0, {12, 0, 7}), AlarmOutcome::Refused);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Ошибка!|Задано несколько, одинаковых, временных интервалов"}));
    // Another day may have it; editing an entry to its own time is allowed.
    EXPECT_EQ(editor.addCalendarEntry(1, {12, 0, 7}), AlarmOutcome::Stored);
    EXPECT_EQ(editor.changeCalendarEntry(0, 1, {12, 0, 9}), AlarmOutcome::Stored);
    EXPECT_EQ(config().calendar[0][1], entry(12, 0, 9));
    // Moving an entry re-sorts the day.
    EXPECT_EQ(editor.changeCalendarEntry(0, 0, {23, 0, 3}), AlarmOutcome::Stored);
    EXPECT_EQ(config().calendar[0][2], entry(23, 0, 3));
    EXPECT_EQ(editor.changeCalendarEntry(0, 0, {18, 0, 3}), AlarmOutcome::Refused);
    // An entry whose program no list offered is not stored as program 0.
    prompter.shown.clear();
    EXPECT_EQ(editor.changeCalendarEntry(0, 0, {5, 0, 0}), AlarmOutcome::Refused);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Ошибка!|Не выбран номер программы."}));

    // Deleting leaves Modified as it was.
    doc.modified = false;
    editor.deleteCalendarEntry(0, 0);
    EXPECT_EQ(config().calendar[0][0], entry(18, 0, 4));
    EXPECT_FALSE(doc.modified);

    // Copying a day over another, and onto itself.
    editor.copyDayPlan(0, 6);
    EXPECT_EQ(config().calendar[6], config().calendar[0]);
    EXPECT_TRUE(doc.modified);
    const Configuration before = config();
    editor.copyDayPlan(6, 6);
    EXPECT_EQ(config(), before);
}

TEST_F(EditorTest, AFullDayClosesTheDialogAndStoresNothing)
{
    for (int slot = 0; slot < SlotCount; ++slot)
        config().calendar[2][slot] = {0, static_cast<std::uint8_t>(slot), 4};
    const Configuration before = config();
    EXPECT_EQ(editor.addCalendarEntry(2, {12, 30, 4}), AlarmOutcome::DayFull);
    EXPECT_EQ(config(), before);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(prompter.shown.empty()) << "the message comes after the dialog has closed";
    editor.tellDayFull();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание!");
    EXPECT_EQ(prompter.shown[0].text, "Список переполнен.\nНет места для новой записи.");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::None);
}

TEST_F(EditorTest, KindChoicesAndCellDialogs)
{
    EXPECT_TRUE(kindChoices(config()).tvp1);
    config().directionKind[7] = KindTvp1;
    EXPECT_FALSE(kindChoices(config()).tvp1);
    EXPECT_TRUE(kindChoices(config()).tvp2);

    using V = std::optional<CellVariant>;
    struct Case {
        int directionKind, stepKind;
        V variant;
    };
    const Case cases[] = {
        {KindTransport, StepPhase, CellVariant::B},       {KindTransport, StepTvp1, CellVariant::A},
        {KindPedestrian, StepIntermediate, CellVariant::C}, {KindSectionRed, StepPhase, CellVariant::D},
        {KindSectionGreen, StepTvp2, CellVariant::E},  {KindSectionYellow, StepIntermediate, CellVariant::F},
        {KindTramRight, StepPhase, CellVariant::G},        {KindTvp1, StepTvp1, CellVariant::D},
        {KindTvp1, StepPhase, std::nullopt},           {KindTvp1, StepTvp2, std::nullopt},
        {KindTvp2, StepTvp2, CellVariant::D},      {KindTransport, StepEmpty, std::nullopt},
        {KindTramSignal, StepPhase, std::nullopt},         {KindNone, StepPhase, std::nullopt},
        {11, StepPhase, std::nullopt},                     {KindTransport, 7, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellVariantFor(c.directionKind, c.stepKind), c.variant) << c.directionKind << " " << c.stepKind;
    const auto codesA = variantCodes(CellVariant::A);
    EXPECT_EQ(std::vector<SignalCode>(codesA.begin(), codesA.end()),
              (std::vector<SignalCode>{SignalRed, SignalYellow, SignalGreen, SignalRedYellow, SignalYellowFlashing,
                                       SignalGreenFlashing}));
}

// --- Undo and redo -------------------------------------------------------------

TEST_F(EditorTest, EveryCommandIsTakenBackAndDoneAgainByteForByte)
{
    struct Case {
        const char* name;
        std::function<void(EditorTest&)> command;
    };
    const Case cases[] = {
        {"cell signal", [](EditorTest& t) { t.at().currentStep = 4; t.at().currentDirection = 1; t.editor.setCellSignal(SignalRedYellow); }},
        {"step properties", [](EditorTest& t) { t.at().currentStep = 1; t.editor.acceptStepProperties({StepPhase, 5, 9}); }},
        {"insert before", [](EditorTest& t) { t.at().currentStep = 2; t.editor.insertStepBefore(); }},
        {"insert after", [](EditorTest& t) { t.at().currentStep = 2; t.editor.insertStepAfter(); }},
        {"delete step", [](EditorTest& t) { t.at().currentStep = 0; t.editor.deleteStep(); }},
        {"clear program", [](EditorTest& t) { t.prompter.answers = {Answer::Yes}; t.editor.clearProgram(); }},
        {"copy program", [](EditorTest& t) { t.at().currentProgram = 9; t.editor.copyProgram(4); }},
        {"add direction", [](EditorTest& t) { t.at().currentDirection = 9; t.editor.addDirection(KindTransport); }},
        {"add tram group", [](EditorTest& t) { t.at().currentDirection = 9; t.editor.addDirection(KindTramLeft); }},
        {"delete direction", [](EditorTest& t) { t.at().currentDirection = 0; t.editor.deleteDirection(); }},
        {"delete tram group", [](EditorTest& t) { t.at().currentDirection = 6; t.editor.deleteDirection(); }},
        {"reset channels", [](EditorTest& t) { t.editor.resetChannelNumbers(); }},
        {"cell settings", [](EditorTest& t) { t.editor.acceptCellSettings(4, CellTramLower, {30, MonitorOff}); }},
        {"channel count", [](EditorTest& t) { t.prompter.answers = {Answer::Yes}; t.editor.changeChannelCount(8); }},
        {"add alarm", [](EditorTest& t) { t.editor.addCalendarEntry(0, {3, 15, 7}); }},
        {"change alarm", [](EditorTest& t) { t.editor.changeCalendarEntry(0, 2, {23, 59, 16}); }},
        {"delete alarm", [](EditorTest& t) { t.editor.deleteCalendarEntry(0, 0); }},
        {"copy day", [](EditorTest& t) { t.editor.copyDayPlan(6, 0); }},
        {"delay", [](EditorTest& t) { t.editor.editDelayText(true, "45"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = Document{};
        doc.project.config = examples::buildCrossroads();
        editor.history().clear();
        const Configuration before = config();
        c.command(*this);
        const Configuration after = config();
        const EditingContext contextAfter = at();
        ASSERT_NE(after, before);
        ASSERT_EQ(editor.history().size(), 1u);
        doc.modified = false;
        ASSERT_TRUE(editor.undo());
        EXPECT_TRUE(config() == before);
        EXPECT_TRUE(doc.modified);
        ASSERT_TRUE(editor.redo());
        EXPECT_TRUE(config() == after);
        EXPECT_EQ(at().currentProgram, contextAfter.currentProgram);
        ASSERT_TRUE(editor.undo());
        EXPECT_TRUE(config() == before);
        EXPECT_FALSE(editor.undo());
    }
}

TEST_F(EditorTest, RefusedAndCancelledCommandsAddNoUndoStep)
{
    config() = examples::buildCrossroads();
    editor.acceptStepProperties({StepPhase, 0, 0});  // refused
    prompter.answers = {Answer::No};
    editor.clearProgram();
    prompter.answers = {Answer::No};
    editor.changeChannelCount(8);
    editor.addCalendarEntry(0, {7, 0, 4});  // 07:00 is taken
    at().currentDirection = 62;
    editor.addDirection(KindTramLeft);
    editor.dialogClosed(true);  // "Отмена" of a direction dialog
    EXPECT_FALSE(editor.history().canUndo());
    EXPECT_EQ(editor.undoText(), "Отменить");
    EXPECT_EQ(editor.redoText(), "Повторить");
}

TEST_F(EditorTest, UndoStepsComeBackInOrderAndANewCommandDropsTheRedoSteps)
{
    config() = examples::buildCrossroads();
    const Configuration start = config();
    at().currentDirection = 1;
    editor.deleteDirection();
    const Configuration afterDelete = config();
    at().currentProgram = 5;
    at().currentStep = 1;
    editor.insertStepAfter();
    EXPECT_EQ(editor.undoText(), "Отменить: вставка такта");

    at().currentProgram = 8;  // the user looks elsewhere meanwhile
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(at().currentProgram, 5) << "undo shows where the change was";
    EXPECT_TRUE(config() == afterDelete);
    EXPECT_EQ(editor.undoText(), "Отменить: удаление направления");
    EXPECT_EQ(editor.redoText(), "Повторить: вставка такта");
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(config() == start);

    editor.resetChannelNumbers();
    EXPECT_FALSE(editor.history().canRedo());
}

TEST_F(EditorTest, TypingIntoOneDelayFieldIsOneUndoStep)
{
    for (const char* text : {"1", "12", "120"})
        editor.editDelayText(true, text);
    editor.editDelayText(false, "5");
    editor.editDelayText(false, "50");
    EXPECT_EQ(editor.history().size(), 2u);
    editor.undo();
    EXPECT_EQ(config().tvp2Delay, "0");
    EXPECT_EQ(config().tvp1Delay, "120");
    editor.undo();
    EXPECT_EQ(config().tvp1Delay, "0");
    editor.redo();
    editor.editDelayText(true, "9");  // after an undo or redo a new step starts
    EXPECT_EQ(editor.history().size(), 2u);
    editor.undo();
    EXPECT_EQ(config().tvp1Delay, "120");
}

TEST_F(EditorTest, TheHistoryKeepsTheNewestHundredSteps)
{
    for (int i = 0; i < 130; ++i)
        editor.editDelayText(i % 2 == 0, std::to_string(i));
    // Alternating fields never merge.
    EXPECT_EQ(editor.history().size(), UndoHistory::DefaultLimit);
    int undone = 0;
    while (editor.undo())
        ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(config().tvp1Delay, "28");  // what the 30th edit of tvp1 left (i = 28)
}


// Modified as the engineer means it: undoing back to the state last saved
// (or opened) clears it, going past that state either way sets it.
TEST_F(EditorTest, UndoingBackToTheSavedStateClearsModified)
{
    config().channelCount = 8;
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // each change of the count asks
    ASSERT_TRUE(editor.changeChannelCount(16));
    editor.history().markSaved();  // saved here
    doc.modified = false;
    ASSERT_TRUE(editor.changeChannelCount(24));
    EXPECT_TRUE(doc.modified);

    ASSERT_TRUE(editor.undo());
    EXPECT_FALSE(doc.modified) << "back where it was saved";
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(doc.modified) << "before the saved state";
    ASSERT_TRUE(editor.redo());
    EXPECT_FALSE(doc.modified);
    ASSERT_TRUE(editor.redo());
    EXPECT_TRUE(doc.modified) << "past the saved state";

    // A new step after undoing below the saved state leaves it out of reach.
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.changeChannelCount(32));
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(config().channelCount, 8);

    // Typing on into the field saved last changes the saved state: undo
    // cannot return to it.
    editor.history().clear();
    editor.editDelayText(true, "1");
    editor.history().markSaved();
    doc.modified = false;
    editor.editDelayText(true, "12");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(config().tvp1Delay, "1");
    EXPECT_FALSE(doc.modified);
    ASSERT_TRUE(editor.redo());
    EXPECT_TRUE(doc.modified);

    // A cleared history knows no saved state; one with steps dropped off
    // its start does not take its oldest kept state for the saved one.
    UndoHistory small(2);
    Document d;
    small.markSaved();
    for (const char* text : {"1", "2", "3"}) {
        small.begin(d);
        d.project.config.tvp2Delay = text;
        ASSERT_TRUE(small.commit(d, "delay", {}));
    }
    ASSERT_TRUE(small.undo(d));
    ASSERT_TRUE(small.undo(d));
    EXPECT_EQ(d.project.config.tvp2Delay, "1");
    EXPECT_TRUE(d.modified) << "the saved state (\"0\") was dropped, this is not it";
}


// --- The safety tables ---------------------------------------------------------

// IG(i, j) of the tables, NoIntergreen when there are none.
int intergreenOf(const Document& d, int i, int j)
{
    return d.project.safety ? d.project.safety->intergreen[i][j] : NoIntergreen;
}
bool conflictOf(const Document& d, int i, int j) { return d.project.safety && d.project.safety->conflicts(i, j); }

TEST_F(EditorTest, AConflictIsSetAndClearedForBothDirectionsAtOnce)
{
    ASSERT_FALSE(doc.project.safety);
    editor.toggleConflict(1, 4);
    ASSERT_TRUE(doc.project.safety) << "the first edit creates the tables";
    EXPECT_TRUE(conflictOf(doc, 1, 4));
    EXPECT_TRUE(conflictOf(doc, 4, 1));
    EXPECT_TRUE(doc.modified);
    editor.setIntergreen(1, 4, 5);
    editor.setIntergreen(4, 1, 3);
    EXPECT_EQ(intergreenOf(doc, 1, 4), 5);
    EXPECT_EQ(intergreenOf(doc, 4, 1), 3) << "intergreen times are not symmetric";

    // Clearing a conflict that holds intergreen times asks first, naming them.
    prompter.answers = {Answer::No};
    editor.toggleConflict(4, 1);  // from the mirror cell
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Конфликт направлений");
    EXPECT_EQ(prompter.shown[0].text, "Снять конфликт направлений 2 и 5?\n"
                                      "Его промежуточные времена будут удалены: 5 → 2: 3 с, 2 → 5: 5 с.");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(conflictOf(doc, 1, 4)) << "No keeps it";
    EXPECT_EQ(intergreenOf(doc, 1, 4), 5);
    prompter.answers = {Answer::Yes};
    editor.toggleConflict(4, 1);
    EXPECT_FALSE(conflictOf(doc, 1, 4));
    EXPECT_FALSE(conflictOf(doc, 4, 1));
    EXPECT_EQ(intergreenOf(doc, 1, 4), NoIntergreen) << "no intergreen without a conflict";
    EXPECT_EQ(intergreenOf(doc, 4, 1), NoIntergreen);

    // An intergreen typed for a pair without a conflict sets the conflict.
    editor.setIntergreen(2, 7, 0);
    EXPECT_TRUE(conflictOf(doc, 7, 2));
    EXPECT_EQ(intergreenOf(doc, 2, 7), 0);
    EXPECT_EQ(intergreenOf(doc, 7, 2), NoIntergreen);

    // Refused: the diagonal, out of range; clearing what is not there adds no step.
    prompter.shown.clear();
    const std::size_t steps = editor.history().size();
    editor.toggleConflict(3, 3);
    editor.toggleConflict(-1, 3);
    editor.toggleConflict(3, DirectionCount);
    EXPECT_FALSE(editor.setIntergreen(2, 7, -5));
    EXPECT_TRUE(editor.setIntergreen(5, 6, NoIntergreen)) << "taken, though it changes nothing";
    editor.setMinimumGreen(5, 0);
    EXPECT_EQ(editor.history().size(), steps);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(conflictOf(doc, 3, 3));
    EXPECT_FALSE(conflictOf(doc, 5, 6));
    EXPECT_EQ(intergreenOf(doc, 2, 7), 0);
    // A clear without times asks nothing.
    editor.toggleConflict(5, 6);
    editor.toggleConflict(6, 5);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(conflictOf(doc, 5, 6));

    // Undoing the first edit leaves empty tables, which a save writes as such
    // (a companion file saved meanwhile must not come back).
    while (editor.undo()) {
    }
    ASSERT_TRUE(doc.project.safety);
    EXPECT_EQ(*doc.project.safety, SafetyTable::empty());
}

TEST_F(EditorTest, EverySafetyEditIsTakenBackAndDoneAgain)
{
    struct Case {
        const char* name;
        std::function<void(Editor&)> command;
        std::string undoName;
    };
    const Case cases[] = {
        {"conflict on", [](Editor& e) { e.toggleConflict(0, 2); }, "конфликт направлений"},
        {"conflict off", [](Editor& e) { e.toggleConflict(1, 0); }, "конфликт направлений"},  // asked, Yes
        {"intergreen set", [](Editor& e) { e.setIntergreen(0, 1, 255); }, "промежуточное время"},
        {"intergreen changed", [](Editor& e) { e.setIntergreen(1, 0, 9); }, "промежуточное время"},
        {"intergreen cleared", [](Editor& e) { e.setIntergreen(1, 0, NoIntergreen); }, "промежуточное время"},
        {"minimum green set", [](Editor& e) { e.setMinimumGreen(62, 255); }, "минимальный зелёный"},
        {"minimum green cleared", [](Editor& e) { e.setMinimumGreen(3, 0); }, "минимальный зелёный"},
        // The geometry of the intergreen calculation.
        {"method", [](Editor& e) { e.setIntergreenMethod(IntergreenMethod::BrakingClearing); },
         "метод расчёта промежуточных времён"},
        {"scale", [](Editor& e) { e.setPlanScale(0.05); }, "масштаб плана"},
        {"direction's traffic", [](Editor& e) { e.setDirectionGeometry(2, {RoadUser::Tram, 40.0, {}, {}}); },
         "движение направления"},
        {"stop line", [](Editor& e) { e.setStopLine(1, {300, 100}); }, "стоп-линия"},
        {"pair's distances", [](Editor& e) { e.setPairGeometry(1, 0, PairGeometry{12, 3, PathTurn::Tight, {}, 9, "уклон"}); },
         "расстояния пары"},
        {"pair dropped", [](Editor& e) { e.setPairGeometry(0, 1, std::nullopt); }, "расстояния пары"},
        {"conflict point", [](Editor& e) { e.setConflictPoint(1, 0, {200, 400}); }, "точка конфликта"},
        {"parameter", [](Editor& e) { e.setIntergreenParameter("a", 4.0); }, "параметр расчёта"},
        {"parameter to default", [](Editor& e) { e.setIntergreenParameter("v_e_tram", std::nullopt); },
         "параметр расчёта"},
    };
    for (const bool withTables : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withTables ? " (tables)" : " (none)"));
            doc = Document{};
            editor.history().clear();
            if (withTables) {
                doc.project.safety = SafetyTable::empty();
                doc.project.safety->setConflict(0, 1, true);
                doc.project.safety->setIntergreen(1, 0, 4);
                doc.project.safety->minGreen[3] = 7;
                doc.project.safety->otherKeys = R"({"author":"script"})";
                IntergreenGeometry& g = doc.project.safety->geometry.emplace();
                g.scaleMetresPerPixel = 0.1;
                g.directions[0].stopLine = PlanPoint{100, 100};
                g.pairs[{0, 1}] = PairGeometry{10, 5, PathTurn::Straight, PlanPoint{100, 200}, {}, ""};
                g.parameters["v_e_tram"] = 5;
            }
            const Project before = doc.project;
            prompter.answers = {Answer::Yes};
            c.command(editor);
            if (!withTables && editor.history().size() == 0) {
                EXPECT_TRUE(doc.project == before) << "nothing to clear: still no tables";
                continue;
            }
            const Project after = doc.project;
            ASSERT_NE(after, before);
            ASSERT_EQ(editor.history().size(), 1u);
            EXPECT_EQ(editor.undoText(), "Отменить: " + c.undoName);
            if (withTables) {
                EXPECT_EQ(after.safety->otherKeys, before.safety->otherKeys);
            }
            EXPECT_TRUE(after.config == before.config);
            // Tables made here are undone to empty ones, never to none.
            Project undone = before;
            if (!undone.safety)
                undone.safety = SafetyTable::empty();
            doc.modified = false;
            ASSERT_TRUE(editor.undo());
            EXPECT_TRUE(doc.project == undone);
            EXPECT_TRUE(doc.modified);
            ASSERT_TRUE(editor.redo());
            EXPECT_TRUE(doc.project == after);
            ASSERT_TRUE(editor.undo());
            EXPECT_TRUE(doc.project == undone);
        }
    }
}

TEST_F(EditorTest, PickedPointsGiveTheDistancesAndUndoTakesThemBack)
{
    editor.toggleConflict(0, 1);
    editor.setPlanScale(0.05);
    editor.setStopLine(0, {100, 100});
    editor.setConflictPoint(0, 1, {100, 400});
    const auto pairOf = [&] { return doc.project.safety->geometry->pairs.at({0, 1}); };
    EXPECT_EQ(pairOf().clearingMetres, 0) << "no stop line of 2 yet: nothing follows";
    editor.setStopLine(1, {400, 100});
    // 300 px and 424.26 px at 0.05 m a pixel.
    EXPECT_DOUBLE_EQ(pairOf().clearingMetres, 15.0);
    EXPECT_DOUBLE_EQ(pairOf().enteringMetres, 21.2);
    editor.setPlanScale(0.1);
    EXPECT_DOUBLE_EQ(pairOf().clearingMetres, 30.0);
    ASSERT_TRUE(editor.undo());
    EXPECT_DOUBLE_EQ(pairOf().clearingMetres, 15.0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(pairOf().clearingMetres, 0);

    // A pair that does not conflict takes no geometry; bad values none either.
    const std::size_t steps = editor.history().size();
    editor.setPairGeometry(2, 3, PairGeometry{});
    editor.setConflictPoint(2, 3, {1, 1});
    editor.setPlanScale(-1);
    editor.setIntergreenParameter("a", -3.0);
    editor.setStopLine(DirectionCount, {1, 1});
    EXPECT_EQ(editor.history().size(), steps);
}

TEST_F(EditorTest, TypingIntoOneSafetyCellIsOneUndoStep)
{
    editor.setIntergreen(2, 3, 1);
    editor.setIntergreen(2, 3, 12, false);
    editor.setIntergreen(2, 3, 120, false);
    editor.setMinimumGreen(2, 6);
    editor.setMinimumGreen(2, 60, false);
    editor.setIntergreen(2, 3, 7);  // a new entry into the same cell
    EXPECT_EQ(editor.history().size(), 3u);
    EXPECT_GE(editor.history().memoryBytes(), 3 * 2 * sizeof(SafetyTable)) << "each step keeps two tables";
    EXPECT_EQ(intergreenOf(doc, 2, 3), 7);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(intergreenOf(doc, 2, 3), 120);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(doc.project.safety->minGreen[2], 0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(doc.project.safety, SafetyTable::empty());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(intergreenOf(doc, 2, 3), 120);
}

// The tables as they are made below: direction d conflicts with d + 1 and
// with 62 - d, the intergreen time from d to the other is d, each minimum
// green is d + 1, so every row can be told from every other.
SafetyTable numberedTables()
{
    SafetyTable table = SafetyTable::empty();
    for (int d = 0; d < DirectionCount; ++d) {
        for (int other : {d + 1, DirectionCount - 1 - d})
            if (other < DirectionCount && other != d) {
                table.setConflict(d, other, true);
                table.setIntergreen(d, other, d);
            }
        table.minGreen[d] = static_cast<std::uint8_t>(d + 1);
    }
    return table;
}

TEST_F(EditorTest, DeletingDirectionsMovesTheSafetyRowsWithThem)
{
    struct Case {
        const char* name;
        int current;  // the direction the delete is given
        int first, rows;  // the rows removed
    };
    const Case cases[] = {
        {"a direction", 1, 1, 1},
        {"a tram group, from its last row", 6, 4, 3},
        {"a tram group, from its middle row", 5, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = Document{};
        doc.project.config = examples::buildCrossroads();
        doc.project.safety = numberedTables();
        editor.history().clear();
        const Project before = doc.project;
        at().currentDirection = c.current;
        editor.deleteDirection();
        const Project after = doc.project;
        ASSERT_TRUE(after.safety);
        const SafetyTable& was = *before.safety;
        const SafetyTable& now = *after.safety;
        // Where each direction went (-1: removed).
        auto moved = [&](int d) { return d < c.first ? d : d < c.first + c.rows ? -1 : d - c.rows; };
        for (int i = 0; i < DirectionCount; ++i) {
            const int ni = moved(i);
            if (ni < 0)
                continue;
            EXPECT_EQ(now.minGreen[ni], was.minGreen[i]) << i;
            for (int j = 0; j < DirectionCount; ++j)
                if (const int nj = moved(j); nj >= 0) {
                    EXPECT_EQ(now.conflicts(ni, nj), was.conflicts(i, j)) << i << "," << j;
                    EXPECT_EQ(now.intergreen[ni][nj], was.intergreen[i][j]) << i << "," << j;
                }
        }
        for (int last = DirectionCount - c.rows; last < DirectionCount; ++last) {
            EXPECT_EQ(now.minGreen[last], 0);
            for (int j = 0; j < DirectionCount; ++j)
                EXPECT_FALSE(now.conflicts(last, j));
        }
        ASSERT_EQ(editor.history().size(), 1u);
        ASSERT_TRUE(editor.undo());
        EXPECT_TRUE(doc.project == before);
        ASSERT_TRUE(editor.redo());
        EXPECT_TRUE(doc.project == after);
    }
}

TEST_F(EditorTest, DirectionRowsWithoutTablesStayWithoutThem)
{
    config() = examples::buildCrossroads();
    at().currentDirection = 2;
    editor.deleteDirection();
    at().currentDirection = 7;
    ASSERT_TRUE(editor.addDirection(KindPedestrian));
    EXPECT_FALSE(doc.project.safety);
}

TEST_F(EditorTest, ANewDirectionOverAnOldOneTakesNothingOfItsTables)
{
    // A tram group put over rows that hold directions (a file may leave
    // such a gap): the directions there are replaced, and what the tables
    // said about them goes; rows that held none keep what a file gave them.
    config().directionKind[0] = KindTransport;
    config().directionKind[2] = KindTransport;
    doc.project.safety = numberedTables();
    at().currentDirection = 1;
    ASSERT_TRUE(editor.addDirection(KindTramLeft));
    const SafetyTable& now = *doc.project.safety;
    EXPECT_EQ(now.minGreen[2], 0);
    EXPECT_FALSE(now.conflicts(2, 3));
    EXPECT_FALSE(now.conflicts(2, 60));
    EXPECT_EQ(now.minGreen[1], 2);
    EXPECT_TRUE(now.conflicts(1, 0));
    EXPECT_EQ(now.minGreen[3], 4);
    EXPECT_TRUE(now.conflicts(3, 4));
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(*doc.project.safety == numberedTables());
}

TEST_F(EditorTest, SecondsAbove255AreRefusedWithAMessageAndChangeNothing)
{
    struct Case {
        const char* name;
        bool (*edit)(Editor&, int seconds);
        const char* message;  // for 256
    };
    const Case cases[] = {
        {"intergreen", [](Editor& e, int v) { return e.setIntergreen(0, 1, v); },
         "Промежуточное время 256 с не принято: оно не может быть больше 255 с."},
        {"intergreen typed on", [](Editor& e, int v) { return e.setIntergreen(0, 1, v, false); },
         "Промежуточное время 256 с не принято: оно не может быть больше 255 с."},
        {"minimum green", [](Editor& e, int v) { return e.setMinimumGreen(0, v); },
         "Минимальный зелёный 256 с не принят: он не может быть больше 255 с."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        ScriptedPrompter said;
        Editor e{d, said};
        ASSERT_TRUE(c.edit(e, 255));
        const SafetyTable held = *d.project.safety;
        const std::size_t steps = e.history().size();
        for (const int seconds : {256, 2550, 1000000}) {
            said.shown.clear();
            EXPECT_FALSE(c.edit(e, seconds));
            ASSERT_EQ(said.shown.size(), 1u);
            EXPECT_EQ(said.shown[0].title, "Конфликты");
            EXPECT_EQ(said.shown[0].icon, MessageIcon::Warning);
            if (seconds == 256)
                EXPECT_EQ(said.shown[0].text, c.message);
            else
                EXPECT_NE(said.shown[0].text.find(std::to_string(seconds) + " с"), std::string::npos);
        }
        EXPECT_TRUE(*d.project.safety == held) << "never turned into another number";
        EXPECT_EQ(e.history().size(), steps);
    }
}

TEST_F(EditorTest, SuggestingConflictsAddsThePairsNoProgramLetsGoTogether)
{
    // Directions 0, 1, 2 transport, 3 a tram group's straight row within
    // rows 3..5, 6 a call panel (never in the tables).
    for (int d : {0, 1, 2})
        config().directionKind[d] = KindTransport;
    for (int i = 0; i < 3; ++i)
        config().directionKind[3 + i] = static_cast<std::uint8_t>(KindTramLeft + i);
    config().directionKind[6] = KindTvp1;
    auto step = [&](int p, int s, std::int32_t kind, std::initializer_list<std::pair<int, SignalCode>> signals) {
        config().stepTable[p][s] = {kind, 1, 5, 0, 0};
        for (const auto& [d, code] : signals)
            config().stepSignals[p][s][d] = code;
    };
    step(3, 0, StepPhase, {{0, SignalGreen}, {1, SignalGreenFlashing}, {6, SignalGreen}});
    step(3, 1, StepIntermediate, {{2, SignalGreen}, {3, SignalGreen}, {4, SignalGreenFlashing}});
    step(9, 4, StepTvp1, {{1, SignalGreen}, {5, SignalGreen}});
    // Not counted: a fixed program, and signals left in an empty step.
    step(0, 0, StepPhase, {{0, SignalGreen}, {2, SignalGreen}});
    step(3, 7, StepEmpty, {{0, SignalGreen}, {3, SignalGreen}});
    // Together: 0-1, 2-3, 1-5. A tram row's flashing green is no right of way,
    // so 4 goes with nobody; 6 is a call panel. Rows 3..5 are one tram
    // group and 1 and 2 light one lamp channel: one signal head each, never
    // suggested.
    config().directionChannels[1][CellGreen] = 5;
    config().directionChannels[2][CellGreen] = 5;
    config().directionChannels[0][CellTramLower] = 7;  // a cell transport does not use
    config().directionChannels[4][CellTramLower] = 7;
    doc.project.safety = SafetyTable::empty();
    doc.project.safety->setConflict(0, 1, true);  // kept although 0 and 1 go together
    doc.project.safety->setConflict(0, 2, true);  // already there
    const std::vector<std::pair<int, int>> expected = {{0, 3}, {0, 4}, {0, 5}, {1, 3}, {1, 4}, {2, 4}, {2, 5}};
    EXPECT_EQ(editor.suggestedConflicts(), expected);

    // The chooser sees the pairs; cancelled, nothing changes.
    std::vector<std::pair<int, int>> offered;
    EXPECT_EQ(editor.suggestConflicts([&](const auto& pairs) {
        offered = pairs;
        return std::optional<std::vector<std::pair<int, int>>>{};
    }),
              0);
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(editor.history().size(), 0u);
    EXPECT_FALSE(doc.modified);

    // One pair unticked; a pair that was not offered is not taken.
    const SafetyTable before = *doc.project.safety;
    std::vector<std::pair<int, int>> kept = expected;
    std::erase(kept, std::pair{1, 4});
    kept.push_back({5, 6});
    EXPECT_EQ(editor.suggestConflicts([&](const auto&) { return std::optional{kept}; }), 6);
    const SafetyTable& now = *doc.project.safety;
    for (int i = 0; i < 7; ++i)
        for (int j = i + 1; j < 7; ++j) {
            const bool added = std::pair{i, j} != std::pair{1, 4} &&
                               std::find(expected.begin(), expected.end(), std::pair{i, j}) != expected.end();
            EXPECT_EQ(now.conflicts(i, j), added || before.conflicts(i, j)) << i << "," << j;
        }
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(editor.undoText(), "Отменить: конфликты по программам");
    EXPECT_EQ(editor.history().size(), 1u);
    EXPECT_EQ(editor.suggestedConflicts(), (std::vector<std::pair<int, int>>{{1, 4}}));

    // Nothing ticked: nothing added, no step.
    EXPECT_EQ(editor.suggestConflicts([](const auto&) { return std::optional{std::vector<std::pair<int, int>>{}}; }), 0);
    EXPECT_EQ(editor.history().size(), 1u);

    // Nothing left to add: said so, the chooser not shown.
    doc.project.safety->setConflict(1, 4, true);
    bool shown = false;
    EXPECT_EQ(editor.suggestConflicts([&](const auto&) {
        shown = true;
        return std::optional<std::vector<std::pair<int, int>>>{};
    }),
              0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Предложить по программам");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(editor.history().size(), 1u);

    doc.project.safety->setConflict(1, 4, false);
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(*doc.project.safety == before);
}

TEST_F(EditorTest, SafetyDirectionsAreTheCountedOnesButTheCallPanels)
{
    const Configuration crossroads = examples::buildCrossroads();
    EXPECT_EQ(safetyDirections(crossroads), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(safetyDirections(Configuration::startValues()).empty());
}

// --- The traffic -----------------------------------------------------------------

TEST_F(EditorTest, EveryTrafficEditIsTakenBackAndDoneAgain)
{
    struct Case {
        const char* name;
        std::function<void(Editor&)> command;
        std::string undoName;  // empty: refused, or nothing to change
        bool changesWithout = true;  // whether it changes a project without traffic
    };
    const Case cases[] = {
        {"lanes", [](Editor& e) { e.setLanes(2, 3); }, "число полос"},
        {"saturation", [](Editor& e) { e.setSaturationPerLane(62, 1650); }, "поток насыщения"},
        {"flow set", [](Editor& e) { e.setFlow(15, 0, 450.5); }, "интенсивность движения"},
        {"flow cleared", [](Editor& e) { e.setFlow(3, 1, std::nullopt); }, "интенсивность движения", false},
        {"lost time", [](Editor& e) { e.setLostTime(4, 3); }, "потерянное время"},
        {"the lost time it has", [](Editor& e) { e.setLostTime(3, 2.5); }, "потерянное время"},
        {"cycle limits", [](Editor& e) { e.setCycleLimits(3, 30, 90); }, "пределы цикла"},
        {"saturation aim", [](Editor& e) { e.setSaturationAim(3, 0.85); }, "допустимая степень насыщения"},
        {"by a command of its own",
         [](Editor& e) {
             e.editTraffic("подходы", [](TrafficTable& t) {
                 t.approaches.push_back("Новый");
                 return true;
             });
         },
         "подходы"},
        {"approaches", [](Editor& e) { e.setApproaches({"Север", "Восток", "Юг", "Запад", "Северо-Запад"}); },
         "подходы перекрёстка"},
        {"approach", [](Editor& e) { e.setApproach(2, 1); }, "подход направления"},
        {"movements", [](Editor& e) { e.setMovements(2, {Movement::Left, Movement::Left, Movement::UTurn}); },
         "движения направления"},
        {"crossing", [](Editor& e) { e.setCrossing(5, 3); }, "переход направления"},
        {"split", [](Editor& e) { e.setSplit(3, 1, {{Movement::Left, 0.3}, {Movement::Straight, 0.7}}); },
         "доли движений"},
        {"nine approaches", [](Editor& e) { e.setApproaches({"1", "2", "3", "4", "5", "6", "7", "8", "9"}); }, ""},
        {"an approach twice", [](Editor& e) { e.setApproaches({"Север", "Север"}); }, ""},
        {"an approach past the list", [](Editor& e) { e.setApproach(2, 4); }, ""},
        {"a share above one", [](Editor& e) { e.setSplit(3, 1, {{Movement::Left, 1.5}}); }, ""},
        {"a fixed program's split", [](Editor& e) { e.setSplit(1, 1, {{Movement::Left, 0.5}}); }, ""},
        {"no lanes", [](Editor& e) { e.setLanes(2, 0); }, ""},
        {"too many lanes", [](Editor& e) { e.setLanes(2, MaxTrafficLanes + 1); }, ""},
        {"a fixed program's flow", [](Editor& e) { e.setFlow(2, 0, 100); }, ""},
        {"a negative flow", [](Editor& e) { e.setFlow(3, 0, -1); }, ""},
        {"limits upside down", [](Editor& e) { e.setCycleLimits(3, 90, 30); }, ""},
        {"aim above one", [](Editor& e) { e.setSaturationAim(3, 1.01); }, ""},
    };
    for (const bool withTraffic : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withTraffic ? " (traffic)" : " (none)"));
            doc = Document{};
            editor.history().clear();
            if (withTraffic) {
                TrafficTable t;
                t.directionPresent[1] = true;
                t.programs[3].present = true;
                t.programs[3].flowVehPerHour[1] = 300;
                t.programs[3].lostTimeSeconds = 2.5;
                t.otherKeys = R"({"author":"script"})";
                doc.project.traffic = t;
            }
            const Project before = doc.project;
            c.command(editor);
            const bool changes = !c.undoName.empty() && (withTraffic ? std::string(c.name) != "the lost time it has"
                                                                     : c.changesWithout);
            if (!changes) {
                EXPECT_EQ(editor.history().size(), 0u);
                EXPECT_TRUE(doc.project == before);
                EXPECT_FALSE(doc.modified);
                continue;
            }
            const Project after = doc.project;
            ASSERT_NE(after, before);
            ASSERT_EQ(editor.history().size(), 1u);
            EXPECT_TRUE(doc.modified);
            EXPECT_EQ(editor.undoText(), "Отменить: " + c.undoName);
            EXPECT_TRUE(after.config == before.config);
            EXPECT_EQ(after.traffic->otherKeys, withTraffic ? R"({"author":"script"})" : "");
            // Traffic made here is undone to an empty table, never to none,
            // so that a save does not leave an older companion to come back.
            Project undone = before;
            if (!undone.traffic)
                undone.traffic = TrafficTable{};
            doc.modified = false;
            ASSERT_TRUE(editor.undo());
            EXPECT_TRUE(doc.project == undone);
            EXPECT_TRUE(doc.modified);
            ASSERT_TRUE(editor.redo());
            EXPECT_TRUE(doc.project == after);
        }
    }
}

TEST_F(EditorTest, FewerApproachesTakeTheirDirectionsAlong)
{
    editor.setApproach(0, 3);
    editor.setMovements(0, {Movement::Straight, Movement::Left});
    editor.setApproach(1, 1);
    editor.setCrossing(2, 2);
    ASSERT_TRUE(editor.setApproaches({"Север", "Восток"}));
    const TrafficTable& t = *doc.project.traffic;
    EXPECT_EQ(t.approaches, (std::vector<std::string>{"Север", "Восток"}));
    EXPECT_EQ(t.directions[0].approach, -1);
    EXPECT_EQ(t.directions[0].movements, (std::vector<Movement>{Movement::Straight, Movement::Left}));
    EXPECT_EQ(t.directions[1].approach, 1);
    EXPECT_EQ(t.directions[2].crossing, -1);
    EXPECT_FALSE(editor.setApproaches({}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Подходов может быть от 1 до 8, у каждого своё непустое имя не длиннее 64 байт.");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(doc.project.traffic->directions[0].approach, 3);
}

TEST_F(EditorTest, TypingAFlowIsOneUndoStepAndMarksTheProgramPresent)
{
    editor.setFlow(3, 0, 6);
    editor.setFlow(3, 0, 60, false);
    editor.setFlow(3, 0, 600, false);
    editor.setLanes(0, 2);
    editor.setFlow(3, 0, 650);  // a new entry into the same field
    EXPECT_EQ(editor.history().size(), 3u);
    ASSERT_TRUE(doc.project.traffic);
    EXPECT_TRUE(doc.project.traffic->programs[3].present);
    EXPECT_FALSE(doc.project.traffic->programs[4].present);
    EXPECT_TRUE(doc.project.traffic->directionPresent[0]);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(doc.project.traffic->programs[3].flowVehPerHour[0], 600);
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(doc.project.traffic, TrafficTable{});
}

TEST_F(EditorTest, DeletingAndReplacingDirectionsMovesTheTrafficRowsWithThem)
{
    config() = examples::buildCrossroads();  // directions 5..7 are a tram group
    TrafficTable t;
    for (int d = 0; d < DirectionCount; ++d) {
        t.directionPresent[d] = true;
        t.directions[d].lanes = 1 + d % MaxTrafficLanes;
        t.programs[3].flowVehPerHour[d] = 10.0 * d;
        t.programs[15].split[d] = {{Movement::Left, d / 100.0}};
    }
    doc.project.traffic = t;
    const Project before = doc.project;
    at().currentDirection = 5;
    editor.deleteDirection();
    const TrafficTable& now = *doc.project.traffic;
    for (int d = 0; d < DirectionCount; ++d) {
        const int was = d < 4 ? d : d + 3;  // rows 4..6 (the tram group) removed
        if (was >= DirectionCount) {
            EXPECT_FALSE(now.directionPresent[d]) << d;
            EXPECT_FALSE(now.programs[3].flowVehPerHour[d]) << d;
            EXPECT_TRUE(now.programs[15].split[d].empty()) << d;
            continue;
        }
        EXPECT_EQ(now.directions[d].lanes, t.directions[was].lanes) << d;
        EXPECT_EQ(now.programs[3].flowVehPerHour[d], t.programs[3].flowVehPerHour[was]) << d;
        EXPECT_EQ(now.programs[15].split[d], t.programs[15].split[was]) << d;
    }
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(doc.project == before);

    // A new direction over a direction takes nothing of what was known of it.
    at().currentDirection = 2;
    ASSERT_TRUE(editor.addDirection(KindPedestrian));
    EXPECT_FALSE(doc.project.traffic->directionPresent[2]);
    EXPECT_FALSE(doc.project.traffic->programs[3].flowVehPerHour[2]);
    EXPECT_TRUE(doc.project.traffic->directionPresent[1]);
}

TEST_F(EditorTest, PhaseTimesAreAppliedAsOneUndoStep)
{
    fillSteps(3, 4);
    config().stepTable[3][1] = {StepIntermediate, 0, 3, 0, 0};
    config().stepTable[3][2][FieldTmin] = 4;
    ASSERT_TRUE(editor.applyPhaseTimes(3, {{0, 22}, {2, 3}, {3, 30}}));
    EXPECT_EQ(tmains(3, 4), (std::vector<std::int32_t>{22, 3, 3, 30}));
    EXPECT_EQ(config().stepTable[3][2][FieldTmin], 3) << "Tmin never above Tmain";
    EXPECT_EQ(config().stepTable[3][3][FieldElapsed], 22 + 3 + 3 + 30);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(editor.history().size(), 1u);
    EXPECT_EQ(editor.undoText(), "Отменить: расчёт цикла в программе");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(tmains(3, 4), (std::vector<std::int32_t>{1, 3, 3, 4}));
    EXPECT_EQ(config().stepTable[3][2][FieldTmin], 4);

    // Refused whole: an Intermediate step, a time out of range, a fixed program.
    for (const auto& [p, times] : std::vector<std::pair<int, std::vector<std::pair<int, int>>>>{
             {3, {{0, 20}, {1, 5}}}, {3, {{0, 256}}}, {3, {{0, 0}}}, {2, {{0, 20}}}, {3, {{StepCount, 20}}}}) {
        EXPECT_FALSE(editor.applyPhaseTimes(p, times));
        EXPECT_EQ(tmains(3, 4), (std::vector<std::int32_t>{1, 3, 3, 4}));
    }
    EXPECT_EQ(editor.history().size(), 0u);
}

}  // namespace
}  // namespace zenod
