/*
 * Pins down the project file byte by byte, in memory and without touching the disk. A file is a
 * header line, a version byte, two delay lines, tables of fixed size and then the plan up to the
 * end. serializeProject is held against offsets and bytes worked out here, and parseProject
 * against its output, whole, cut off or altered. As the delay lines vary in length, table offsets
 * count from the first Calendar byte and the start of the tables is added to them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "project/project_format.h"
#include "project_test_support.h"

using namespace zenod;
using zenod::testing::textBytes;

namespace {

// 16 bytes of header with its CR LF, 1 of version and 3 for each "0" line give 23.
constexpr std::size_t DefaultTablesStart = 23;  // header line, version, "0\r\n", "0\r\n"
// 23 + 427801 bytes of tables.
constexpr std::size_t EmptyProjectSize = 427'824;

// Every element of every table set from a fixed random sequence, so that a
// byte stored in the wrong place cannot go unnoticed.
Configuration scrambledConfiguration(unsigned seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same raw numbers on every
    // platform.
    std::mt19937 random(seed);
    // Keeps the low 8 bits. The values ignore what the fields mean, so the round trip holds only
    // if the format stores them unchecked.
    auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    Configuration c{};
    for (auto& day : c.calendar)
        for (auto& entry : day)
            for (auto& v : entry)
                v = byte();
    for (int d = 0; d < DirectionCount; ++d) {
        c.directionMarks[d] = byte();
        c.directionKind[d] = byte();
        for (int cell = 0; cell < CellCount; ++cell) {
            c.directionChannels[d][cell] = byte();
            c.directionControl[d][cell] = byte();
        }
    }
    c.channelCount = byte();
    for (auto& program : c.stepTable)
        for (auto& step : program)
            for (auto& field : step)
                field = static_cast<std::int32_t>(random());
    for (auto& program : c.stepSignals)
        for (auto& step : program)
            for (auto& v : step)
                v = byte();
    // The delays are lines of text, not table bytes. With these two the tables start at 17 + 4 + 5
    // = 26.
    c.tvp1Delay = "17";
    c.tvp2Delay = "300";
    return c;
}

// Puts four bytes together, lowest first: 70 11 01 00 gives 0x00011170 = 70000. Each byte is
// widened to unsigned before the shift, so a top byte of 0x80 or more cannot overflow an int. at()
// throws when the offset runs past the end.
std::int32_t int32At(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Offset of a step's field from the first Calendar byte: programs, then steps, then fields of 4
// bytes. Field (2, 7, 4) lies ((2 * 321 + 7) * 5 + 4) * 4 = 12996 bytes into the step table.
std::size_t stepFieldOffset(int p, int s, int f)
{
    return StepTableOffset + ((static_cast<std::size_t>(p) * StepCount + s) * StepFieldCount + f) * 4;
}

// The same order for the signals, at one byte per direction: (3, 4, 5) lies (3 * 321 + 4) * 63 + 5
// = 60926 bytes into their table.
std::size_t stepSignalOffset(int p, int s, int d)
{
    return StepSignalOffset + (static_cast<std::size_t>(p) * StepCount + s) * DirectionCount + d;
}

}  // namespace

TEST(ProjectLayout, EmptyProjectHasTheDocumentedSizeAndFrame)
{
    Configuration c = Configuration::startValues();
    // Marks the last signal of all, so that file.back() below shows the tables end with it and an
    // empty plan adds nothing.
    c.stepSignals[15][320][62] = 0xA7;
    const Bytes file = serializeProject(c, {});

    ASSERT_EQ(file.size(), EmptyProjectSize);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 23), textBytes("wersia 1.00 DK\r\n\x02" "0\r\n0\r\n"));
    EXPECT_EQ(projectTablesOffset("0", "0"), DefaultTablesStart);
    EXPECT_EQ(file[DefaultTablesStart], EmptyEntry);                        // first Calendar byte
    EXPECT_EQ(file[DefaultTablesStart + ChannelCountOffset], 64);
    EXPECT_EQ(file.back(), 0xA7);                                           // StepSignals[15][320][62]
    EXPECT_EQ(ProjectTableBytes, 427'801u);
}

// Where each element lands, counted from the first Calendar byte.
TEST(ProjectLayout, EveryTableElementLandsAtItsOffset)
{
    // One change to a zeroed configuration, and the bytes it must leave at an offset counted from
    // the first Calendar byte.
    struct Case {
        const char* name;
        std::function<void(Configuration&)> set;
        std::size_t offset;
        Bytes expected;
    };
    // Calendar[1][2][1] shows the order day, entry, field: (24 + 2) * 3 + 1 = 79. A direction
    // takes 16 bytes: marks, kind and then seven pairs of channel and control, which is why
    // Channels[5][3] and Control[5][3] are neighbours. The cases at the end of a table are tied to
    // the start of the next one, so a gap or an overlap between tables fails as well.
    const std::vector<Case> cases = {
        {"Calendar[0][0][0]", [](auto& c) { c.calendar[0][0][0] = 0x11; }, 0, {0x11}},
        {"Calendar[1][2][1]", [](auto& c) { c.calendar[1][2][1] = 0x12; }, (1 * 24 + 2) * 3 + 1, {0x12}},
        {"Calendar[6][23][2]", [](auto& c) { c.calendar[6][23][2] = 0x13; }, 503, {0x13}},
        {"DirectionMarks[5]", [](auto& c) { c.directionMarks[5] = 0x21; }, DirectionTableOffset + 5 * 16, {0x21}},
        {"DirectionKind[5]", [](auto& c) { c.directionKind[5] = 0x22; }, DirectionTableOffset + 5 * 16 + 1, {0x22}},
        {"DirectionChannels[5][3]", [](auto& c) { c.directionChannels[5][3] = 0x23; },
         DirectionTableOffset + 5 * 16 + 2 + 3 * 2, {0x23}},
        {"DirectionControl[5][3]", [](auto& c) { c.directionControl[5][3] = 0x24; },
         DirectionTableOffset + 5 * 16 + 3 + 3 * 2, {0x24}},
        {"DirectionControl[62][6]", [](auto& c) { c.directionControl[62][6] = 0x25; }, ChannelCountOffset - 1, {0x25}},
        {"ChannelCount", [](auto& c) { c.channelCount = 0x31; }, ChannelCountOffset, {0x31}},
        {"StepTable[0][0][0]", [](auto& c) { c.stepTable[0][0][0] = 0x01020304; }, StepTableOffset,
         {0x04, 0x03, 0x02, 0x01}},
        {"StepTable[2][7][4] = -1", [](auto& c) { c.stepTable[2][7][4] = -1; }, stepFieldOffset(2, 7, 4),
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"StepTable[9][100][2] = 70000", [](auto& c) { c.stepTable[9][100][2] = 70000; },
         stepFieldOffset(9, 100, 2), {0x70, 0x11, 0x01, 0x00}},
        {"StepTable[15][320][4]", [](auto& c) { c.stepTable[15][320][4] = INT32_MIN; }, StepSignalOffset - 4,
         {0x00, 0x00, 0x00, 0x80}},
        {"StepSignals[0][0][0]", [](auto& c) { c.stepSignals[0][0][0] = 0x41; }, StepSignalOffset, {0x41}},
        {"StepSignals[3][4][5]", [](auto& c) { c.stepSignals[3][4][5] = 0x42; }, stepSignalOffset(3, 4, 5), {0x42}},
        {"StepSignals[15][320][62]", [](auto& c) { c.stepSignals[15][320][62] = 0x43; }, ProjectTableBytes - 1,
         {0x43}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Zeroed, not startValues(), whose own non-zero bytes would spoil the count below. The
        // delays must be "0" for the tables to start at DefaultTablesStart.
        Configuration c{};
        c.tvp1Delay = "0";
        c.tvp2Delay = "0";
        test.set(c);
        const Bytes file = serializeProject(c, {});
        ASSERT_EQ(file.size(), EmptyProjectSize);
        const std::size_t at = DefaultTablesStart + test.offset;
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + test.expected.size()), test.expected);
        // Nothing else in the tables is non-zero.
        const auto nonZero = std::count_if(file.begin() + DefaultTablesStart, file.end(), [](auto b) { return b; });
        // Counts the non-zero bytes on both sides: 70000 is stored as 70 11 01 00, so three are
        // allowed. A second copy elsewhere would raise the count.
        EXPECT_EQ(nonZero, std::count_if(test.expected.begin(), test.expected.end(), [](auto b) { return b; }));
    }
}

TEST(ProjectLayout, ScrambledConfigurationAndPlanRoundTripExactly)
{
    const Configuration c = scrambledConfiguration(7);
    // Holds a zero byte, a CR LF and a CR at the very end: the plan must come back as raw bytes,
    // with nothing read as a line end or trimmed. It has no length field; it is what follows the
    // tables.
    const Bytes plan = {0x00, 0x0D, 0x0A, 0xFF, 'i', 'm', 'i', 't', 0x0D};
    const Bytes file = serializeProject(c, plan);

    const std::size_t tables = projectTablesOffset(c.tvp1Delay, c.tvp2Delay);
    ASSERT_EQ(file.size(), tables + ProjectTableBytes + plan.size());
    EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(plan.size()), file.end()), plan);
    EXPECT_EQ(file[tables + ProjectTableBytes - 1], c.stepSignals[15][320][62]);
    // Reads one number straight from the bytes, so an error that writer and reader share could not
    // hide in the round trip.
    EXPECT_EQ(int32At(file, tables + stepFieldOffset(4, 200, 3)), c.stepTable[4][200][3]);

    const ParsedProject parsed = parseProject(file);
    ASSERT_EQ(parsed.status, ParseStatus::Ok);
    EXPECT_FALSE(parsed.truncated);
    EXPECT_TRUE(parsed.config == c);
    EXPECT_EQ(parsed.planBytes, plan);
    EXPECT_EQ(serializeProject(parsed.config, parsed.planBytes), file);
}

TEST(ProjectLayout, DelayLinesAreStoredExactlyAsTyped)
{
    struct Case {
        std::string tvp1, tvp2;
        std::string lines;  // the bytes between the version byte and the tables
    };
    // The delays are text, not numbers: the zero in "017" stays, and an empty field gives an empty
    // line.
    const std::vector<Case> cases = {
        {"0", "0", "0\r\n0\r\n"},
        {"", "", "\r\n\r\n"},
        {"", "5", "\r\n5\r\n"},
        {"300", "017", "300\r\n017\r\n"},
        {"12 x\xC0", "9", "12 x\xC0\r\n9\r\n"},  // whatever the field held, Windows-1251 bytes
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lines);
        Configuration c = Configuration::startValues();
        c.tvp1Delay = test.tvp1;
        c.tvp2Delay = test.tvp2;
        const Bytes file = serializeProject(c, {});
        // 17 skips the 16 bytes of the header line and the version byte.
        EXPECT_EQ(Bytes(file.begin() + 17, file.begin() + 17 + static_cast<std::ptrdiff_t>(test.lines.size())),
                  textBytes(test.lines));
        // Takes off the 6 bytes of the two "0" lines and adds the real ones: "300" and "017" need
        // 10, which gives 427828.
        EXPECT_EQ(file.size(), EmptyProjectSize - 6 + test.lines.size());
        const ParsedProject parsed = parseProject(file);
        ASSERT_EQ(parsed.status, ParseStatus::Ok);
        EXPECT_EQ(parsed.config.tvp1Delay, test.tvp1);
        EXPECT_EQ(parsed.config.tvp2Delay, test.tvp2);
        // Would differ if the reader took the tables to start at the wrong byte.
        EXPECT_EQ(parsed.config.calendar, c.calendar);
        EXPECT_FALSE(parsed.truncated);
    }
}

TEST(ProjectLayout, LineBreakInsideADelayTextIsCutSoTheTablesStayInPlace)
{
    Configuration c = scrambledConfiguration(3);
    // Written as it is, this would make two lines: "99" would be read as the second delay and the
    // real one as table bytes. The text is cut at its first line break.
    c.tvp1Delay = "12\r\n99";
    c.tvp2Delay = "4\n";
    const ParsedProject parsed = parseProject(serializeProject(c, {}));
    ASSERT_EQ(parsed.status, ParseStatus::Ok);
    EXPECT_EQ(parsed.config.tvp1Delay, "12");
    EXPECT_EQ(parsed.config.tvp2Delay, "4");
    EXPECT_EQ(parsed.config.stepTable, c.stepTable);
    EXPECT_EQ(parsed.config.stepSignals, c.stepSignals);
}

TEST(ProjectLayout, ReaderAcceptsLinesEndedByCrOrLfAlone)
{
    const Configuration c = scrambledConfiguration(11);
    const Bytes whole = serializeProject(c, {});
    // With an empty plan the tables are the last ProjectTableBytes of the file.
    const Bytes tables(whole.end() - ProjectTableBytes, whole.end());
    for (const std::string ending : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(ending == "\r" ? "CR" : ending == "\n" ? "LF" : "CR LF");
        // Built by hand, as the writer ends its lines with CR LF. The same ending is used for the
        // header and both delay lines.
        Bytes file = textBytes("wersia 1.00 DK" + ending + "\x02" "17" + ending + "300" + ending);
        file.insert(file.end(), tables.begin(), tables.end());
        const ParsedProject parsed = parseProject(file);
        ASSERT_EQ(parsed.status, ParseStatus::Ok);
        EXPECT_TRUE(parsed.config == c);
        EXPECT_FALSE(parsed.truncated);
    }
}

TEST(ProjectLayout, WrongHeaderVersionOrTooShortIsRejected)
{
    const Bytes good = serializeProject(Configuration::startValues(), {});
    // Changes one byte in a copy of a good file, so the rest of it cannot be the reason for the
    // refusal.
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The header must match to the letter, with no blank added and no line before it. Byte 16 is
    // the version and must be the number 2, not the character '2'. A file that ends before this
    // byte is refused, whereas one that ends right after it counts as cut off and is read.
    const std::vector<Case> cases = {
        {"first letter upper case", withByte(0, 'W')},
        {"header in upper case", [&] {
             Bytes b = good;
             const std::string upper = "WERSIA 1.00 DK";
             std::copy(upper.begin(), upper.end(), b.begin());
             return b;
         }()},
        {"other version number in the header", withByte(12, '1')},
        {"version byte 1", withByte(16, 1)},
        {"version byte 3", withByte(16, 3)},
        {"version byte '2' as text", withByte(16, '2')},
        {"trailing blank in the header line", textBytes("wersia 1.00 DK \r\n\x02" "0\r\n0\r\n")},
        {"empty file", {}},
        {"half a header", textBytes("wersia 1.")},
        {"header without line end", textBytes("wersia 1.00 DK")},
        {"header without version byte", textBytes("wersia 1.00 DK\r\n")},
        {"blank line first", textBytes("\r\nwersia 1.00 DK\r\n\x02")},
        {"a plan file instead of a project", Bytes(100, 0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(parseProject(test.bytes).status, ParseStatus::BadFormat);
    }
}

TEST(ProjectLayout, CutOffFileKeepsWhatIsThereAndZeroesTheRest)
{
    Configuration c = scrambledConfiguration(5);
    c.tvp1Delay = "0";
    c.tvp2Delay = "0";
    // A known number whose bytes 04 03 02 01 all differ, for the cut in its middle.
    c.stepTable[1][2][3] = 0x01020304;
    const Bytes full = serializeProject(c, textBytes("plan"));
    const std::size_t tables = DefaultTablesStart;
    const std::size_t fieldAt = tables + stepFieldOffset(1, 2, 3);

    struct Case {
        const char* name;
        std::size_t length;
    };
    // 17 bytes is the shortest start that is still accepted. From there the cuts go through the
    // delay lines and each part of the tables, up to one byte before their end.
    const std::vector<Case> cases = {
        {"after the version byte", 17},
        {"inside the first delay line", 18},
        {"before the tables", tables},
        {"inside the Calendar", tables + 100},
        {"inside the directions", tables + DirectionTableOffset + 37},
        {"two bytes into a StepTable number", fieldAt + 2},
        {"inside StepSignals", tables + StepSignalOffset + 5000},
        {"one byte short", tables + ProjectTableBytes - 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A view of the front part; full must outlive it.
        const ParsedProject parsed = parseProject(ByteView(full).first(test.length));
        ASSERT_EQ(parsed.status, ParseStatus::Ok);
        EXPECT_TRUE(parsed.truncated);
        EXPECT_TRUE(parsed.planBytes.empty());
        // Serializing the result gives the cut-off bytes followed by zeros.
        const Bytes again = serializeProject(parsed.config, {});
        // Both delay lines are complete here, so the new file has its tables at the same place and
        // can be compared from the first byte.
        if (test.length >= tables) {
            ASSERT_EQ(again.size(), tables + ProjectTableBytes);
            EXPECT_TRUE(std::equal(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(test.length),
                                   again.begin()));
            EXPECT_TRUE(std::all_of(again.begin() + static_cast<std::ptrdiff_t>(test.length), again.end(),
                                    [](std::uint8_t b) { return b == 0; }));
        } else {
            // The cut hit the delay lines, so their length may have changed. The tables are
            // therefore counted from the end, and all of them must be zero.
            EXPECT_TRUE(std::all_of(again.end() - ProjectTableBytes, again.end(), [](std::uint8_t b) { return b == 0; }));
        }
    }
    // The number cut after two of its bytes keeps those two.
    EXPECT_EQ(parseProject(ByteView(full).first(fieldAt + 2)).config.stepTable[1][2][3], 0x0304);
    // 18 bytes end after the first "0" with no line end: the digit is kept, and the second delay
    // is empty.
    EXPECT_EQ(parseProject(ByteView(full).first(18)).config.tvp1Delay, "0");
    EXPECT_EQ(parseProject(ByteView(full).first(18)).config.tvp2Delay, "");

    // Ending exactly after the tables is a complete file with an empty plan, not a cut-off one.
    const ParsedProject complete = parseProject(ByteView(full).first(tables + ProjectTableBytes));
    EXPECT_FALSE(complete.truncated);
    EXPECT_TRUE(complete.config == c);
}

TEST(ProjectLayout, ParsingIntoAUsedResultLeavesNothingOfTheEarlierFile)
{
    Configuration first = scrambledConfiguration(7);
    first.tvp1Delay = "17";
    const Bytes firstFile = serializeProject(first, textBytes("first plan"));
    const Bytes second = serializeProject(scrambledConfiguration(8), {});
    // Ends shortly after the signals begin, so nearly all of them have to be zeroed by the parser.
    const ByteView cut = ByteView(second).first(DefaultTablesStart + StepSignalOffset + 10);

    ParsedProject reused;
    for (const ByteView bytes : {ByteView(second), cut}) {
        // Fills the result with the first file again in each round. Its plan would show through
        // the second file, which has none, and its signals through the cut one.
        parseProject(firstFile, reused);
        parseProject(bytes, reused);
        const ParsedProject fresh = parseProject(bytes);
        EXPECT_EQ(reused.status, fresh.status);
        EXPECT_EQ(reused.truncated, fresh.truncated);
        EXPECT_EQ(reused.planBytes, fresh.planBytes);
        EXPECT_TRUE(reused.config == fresh.config);
    }
}

TEST(ProjectLayout, NewProjectConfigurationKeepsOnlyTheChannelCount)
{
    Configuration expected = Configuration::startValues();
    // The start value is 64, so 24 must come from the argument.
    expected.channelCount = 24;
    EXPECT_TRUE(newProjectConfiguration(24) == expected);
}
