// Link timings: frame coding, and whole LinkSessions through Qt Serial Port
// against the emulator on a pseudo-terminal.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <ctime>
#include <memory>
#include <sys/resource.h>

#include "controller_emulator.h"
#include "link/commands.h"
#include "link/frame.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "pty_server.h"

namespace {

using namespace zenod;
using namespace zenod::emulator;

class SilentPrompter : public Prompter {
public:
    Answer show(const Message&) override { return Answer::Ok; }
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A link to an emulated Controller on a pseudo-terminal.
struct Bench {
    explicit Bench(LineOptions line) : server(controller, line)
    {
        server.start();
        device = server.devicePath();
    }
    ControllerEmulator controller;
    PtyServer server;
    SerialTransport transport;
    SilentPrompter prompter;
    std::string device;
    Link link{transport, prompter, [this] { return device; }};
};

void prepareRead(Link& link, std::uint8_t code)
{
    auto& tx = link.transmitBuffer();
    beginRequest(tx, code);
    addNumber(tx, 1);
    addByte(tx, 0);
    endRequest(tx);
}

void BM_BuildWriteRegionFrame(benchmark::State& state)
{
    const std::vector<std::uint8_t> data(MaxRequestData, 0x5A);
    TransmitBuffer tx;
    for (auto _ : state) {
        beginRequest(tx, 8);
        addNumber(tx, 99960);
        for (std::uint8_t b : data)
            addByte(tx, b);
        endRequest(tx);
        benchmark::DoNotOptimize(tx.bytes.data());
    }
}
BENCHMARK(BM_BuildWriteRegionFrame);

void BM_AssembleAndParse40ByteReply(benchmark::State& state)
{
    const std::vector<std::uint8_t> frame = buildReply(21, std::vector<std::uint8_t>(40, 0xA5));
    ReplyAssembler assembler;
    Reply reply;
    for (auto _ : state) {
        assembler.reset();
        FrameState result = FrameState::NeedMore;
        for (std::uint8_t b : frame)
            result = assembler.push(b, reply);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_AssembleAndParse40ByteReply);

// One LinkSession per iteration; `code` 35 is Identify (10 reply bytes),
// 21 a 40-byte ReadRegion (84 reply bytes).
void BM_SessionOverPty(benchmark::State& state)
{
    Bench bench({});
    if (bench.link.openLink() != LinkOpenResult::Ready) {
        state.SkipWithError("the emulator did not answer");
        return;
    }
    const auto code = static_cast<std::uint8_t>(state.range(0));
    prepareRead(bench.link, code);
    for (auto _ : state) {
        if (bench.link.exchange() != LinkStatus::Ok) {
            state.SkipWithError("session failed");
            break;
        }
    }
}
BENCHMARK(BM_SessionOverPty)->Arg(CommandIdentify)->Arg(21)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(5)->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// 1000 sessions in a row; counters give the configurator thread's CPU time
// and the whole process's (emulator thread included) as shares of wall time.
void BM_ThousandSessionsCpuShare(benchmark::State& state)
{
    const bool paced = state.range(0) != 0;
    Bench bench({paced, std::chrono::microseconds{0}, {}});
    if (bench.link.openLink() != LinkOpenResult::Ready) {
        state.SkipWithError("the emulator did not answer");
        return;
    }
    prepareRead(bench.link, CommandIdentify);
    double cpu = 0, process = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = threadCpuSeconds();
        const double process0 = processCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i)
            bench.link.exchange();
        cpu += threadCpuSeconds() - cpu0;
        process += processCpuSeconds() - process0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["configurator_cpu_pct"] = 100.0 * cpu / wall;
    state.counters["process_cpu_pct"] = 100.0 * process / wall;
}
BENCHMARK(BM_ThousandSessionsCpuShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
