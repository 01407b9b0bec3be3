/*
 * Checks the byte format of the link's frames in both directions: requests built step by step or
 * in one call, replies parsed whole or gathered byte by byte. On the wire a byte carries one
 * nibble of payload in its upper half and a marker in its lower half, and values go lowest nibble
 * first. Request tests compare the result with literal vectors; reply tests feed literal frames,
 * or frames from buildReply and withChecksum, to parseReply or ReplyAssembler. No transport or
 * clock takes part, so a failure here concerns the format and not retries or timing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/frame.h"

namespace zenod {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Leaves out the start bytes and the checksum, so the vectors show the number field alone. Its
// first nibble carries marker 3 and the following ones marker 6: 16 is 0x10 and gives 0x03, 0x16.
TransmitBuffer numberOnly(std::int64_t value)
{
    TransmitBuffer buffer;
    addNumber(buffer, value);
    return buffer;
}

struct BuilderCase {
    std::string name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    TransmitBuffer (*build)();
    Bytes expected;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

class FrameBuilder : public testing::TestWithParam<BuilderCase> {};

TEST_P(FrameBuilder, GivesTheWireBytes)
{
    EXPECT_EQ(GetParam().build().bytes, GetParam().expected);
}

// Number vectors cover the ends of the digit loop: 0 still sends one digit, 256 keeps its inner
// zero, a ninth hex digit is dropped from the top (0x123456789 loses its 1), and a negative value
// stops after one nibble.
INSTANTIATE_TEST_SUITE_P(
    Vectors, FrameBuilder,
    testing::Values(
        BuilderCase{"IdentifyRequest",
                    [] {
                        // The bytes before the checksum add up to 0x74, whose complement is 0x8B.
                        // It is sent as 0xB5, the low nibble with marker 5, then 0x86, the high
                        // nibble with marker 6.
                        TransmitBuffer b;
                        beginRequest(b, CommandIdentify);
                        addNumber(b, 1);
                        addByte(b, 0);
                        endRequest(b);
                        return b;
                    },
                    {0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86}},
        BuilderCase{"Number0", [] { return numberOnly(0); }, {0x03}},
        BuilderCase{"Number15", [] { return numberOnly(15); }, {0xF3}},
        BuilderCase{"Number16", [] { return numberOnly(16); }, {0x03, 0x16}},
        BuilderCase{"Number110000", [] { return numberOnly(110000); }, {0x03, 0xB6, 0xD6, 0xA6, 0x16}},
        BuilderCase{"Number256HasInnerZeroDigit", [] { return numberOnly(256); }, {0x03, 0x06, 0x16}},
        BuilderCase{"NumberKeepsAtMostEightDigits",
                    [] { return numberOnly(0x123456789LL); },
                    {0x93, 0x86, 0x76, 0x66, 0x56, 0x46, 0x36, 0x26}},
        BuilderCase{"NegativeNumberSendsLowestNibbleOnly", [] { return numberOnly(-2); }, {0xE3}},
        BuilderCase{"Code10HasOneStartByte",
                    [] {
                        // Code 10 is 0x0A and fits one nibble, so a single byte with marker 1 is
                        // enough.
                        TransmitBuffer b;
                        beginRequest(b, CommandSetClock);
                        return b;
                    },
                    {0xA1}},
        BuilderCase{"Code35HasTwoStartBytes",
                    [] {
                        // Code 35 is 0x23: nibble 3 goes out with marker 1, then nibble 2 with
                        // marker 6.
                        TransmitBuffer b;
                        beginRequest(b, CommandIdentify);
                        return b;
                    },
                    {0x31, 0x26}},
        BuilderCase{"DataByte0IsBothNibbles",
                    [] {
                        // Unlike a number, a data byte has a fixed width: its zero high nibble is
                        // sent too.
                        TransmitBuffer b;
                        addByte(b, 0);
                        return b;
                    },
                    {0x04, 0x06}},
        BuilderCase{"DataByteAB",
                    [] {
                        TransmitBuffer b;
                        addByte(b, 0xAB);
                        return b;
                    },
                    {0xB4, 0xA6}}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return info.param.name; });

// One buffer serves many requests. A sum left over from the first would spoil the checksum of the
// second, and leftover bytes would stand in front of it.
TEST(FrameBuilder, BeginEmptiesTheBufferAndEndResetsTheSum)
{
    TransmitBuffer b;
    beginRequest(b, 1);
    addNumber(b, 42);
    addByte(b, 7);
    endRequest(b);
    EXPECT_EQ(b.sum, 0);
    beginRequest(b, CommandIdentify);
    addNumber(b, 1);
    addByte(b, 0);
    endRequest(b);
    EXPECT_EQ(b.bytes, (Bytes{0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86}));
}

TEST(FrameBuilder, TheLongestWriteRegionFrameFitsTheTransmitLimit)
{
    // The longest form is 1 start byte for code 12, 8 digits for 0x7FFFFFFF, two bytes for each
    // data byte and 2 checksum bytes, thus 11 + 2 * MaxRequestData.
    const Bytes data(MaxRequestData, 0xFF);
    const Bytes frame = buildRequest(12, 0x7FFFFFFF, data);
    EXPECT_EQ(frame.size(), MaxRequestBytes);
}

TEST(FrameBuilder, BuildRequestMatchesTheStepByStepBuilder)
{
    EXPECT_EQ(buildRequest(CommandIdentify, 1, Bytes{0}), (Bytes{0x31, 0x26, 0x13, 0x04, 0x06, 0xB5, 0x86}));
}

TEST(ParseReply, DecodesTheWorkedExample)
{
    Reply reply;
    // Start 0x32, 0x26 gives code 0x23 = 35, and the pairs give 1, 5 and 2. The first eight bytes
    // add up to 0xF6, whose complement 0x09 is sent as 0x95, 0x06.
    const Bytes frame{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06};
    ASSERT_EQ(parseReply(frame, reply), LinkStatus::Ok);
    EXPECT_EQ(reply.replyCode, 35);
    EXPECT_EQ(reply.replyLength, 3);
    EXPECT_EQ(Bytes(reply.data().begin(), reply.data().end()), (Bytes{1, 5, 2}));
}

TEST(ParseReply, BuildReplyRoundTripsEveryLength)
{
    // Length 0 is left out because a reply needs at least one data pair; NoDataPair below covers
    // its rejection.
    for (std::size_t length = 1; length <= 48; ++length) {
        Bytes data(length);
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // Code 3 fits one start nibble, while 35 and 255 need two.
        for (std::uint8_t code : {std::uint8_t{3}, std::uint8_t{35}, std::uint8_t{255}}) {
            Reply reply;
            ASSERT_EQ(parseReply(buildReply(code, data), reply), LinkStatus::Ok) << length;
            EXPECT_EQ(reply.replyCode, code);
            EXPECT_EQ(Bytes(reply.data().begin(), reply.data().end()), data);
        }
    }
}

TEST(ParseReply, ClearsWhatAnEarlierReplyLeftBeyondItsLength)
{
    Reply reply;
    ASSERT_EQ(parseReply(buildReply(20, Bytes(40, 0x77)), reply), LinkStatus::Ok);
    ASSERT_EQ(parseReply(buildReply(35, Bytes{1, 5, 2}), reply), LinkStatus::Ok);
    // Index 3 is the first byte past the new reply and 39 the last one of the old, so both ends of
    // the leftover are checked.
    EXPECT_EQ(reply.replyData[3], 0);
    EXPECT_EQ(reply.replyData[39], 0);
}

struct BadReplyCase {
    std::string name;
    Bytes frame;
};

void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }

class ParseBadReply : public testing::TestWithParam<BadReplyCase> {};

TEST_P(ParseBadReply, IsRejectedWithoutData)
{
    Reply reply;
    // A value that parsing has to overwrite: without it a parser that leaves the reply untouched
    // on failure would pass.
    reply.replyLength = 9;
    EXPECT_EQ(parseReply(GetParam().frame, reply), LinkStatus::BadReply);
    EXPECT_EQ(reply.replyLength, 0);
}

// Appends a correct checksum to any body, so a malformed frame is rejected for its contents and
// not for its sum. For 0x32, 0x26 the sum is 0x58, the complement 0xA7, and the bytes added are
// 0x75, 0xA6.
Bytes withChecksum(Bytes body)
{
    std::uint8_t sum = 0;
    for (std::uint8_t b : body)
        sum = static_cast<std::uint8_t>(sum + b);
    const auto c = static_cast<std::uint8_t>(~sum);
    body.push_back(static_cast<std::uint8_t>(((c & 0x0F) << 4) | 5));
    body.push_back(static_cast<std::uint8_t>((c & 0xF0) | 6));
    return body;
}

// Fifty pairs make a data run of 100 bytes and a frame of 104. The round trip above accepts 48
// data bytes, so the limit lies between the two.
Bytes tooManyDataPairs()
{
    Bytes body{0x32, 0x26};
    for (int i = 0; i < 50; ++i) {
        body.push_back(0x14);
        body.push_back(0x06);
    }
    return withChecksum(body);
}

// The cases without withChecksum are too short or have a bad checksum field: WrongChecksum has
// 0x85 where 0x95 belongs, and the swapped case sends 0xC6, 0x35 for 0x35, 0xC6. FourBytesOnly is
// one byte short of the shortest reply, a start byte, a data pair and the checksum.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseBadReply,
    testing::Values(BadReplyCase{"Empty", {}},
                    BadReplyCase{"ThreeBytes", {0x32, 0x04, 0x06}},
                    BadReplyCase{"WrongChecksum", {0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x85, 0x06}},
                    BadReplyCase{"ChecksumMarkersSwapped", {0x32, 0x04, 0x06, 0xC6, 0x35}},
                    BadReplyCase{"NoReplyStart", withChecksum({0x31, 0x04, 0x06})},
                    BadReplyCase{"NoDataPair", withChecksum({0x32, 0x26})},
                    BadReplyCase{"DataLowWithoutHighNibble", withChecksum({0x32, 0x04, 0x04})},
                    BadReplyCase{"NumberFieldInsteadOfData", withChecksum({0x32, 0x13, 0x06})},
                    BadReplyCase{"FourBytesOnly", withChecksum({0x32, 0x06})},
                    BadReplyCase{"DataRunBeyondOneHundredBytes", tooManyDataPairs()}),
    [](const testing::TestParamInfo<BadReplyCase>& info) { return info.param.name; });

TEST(ParseReply, TheDataRunEndsAtTheFirstPairThatIsNotData)
{
    Reply reply;
    // The pair 0x74, 0x06 is the byte 7. The next pair, 0x91, 0x84, has the wrong markers and ends
    // the run; 0x84, 0x16 would decode as 0x18 but is not picked up. The reply still counts as
    // valid because the checksum covers the extra bytes.
    ASSERT_EQ(parseReply(withChecksum({0x22, 0x74, 0x06, 0x91, 0x84, 0x16}), reply), LinkStatus::Ok);
    EXPECT_EQ(reply.replyCode, 2);
    EXPECT_EQ(reply.replyLength, 1);
    EXPECT_EQ(reply.replyData[0], 7);
}

TEST(BusyReply, IsCodeThreeWithTheSingleByteZeroInFiveWireBytes)
{
    const Bytes busy{0x32, 0x04, 0x06, 0x35, 0xC6};
    Reply reply;
    ASSERT_EQ(parseReply(busy, reply), LinkStatus::Ok);
    EXPECT_TRUE(isBusyReply(reply, busy.size()));

    struct Case {
        std::uint8_t code;
        Bytes data;
    };
    // Near misses, each wrong in one respect: the data value, the code, the length.
    for (const Case& c : {Case{3, {1}}, Case{4, {0}}, Case{3, {0, 0}}}) {
        const Bytes frame = buildReply(c.code, c.data);
        ASSERT_EQ(parseReply(frame, reply), LinkStatus::Ok);
        EXPECT_FALSE(isBusyReply(reply, frame.size())) << int(c.code);
    }
}

// Pushes bytes until the assembler reports an outcome or the input runs out, in which case
// NeedMore comes back. The count in used shows how far it read.
FrameState feed(ReplyAssembler& assembler, const Bytes& bytes, Reply& reply, std::size_t* used = nullptr)
{
    FrameState state = FrameState::NeedMore;
    std::size_t i = 0;
    while (i < bytes.size() && state == FrameState::NeedMore)
        state = assembler.push(bytes[i++], reply);
    if (used)
        *used = i;
    return state;
}

TEST(ReplyAssembler, CompletesAtTheLastByteOfTheFrame)
{
    const Bytes frame{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06};
    Bytes stream = frame;
    stream.push_back(0x32);  // the next frame's start is not read
    ReplyAssembler assembler;
    Reply reply;
    std::size_t used = 0;
    EXPECT_EQ(feed(assembler, stream, reply, &used), FrameState::Valid);
    EXPECT_EQ(used, frame.size());
    EXPECT_EQ(reply.replyCode, 35);
    EXPECT_EQ(assembler.frame().size(), frame.size());
}

TEST(ReplyAssembler, DiscardsBytesBeforeAReplyStart)
{
    // Noise with checksum-like markers must not end the frame early.
    Bytes stream{0x05, 0x16, 0xA5, 0x33, 0x41, 0x86};
    // A reply starts with a byte whose marker is 2. None of the noise bytes above has it, so
    // assembly begins here.
    const Bytes frame{0x32, 0x26, 0x14, 0x06, 0x54, 0x06, 0x24, 0x06, 0x95, 0x06};
    stream.insert(stream.end(), frame.begin(), frame.end());
    ReplyAssembler assembler;
    Reply reply;
    EXPECT_EQ(feed(assembler, stream, reply), FrameState::Valid);
    EXPECT_EQ(reply.replyLength, 3);
}

TEST(ReplyAssembler, ResynchronisesOnEveryReplyStart)
{
    // A broken frame (its checksum marker seen) followed by a good one.
    Bytes stream{0x32, 0x14, 0x05};
    // Code 34 is 0x22, so this frame opens with 0x22. It arrives where the broken frame still owes
    // its second checksum byte, and the start marker must win.
    const Bytes frame = buildReply(34, Bytes{5, 30, 14, 3, 17, 6, 9});
    stream.insert(stream.end(), frame.begin(), frame.end());
    ReplyAssembler assembler;
    Reply reply;
    EXPECT_EQ(feed(assembler, stream, reply), FrameState::Valid);
    EXPECT_EQ(reply.replyCode, 34);
    EXPECT_EQ(reply.replyLength, 7);
}

TEST(ReplyAssembler, ReportsAMalformedFrameAsInvalid)
{
    ReplyAssembler assembler;
    Reply reply;
    // The correct byte is 0x35. The frame is complete in form, so the answer must be Invalid
    // rather than a wait for more.
    EXPECT_EQ(feed(assembler, Bytes{0x32, 0x04, 0x06, 0x45, 0xC6}, reply), FrameState::Invalid);
}

TEST(ReplyAssembler, AnOverlongFrameStaysWithinItsBufferAndFails)
{
    // The stream holds 1 + 400 + 2 = 403 bytes. Bytes past the capacity must not be stored, yet
    // the assembler still has to come to an end instead of asking for more.
    Bytes stream{0x32};
    for (int i = 0; i < 200; ++i) {
        stream.push_back(0x14);
        stream.push_back(0x06);
    }
    stream.push_back(0x05);
    stream.push_back(0x06);
    ReplyAssembler assembler;
    Reply reply;
    EXPECT_EQ(feed(assembler, stream, reply), FrameState::Invalid);
    EXPECT_EQ(assembler.frame().size(), ReceiveCapacity);
}

}  // namespace
}  // namespace zenod
