#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "controller_emulator.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/link.h"
#include "pty_server.h"

namespace zenod::emulator {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct ManualClock {
    std::chrono::steady_clock::time_point now{};
    RunningClock::Source source()
    {
        return [this] { return now; };
    }
};

class Emulator : public testing::Test {
protected:
    Emulator() : emulator({}, clock.source()) {}

    // Sends one request; returns the decoded answer (nullopt: no answer).
    std::optional<Reply> ask(std::uint8_t code, std::int64_t number, const Bytes& data)
    {
        const std::vector<EmulatorAnswer> answers = emulator.receive(buildRequest(code, number, data));
        EXPECT_EQ(answers.size(), 1u);
        if (answers.empty() || answers[0].bytes.empty())
            return std::nullopt;
        Reply reply;
        EXPECT_EQ(parseReply(answers[0].bytes, reply), LinkStatus::Ok);
        return reply;
    }
    Bytes askData(std::uint8_t code, std::int64_t number, const Bytes& data = {0})
    {
        const std::optional<Reply> reply = ask(code, number, data);
        if (!reply)
            return {};
        EXPECT_EQ(reply->replyCode, code);
        return Bytes(reply->data().begin(), reply->data().end());
    }

    ManualClock clock;
    ControllerEmulator emulator;
};

TEST(DecodeRequest, ReadsEveryFieldOfTheIdentifyVector)
{
    const ReceivedFrame frame = decodeRequest(Bytes{0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86});
    EXPECT_TRUE(frame.wellFormed);
    EXPECT_EQ(frame.code, CommandIdentify);
    EXPECT_EQ(frame.number, 1u);
    EXPECT_EQ(frame.data, Bytes{0});
}

TEST(DecodeRequest, RoundTripsTheBuilder)
{
    struct Case {
        std::uint8_t code;
        std::int64_t number;
        Bytes data;
    };
    for (const Case& c : {Case{1, 1, Bytes(41, 0xA5)}, Case{36, 110000 + 36 * 49, {0}}, Case{10, 1, {5, 30, 14, 3, 17, 6, 9}},
                          Case{8, 0x7FFFFFFF, {0}}, Case{33, 0, {0}}}) {
        const ReceivedFrame frame = decodeRequest(buildRequest(c.code, c.number, c.data));
        EXPECT_TRUE(frame.wellFormed) << int(c.code);
        EXPECT_EQ(frame.code, c.code);
        EXPECT_EQ(frame.number, static_cast<std::uint64_t>(c.number));
        EXPECT_EQ(frame.data, c.data);
    }
}

TEST(DecodeRequest, RejectsMalformedFrames)
{
    Bytes badChecksum = buildRequest(35, 1, Bytes{0});
    badChecksum[badChecksum.size() - 2] ^= 0x10;
    const std::vector<Bytes> cases{
        {},
        badChecksum,
        buildReply(35, Bytes{0}),  // a reply, not a request
        {0x31, 0x26, 0x04, 0x06, 0xE5, 0x86},  // no number field
    };
    for (const Bytes& wire : cases)
        EXPECT_FALSE(decodeRequest(wire).wellFormed) << wire.size();
}

TEST(RequestAssembler, CutsTheStreamIntoFrames)
{
    const Bytes first = buildRequest(35, 1, Bytes{0});
    const Bytes second = buildRequest(20, 41, Bytes{0});
    Bytes stream{0x05, 0x86, 0x46};  // noise before the first start
    stream.insert(stream.end(), first.begin(), first.end());
    stream.insert(stream.end(), second.begin(), second.end());
    RequestAssembler assembler;
    std::vector<Bytes> frames;
    for (std::uint8_t b : stream) {
        if (auto frame = assembler.push(b))
            frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1], second);
}

