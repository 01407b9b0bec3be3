#pragma once
// A simulated Controller: takes request bytes, answers with reply bytes.
// Plain C++ without I/O except the optional image folder and journal file,
// so tests can drive it directly; PtyServer puts it on a pseudo-terminal.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/commands.h"

namespace zenod::emulator {

using Bytes = std::vector<std::uint8_t>;

// What Identify answers.
struct Identity {
    std::uint8_t model = 1;
    std::uint8_t firmware = 5;
    std::uint8_t compatibilityClass = 2;
};

// One complete request frame as received, decoded where it could be.
struct ReceivedFrame {
    Bytes wire;
    bool wellFormed = false;  // grammar and checksum hold
    std::uint8_t code = 0;
    std::uint64_t number = 0;
    Bytes data;
};

// Decodes one request frame (RequestStart byte to checksum pair).
ReceivedFrame decodeRequest(std::span<const std::uint8_t> wire);

// Cuts the byte stream into request frames: bytes before a RequestStart are
// dropped, a frame ends with a HighNibble byte after a ChecksumLow byte, and
// a frame longer than the longest request is dropped whole.
class RequestAssembler {
public:
    std::optional<Bytes> push(std::uint8_t byte);

private:
    Bytes frame_;
    bool inFrame_ = false;
    bool checksumSeen_ = false;
};

enum class FaultKind {
    Silence,      // no answer
    BadChecksum,  // the right answer with a wrong checksum
    Busy,         // the busy reply (code 3, data 0)
    Garbage,      // noise bytes before the right answer
    HangUp,       // half the answer, then the line goes dead
    Late,         // the right answer, FaultRule::lateBy after the request arrived
    FrameNoise,   // a short malformed reply frame at once, the right answer FrameNoiseLead later
    Inside,       // one stray byte inside the answer
    Cut,          // the first half of the answer; the line stays up
    Short,        // a well-formed answer without its last data byte
    WrongByte,    // WriteRegion: the first data byte is stored with bit 0 flipped, acknowledged as usual
    DoubleSend,   // the answer to the request before sent again, then the right answer (the first
                  // request: its answer twice)
};

// How many of the newest request frames the emulator keeps for tests and
// its log.
inline constexpr std::size_t RequestLogWindow = 4096;

// The default time a late answer comes after its request: more than one
// attempt of the configurator, so the answer meets its retry.
inline constexpr std::chrono::milliseconds DefaultLateBy{1200};
// The time from the malformed frame of FrameNoise to the right answer.
inline constexpr std::chrono::milliseconds FrameNoiseLead{30};

// A fault on the well-formed requests numbered skip+1 .. skip+count
// (count < 0: every request from skip+1 on).
struct FaultRule {
    FaultKind kind = FaultKind::Silence;
    int count = -1;
    int skip = 0;
    std::chrono::milliseconds lateBy = DefaultLateBy;  // Late only
};

// Parses "silence", "checksum", "busy", "garbage", "hangup", "late",
// "frame-noise", "inside", "cut", "short", "wrongbyte" or "double", optionally
// followed by ":COUNT" and ":SKIP".
std::optional<FaultRule> parseFaultRule(const std::string& text);

struct EmulatorAnswer {
    Bytes bytes;          // empty: no answer
    bool hangUp = false;  // close the line after the bytes
    // Sent as soon as the request has arrived, ahead of `bytes`.
    Bytes early;
    // From the request's arrival to `bytes`. Requests that arrive meanwhile
    // are answered after it, as a Controller that is busy with one request
    // does.
    std::chrono::milliseconds delay{0};
};

using ClockBytes = std::array<std::uint8_t, ClockByteCount>;

// The Controller's clock: set from the PC's local time at start, then runs.
class RunningClock {
public:
    using Source = std::function<std::chrono::steady_clock::time_point()>;
    explicit RunningClock(Source source);
    ClockBytes read() const;
    // False (and the clock unchanged) when the bytes are not a valid date.
    bool set(const ClockBytes& bytes);
    // Stops the clock at these bytes, valid date or not (a Controller whose
    // clock chip gives nonsense); set() starts it running again.
    void freeze(const ClockBytes& bytes) { frozen_ = bytes; }

private:
    Source source_;
    std::chrono::sys_seconds base_;  // local time, counted as if it were UTC
    std::chrono::steady_clock::time_point setAt_;
    std::optional<ClockBytes> frozen_;
};

// The journal area: 200 records of 9 bytes and the newest record's number.
struct Journal {
    std::array<std::uint8_t, JournalAreaSize> records{};
    std::uint8_t newest = 0;
};

// A few events, for trying the configurator out.
Journal demoJournal();
// One record of every event code 0 .. 20 (code 20 newest), each with its
// code as channel and direction, so every row of the event table can be seen.
Journal everyEventJournal();
// Parses "S,M,H,WD,D,MO,Y" (the seven clock bytes in wire order).
std::optional<ClockBytes> parseClockBytes(const std::string& text);
// A journal file holds the newest record's number, then the 1800 record bytes.
std::optional<Journal> loadJournal(const std::filesystem::path& file);
bool saveJournal(const Journal& journal, const std::filesystem::path& file);

class ControllerEmulator {
public:
    explicit ControllerEmulator(Identity identity = {}, RunningClock::Source clock = std::chrono::steady_clock::now);

