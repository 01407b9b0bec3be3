#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "fake_transport.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/link.h"
#include "support/link_failure_text.h"

namespace zenod {
namespace {

using namespace testing_support;

const Bytes IdentifyRequest{0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86};
const Bytes IdentifyReply{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06};
const Bytes BusyReply{0x32, 0x04, 0x06, 0x35, 0xC6};
const Bytes WrongChecksum{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x85, 0x06};

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::deque<FakeAnswer> times(int count, const FakeAnswer& one)
{
    return std::deque<FakeAnswer>(static_cast<std::size_t>(count), one);
}

std::deque<FakeAnswer> then(std::deque<FakeAnswer> first, const FakeAnswer& last)
{
    first.push_back(last);
    return first;
}

class LinkFixture : public testing::Test {
protected:
    LinkFixture() : link(transport, prompter, [this] { return portName; }) {}

    void prepareIdentify()
    {
        auto& tx = link.transmitBuffer();
        beginRequest(tx, CommandIdentify);
        addNumber(tx, 1);
        addByte(tx, 0);
        endRequest(tx);
    }

    std::optional<std::string> onlyMessage() const
    {
        if (prompter.messages.empty())
            return std::nullopt;
        EXPECT_EQ(prompter.messages.size(), 1u);
        const Message& m = prompter.messages.front();
        EXPECT_EQ(m.title, "Ошибка");
        EXPECT_EQ(m.icon, MessageIcon::Error);
        return m.text;
    }