TEST_F(Emulator, AnswersIdentifyWithItsIdentity)
{
    EXPECT_EQ(askData(CommandIdentify, 1), (Bytes{1, 5, 2}));
    emulator.setIdentity({7, 9, 3});
    EXPECT_EQ(askData(CommandIdentify, 1), (Bytes{7, 9, 3}));
}

TEST_F(Emulator, KeepsWhatIsWrittenToARegionAndReadsItBack)
{
    Bytes image(255);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t offset = 1; offset <= image.size(); offset += MaxWriteRegionBytes) {
        const auto begin = image.begin() + static_cast<std::ptrdiff_t>(offset - 1);
        const auto end = image.begin() + static_cast<std::ptrdiff_t>(std::min(offset - 1 + 41, image.size()));
        EXPECT_EQ(askData(2, static_cast<std::int64_t>(offset), Bytes(begin, end)), Bytes{1});
    }
    EXPECT_EQ(emulator.regionImage(2), image);
    EXPECT_EQ(askData(21, 1), Bytes(image.begin(), image.begin() + 40));
    EXPECT_EQ(askData(21, 241), Bytes(image.begin() + 240, image.end()));  // the region's last 15 bytes
}

TEST_F(Emulator, TheStepRecordRegionIsReadFromAddressZero)
{
    const Bytes image{9, 8, 7, 6, 5};
    emulator.receive(buildRequest(8, 1, image));
    const Bytes read = askData(33, 0);
    ASSERT_EQ(read.size(), 40u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 5), image);
}

TEST_F(Emulator, SingleByteRegionsAnswerTheirWholeContent)
{
    emulator.receive(buildRequest(3, 1, Bytes{17}));
    emulator.receive(buildRequest(4, 1, Bytes{3, 4, 10, 20}));
    emulator.receive(buildRequest(5, 1, Bytes{2}));
    EXPECT_EQ(askData(22, 1), Bytes{17});
    EXPECT_EQ(askData(23, 1), (Bytes{3, 4, 10, 20}));
    EXPECT_EQ(askData(24, 1), Bytes{2});
}

TEST_F(Emulator, AcknowledgementsAreNeverTheBusyReply)
{
    // WriteRegion code 3 answers with code 3: its data byte must not be 0.
    const std::vector<EmulatorAnswer> answers = emulator.receive(buildRequest(3, 1, Bytes{0}));
    ASSERT_EQ(answers.size(), 1u);
    Reply reply;
    ASSERT_EQ(parseReply(answers[0].bytes, reply), LinkStatus::Ok);
    EXPECT_FALSE(isBusyReply(reply, answers[0].bytes.size()));
}

TEST_F(Emulator, TheClockRunsAndCanBeSet)
{
    EXPECT_EQ(askData(CommandSetClock, 1, {5, 30, 14, 3, 17, 6, 9}), Bytes{1});
    EXPECT_EQ(askData(CommandReadClock, 1), (Bytes{5, 30, 14, 3, 17, 6, 9}));
    clock.now += 10h + 29min + 55s;  // past midnight: Thursday 18 June 2009
    EXPECT_EQ(askData(CommandReadClock, 1), (Bytes{0, 0, 1, 4, 18, 6, 9}));
}

TEST_F(Emulator, AnInvalidDateLeavesTheClockAlone)
{
    askData(CommandSetClock, 1, {0, 0, 12, 1, 1, 1, 24});
    for (const Bytes& bad : {Bytes{0, 0, 12, 1, 31, 2, 24}, Bytes{60, 0, 12, 1, 1, 1, 24}, Bytes{0, 0, 24, 1, 1, 1, 24},
                             Bytes{0, 0, 12, 1, 1, 13, 24}, Bytes{1, 2, 3}}) {
        EXPECT_EQ(askData(CommandSetClock, 1, bad), Bytes{0});
    }
    EXPECT_EQ(askData(CommandReadClock, 1), (Bytes{0, 0, 12, 1, 1, 1, 24}));
}