    // Feeds received bytes; answers every complete request among them.
    std::vector<EmulatorAnswer> receive(std::span<const std::uint8_t> bytes);

    void setIdentity(const Identity& identity) { identity_ = identity; }
    void addFault(const FaultRule& rule) { faults_.push_back(rule); }
    void clearFaults() { faults_.clear(); }

    // The newest RequestLogWindow request frames, oldest first: a long run
    // keeps only these (a write and a read of the largest configuration
    // send about 7 500).
    const std::deque<ReceivedFrame>& receivedFrames() const { return received_; }
    void clearReceivedFrames() { received_.clear(); }
    // Every request frame received since the start, the ones dropped from
    // the window included.
    std::uint64_t receivedCount() const { return receivedCount_; }
    int answeredRequests() const { return requestCount_; }

    // The bytes last written to the region of `writeCode`, as an image file.
    Bytes regionImage(std::uint8_t writeCode) const;
    void setRegionImage(std::uint8_t writeCode, std::span<const std::uint8_t> bytes);
    // Loads the image files found in `folder`; with `saveBack` every write is
    // saved to its file there at once. False when the folder is unusable.
    bool useImageFolder(const std::filesystem::path& folder, bool saveBack);

    Journal& journal() { return journal_; }
    RunningClock& clock() { return clock_; }
    const std::vector<std::uint8_t>& serviceOperations() const { return serviceOperations_; }

private:
    struct Region {
        std::uint8_t writeCode = 0;
        std::uint8_t readCode = 0;
        std::int64_t readBase = 1;  // address of the region's first byte when reading
        std::string_view fileName;
        Bytes memory;               // the region's whole capacity
        std::size_t imageSize = 0;  // bytes of the image written last
    };
    using Handler = Bytes (ControllerEmulator::*)(const ReceivedFrame&);

    EmulatorAnswer answer(const ReceivedFrame& request);
    EmulatorAnswer applyFault(const FaultRule& rule, int requestNumber, Bytes reply) const;
    const FaultRule* faultFor(int requestNumber) const;
    std::optional<Handler> handlerFor(std::uint8_t code) const;
    Region* regionByWriteCode(std::uint8_t code);
    Region* regionByReadCode(std::uint8_t code);
    void saveImage(const Region& region) const;

    Bytes writeRegion(const ReceivedFrame& request);
    Bytes readRegion(const ReceivedFrame& request);
    Bytes setClock(const ReceivedFrame& request);
    Bytes service(const ReceivedFrame& request);
    Bytes readClock(const ReceivedFrame& request);
    Bytes identify(const ReceivedFrame& request);
    Bytes readJournalBlock(const ReceivedFrame& request);
    Bytes readJournalHead(const ReceivedFrame& request);

    Identity identity_;
    RunningClock clock_;
    Journal journal_;
    std::vector<Region> regions_;
    std::optional<std::filesystem::path> saveFolder_;
    std::vector<FaultRule> faults_;
    RequestAssembler assembler_;
    std::deque<ReceivedFrame> received_;
    std::uint64_t receivedCount_ = 0;
    std::vector<std::uint8_t> serviceOperations_;
    int requestCount_ = 0;
    Bytes lastAnswer_;  // as it went out, for DoubleSend
};

}  // namespace zenod::emulator
