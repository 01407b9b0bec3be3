// The whole write and the whole read of a configuration through Qt Serial
// Port, with the emulated Controller on a pseudo-terminal sending at the
// line's real speed (57600 baud, 10 bits a byte: 5760 bytes a second).
// For the example project and for the largest configuration that fits
// (63 directions, 1491 step records: 99 966 bytes of external memory).
//
// Counters: wire_bytes (both directions), wire_s (wire_bytes / 5760) and
// ratio = time / wire_s. Target: ratio at most 1.10.
//
// BM_Transfer's "usb" argument is the emulator's line: 1, the bytes reach the
// port once per millisecond, as through a USB adapter (a reply waits for the
// end of the USB frame its last byte falls in: the 84 bytes of a ReadRegion
// reply, 14.58 ms on the line, arrive after 15 ms, which alone puts the
// largest read at 1.025 of its wire time); 0, each byte as its last bit
// arrives, as on a built-in serial port.
//
// BM_WriteSafeguard: the write of the example or of the largest
// configuration with the read-back verify or the backup before it, less the
// plain write: extra_s and the wire time of the extra bytes; ratio =
// extra_s / extra wire_s. Target: at most 1.10 each.
//
// BM_ReadJournal: "Читать журнал" (Identify, the head and 50 blocks of 36
// bytes) against the paced emulator; ratio as above. Target: at most 1.10.
//
// BM_LateAnswer: the example's write with one answer 1.2 s late (it meets
// the retry, which is answered too). extra_s = time - wire_s: the late
// answer's own wait plus the time the link lets the line settle before the
// next request.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>

#include "checker/checker.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "link/configuration_transfer.h"
#include "link/controller_commands.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "pty_server.h"

namespace {

using namespace zenod;
using namespace zenod::emulator;

constexpr double LineBytesPerSecond = 57600.0 / 10.0;

class SilentPrompter : public Prompter {
public:
    Answer show(const Message&) override { return Answer::Ok; }
};

// Counts the bytes the link puts on the wire and takes off it.
class CountingTransport : public LinkTransport {
public:
    explicit CountingTransport(LinkTransport& inner) : inner_(inner) {}
    bool open(const std::string& device) override { return inner_.open(device); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    bool discardInput() override { return inner_.discardInput(); }
    bool send(std::span<const std::uint8_t> bytes) override
    {
        bytes_ += bytes.size();
        return inner_.send(bytes);
    }
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        const std::size_t before = into.size();
        const ReceiveResult result = inner_.receive(into, deadline);
        bytes_ += into.size() - before;
        return result;
    }
    LinkTime now() const override { return inner_.now(); }

