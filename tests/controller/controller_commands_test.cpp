// The journal, clock, information and service commands against the
// emulated Controller, in-process.

#include "controller_fixture.h"
#include "link/link_texts.h"
#include "support/link_failure_text.h"

namespace zenod::testing {
namespace {

using emulator::FaultKind;
using emulator::FaultRule;

void putRecord(emulator::Journal& journal, int number, std::array<std::uint8_t, JournalRecordSize> record)
{
    std::copy(record.begin(), record.end(), journal.records.begin() + (number - 1) * JournalRecordSize);
}

std::vector<std::string> eventColumn(const std::vector<JournalRow>& rows)
{
    std::vector<std::string> events;
    for (const JournalRow& row : rows)
        events.push_back(row.event);
    return events;
}

// --- Journal -----------------------------------------------------------------

TEST_F(ControllerCommandsTest, ReadJournalAsksTheHeadThenFiftyBlocksOfThirtySix)
{
    const auto rows = commands.readJournal();
    ASSERT_TRUE(rows.has_value());
    std::vector<int> expected{35, 37};
    expected.insert(expected.end(), 50, 36);
    EXPECT_EQ(codesReceived(), expected);
    const auto blocks = framesWithCode(36);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        EXPECT_EQ(blocks[k].number, 110000u + 36 * k);
        EXPECT_EQ(blocks[k].data, emulator::Bytes{0});
    }
    EXPECT_EQ(framesWithCode(37).at(0).number, 1u);
    ASSERT_EQ(journalsShown.size(), 1u);
    EXPECT_EQ(journalsShown[0], *rows);
    EXPECT_TRUE(prompter.shown.empty());
    expectClosedAfterward();
}

struct NewestCase {
    int newest;
    std::vector<std::string> events;
};

class JournalNewest : public ControllerCommandsTest, public ::testing::WithParamInterface<NewestCase> {};

// Record r carries event code 9 or 10 by the record's place, so the list
// order shows which records were listed in which order.
TEST_P(JournalNewest, ListsFromTheNewestRecordRoundTheRing)
{
    emulator::Journal& journal = controller.journal();
    journal = {};
    putRecord(journal, 1, {0, 0, 0, 1, 1, 24, 9, 0, 0});
    putRecord(journal, 3, {0, 0, 0, 3, 1, 24, 10, 0, 0});
    putRecord(journal, 4, {0, 0, 0, 4, 1, 24, 7, 1, 2});
    putRecord(journal, 200, {0, 0, 0, 20, 1, 24, 8, 0, 0});
    putRecord(journal, 100, {0, 0, 0, 10, 1, 24, 20, 0, 0});  // not listed
    journal.newest = static_cast<std::uint8_t>(GetParam().newest);
    const auto rows = commands.readJournal();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(eventColumn(*rows), GetParam().events);
}

const std::string Start = "Нормальный запуск ДК";
const std::string NewConfig = "Установлена новая конфигурация";
const std::string Conflict = "Конфликт";
const std::string Restored = "Работа ДК восстановлена после критической ошибки (сбой)";

INSTANTIATE_TEST_SUITE_P(Cases, JournalNewest,
                         ::testing::Values(NewestCase{3, {NewConfig, Start, Restored, Conflict}},
                                         NewestCase{200, {Restored, Conflict, NewConfig, Start}},
                                         NewestCase{0, {Restored, Conflict, NewConfig, Start}},
                                         NewestCase{230, {Restored, Conflict, NewConfig, Start}}));

TEST_F(ControllerCommandsTest, EveryListedCodeOnceAndNoneOutsideOneToNineteen)
{
    controller.journal() = emulator::everyEventJournal();
    const auto rows = commands.readJournal();
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 19u);
    for (int code = 19; code >= 1; --code)
        EXPECT_EQ((*rows)[19 - code].event, journalEventText(code));
    EXPECT_EQ((*rows)[19 - 5].channel, "Плата №");
    EXPECT_EQ((*rows)[19 - 5].direction, "5");
    EXPECT_EQ((*rows)[19 - 2].dateTime, "??.??.????  ??:??:??");
    EXPECT_EQ((*rows)[19 - 4].dateTime, "??.??.????  ??:??:??");
    EXPECT_EQ((*rows)[19 - 7].dateTime, "01.07.2024  12:30:07");
}