TEST_F(Emulator, ServesTheJournal)
{
    Journal journal;
    for (std::size_t i = 0; i < journal.records.size(); ++i)
        journal.records[i] = static_cast<std::uint8_t>(i * 7);
    journal.newest = 200;
    emulator.journal() = journal;
    EXPECT_EQ(askData(CommandReadJournalHead, 1), Bytes{200});
    for (int k : {0, 1, 49}) {
        const auto from = journal.records.begin() + k * JournalBlockSize;
        EXPECT_EQ(askData(CommandReadJournalBlock, JournalBaseAddress + k * JournalBlockSize),
                  Bytes(from, from + JournalBlockSize))
            << k;
    }
    EXPECT_EQ(askData(CommandReadJournalBlock, JournalBaseAddress + JournalAreaSize), Bytes(JournalBlockSize, 0));
}

TEST_F(Emulator, RecordsServiceOperations)
{
    EXPECT_EQ(askData(CommandService, 1, {2}), Bytes{1});
    EXPECT_EQ(emulator.serviceOperations(), Bytes{2});
}

TEST_F(Emulator, IgnoresUnknownAndMalformedRequestsButRecordsThem)
{
    EXPECT_FALSE(ask(99, 1, {0}));
    Bytes garbled = buildRequest(35, 1, Bytes{0});
    garbled[2] = 0x14;
    EXPECT_TRUE(emulator.receive(garbled).at(0).bytes.empty());
    ASSERT_EQ(emulator.receivedFrames().size(), 2u);
    EXPECT_TRUE(emulator.receivedFrames()[0].wellFormed);
    EXPECT_FALSE(emulator.receivedFrames()[1].wellFormed);
    EXPECT_EQ(emulator.answeredRequests(), 0);
}

struct FaultCase {
    std::string name;
    FaultRule rule;
    // Answers to requests 1..4, against the right answer:
    // 'o' right, 's' none, 'c' bad checksum, 'b' busy, 'g' noise first, 'h' half and hang-up,
    // 'l' late by the rule's time, 'n' a malformed frame first and the right answer a little later,
    // 'i' one stray byte inside, 'x' the first half, 'r' without its last data byte,
    // 'd' the answer before (here the same) and then the right one
    std::string expected;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public testing::TestWithParam<FaultCase> {};

// Whether the bytes hold one complete frame that does not parse.
bool isMalformedFrame(const Bytes& bytes)
{
    ReplyAssembler assembler;
    Reply reply;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (assembler.push(bytes[i], reply) != FrameState::NeedMore)
            return i + 1 == bytes.size() && assembler.frame().size() == bytes.size()
                && parseReply(bytes, reply) == LinkStatus::BadReply;
    }
    return false;
}

// Whether `bytes` is `right` with one byte inserted after its start byte and
// before its checksum pair, that byte carrying no frame marker and not 0.
bool hasStrayByteInside(const Bytes& bytes, const Bytes& right)
{
    if (bytes.size() != right.size() + 1)
        return false;
    for (std::size_t at = 1; at + 2 < bytes.size(); ++at) {
        Bytes without = bytes;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(at));
        const std::uint8_t marker = bytes[at] & 0x0F;
        if (without == right)
            return bytes[at] != 0 && (marker == 0 || marker >= 7);
    }
    return false;
}

bool lacksLastDataByte(const Bytes& bytes, const Bytes& right)
{
    Reply got;
    Reply expected;
    if (parseReply(bytes, got) != LinkStatus::Ok || parseReply(right, expected) != LinkStatus::Ok)
        return false;
    const auto data = expected.data();
    return got.replyCode == expected.replyCode && std::ranges::equal(got.data(), data.first(data.size() - 1));
}

Bytes firstHalf(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2); }

