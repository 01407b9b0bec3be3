// The frame trace of a link against the emulated Controller in-process, in
// virtual time: every frame and the outcome of every attempt, one line each.

#include <regex>

#include "transfer_fixture.h"

namespace zenod::testing {
namespace {

class FrameTraceTest : public TransferTest {
protected:
    std::vector<std::string> lines;
    void SetUp() override
    {
        link.setTrace([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The lines with their time stamps, the reply bytes left out.
    std::vector<std::string> shapes() const
    {
        std::vector<std::string> result;
        for (const std::string& line : lines)
            result.push_back(line.substr(0, line.find(" < ") == std::string::npos ? line.size()
                                                                               : line.find(" < ") + 3));
        return result;
    }
};

struct RetryCase {
    const char* name;
    emulator::FaultKind fault;
    // The Identify session, reply bytes left out: a silent attempt ends at
    // its deadline (1000 ms), the next attempt follows at once.
    std::vector<std::string> expected;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class OneRetry : public FrameTraceTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(OneRetry, ShowsTheFailedAttemptTheRetryAndItsSuccess)
{
    controller.addFault({GetParam().fault, 1, 0});
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    EXPECT_EQ(shapes(), GetParam().expected);
    // A reply line holds its code and data bytes in hex.
    EXPECT_TRUE(std::regex_match(lines.at(lines.size() - 2), std::regex(R"(\d+ < 23( [0-9A-F]{2})+)"))) << lines.at(lines.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OneRetry,
    ::testing::Values(
        RetryCase{"Silence", emulator::FaultKind::Silence,
                  {"0 > 23 #1 00", "1000 = timeout, retry", "1000 > 23 #1 00", "1000 < ", "1000 = ok"}},
        RetryCase{"BadChecksum", emulator::FaultKind::BadChecksum,
                  {"0 > 23 #1 00", "0 < ", "0 = bad checksum, retry", "0 > 23 #1 00", "0 < ", "0 = ok"}},
        RetryCase{"Busy", emulator::FaultKind::Busy,
                  {"0 > 23 #1 00", "0 < ", "0 = busy, retry", "0 > 23 #1 00", "0 < ", "0 = ok"}}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTraceTest, AWriteFrameShowsItsCodeNumberAndDataBytes)
{
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    lines.clear();
    const ImageBytes image{0x0A, 0xFF, 0x00};
    ASSERT_EQ(transfer.sendImage(2, image), LinkStatus::Ok);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0 > 02 #1 0A FF 00");
    EXPECT_EQ(lines[2], "0 = ok");
}

TEST_F(FrameTraceTest, SixSilentAttemptsEndWithoutARetry)
{
    controller.addFault({emulator::FaultKind::Silence, -1, 0});
    EXPECT_EQ(link.openLink(), LinkOpenResult::Failed);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1].substr(lines[1].find(' ')), " = timeout, retry");
    EXPECT_EQ(lines.back().substr(lines.back().find(' ')), " = timeout");
}

}  // namespace
}  // namespace zenod::testing