    std::size_t bytes() const { return bytes_; }
    void reset() { bytes_ = 0; }

private:
    LinkTransport& inner_;
    std::size_t bytes_ = 0;
};

Configuration largestThatFits()
{
    Configuration c = testing::transports(DirectionCount);
    testing::fillSteps(c, 1491);
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

LineOptions pacedLine(bool usbFrames)
{
    LineOptions line;
    line.paced = true;
    line.usbFrames = usbFrames;
    return line;
}

struct Bench {
    explicit Bench(const Configuration& config, bool usbFrames = true) : server(controller, pacedLine(usbFrames))
    {
        server.start();
        device = server.devicePath();
        document.project.config = config;
    }
    testing::TempFolder folder{"transfer-bench"};
    ControllerEmulator controller;
    PtyServer server;
    std::string device;
    SerialTransport serial;
    CountingTransport transport{serial};
    SilentPrompter prompter;
    Link link{transport, prompter, [this] { return device; }};
    Document document;
    ConfigurationTransfer transfer{document, prompter, folder.path(), link, {}, plainWriteOptions()};
};

enum Which { Crossroads = 0, Largest = 1 };
enum Direction { Write = 0, Read = 1 };

void BM_Transfer(benchmark::State& state)
{
    const Configuration config = state.range(0) == Crossroads ? examples::buildCrossroads() : largestThatFits();
    if (!checkConfiguration(config).passed() || !encodeImages(config).fitsController()) {
        state.SkipWithError("the configuration must pass the checker and fit");
        return;
    }
    Bench bench(config, state.range(2) != 0);
    const bool reading = state.range(1) == Read;
    if (reading && bench.transfer.writeConfiguration() != TransferResult::Done) {
        state.SkipWithError("the write before the read failed");
        return;
    }
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bench.transport.reset();
        const auto start = std::chrono::steady_clock::now();
        const TransferResult result =
            reading ? bench.transfer.readConfiguration() : bench.transfer.writeConfiguration();
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != TransferResult::Done) {
            state.SkipWithError("the transfer failed");
            return;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        bytes += bench.transport.bytes();
    }
    const double wireSeconds = static_cast<double>(bytes) / LineBytesPerSecond;
    state.counters["wire_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["wire_s"] = wireSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / wireSeconds;
}
BENCHMARK(BM_Transfer)
    ->ArgNames({"largest", "read", "usb"})
    ->Args({Crossroads, Write, 1})
    ->Args({Crossroads, Read, 1})
    ->Args({Largest, Write, 1})
    ->Args({Largest, Read, 1})
    ->Args({Largest, Write, 0})
    ->Args({Largest, Read, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

enum Safeguard { Verify = 0, Backup = 1 };

// One timed write; false when it failed.
bool timedWrite(Bench& bench, double& seconds, std::size_t& bytes)
{
    bench.transport.reset();
    const auto start = std::chrono::steady_clock::now();
    const bool done = bench.transfer.writeConfiguration() == TransferResult::Done;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes = bench.transport.bytes();
    return done;
}

void BM_WriteSafeguard(benchmark::State& state)
{
    Bench bench(state.range(1) == Crossroads ? examples::buildCrossroads() : largestThatFits());
    TransferOptions options = plainWriteOptions();
    (state.range(0) == Verify ? options.verifyAfterWrite : options.backupBeforeWrite) = true;
    double plainSeconds = 0;
    std::size_t plainBytes = 0;
    // The first write also gives the backup a configuration to read.
    if (!timedWrite(bench, plainSeconds, plainBytes)) {
        state.SkipWithError("the plain write failed");
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        std::size_t bytes = 0;
        bench.transfer.setOptions(plainWriteOptions());
        if (!timedWrite(bench, plainSeconds, plainBytes)) {
            state.SkipWithError("the plain write failed");
            return;
        }
        bench.transfer.setOptions(options);
        if (!timedWrite(bench, seconds, bytes)) {
            state.SkipWithError("the guarded write failed");
            return;
        }
        const double extraSeconds = seconds - plainSeconds;
        const double extraWire = static_cast<double>(bytes - plainBytes) / LineBytesPerSecond;
        state.SetIterationTime(extraSeconds);
        state.counters["extra_bytes"] = static_cast<double>(bytes - plainBytes);
        state.counters["extra_s"] = extraSeconds;
        state.counters["wire_s"] = extraWire;
        state.counters["ratio"] = extraSeconds / extraWire;
    }
}
BENCHMARK(BM_WriteSafeguard)
    ->ArgNames({"backup", "largest"})
    ->Args({Verify, Crossroads})
    ->Args({Backup, Crossroads})
    ->Args({Verify, Largest})
    ->Args({Backup, Largest})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

class NoPasswords : public ServicePasswordStore {
public:
    bool matches(ServiceOperation, std::string_view) const override { return false; }
};

void BM_ReadJournal(benchmark::State& state)
{
    Bench bench(examples::buildCrossroads());
    const std::unique_ptr<ClockSource> clock = systemClockSource();
    const NoPasswords passwords;
    ControllerCommands commands(bench.link, bench.prompter, *clock, passwords, {});
    double seconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bench.transport.reset();
        const auto start = std::chrono::steady_clock::now();
        if (!commands.readJournal()) {
            state.SkipWithError("the journal read failed");
            return;
        }
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        bytes += bench.transport.bytes();
    }
    const double wireSeconds = static_cast<double>(bytes) / LineBytesPerSecond;
    state.counters["wire_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / wireSeconds;
}
BENCHMARK(BM_ReadJournal)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

void BM_LateAnswer(benchmark::State& state)
{
    Bench bench(examples::buildCrossroads());
    bench.server.withEmulator([](ControllerEmulator& e) { e.addFault({FaultKind::Late, 1, 2}); });
    for (auto _ : state) {
        bench.transport.reset();
        const auto start = std::chrono::steady_clock::now();
        if (bench.transfer.writeConfiguration() != TransferResult::Done) {
            state.SkipWithError("the transfer failed");
            return;
        }
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        const double wireSeconds = static_cast<double>(bench.transport.bytes()) / LineBytesPerSecond;
        state.counters["wire_s"] = wireSeconds;
        state.counters["extra_s"] = elapsed - wireSeconds;
    }
}
BENCHMARK(BM_LateAnswer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