char classify(const EmulatorAnswer& answer, const Bytes& right, const FaultRule& rule)
{
    const bool plain = answer.early.empty() && answer.delay == 0ms && !answer.hangUp;
    if (answer.hangUp)
        return answer.bytes == firstHalf(right) && answer.early.empty() ? 'h' : '?';
    if (!answer.early.empty())
        return isMalformedFrame(answer.early) && answer.bytes == right && answer.delay == FrameNoiseLead ? 'n' : '?';
    if (answer.delay != 0ms)
        return answer.bytes == right && answer.delay == rule.lateBy ? 'l' : '?';
    if (!plain)
        return '?';
    if (answer.bytes.empty())
        return 's';
    if (answer.bytes == right)
        return 'o';
    if (answer.bytes.size() == 2 * right.size() && std::equal(right.begin(), right.end(), answer.bytes.begin())
        && std::equal(right.begin(), right.end(), answer.bytes.begin() + std::ssize(right)))
        return 'd';
    if (answer.bytes == firstHalf(right))
        return 'x';
    if (hasStrayByteInside(answer.bytes, right))
        return 'i';
    if (lacksLastDataByte(answer.bytes, right))
        return 'r';
    const std::size_t n = answer.bytes.size();
    Reply reply;
    if (parseReply(answer.bytes, reply) == LinkStatus::Ok && isBusyReply(reply, n))
        return 'b';
    if (n == right.size() && std::equal(right.begin(), right.end() - 2, answer.bytes.begin())
        && parseReply(answer.bytes, reply) == LinkStatus::BadReply)
        return 'c';
    if (n > right.size() && std::equal(right.begin(), right.end(), answer.bytes.end() - std::ssize(right))
        && std::none_of(answer.bytes.begin(), answer.bytes.end() - std::ssize(right),
                        [](std::uint8_t b) { return hasMarker(b, FrameMarker::ReplyStart); }))
        return 'g';
    return '?';
}