struct JournalFailureCase {
    std::string name;
    int skip;  // requests answered before the Controller falls silent
};

void PrintTo(const JournalFailureCase& c, std::ostream* os) { *os << c.name; }

class JournalFailure : public ControllerCommandsTest, public ::testing::WithParamInterface<JournalFailureCase> {};

TEST_P(JournalFailure, ShowsNothingNewAndClosesEverything)
{
    controller.addFault({FaultKind::Silence, -1, GetParam().skip});
    EXPECT_FALSE(commands.readJournal().has_value());
    EXPECT_TRUE(journalsShown.empty());
    EXPECT_EQ(textsShown(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated")});
    expectClosedAfterward();
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalFailure,
                         ::testing::Values(JournalFailureCase{"Identify", 0}, JournalFailureCase{"Head", 1},
                                         JournalFailureCase{"FirstBlock", 2}, JournalFailureCase{"LastBlock", 51}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ControllerCommandsTest, AShortBlockIsAskedAgain)
{
    controller.addFault({FaultKind::Short, 1, 5});
    const auto rows = commands.readJournal();
    ASSERT_TRUE(rows.has_value());
    // 50 blocks and the one asked again; a short reply may be another
    // request's answer come late, so the journal is read once more: 50.
    EXPECT_EQ(framesWithCode(36).size(), 51u + 50u);
    EXPECT_EQ(eventColumn(*rows).size(), eventColumn(journalRows([&] {
                                                        JournalArea area{};
                                                        std::copy(controller.journal().records.begin(),
                                                                  controller.journal().records.end(), area.begin());
                                                        return area;
                                                    }(),
                                                    controller.journal().newest))
                                             .size());
}

// --- Clock -------------------------------------------------------------------

TEST_F(ControllerCommandsTest, ReadClockShowsBothClocks)
{
    controller.clock().freeze({5, 30, 14, 3, 17, 6, 9});
    pcClock.reading = {2026, 3, 15, 9, 8, 7, 7};
    const auto clocks = commands.readClock();
    ASSERT_TRUE(clocks.has_value());
    EXPECT_EQ(clocks->controller.text, "Ср. 17.06.2009  14:30:05");
    EXPECT_EQ(clocks->system.text, "Вс. 15.03.2026  09:08:07");
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 34}));
    ASSERT_EQ(clocksShown.size(), 1u);
    EXPECT_EQ(clocksShown[0].controller, clocks->controller);
    expectClosedAfterward();
}

TEST_F(ControllerCommandsTest, AClockThatIsNotADateIsShownAsItCameAndMarked)
{
    controller.clock().freeze({5, 30, 14, 3, 17, 13, 9});
    const auto clocks = commands.readClock();
    ASSERT_TRUE(clocks.has_value());
    EXPECT_EQ(clocks->controller.text, "Ср. 17.13.2009  14:30:05 (неверная дата)");
    EXPECT_FALSE(clocks->controller.valid);
}