    FakeTransport transport;
    RecordingPrompter prompter;
    std::string portName = "/dev/ttyUSB0";
    Link link;
};

Bytes identifyReply(std::uint8_t model, std::uint8_t firmware, std::uint8_t cls)
{
    return buildReply(CommandIdentify, Bytes{model, firmware, cls});
}

struct SessionCase {
    std::string name;
    std::deque<FakeAnswer> answers;
    LinkStatus status;
    int attempts;
    std::optional<std::string> message;
    Ms elapsed;  // on the transport's clock
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class Session : public LinkFixture, public testing::WithParamInterface<SessionCase> {};

TEST_P(Session, EndsAsExpected)
{
    const SessionCase& c = GetParam();
    transport.openAlready();
    transport.answers = c.answers;
    prepareIdentify();
    EXPECT_EQ(link.exchange(), c.status);
    EXPECT_EQ(link.lastSession().attempts, c.attempts);
    EXPECT_EQ(onlyMessage(), c.message);
    EXPECT_EQ(transport.elapsed(), c.elapsed);
    if (c.status != LinkStatus::NoCable) {
        ASSERT_EQ(transport.sent.size(), static_cast<std::size_t>(c.attempts));
        for (const Bytes& request : transport.sent)
            EXPECT_EQ(request, IdentifyRequest);
    }
    if (c.status == LinkStatus::Ok) {
        EXPECT_EQ(link.reply().replyCode, 35);
        EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), (Bytes{1, 5, 2}));
    }
}

// A port opened by the test itself: the link names no port.
const std::string NoAnswer = NoAnswerText;
const std::string NoCable = NoCableText;
const std::string BadReply = BadReplyText;

INSTANTIATE_TEST_SUITE_P(
    Attempts, Session,
    testing::Values(
        SessionCase{"AnsweredAtOnce", {answer(IdentifyReply, Ms{7})}, LinkStatus::Ok, 1, std::nullopt, Ms{7}},
        SessionCase{"ReplyInPieces",
                    {{{{Ms{2}, {0x32, 0x26, 0x14}}, {Ms{4}, {0x06, 0x54, 0x06, 0x24}}, {Ms{9}, {0x06, 0x95, 0x06}}},
                      false,
                      {}}},
                    LinkStatus::Ok,
                    1,
                    std::nullopt,
                    Ms{9}},
        SessionCase{"NoiseBeforeTheReplyStart",
                    {answer(concat({0x15, 0x86, 0x00, 0xF3}, IdentifyReply))},
                    LinkStatus::Ok,
                    1,
                    std::nullopt,
                    Ms{5}},
        SessionCase{"SilentControllerCostsSixSeconds", times(6, silence()), LinkStatus::NoAnswer, 6, NoAnswer,
                    Ms{6000}},
        SessionCase{"ReplyJustTooLateIsTakenByTheRetry", times(6, answer(IdentifyReply, Ms{1001})),
                    LinkStatus::Ok, 2, std::nullopt, Ms{1001}},
        SessionCase{"LastAttemptAnsweredTooLate", then(times(5, silence()), answer(IdentifyReply, Ms{1001})),
                    LinkStatus::NoAnswer, 6, NoAnswer, Ms{6000}},
        SessionCase{"ReplyAtTheLimitCounts", {answer(IdentifyReply, Ms{1000})}, LinkStatus::Ok, 1, std::nullopt,
                    Ms{1000}},
        SessionCase{"SilenceThenAnswer", then(times(2, silence()), answer(IdentifyReply)), LinkStatus::Ok, 3,
                    std::nullopt, Ms{2005}},
        SessionCase{"BusySixTimes", times(6, answer(BusyReply)), LinkStatus::NoAnswer, 6, NoAnswer, Ms{30}},
        SessionCase{"BusyThenAnswer", then(times(2, answer(BusyReply)), answer(IdentifyReply)), LinkStatus::Ok,
                    3, std::nullopt, Ms{15}},
        SessionCase{"WrongChecksumSixTimesIsReported", times(6, answer(WrongChecksum)), LinkStatus::BadReply, 6,
                    BadReply, Ms{30}},
        SessionCase{"WrongChecksumThenAnswer", then(times(1, answer(WrongChecksum)), answer(IdentifyReply)),
                    LinkStatus::Ok, 2, std::nullopt, Ms{10}},
        SessionCase{"PartialReplyIsNoAnswer",
                    then(times(5, answer({0x32, 0x26, 0x14})), answer(IdentifyReply)),
                    LinkStatus::Ok,
                    6,
                    std::nullopt,
                    Ms{5005}},
        SessionCase{"PortVanishesMidReply",
                    {{{{Ms{3}, {0x32, 0x26, 0x14}}}, true, {}}},
                    LinkStatus::NoCable,
                    2,
                    NoCable,
                    Ms{3}}),
    [](const testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

// Two requests in a row, the first one's answers disturbed on the line: the
// second request must get its own reply, never a late answer to the first.
struct SettleCase {
    std::string name;
    std::deque<FakeAnswer> firstAnswers;
    int firstAttempts;
    Ms settling;  // spent before the second request went out
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settle : public LinkFixture, public testing::WithParamInterface<SettleCase> {};

const Bytes SecondRequest = buildRequest(20, 41, Bytes{0});
const Bytes SecondReply = buildReply(20, Bytes(40, 0x22));
// A malformed frame: a reply start, one data pair and a wrong checksum.
const Bytes FrameLikeNoise{0x72, 0x94, 0x36, 0x15, 0x06};

TEST_P(Settle, TheNextRequestGetsItsOwnReply)
{
    const SettleCase& c = GetParam();
    transport.openAlready();
    transport.answers = c.firstAnswers;
    prepareIdentify();
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    EXPECT_EQ(link.lastSession().attempts, c.firstAttempts);
    EXPECT_EQ(link.reply().replyCode, 35);

    transport.answers = {answer(SecondReply)};
    writeRequest(link.transmitBuffer(), 20, 41, Bytes{0});
    const LinkTime secondSent = transport.now() + c.settling;
    ASSERT_EQ(link.exchange(40), LinkStatus::Ok);
    EXPECT_EQ(link.lastSession().attempts, 1);
    EXPECT_EQ(link.reply().replyCode, 20);
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), Bytes(40, 0x22));
    EXPECT_EQ(link.lastSession().settling, c.settling);
    EXPECT_EQ(transport.sent.back(), SecondRequest);
    EXPECT_EQ(transport.sentAt.back(), secondSent);
    EXPECT_EQ(transport.bytesOnTheLine(), 0u);
    EXPECT_TRUE(prompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    LineFaults, Settle,
    testing::Values(
        // Answered 1001 ms after each request: the first answer comes during
        // the retry, the retry's own answer 1000 ms later.
        SettleCase{"LateAnswerAlsoToTheRetry", times(2, answer(IdentifyReply, Ms{1001})), 2, Ms{2200}},
        // The retry is answered at once, right behind the late first answer.
        SettleCase{"LateAnswerThenTheRetrysAnswer",
                   {answer(IdentifyReply, Ms{1200}), answer(IdentifyReply, Ms{201})}, 2, Ms{1201}},
        // Noise shaped like a frame ends the first attempt early; the first
        // request's answer comes after the retry's.
        SettleCase{"NoiseEndsTheAttemptEarly",
                   {{{{Ms{2}, FrameLikeNoise}, {Ms{30}, IdentifyReply}}, false, {}}, answer(IdentifyReply, Ms{5})},
                   2, Ms{1223}},
        // A reply cut short: its rest (without a reply start) comes later.
        SettleCase{"CutReply",
                   {{{{Ms{5}, {0x32, 0x26, 0x14}}, {Ms{1100}, {0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06}}}, false, {}},
                    answer(IdentifyReply)},
                   2, Ms{1295}},
        // A busy answer is a whole answer: nothing more is on its way.
        SettleCase{"BusyNeedsNoWait", {answer(BusyReply), answer(IdentifyReply)}, 2, Ms{0}},
        SettleCase{"FaultFreeNeedsNoWait", {answer(IdentifyReply)}, 1, Ms{0}}),
    [](const testing::TestParamInfo<SettleCase>& info) { return info.param.name; });

TEST_F(LinkFixture, AReplyShorterThanNeededIsAskedForAgain)
{
    transport.openAlready();
    const Bytes shortReply = buildReply(23, Bytes{1, 2, 3});
    const Bytes fullReply = buildReply(23, Bytes{1, 2, 30, 40});
    transport.answers = {answer(shortReply), answer(fullReply)};
    writeRequest(link.transmitBuffer(), 23, 1, Bytes{0});
    EXPECT_EQ(link.exchange(4), LinkStatus::Ok);
    EXPECT_EQ(link.lastSession().attempts, 2);
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), (Bytes{1, 2, 30, 40}));

    transport.answers = times(6, answer(shortReply));
    EXPECT_EQ(link.exchange(4), LinkStatus::BadReply);
    EXPECT_EQ(link.lastSession().attempts, 6);
    EXPECT_EQ(onlyMessage(), BadReply);
}

TEST_F(LinkFixture, CancelWhileTheLineSettlesSendsNothing)
{
    transport.openAlready();
    transport.answers = {silence(), answer(IdentifyReply)};
    prepareIdentify();
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    transport.onNextWait([this] { link.requestCancel(); });  // pressed while the line settles
    prepareIdentify();
    EXPECT_EQ(link.exchange(), LinkStatus::Cancelled);
    EXPECT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(onlyMessage(), std::string(CancelledText));
}

TEST_F(LinkFixture, AReopenedPortNeedsNoSettling)
{
    transport.openAlready();
    transport.answers = {silence(), answer(IdentifyReply)};
    prepareIdentify();
    ASSERT_EQ(link.exchange(), LinkStatus::Ok);
    link.closeLink();
    transport.answers = {answer(identifyReply(1, 5, 2))};
    EXPECT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_EQ(link.lastSession().settling, Ms{0});
}

TEST_F(LinkFixture, NoCableAtOnceWhenThePortIsNotOpen)
{
    prepareIdentify();
    EXPECT_EQ(link.exchange(), LinkStatus::NoCable);
    EXPECT_EQ(link.lastSession().attempts, 1);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_EQ(onlyMessage(), NoCable);
}

TEST_F(LinkFixture, CancelEndsTheSessionAfterTheAttemptInProgress)
{
    transport.openAlready();
    transport.answers = {silence(), {{}, false, [this] { link.requestCancel(); }}, silence(), silence()};
    prepareIdentify();
    EXPECT_EQ(link.exchange(), LinkStatus::Cancelled);
    EXPECT_EQ(transport.sent.size(), 2u);
    EXPECT_EQ(transport.elapsed(), Ms{2000});  // the second attempt ran to its limit
    EXPECT_EQ(onlyMessage(), std::string(CancelledText));
}

TEST_F(LinkFixture, CancelWinsOverAReplyThatArrivedInTheSameAttempt)
{
    transport.openAlready();
    transport.answers = {{{{Ms{5}, IdentifyReply}}, false, [this] { link.requestCancel(); }}};
    prepareIdentify();
    EXPECT_EQ(link.exchange(), LinkStatus::Cancelled);
    EXPECT_EQ(transport.sent.size(), 1u);
}

TEST_F(LinkFixture, ACancelBelongsToOneSession)
{
    transport.openAlready();
    transport.answers = {{{{Ms{5}, IdentifyReply}}, false, [this] { link.requestCancel(); }}, answer(IdentifyReply)};
    prepareIdentify();
    EXPECT_EQ(link.runSession(), LinkStatus::Cancelled);
    EXPECT_EQ(link.runSession(), LinkStatus::Ok);
}

TEST_F(LinkFixture, BytesWaitingBeforeTheRequestAreNotTakenAsItsReply)
{
    transport.openAlready();
    transport.stale = buildReply(20, Bytes(40, 0xEE));  // a late reply to an earlier request
    transport.answers = {answer(IdentifyReply)};
    prepareIdentify();
    EXPECT_EQ(link.exchange(), LinkStatus::Ok);
    EXPECT_EQ(link.reply().replyCode, 35);
}

// A reply sent twice: how each sign of it is handled. The copy of the
// answer before comes first; the stage is out of step when a reply taken
// may have answered another request.
struct StepCase {
    std::string name;
    Bytes stale;                    // waiting in the port before the request
    std::deque<FakeAnswer> answers;
    std::size_t minimumData;
    int attempts;
    bool outOfStep;
    Ms settling;                    // before the first attempt
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class InStep : public LinkFixture, public testing::WithParamInterface<StepCase> {};

const Bytes Chunk1 = buildReply(20, Bytes(40, 0x11));
const Bytes Chunk2 = buildReply(20, Bytes(40, 0x22));

TEST_P(InStep, AReplyIsTakenOnlyWhenNothingComesBehindIt)
{
    const StepCase& c = GetParam();
    transport.openAlready();
    link.beginStage();
    transport.stale = c.stale;
    transport.answers = c.answers;
    writeRequest(link.transmitBuffer(), 20, 41, Bytes{0});
    EXPECT_EQ(link.exchange(c.minimumData), LinkStatus::Ok);
    EXPECT_EQ(Bytes(link.reply().data().begin(), link.reply().data().end()), Bytes(40, 0x22));
    EXPECT_EQ(link.lastSession().attempts, c.attempts);
    EXPECT_EQ(link.outOfStep(), c.outOfStep);
    EXPECT_EQ(link.lastSession().settling, c.settling);
    EXPECT_EQ(link.lastSession().bytesWaiting, !c.stale.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InStep,
    testing::Values(
        // The copy and the answer in one go: the copy is voided, the request asked again.
        StepCase{"ACopyWithTheAnswerBehindItIsAskedAgain", {}, {answer(concat(Chunk1, Chunk2)), answer(Chunk2)}, 40,
                 2, false, Ms{0}},
        // Bytes behind an earlier reply, found before this request: that reply is in doubt.
        StepCase{"BytesWaitingOnAQuietLineMarkTheStage", Chunk2, {answer(Chunk2)}, 40, 1, true, LineSettleTime},
        // A reply shorter than asked for may be another request's answer.
        StepCase{"AShortReplyMarksTheStage", {}, {answer(buildReply(20, Bytes{7})), answer(Chunk2)}, 40, 2, true,
                 Ms{0}},
        StepCase{"AFaultFreeReplyLeavesTheStageInStep", {}, {answer(Chunk2)}, 40, 1, false, Ms{0}}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(LinkFixture, AStageEndsOnAQuietLineOfTwiceItsLongestAnswerTime)
{
    transport.openAlready();
    link.beginStage();
    transport.answers = {answer(Chunk1, Ms{5}), answer(Chunk2, Ms{17})};
    for (int i = 0; i < 2; ++i) {
        writeRequest(link.transmitBuffer(), 20, 1 + 40 * i, Bytes{0});
        ASSERT_EQ(link.exchange(40), LinkStatus::Ok);
    }
    const Ms before = transport.elapsed();
    EXPECT_EQ(link.confirmStage(), LinkStatus::Ok);
    EXPECT_EQ(transport.elapsed() - before, 2 * Ms{17} + QuietMargin);  // 54 ms
}

TEST_F(LinkFixture, AnAnswerStillOwedAfterTheLastReplyPutsTheStageOutOfStep)
{
    transport.openAlready();
    link.beginStage();
    // The copy of an earlier answer was taken; the answer to this request comes 17 ms later.
    transport.answers = {{{{Ms{5}, Chunk1}, {Ms{22}, Chunk2}}, false, {}}};
    writeRequest(link.transmitBuffer(), 20, 41, Bytes{0});
    ASSERT_EQ(link.exchange(40), LinkStatus::Ok);
    EXPECT_FALSE(link.outOfStep());
    EXPECT_EQ(link.confirmStage(), LinkStatus::OutOfStep);
    EXPECT_TRUE(link.outOfStep());
    link.beginStage();
    EXPECT_FALSE(link.outOfStep());
    // The next request waits for the line to settle.
    transport.answers = {answer(Chunk2)};
    writeRequest(link.transmitBuffer(), 20, 41, Bytes{0});
    ASSERT_EQ(link.exchange(40), LinkStatus::Ok);
    EXPECT_EQ(link.lastSession().settling, LineSettleTime);
    EXPECT_EQ(link.confirmStage(), LinkStatus::Ok);
}

TEST_F(LinkFixture, EachAttemptSendsTheSameRequestAgain)
{
    transport.openAlready();
    transport.answers = {silence(), silence(), answer(buildReply(20, Bytes(40, 1)))};
    auto& tx = link.transmitBuffer();
    beginRequest(tx, 20);
    addNumber(tx, 41);
    addByte(tx, 0);
    endRequest(tx);
    EXPECT_EQ(link.exchange(), LinkStatus::Ok);
    ASSERT_EQ(transport.sent.size(), 3u);
    EXPECT_EQ(transport.sent[0], buildRequest(20, 41, Bytes{0}));
    EXPECT_EQ(transport.sent[2], transport.sent[0]);
    EXPECT_EQ(link.reply().replyLength, 40);
}


struct OpenCase {
    std::string name;
    std::string port;
    bool openSucceeds;
    std::deque<FakeAnswer> answers;
    LinkOpenResult result;
    std::optional<std::string> message;
    std::size_t requestsSent;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenLink : public LinkFixture, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenLink, ChecksTheController)
{
    const OpenCase& c = GetParam();
    portName = c.port;
    transport.openSucceeds = c.openSucceeds;
    transport.answers = c.answers;
    EXPECT_EQ(link.openLink(), c.result);
    EXPECT_EQ(onlyMessage(), c.message);
    EXPECT_EQ(transport.sent.size(), c.requestsSent);
    for (const Bytes& request : transport.sent)
        EXPECT_EQ(request, IdentifyRequest);
    if (c.port.empty())
        EXPECT_TRUE(transport.opened.empty());
    else
        EXPECT_EQ(transport.opened, std::vector<std::string>{c.port});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenLink,
    testing::Values(
        OpenCase{"Class2IsReady", "COM5", true, {answer(identifyReply(1, 5, 2))}, LinkOpenResult::Ready,
                 std::nullopt, 1},
        OpenCase{"NoAdapter", "", true, {}, LinkOpenResult::Failed,
                 std::string(NoCableText) + "\n" + std::string(NoAdapterFoundText), 0},
        OpenCase{"PortCannotBeOpened", "COM5", false, {}, LinkOpenResult::Failed,
                 std::string(NoCableText) + "\nПорт COM5.", 0},
        OpenCase{"Class1", "COM5", true, {answer(identifyReply(1, 5, 1))}, LinkOpenResult::Failed,
                 std::string(IncompatibleText), 1},
        OpenCase{"Class3", "COM5", true, {answer(identifyReply(7, 9, 3))}, LinkOpenResult::Failed,
                 std::string(IncompatibleText), 1},
        // A reply short of the class byte is damaged, not another kind of Controller: asked again.
        OpenCase{"OneIdentifyWithoutAClassByteIsAskedAgain", "COM5", true,
                 {answer(buildReply(CommandIdentify, Bytes{1, 2})), answer(identifyReply(1, 5, 2))},
                 LinkOpenResult::Ready, std::nullopt, 2},
        OpenCase{"IdentifyAlwaysWithoutAClassByte", "COM5", true,
                 times(6, answer(buildReply(CommandIdentify, Bytes{1, 2}))), LinkOpenResult::Failed,
                 onPort(BadReplyText, "COM5"), 6},
        OpenCase{"IdentifyUnanswered", "COM5", true, times(6, silence()), LinkOpenResult::Failed,
                 onPort(NoAnswerText, "COM5"), 6},
        OpenCase{"IdentifyMalformed", "COM5", true, times(6, answer(WrongChecksum)), LinkOpenResult::Failed,
                 onPort(BadReplyText, "COM5"), 6}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// The cable message says which port was tried, where the name came from and
// what the system said.
TEST(NoCableMessage, NamesThePortItsOriginAndTheSystemsReason)
{
    struct Case {
        PortChoice port;
        std::string reason;
        std::string below;  // the line under the cable text
    };
    const Case cases[] = {
        {{"", PortOrigin::Given}, "", "Адаптер ДК не найден среди последовательных портов компьютера."},
        {{"", PortOrigin::AdapterSearch}, "",
         "Адаптер ДК не найден среди последовательных портов компьютера.\n"
         "Последовательных портов в компьютере нет."},
        {{"", PortOrigin::AdapterSearch, {"COM1", "COM7 (USB-SERIAL CH340)"}, "Порт можно выбрать."}, "",
         "Адаптер ДК не найден среди последовательных портов компьютера.\n"
         "Последовательные порты компьютера: COM1, COM7 (USB-SERIAL CH340).\nПорт можно выбрать."},
        {{"COM7", PortOrigin::Chosen}, "не существует", "Порт COM7 (выбран в поле «Порт ДК»): не существует."},
        {{"/dev/ttyUSB0", PortOrigin::AdapterSearch}, "занят другой программой или нет доступа",
         "Порт /dev/ttyUSB0 (найден по адаптеру ДК): занят другой программой или нет доступа."},
        {{"/dev/ttyS9", PortOrigin::Environment}, "не существует",
         "Порт /dev/ttyS9 (задан переменной ZENOD_PORT): не существует."},
        {{"COM7", PortOrigin::CommandLine}, "", "Порт COM7 (задан параметром --port)."},
    };
    for (const Case& c : cases) {
        const Message message = noCableMessage(c.port, c.reason);
        EXPECT_EQ(message.text, std::string(NoCableText) + "\n" + c.below);
        EXPECT_EQ(message.icon, MessageIcon::Error);
    }
}

TEST_F(LinkFixture, APortThatDoesNotOpenIsNamedWithTheSystemsReason)
{
    transport.openSucceeds = false;
    transport.openFailure = "не существует";
    portName = "/dev/ttyACM3";
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    EXPECT_EQ(onlyMessage(), std::string(NoCableText) + "\nПорт /dev/ttyACM3: не существует.");
}

TEST_F(LinkFixture, OpenLinkKeepsAPortThatIsAlreadyOpen)
{
    transport.openAlready();
    transport.answers = {answer(identifyReply(1, 5, 2))};
    EXPECT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_TRUE(transport.opened.empty());
    EXPECT_EQ(transport.sent.size(), 1u);
}

TEST_F(LinkFixture, CloseLinkClosesOnlyAnOpenPort)
{
    link.closeLink();
    EXPECT_EQ(transport.closeCount, 0);
    transport.openAlready();
    link.closeLink();
    EXPECT_EQ(transport.closeCount, 1);
    EXPECT_FALSE(link.isOpen());
}

}  // namespace
}  // namespace zenod