TEST_P(Faults, ApplyToTheirRequests)
{
    ControllerEmulator emulator;
    emulator.addFault(GetParam().rule);
    const Bytes right = buildReply(CommandIdentify, Bytes{1, 5, 2});
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        const std::vector<EmulatorAnswer> answers = emulator.receive(buildRequest(CommandIdentify, 1, Bytes{0}));
        ASSERT_EQ(answers.size(), 1u);
        seen += classify(answers[0], right, GetParam().rule);
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Faults,
    testing::Values(FaultCase{"SilenceAlways", {FaultKind::Silence, -1, 0}, "ssss"},
                    FaultCase{"ChecksumTwice", {FaultKind::BadChecksum, 2, 0}, "ccoo"},
                    FaultCase{"BusyOnceAfterOne", {FaultKind::Busy, 1, 1}, "oboo"},
                    FaultCase{"GarbageAlways", {FaultKind::Garbage, -1, 0}, "gggg"},
                    FaultCase{"HangUpOnTheThird", {FaultKind::HangUp, 1, 2}, "ooho"},
                    FaultCase{"LateOnTheSecond", {FaultKind::Late, 1, 1, 250ms}, "oloo"},
                    FaultCase{"LateByDefault", {FaultKind::Late, 1, 0}, "looo"},
                    FaultCase{"FrameNoiseTwiceAfterTwo", {FaultKind::FrameNoise, 2, 2}, "oonn"},
                    FaultCase{"InsideAlways", {FaultKind::Inside, -1, 0}, "iiii"},
                    FaultCase{"CutOnTheFirst", {FaultKind::Cut, 1, 0}, "xooo"},
                    FaultCase{"ShortFromTheFourth", {FaultKind::Short, -1, 3}, "ooor"},
                    FaultCase{"WrongByteLeavesOtherRequestsAlone", {FaultKind::WrongByte, -1, 0}, "oooo"},
                    FaultCase{"DoubleOnTheFirstAndThird", {FaultKind::DoubleSend, 1, 0}, "dooo"},
                    FaultCase{"DoubleFromTheThird", {FaultKind::DoubleSend, -1, 2}, "oodd"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(Faults, ALateAnswerMissesTheConfiguratorsAttemptByDefault)
{
    const std::optional<FaultRule> rule = parseFaultRule("late:1:3");
    ASSERT_TRUE(rule);
    EXPECT_GT(rule->lateBy, AttemptTimeLimit);
}

TEST(Faults, TheStrayByteMovesAndNeverLooksLikeAMarker)
{
    ControllerEmulator emulator;
    ControllerEmulator faultless;
    Bytes image(168);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    emulator.setRegionImage(1, image);
    faultless.setRegionImage(1, image);
    emulator.addFault({FaultKind::Inside, -1, 0});
    std::set<std::size_t> places;
    std::set<std::uint8_t> values;
    for (int n = 0; n < 200; ++n) {
        const Bytes request = buildRequest(20, 1 + n % 4 * 40, Bytes{0});
        const Bytes right = faultless.receive(request).at(0).bytes;
        const Bytes got = emulator.receive(request).at(0).bytes;
        ASSERT_TRUE(hasStrayByteInside(got, right)) << n;
        ASSERT_TRUE(isMalformedFrame(got)) << n;
        const auto place = std::mismatch(right.begin(), right.end(), got.begin()).first - right.begin();
        places.insert(static_cast<std::size_t>(place));
        values.insert(got[static_cast<std::size_t>(place)]);
    }
    EXPECT_GT(places.size(), 20u);
    EXPECT_GT(values.size(), 20u);
}

// What a fault does to one region request: the answer's data and what the
// region holds afterwards. Region 4 (read code 23) starts as {3, 4, 10, 20}.
struct RegionFaultCase {
    std::string name;
    FaultRule rule;
    std::uint8_t code;
    std::int64_t number;
    Bytes data;
    Bytes answerData;
    Bytes tvpsAfter;
};

void PrintTo(const RegionFaultCase& c, std::ostream* os) { *os << c.name; }

class RegionFaults : public testing::TestWithParam<RegionFaultCase> {};

TEST_P(RegionFaults, ChangeTheAnswerOrWhatIsStored)
{
    const RegionFaultCase& c = GetParam();
    ControllerEmulator emulator;
    emulator.setRegionImage(4, Bytes{3, 4, 10, 20});
    emulator.setRegionImage(3, Bytes{17});
    emulator.setRegionImage(1, Bytes(168, 0x5C));
    emulator.addFault(c.rule);
    const std::vector<EmulatorAnswer> answers = emulator.receive(buildRequest(c.code, c.number, c.data));
    ASSERT_EQ(answers.size(), 1u);
    Reply reply;
    ASSERT_EQ(parseReply(answers[0].bytes, reply), LinkStatus::Ok);
    EXPECT_EQ(reply.replyCode, c.code);
    EXPECT_EQ(Bytes(reply.data().begin(), reply.data().end()), c.answerData);
    EXPECT_EQ(emulator.regionImage(4), c.tvpsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegionFaults,
    testing::Values(
        RegionFaultCase{"ShortDropsTheLastTvpByte", {FaultKind::Short}, 23, 1, {0}, {3, 4, 10}, {3, 4, 10, 20}},
        RegionFaultCase{"ShortLeavesASingleByteAnswer", {FaultKind::Short}, 22, 1, {0}, {17}, {3, 4, 10, 20}},
        RegionFaultCase{"ShortShortensAChunk", {FaultKind::Short}, 20, 1, {0}, Bytes(39, 0x5C), {3, 4, 10, 20}},
        RegionFaultCase{"WrongByteFlipsBitZeroOfTheFirstByte", {FaultKind::WrongByte}, 4, 1, {8, 9, 10, 11}, {1},
                        {9, 9, 10, 11}},
        RegionFaultCase{"WrongByteFlipsItBack", {FaultKind::WrongByte}, 4, 1, {0x81, 2, 3, 4}, {1}, {0x80, 2, 3, 4}},
        RegionFaultCase{"WrongByteLeavesReadsAlone", {FaultKind::WrongByte}, 23, 1, {0}, {3, 4, 10, 20}, {3, 4, 10, 20}},
        RegionFaultCase{"WrongByteSparesTheRequestBefore", {FaultKind::WrongByte, 1, 1}, 4, 1, {8, 9, 10, 11}, {1},
                        {8, 9, 10, 11}},
        RegionFaultCase{"ALateAnswerIsStoredAtOnce", {FaultKind::Late}, 4, 1, {8, 9, 10, 11}, {1}, {8, 9, 10, 11}}),
    [](const testing::TestParamInfo<RegionFaultCase>& info) { return info.param.name; });

// The double send puts the answer to the request before ahead of the right
// one: a read of the second chunk brings the first chunk's answer first.
TEST(Faults, ADoubleSendRepeatsTheAnswerBeforeAheadOfItsOwn)
{
    ControllerEmulator emulator;
    Bytes image(168);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    emulator.setRegionImage(1, image);
    emulator.addFault({FaultKind::DoubleSend, 1, 1});
    const Bytes first = buildReply(20, std::span(image).first(40));
    const Bytes second = buildReply(20, std::span(image).subspan(40, 40));
    EXPECT_EQ(emulator.receive(buildRequest(20, 1, Bytes{0})).at(0).bytes, first);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(emulator.receive(buildRequest(20, 41, Bytes{0})).at(0).bytes, both);
    EXPECT_EQ(emulator.receive(buildRequest(20, 81, Bytes{0})).at(0).bytes,
              buildReply(20, std::span(image).subspan(80, 40)));
}

// A long run keeps only the newest requests, and counts them all.
TEST(RequestLog, KeepsABoundedWindowOfTheNewestRequests)
{
    ControllerEmulator emulator;
    constexpr std::size_t Sent = RequestLogWindow + 10;
    for (std::size_t i = 1; i <= Sent; ++i)
        emulator.receive(buildRequest(20, static_cast<std::int64_t>(i), Bytes{0}));
    EXPECT_EQ(emulator.receivedCount(), Sent);
    ASSERT_EQ(emulator.receivedFrames().size(), RequestLogWindow);
    EXPECT_EQ(emulator.receivedFrames().front().number, 11u);
    EXPECT_EQ(emulator.receivedFrames().back().number, Sent);
    emulator.clearReceivedFrames();
    EXPECT_TRUE(emulator.receivedFrames().empty());
    EXPECT_EQ(emulator.receivedCount(), Sent);
}

TEST(Faults, AHangUpCutsTheReplyInHalfAndStopsTheInput)
{
    ControllerEmulator emulator;
    emulator.addFault({FaultKind::HangUp, -1, 0});
    Bytes twoRequests = buildRequest(CommandIdentify, 1, Bytes{0});
    const Bytes second = twoRequests;
    twoRequests.insert(twoRequests.end(), second.begin(), second.end());
    const std::vector<EmulatorAnswer> answers = emulator.receive(twoRequests);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].hangUp);
    EXPECT_EQ(answers[0].bytes.size(), buildReply(CommandIdentify, Bytes{1, 5, 2}).size() / 2);
}

TEST(Faults, ParseFromTheCommandLine)
{
    struct Case {
        std::string text;
        std::optional<FaultKind> kind;
        int count;
        int skip;
    };
    for (const Case& c : {Case{"silence", FaultKind::Silence, -1, 0}, Case{"busy:3", FaultKind::Busy, 3, 0},
                          Case{"hangup:1:5", FaultKind::HangUp, 1, 5}, Case{"garbage::2", FaultKind::Garbage, -1, 2},
                          Case{"checksum:2", FaultKind::BadChecksum, 2, 0}, Case{"noise", std::nullopt, 0, 0},
                          Case{"late:1:7", FaultKind::Late, 1, 7}, Case{"frame-noise:2", FaultKind::FrameNoise, 2, 0},
                          Case{"inside", FaultKind::Inside, -1, 0}, Case{"cut:1:3", FaultKind::Cut, 1, 3},
                          Case{"short::14", FaultKind::Short, -1, 14}, Case{"wrongbyte:1", FaultKind::WrongByte, 1, 0},
                          Case{"double:1:9", FaultKind::DoubleSend, 1, 9},
                          Case{"frame_noise", std::nullopt, 0, 0}, Case{"late:", FaultKind::Late, -1, 0},
                          Case{"busy:x", std::nullopt, 0, 0}, Case{"busy:1:-1", std::nullopt, 0, 0}}) {
        const std::optional<FaultRule> rule = parseFaultRule(c.text);
        ASSERT_EQ(rule.has_value(), c.kind.has_value()) << c.text;
        if (!rule)
            continue;
        EXPECT_EQ(rule->kind, *c.kind) << c.text;
        EXPECT_EQ(rule->count, c.count) << c.text;
        EXPECT_EQ(rule->skip, c.skip) << c.text;
    }
}

// The configurator's end of the emulator's pseudo-terminal, in plain POSIX.
class PtyClient {
public:
    explicit PtyClient(const std::string& device) : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~PtyClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(const Bytes& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), std::ssize(bytes)); }

    struct Frame {
        Bytes bytes;
        std::chrono::steady_clock::time_point arrived;
    };
    // The complete reply frames that arrive until `count` are in or nothing
    // has come for `patience`.
    std::vector<Frame> receive(std::size_t count, std::chrono::milliseconds patience = 5s)
    {
        std::vector<Frame> frames;
        ReplyAssembler assembler;
        Reply reply;
        while (frames.size() < count) {
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(patience.count())) <= 0)
                break;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i) {
                if (assembler.push(buffer[i], reply) != FrameState::NeedMore) {
                    const auto frame = assembler.frame();
                    frames.push_back({Bytes(frame.begin(), frame.end()), std::chrono::steady_clock::now()});
                }
            }
        }
        return frames;
    }