TEST_F(ControllerCommandsTest, AFailedClockReadShowsNoClock)
{
    controller.addFault({FaultKind::Silence, -1, 1});
    EXPECT_FALSE(commands.readClock().has_value());
    EXPECT_TRUE(clocksShown.empty());
    EXPECT_EQ(textsShown(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated")});
    expectClosedAfterward();
}

struct SyncCase {
    std::string name;
    ClockReading pc;
    emulator::Bytes sent;
    std::string controllerText;  // after the synchronisation
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class Synchronise : public ControllerCommandsTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(Synchronise, SetsTheControllerFromThePcThenReadsBoth)
{
    const SyncCase& c = GetParam();
    pcClock.reading = c.pc;
    EXPECT_TRUE(commands.synchroniseClock());
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 10, 35, 34}));
    const auto set = framesWithCode(10).at(0);
    EXPECT_EQ(set.number, 1u);
    EXPECT_EQ(set.data, c.sent);
    ASSERT_EQ(clocksShown.size(), 1u);
    EXPECT_EQ(clocksShown[0].controller.text.substr(0, c.controllerText.size()), c.controllerText);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Время синхронизировано");
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    expectClosedAfterward();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Synchronise,
    ::testing::Values(SyncCase{"Sunday", {2026, 3, 15, 9, 8, 7, 7}, {7, 8, 9, 7, 15, 3, 26}, "Вс. 15.03.2026  09:08:"},
                    SyncCase{"Wednesday", {2009, 6, 17, 14, 30, 5, 3}, {5, 30, 14, 3, 17, 6, 9},
                             "Ср. 17.06.2009  14:30:"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ControllerCommandsTest, AYearBefore2000IsSentAsZero)
{
    pcClock.reading = {1999, 12, 31, 23, 59, 58, 5};
    commands.synchroniseClock();
    EXPECT_EQ(framesWithCode(10).at(0).data, (emulator::Bytes{58, 59, 23, 5, 31, 12, 0}));
}

TEST_F(ControllerCommandsTest, AnUnansweredSetClockStillReadsTheClockButDoesNotReportSuccess)
{
    controller.clock().freeze({5, 30, 14, 3, 17, 6, 9});
    controller.addFault({FaultKind::Silence, 6, 1});  // the six attempts of SetClock
    EXPECT_FALSE(commands.synchroniseClock());
    std::vector<int> expected{35};
    expected.insert(expected.end(), 6, 10);
    expected.insert(expected.end(), {35, 34});
    EXPECT_EQ(codesReceived(), expected);
    EXPECT_EQ(textsShown(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated")});
    ASSERT_EQ(clocksShown.size(), 1u);  // both clocks as they are now
    EXPECT_EQ(clocksShown[0].system.text, "Ср. 11.03.2026  10:20:30");
    expectClosedAfterward();
}

TEST_F(ControllerCommandsTest, ASynchronisationWithoutLinkSendsNoClock)
{
    controller.setIdentity({1, 5, 3});
    EXPECT_FALSE(commands.synchroniseClock());
    EXPECT_EQ(codesReceived(), std::vector<int>{35});
    EXPECT_EQ(textsShown(), std::vector<std::string>{IncompatibleText});
    EXPECT_TRUE(clocksShown.empty());
    expectClosedAfterward();
}

// --- Information -----------------------------------------------------------------

TEST_F(ControllerCommandsTest, InfoIdentifiesTwiceAndShowsTheThreeNumbers)
{
    controller.setIdentity({7, 42, 2});
    const auto text = commands.showControllerInfo();
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 35}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Информация о ДК");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompter.shown[0].text, "Название ДК........... Зенод\nМодель.................. 7\n"
                                      "Микропрограмма....... 42\nКласс совместимости.. 2");
    EXPECT_EQ(text, prompter.shown[0].text);
    expectClosedAfterward();
}

TEST_F(ControllerCommandsTest, InfoOfAnIncompatibleControllerStopsAfterTheCheck)
{
    controller.setIdentity({1, 5, 1});
    EXPECT_FALSE(commands.showControllerInfo().has_value());
    EXPECT_EQ(codesReceived(), std::vector<int>{35});
    EXPECT_EQ(textsShown(), std::vector<std::string>{IncompatibleText});
    expectClosedAfterward();
}

// --- Service -------------------------------------------------------------------

struct ServiceCase {
    std::string name;
    std::string entered;
    ServiceResult result;
    std::vector<std::uint8_t> operations;  // what the Controller received
    bool journalRead;
    std::vector<std::string> texts;  // the messages shown
};

void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class Service : public ControllerCommandsTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(Service, ThePasswordChoosesTheOperation)
{
    const ServiceCase& c = GetParam();
    // Every message comes with no exchange dialog open.
    prompter.onShow = [this](const Message&) { EXPECT_EQ(dialogsOpened, dialogsClosed); };
    EXPECT_EQ(commands.runService(c.entered), c.result);
    EXPECT_EQ(controller.serviceOperations(), c.operations);
    EXPECT_EQ(journalsShown.size(), c.journalRead ? 1u : 0u);
    EXPECT_EQ(textsShown(), c.texts);
    expectClosedAfterward();
    if (c.operations.empty()) {
        EXPECT_EQ(transport.opens, 0);
        EXPECT_TRUE(controller.receivedFrames().empty());
    }
}

const std::string Wrong(WrongServicePasswordText);

INSTANTIATE_TEST_SUITE_P(
    Cases, Service,
    ::testing::Values(
        ServiceCase{"First", "1111", ServiceResult::Sent, {1}, true,
                    {"ДК принял сервисную операцию 1.\nЖурнал ДК прочитан заново."}},
        ServiceCase{"Second", "2222", ServiceResult::Sent, {2}, false, {"ДК принял сервисную операцию 2."}},
        ServiceCase{"TrailingSpace", "1111 ", ServiceResult::WrongPassword, {}, false, {Wrong}},
        ServiceCase{"Prefix", "111", ServiceResult::WrongPassword, {}, false, {Wrong}},
        ServiceCase{"Default", "9357", ServiceResult::WrongPassword, {}, false, {Wrong}},
        ServiceCase{"NothingEntered", "", ServiceResult::Ignored, {}, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ControllerCommandsTest, TheAnswersTitlesAndIcons)
{
    commands.runService("1112");
    commands.runService("2222");
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.shown[1].title, "Сервис");
    EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Information);
}

TEST_F(ControllerCommandsTest, OperationOneIsFollowedByAJournalRead)
{
    commands.runService("1111");
    std::vector<int> expected{35, 13, 35, 37};
    expected.insert(expected.end(), 50, 36);
    EXPECT_EQ(codesReceived(), expected);
    EXPECT_EQ(framesWithCode(13).at(0).number, 1u);
    EXPECT_EQ(dialogsOpened, 2);
}

TEST_F(ControllerCommandsTest, AFailedServiceRequestReadsNoJournalAndClaimsNothing)
{
    controller.addFault({FaultKind::Silence, -1, 1});
    EXPECT_EQ(commands.runService("1111"), ServiceResult::Failed);
    EXPECT_TRUE(journalsShown.empty());
    EXPECT_EQ(textsShown(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated")});
    expectClosedAfterward();
}

// The journal read after operation 1 fails: its own message, then the
// operation's, without the journal's line.
TEST_F(ControllerCommandsTest, OperationOneTakenButTheJournalNotRead)
{
    controller.addFault({FaultKind::Silence, -1, 3});  // answered: Identify, Service, Identify
    EXPECT_EQ(commands.runService("1111"), ServiceResult::Sent);
    EXPECT_EQ(controller.serviceOperations(), std::vector<std::uint8_t>{1});
    EXPECT_TRUE(journalsShown.empty());
    EXPECT_EQ(textsShown(), (std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated"), "ДК принял сервисную операцию 1."}));
    expectClosedAfterward();
}

// zenod-cli's road: the operation named, the password of that operation only.
TEST_F(ControllerCommandsTest, AnOperationIsSentOnlyWithItsOwnPassword)
{
    EXPECT_EQ(commands.runServiceOperation(ServiceOperation::Second, "1111"), ServiceResult::WrongPassword);
    EXPECT_EQ(commands.runServiceOperation(ServiceOperation::Second, ""), ServiceResult::WrongPassword);
    EXPECT_TRUE(controller.receivedFrames().empty());
    EXPECT_EQ(textsShown(), (std::vector<std::string>{Wrong, Wrong}));
    EXPECT_EQ(commands.runServiceOperation(ServiceOperation::Second, "2222"), ServiceResult::Sent);
    EXPECT_EQ(controller.serviceOperations(), std::vector<std::uint8_t>{2});
    EXPECT_EQ(codesReceived(), (std::vector<int>{35, 13}));  // no journal read
    EXPECT_EQ(prompter.shown.size(), 2u);                    // zenod-cli prints what was done
    expectClosedAfterward();
}

TEST(ServicePasswordCompare, EqualOnlyForTheSameBytes)
{
    EXPECT_TRUE(equalInConstantTime("9357", "9357"));
    EXPECT_TRUE(equalInConstantTime("", ""));
    EXPECT_FALSE(equalInConstantTime("9357", "9357 "));
    EXPECT_FALSE(equalInConstantTime("9357", "935"));
    EXPECT_FALSE(equalInConstantTime("9357", "9358"));
    EXPECT_FALSE(equalInConstantTime("a", std::string_view("a\0", 2)));
}

}  // namespace
}  // namespace zenod::testing
