// zenod-emulator: a simulated Controller on a pseudo-terminal, for trying the
// configurator and for the tests when no Controller is at hand.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "controller_emulator.h"
#include "pty_server.h"

namespace {

using namespace zenod::emulator;

constexpr const char* Usage = R"(usage: zenod-emulator [options]
Simulates a Controller on a pseudo-terminal and prints the terminal's device
path. Point the configurator at it with ZENOD_PORT=<path> (or --port <path>).

  --link PATH            also make PATH a symbolic link to the device
  --model N              Identify: model (default 1)
  --firmware N           Identify: firmware version (default 5)
  --class N              Identify: compatibility class (default 2)
  --images DIR           load the image files found in DIR and save every
                         region written by the configurator there
  --journal FILE         load the journal: one byte with the number of the
                         newest record, then 200 records of 9 bytes
  --every-event          a journal with one record of every event code 0 .. 20
  --clock S,M,H,WD,D,MO,Y
                         set the clock to these bytes (second, minute, hour,
                         weekday 1-7, day, month, year-2000); it runs on from
                         there, or stays at them when they are not a valid
                         date, as a faulty clock chip would
  --paced                send at the real 57600 baud, handing the bytes to
                         the port once per millisecond as a USB adapter does
  --paced-uart           send at the real 57600 baud, each byte handed to the
                         port as its last bit arrives, as a built-in UART does
  --reply-delay MS       wait MS milliseconds before answering
  --fault KIND[:COUNT[:SKIP]]
                         misbehave on COUNT requests (default all) after the
                         first SKIP: silence, checksum, busy, garbage, hangup,
                         late, frame-noise, inside, cut, short, wrongbyte,
                         double
  --late-ms MS           how long a late answer comes after its request
                         (default 1200)
  --verbose              log every request on standard error
)";

struct Options {
    Identity identity;
    std::string link;
    std::string images;
    std::string journal;
    bool everyEvent = false;
    std::optional<ClockBytes> clock;
    LineOptions line;
    std::vector<FaultRule> faults;
    std::chrono::milliseconds lateBy = DefaultLateBy;
    bool verbose = false;
};

int wakeFd = -1;

void onSignal(int)
{
    const char byte = 's';
    if (wakeFd >= 0)
        [[maybe_unused]] auto n = ::write(wakeFd, &byte, 1);
}

bool parseByte(const std::string& text, std::uint8_t& out)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used != text.size() || value < 0 || value > 255)
            return false;
        out = static_cast<std::uint8_t>(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseMilliseconds(const std::string& text, std::chrono::milliseconds& out)
{
    constexpr int Longest = 600000;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used != text.size() || value < 0 || value > Longest)
            return false;
        out = std::chrono::milliseconds{value};
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseOptions(int argc, char** argv, Options& options)
{
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> withValue{
        {"--link", [&](const std::string& v) { options.link = v; return true; }},
        {"--model", [&](const std::string& v) { return parseByte(v, options.identity.model); }},
        {"--firmware", [&](const std::string& v) { return parseByte(v, options.identity.firmware); }},
        {"--class", [&](const std::string& v) { return parseByte(v, options.identity.compatibilityClass); }},
        {"--images", [&](const std::string& v) { options.images = v; return true; }},
        {"--journal", [&](const std::string& v) { options.journal = v; return true; }},
        {"--clock",
         [&](const std::string& v) {
             options.clock = parseClockBytes(v);
             return options.clock.has_value();
         }},
        {"--reply-delay",
         [&](const std::string& v) {
             std::uint8_t ms = 0;
             if (!parseByte(v, ms))
                 return false;
             options.line.replyDelay = std::chrono::milliseconds{ms};
             return true;
         }},
        {"--late-ms", [&](const std::string& v) { return parseMilliseconds(v, options.lateBy); }},
        {"--fault",
         [&](const std::string& v) {
             const auto rule = parseFaultRule(v);
             if (rule)
                 options.faults.push_back(*rule);
             return rule.has_value();
         }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--every-event") {
            options.everyEvent = true;
        } else if (arg == "--paced") {
            options.line.paced = true;
        } else if (arg == "--paced-uart") {
            options.line.paced = true;
            options.line.usbFrames = false;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (const auto it = withValue.find(arg); it != withValue.end() && i + 1 < argc) {
            if (!it->second(argv[++i])) {
                std::cerr << "zenod-emulator: bad value for " << arg << ": " << argv[i] << "\n";
                return false;
            }
        } else {
            std::cerr << Usage;
            return false;
        }
    }
    return true;
}

void logRequest(const ReceivedFrame& frame)
{
    std::fprintf(stderr, "request");
    if (frame.wellFormed)
        std::fprintf(stderr, " code %u number %llu data %zu bytes\n", unsigned(frame.code),
                     static_cast<unsigned long long>(frame.number), frame.data.size());
    else
        std::fprintf(stderr, " malformed (%zu bytes)\n", frame.wire.size());
}

bool prepare(const Options& options, ControllerEmulator& emulator)
{
    for (FaultRule rule : options.faults) {
        rule.lateBy = options.lateBy;
        emulator.addFault(rule);
    }
    if (!options.images.empty() && !emulator.useImageFolder(options.images, true)) {
        std::cerr << "zenod-emulator: cannot use the folder " << options.images << "\n";
        return false;
    }
    if (options.everyEvent)
        emulator.journal() = everyEventJournal();
    if (options.clock && !emulator.clock().set(*options.clock))
        emulator.clock().freeze(*options.clock);
    if (!options.journal.empty()) {
        const auto journal = loadJournal(options.journal);
        if (!journal) {
            std::cerr << "zenod-emulator: " << options.journal << " is not a journal file (1801 bytes)\n";
            return false;
        }
        emulator.journal() = *journal;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    ControllerEmulator emulator(options.identity);
    if (!prepare(options, emulator))
        return 2;
    if (options.verbose)
        options.line.log = logRequest;
    PtyServer server(emulator, options.line);
    if (!server.ready()) {
        std::cerr << "zenod-emulator: " << server.error() << "\n";
        return 1;
    }
    if (!options.link.empty()) {
        std::error_code error;
        if (std::filesystem::is_symlink(options.link, error))
            std::filesystem::remove(options.link, error);
        std::filesystem::create_symlink(server.devicePath(), options.link, error);
        if (error) {
            std::cerr << "zenod-emulator: cannot make the link " << options.link << ": " << error.message() << "\n";
            return 1;
        }
    }
    std::cout << server.devicePath() << std::endl;
    wakeFd = server.wakeFd();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    server.run();
    if (server.hungUp())
        std::cerr << "zenod-emulator: hung up\n";
    if (!options.link.empty())
        std::filesystem::remove(options.link);
    return 0;
}