private:
    int fd_;
};

Bytes bytesOf(const std::vector<PtyClient::Frame>& frames, std::size_t index)
{
    return index < frames.size() ? frames[index].bytes : Bytes{};
}

TEST(PtyServerFaults, ALateAnswerComesAfterItsDelayAndTheRetryIsAnsweredToo)
{
    constexpr auto LateBy = 300ms;
    ControllerEmulator emulator;
    Bytes image(168);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    emulator.setRegionImage(1, image);
    emulator.addFault({FaultKind::Late, 1, 0, LateBy});
    PtyServer server(emulator);
    ASSERT_TRUE(server.ready()) << server.error();
    server.start();
    PtyClient line(server.devicePath());
    ASSERT_TRUE(line.isOpen());

    const Bytes first = buildRequest(20, 1, Bytes{0});
    const Bytes next = buildRequest(20, 41, Bytes{0});
    const auto sent = std::chrono::steady_clock::now();
    line.send(first);
    std::this_thread::sleep_for(50ms);  // the retry goes out while the first answer waits
    line.send(first);
    line.send(next);
    const std::vector<PtyClient::Frame> frames = line.receive(4, 1s);

    ASSERT_EQ(frames.size(), 3u);
    const Bytes firstAnswer = buildReply(20, std::span(image).first(40));
    EXPECT_EQ(bytesOf(frames, 0), firstAnswer);
    EXPECT_EQ(bytesOf(frames, 1), firstAnswer);
    EXPECT_EQ(bytesOf(frames, 2), buildReply(20, std::span(image).subspan(40, 40)));
    EXPECT_GE(frames[0].arrived - sent, LateBy);
}

