// zenod-cli info against the emulator on a pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>

#include <ostream>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

#include "controller_emulator.h"
#include "link/link_status.h"
#include "pty_server.h"

namespace zenod {
namespace {

using namespace emulator;

struct InfoCase {
    std::string name;
    Identity identity;
    std::optional<FaultRule> fault;
    bool absentDevice;
    int exitCode;
    std::string out;
    std::string err;  // empty: nothing at all on standard error
    // This counts the well-formed requests with code 35 that reached the emulator, so it shows
    // retries as well as first attempts: the plain success takes 2, and one busy reply makes it 3.
    int identifyRequests;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class CliInfo : public testing::TestWithParam<InfoCase> {};

TEST_P(CliInfo, PrintsTheControllerOrFails)
{
    const InfoCase& c = GetParam();
    ControllerEmulator controller(c.identity);
    if (c.fault)
        controller.addFault(*c.fault);
    PtyServer server(controller);
    ASSERT_TRUE(server.ready()) << server.error();
    server.start();

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A ZENOD_PORT set in the shell that runs the tests must not reach the child process; the port
    // under test comes from --port.
    environment.remove("ZENOD_PORT");
    cli.setProcessEnvironment(environment);
    const QString device = c.absentDevice ? QStringLiteral("/dev/pts/zenod-absent")
                                          : QString::fromStdString(server.devicePath());
    cli.start(QStringLiteral(ZENOD_CLI), {"info", "--port", device});
    ASSERT_TRUE(cli.waitForFinished(static_cast<int>(std::chrono::milliseconds{30'000}.count())));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), c.exitCode);
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), c.out);
    const std::string err = cli.readAllStandardError().toStdString();
    // Searching for an empty string succeeds at position 0 of any text, so the "nothing printed"
    // case needs an equality check of its own.
    if (c.err.empty())
        EXPECT_EQ(err, "");
    else
        EXPECT_NE(err.find(c.err), std::string::npos) << err;

    // The count is taken after the child has ended and the server is stopped, so no further
    // request can arrive while the frames are being counted.
    server.stop();
    const int identify = server.withEmulator([](ControllerEmulator& e) {
        int count = 0;
        for (const ReceivedFrame& frame : e.receivedFrames())
            count += frame.wellFormed && frame.code == 35 ? 1 : 0;
        return count;
    });
    EXPECT_EQ(identify, c.identifyRequests);
}

const std::string InfoText = "Название ДК........... Зенод\nМодель.................. 7\n"
                             "Микропрограмма....... 12\nКласс совместимости.. 2\n";

// The request counts tell where each run ends: an accepted identity is asked for twice, class 3 is
// refused after the first answer, and a checksum fault without limit uses up six requests. With
// the absent device nothing reaches the emulator, so its count is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliInfo,
    testing::Values(
        InfoCase{"Answers", {7, 12, 2}, std::nullopt, false, 0, InfoText, "", 2},
        InfoCase{"BusyOnceStillAnswers", {7, 12, 2}, FaultRule{FaultKind::Busy, 1, 1}, false, 0, InfoText, "", 3},
        InfoCase{"OtherClass", {1, 5, 3}, std::nullopt, false, 1, "", IncompatibleText, 1},
        InfoCase{"MalformedRepliesAreReported", {}, FaultRule{FaultKind::BadChecksum, -1, 0}, false, 1, "",
                 "ДК отвечает с ошибками.", 6},
        InfoCase{"NoDevice", {}, std::nullopt, true, 1, "", "Конфигуратор не видит соединительного кабеля.", 0}),
    [](const testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zenod
