// The configuration write and read through Qt Serial Port against an
// emulated Controller that misbehaves at chosen requests: late answers that
// also meet their retry, busy answers after them, noise before and inside
// answers, cut and short answers, malformed answers for ever. Each case runs
// on an unpaced line and at the real 57600 baud. A transfer either ends Done
// with exactly the right bytes, or fails with its message and leaves the
// project and the image files as they were.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "link/configuration_transfer.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "pty_server.h"
#include "support/scripted_prompter.h"
#include "support/link_failure_text.h"

namespace zenod {
namespace {

using namespace emulator;
using zenod::testing::ScriptedPrompter;
using zenod::testing::TempFolder;

enum class Command { Write, Read };

// Request numbers count every request the Controller answers, retries
// included: 1 is Identify. In the example's write, requests 2-6 carry the
// calendar programs, 7-13 the channel map; in its read, 15 asks for the
// ТВП region (code 23).
struct LineFaultCase {
    std::string name;
    Command command;
    std::vector<FaultRule> faults;
    std::string message;  // empty: the transfer succeeds
};

void PrintTo(const LineFaultCase& c, std::ostream* os) { *os << c.name; }

FaultRule at(FaultKind kind, int request, int count = 1) { return {kind, count, request - 1}; }

class LineFault : public ::testing::TestWithParam<std::tuple<LineFaultCase, bool>> {
protected:
    const LineFaultCase& faultCase() const { return std::get<0>(GetParam()); }
    bool paced() const { return std::get<1>(GetParam()); }

    TempFolder programDir{"line-fault"};
    ControllerEmulator controller;
    ScriptedPrompter prompter;
    Document document;
};

TEST_P(LineFault, EndsRightOrFailsWithItsMessage)
{
    const LineFaultCase& c = faultCase();
    const Configuration crossroads = examples::buildCrossroads();
    const EncodedImages images = encodeImages(crossroads);
    if (c.command == Command::Read) {
        for (const auto& [name, bytes] : images.files)
            controller.setRegionImage(static_cast<std::uint8_t>(findImageFile(name)->writeCode), bytes);
        document.project.config = Configuration::startValues();
    } else {
        document.project.config = crossroads;
    }
    for (const FaultRule& rule : c.faults)
        controller.addFault(rule);
    const Configuration before = document.project.config;

    PtyServer server(controller, LineOptions{paced(), {}, {}});
    ASSERT_TRUE(server.ready()) << server.error();
    server.start();
    const std::string device = server.devicePath();
    SerialTransport transport;
    Link link(transport, prompter, [&] { return device; });
    ConfigurationTransfer transfer(document, prompter, programDir.path(), link, {}, plainWriteOptions());

    const TransferResult result =
        c.command == Command::Write ? transfer.writeConfiguration() : transfer.readConfiguration();
    server.stop();

    if (c.message.empty()) {
        ASSERT_EQ(result, TransferResult::Done);
        EXPECT_TRUE(prompter.shown.empty());
        if (c.command == Command::Write) {
            for (const ImageRegion& region : ImageRegions)
                EXPECT_EQ(server.withEmulator([&](ControllerEmulator& e) { return e.regionImage(region.writeCode); }),
                          images.files.at(std::string(region.fileName)))
                    << region.fileName;
        } else {
            EXPECT_EQ(document.project.config, decodeImageSet(images.files));
            EXPECT_EQ(readImageFiles(programDir.path()).files, images.files);
        }
    } else {
        EXPECT_EQ(result, TransferResult::LinkFailed);
        ASSERT_EQ(prompter.shown.size(), 1u);
        // A write adds below the line's message what the Controller may now hold.
        const std::string lineText = testing_support::onPort(c.message, device);
        EXPECT_EQ(prompter.shown[0].text,
                  c.command == Command::Write ? lineText + "\n\n" + std::string(PartlyWrittenText) + "\n" +
                                                    std::string(DoNotLeaveText)
                                              : lineText);
        EXPECT_EQ(document.project.config, before);
        if (c.command == Command::Read) {
            EXPECT_TRUE(readImageFiles(programDir.path()).files.empty());
        }
    }
    EXPECT_FALSE(transport.isOpen());
}

const std::vector<LineFaultCase> Cases{
    {"WriteLateIdentify", Command::Write, {at(FaultKind::Late, 1)}, ""},
    {"WriteLateFrame", Command::Write, {at(FaultKind::Late, 3)}, ""},
    {"WriteLateThenBusy", Command::Write, {at(FaultKind::Late, 9), at(FaultKind::Busy, 13)}, ""},
    {"WriteLateTwiceInARow", Command::Write, {at(FaultKind::Late, 5), at(FaultKind::Late, 7)}, ""},
    {"WriteFrameNoise", Command::Write, {at(FaultKind::FrameNoise, 6)}, ""},
    {"WriteNoiseBefore", Command::Write, {at(FaultKind::Garbage, 4)}, ""},
    {"WriteStrayByteInside", Command::Write, {at(FaultKind::Inside, 8)}, ""},
    {"WriteMalformedForEver", Command::Write, {at(FaultKind::BadChecksum, 6, -1)}, BadReplyText},
    {"ReadLateIdentify", Command::Read, {at(FaultKind::Late, 1)}, ""},
    {"ReadLateChunk", Command::Read, {at(FaultKind::Late, 9)}, ""},
    {"ReadLateThenBusy", Command::Read, {at(FaultKind::Late, 17), at(FaultKind::Busy, 21)}, ""},
    {"ReadFrameNoise", Command::Read, {at(FaultKind::FrameNoise, 7)}, ""},
    {"ReadStrayByteInside", Command::Read, {at(FaultKind::Inside, 12)}, ""},
    {"ReadCutAnswer", Command::Read, {at(FaultKind::Cut, 18)}, ""},
    {"ReadShortTvpsOnce", Command::Read, {at(FaultKind::Short, 15)}, ""},
    {"ReadShortTvpsAlways", Command::Read, {at(FaultKind::Short, 15, MaxAttempts)}, BadReplyText},
    {"ReadMalformedForEver", Command::Read, {at(FaultKind::BadChecksum, 10, -1)}, BadReplyText},
};

INSTANTIATE_TEST_SUITE_P(
    Faults, LineFault, ::testing::Combine(::testing::ValuesIn(Cases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<LineFaultCase, bool>>& info) {
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "Paced" : "Unpaced");
    });

}  // namespace
}  // namespace zenod