TEST(PtyServerFaults, AFrameLikeNoiseComesBeforeTheAnswer)
{
    ControllerEmulator emulator;
    emulator.addFault({FaultKind::FrameNoise, 1, 0});
    PtyServer server(emulator);
    ASSERT_TRUE(server.ready()) << server.error();
    server.start();
    PtyClient line(server.devicePath());
    ASSERT_TRUE(line.isOpen());

    const auto sent = std::chrono::steady_clock::now();
    line.send(buildRequest(CommandIdentify, 1, Bytes{0}));
    const std::vector<PtyClient::Frame> frames = line.receive(3, 1s);

    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(isMalformedFrame(bytesOf(frames, 0)));
    EXPECT_EQ(bytesOf(frames, 1), buildReply(CommandIdentify, Bytes{1, 5, 2}));
    EXPECT_GE(frames[1].arrived - sent, FrameNoiseLead);
}

TEST(PtyServerFaults, RequestsAlreadyWaitingAtAStopAreAnswered)
{
    ControllerEmulator emulator;
    emulator.addFault({FaultKind::Late, 1, 0, 200ms});
    PtyServer server(emulator);
    ASSERT_TRUE(server.ready()) << server.error();
    server.start();
    PtyClient line(server.devicePath());
    ASSERT_TRUE(line.isOpen());

    const Bytes identify = buildRequest(CommandIdentify, 1, Bytes{0});
    line.send(identify);
    // The stop and the second request come while the first answer waits.
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (server.withEmulator([](ControllerEmulator& e) { return e.receivedFrames().empty(); })
           && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    line.send(buildRequest(CommandReadJournalHead, 1, Bytes{0}));
    server.stop();

    const std::vector<PtyClient::Frame> frames = line.receive(3, 1s);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(bytesOf(frames, 0), buildReply(CommandIdentify, Bytes{1, 5, 2}));
    EXPECT_EQ(bytesOf(frames, 1), buildReply(CommandReadJournalHead, Bytes{demoJournal().newest}));
}

class EmulatorFiles : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path()
            / ("zenod-emulator-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static Bytes readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

TEST_F(EmulatorFiles, LoadsImagesAndSavesEveryWrite)
{
    {
        std::ofstream out(dir_ / "decod_Eemaskonf.snt", std::ios::binary);
        out.write("\x07\x70\x11", 3);
    }
    ControllerEmulator emulator;
    ASSERT_TRUE(emulator.useImageFolder(dir_, true));
    EXPECT_EQ(emulator.regionImage(6), (Bytes{0x07, 0x70, 0x11}));

    emulator.receive(buildRequest(1, 1, Bytes(41, 0xAA)));
    emulator.receive(buildRequest(1, 42, Bytes{0xBB, 0xCC}));
    Bytes expected(41, 0xAA);
    expected.push_back(0xBB);
    expected.push_back(0xCC);
    EXPECT_EQ(readFile(dir_ / "decod_Ee_nprog.snt"), expected);

    // A new image starting at offset 1 replaces the file.
    emulator.receive(buildRequest(1, 1, Bytes{1, 2}));
    EXPECT_EQ(readFile(dir_ / "decod_Ee_nprog.snt"), (Bytes{1, 2}));
}

TEST_F(EmulatorFiles, AMissingFolderIsRefusedWithoutSaving)
{
    ControllerEmulator emulator;
    EXPECT_FALSE(emulator.useImageFolder(dir_ / "absent", false));
}

TEST_F(EmulatorFiles, JournalFilesRoundTripAndWrongSizesAreRefused)
{
    Journal journal = demoJournal();
    journal.newest = 42;
    journal.records[JournalAreaSize - 1] = 0x99;
    ASSERT_TRUE(saveJournal(journal, dir_ / "journal.bin"));
    const std::optional<Journal> loaded = loadJournal(dir_ / "journal.bin");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->newest, 42);
    EXPECT_EQ(loaded->records, journal.records);

    std::ofstream(dir_ / "short.bin", std::ios::binary) << "abc";
    EXPECT_FALSE(loadJournal(dir_ / "short.bin"));
    EXPECT_FALSE(loadJournal(dir_ / "absent.bin"));
}

}  // namespace
}  // namespace zenod::emulator
