#include "controller_emulator.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "files/file_io.h"
#include "link/frame.h"

namespace zenod::emulator {

namespace {

using namespace std::chrono;

constexpr std::uint8_t Accepted = 1;  // data byte of an acknowledgement
constexpr std::size_t MaxRequestFrame = 101;
// The Controller's room for a region: the image's fixed size, or the whole
// external memory for the step records.
std::size_t capacityOf(const ImageRegion& region) { return region.size != 0 ? region.size : ExternalLimit; }

std::uint32_t nextRandom(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

std::uint32_t randomSeed(int requestNumber) { return 2463534242u + static_cast<std::uint32_t>(requestNumber); }

// Pseudo-random noise without a ReplyStart marker, but with the markers that
// end a frame, so a careless receiver would stop early.
Bytes noise(int seed)
{
    Bytes out;
    std::uint32_t state = randomSeed(seed);
    for (int i = 0; i < 12; ++i) {
        auto b = static_cast<std::uint8_t>(nextRandom(state));
        if ((b & 0x0F) == markerValue(FrameMarker::ReplyStart))
            b ^= 0x07;  // marker 2 becomes 5
        out.push_back(b);
    }
    return out;
}

// A reply frame of one data byte whose checksum does not hold: the start
// byte of `reply`'s code, a data pair, a checksum pair.
Bytes malformedFrameLike(const Bytes& reply, int requestNumber)
{
    Bytes frame = buildReply(static_cast<std::uint8_t>(reply[0] >> 4), Bytes{static_cast<std::uint8_t>(requestNumber)});
    frame[frame.size() - 2] ^= 0x10;
    return frame;
}

// `reply` with one byte more after its start byte and before its checksum
// pair. The byte carries no frame marker (low nibble 0 or 7..15) and is not
// 0, so it always spoils the checksum.
Bytes withStrayByte(Bytes reply, int requestNumber)
{
    constexpr std::array<std::uint8_t, 10> unmarked{0, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::uint32_t state = randomSeed(requestNumber);
    const std::uint32_t r = nextRandom(state);
    const std::size_t at = 1 + r % (reply.size() - 2);
    auto stray = static_cast<std::uint8_t>(((r >> 8) & 0xF0) | unmarked[(r >> 16) % unmarked.size()]);
    if (stray == 0)
        stray = 0x80;
    reply.insert(reply.begin() + static_cast<std::ptrdiff_t>(at), stray);
    return reply;
}

// The same reply without its last data byte, with the checksum made right;
// a reply of one data byte stays as it is.
Bytes withoutLastDataByte(Bytes reply)
{
    Reply parsed;
    if (parseReply(reply, parsed) != LinkStatus::Ok || parsed.replyLength <= 1)
        return reply;
    return buildReply(parsed.replyCode, parsed.data().first(parsed.replyLength - 1u));
}

EmulatorAnswer plainAnswer(Bytes reply)
{
    EmulatorAnswer answer;
    answer.bytes = std::move(reply);
    return answer;
}

sys_seconds localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const sys_days day = year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)}
        / static_cast<unsigned>(local.tm_mday);
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{std::min(local.tm_sec, 59)};
}

}  // namespace

ReceivedFrame decodeRequest(std::span<const std::uint8_t> wire)
{
    ReceivedFrame frame;
    frame.wire.assign(wire.begin(), wire.end());
    if (std::optional<Request> request = parseRequest(wire)) {
        frame.wellFormed = true;
        frame.code = request->code;
        frame.number = request->number;
        frame.data = std::move(request->data);
    }
    return frame;
}

std::optional<Bytes> RequestAssembler::push(std::uint8_t byte)
{
    if (hasMarker(byte, FrameMarker::RequestStart)) {
        frame_.clear();
        inFrame_ = true;
        checksumSeen_ = false;
    }
    if (!inFrame_)
        return std::nullopt;
    if (frame_.size() == MaxRequestFrame) {
        inFrame_ = false;  // too long for any request: drop it
        return std::nullopt;
    }
    frame_.push_back(byte);
    if (hasMarker(byte, FrameMarker::ChecksumLow)) {
        checksumSeen_ = true;
    } else if (checksumSeen_ && hasMarker(byte, FrameMarker::HighNibble)) {
        inFrame_ = false;
        return std::move(frame_);
    }
    return std::nullopt;
}

std::optional<FaultRule> parseFaultRule(const std::string& text)
{
    static const std::map<std::string, FaultKind> kinds{
        {"silence", FaultKind::Silence},
        {"checksum", FaultKind::BadChecksum},
        {"busy", FaultKind::Busy},
        {"garbage", FaultKind::Garbage},
        {"hangup", FaultKind::HangUp},
        {"late", FaultKind::Late},
        {"frame-noise", FaultKind::FrameNoise},
        {"inside", FaultKind::Inside},
        {"cut", FaultKind::Cut},
        {"short", FaultKind::Short},
        {"wrongbyte", FaultKind::WrongByte},
        {"double", FaultKind::DoubleSend},
    };
    const std::size_t colon = text.find(':');
    const auto kind = kinds.find(text.substr(0, colon));
    if (kind == kinds.end())
        return std::nullopt;
    FaultRule rule{kind->second, -1, 0, DefaultLateBy};
    if (colon == std::string::npos)
        return rule;
    const std::string rest = text.substr(colon + 1);
    const std::size_t second = rest.find(':');
    try {
        const std::string count = rest.substr(0, second);
        if (!count.empty())
            rule.count = std::stoi(count);
        if (second != std::string::npos)
            rule.skip = std::stoi(rest.substr(second + 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (rule.skip < 0)
        return std::nullopt;
    return rule;
}

RunningClock::RunningClock(Source source) : source_(std::move(source)), base_(localNow()), setAt_(source_()) {}

ClockBytes RunningClock::read() const
{
    if (frozen_)
        return *frozen_;
    const sys_seconds now = base_ + duration_cast<seconds>(source_() - setAt_);
    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{now - day};
    const int yearByte = std::clamp(int(date.year()) - 2000, 0, 255);
    return {static_cast<std::uint8_t>(time.seconds().count()), static_cast<std::uint8_t>(time.minutes().count()),
            static_cast<std::uint8_t>(time.hours().count()), static_cast<std::uint8_t>(weekday{day}.iso_encoding()),
            static_cast<std::uint8_t>(unsigned(date.day())), static_cast<std::uint8_t>(unsigned(date.month())),
            static_cast<std::uint8_t>(yearByte)};
}

bool RunningClock::set(const ClockBytes& b)
{
    const year_month_day date{year{2000 + b[6]}, month{b[5]}, day{b[4]}};
    if (!date.ok() || b[2] > 23 || b[1] > 59 || b[0] > 59)
        return false;
    base_ = sys_days{date} + hours{b[2]} + minutes{b[1]} + seconds{b[0]};
    setAt_ = source_();
    frozen_.reset();
    return true;
}

Journal demoJournal()
{
    struct Event {
        std::array<std::uint8_t, JournalRecordSize> bytes;
    };
    // second, minute, hour, day, month, year-2000, event, channel, direction
    constexpr std::array<Event, 7> events{{
        {{0, 0, 8, 3, 6, 24, 9, 0, 0}},
        {{15, 2, 8, 3, 6, 24, 10, 0, 0}},
        {{41, 17, 11, 3, 6, 24, 7, 5, 2}},
        {{3, 30, 14, 4, 6, 24, 6, 12, 4}},
        {{59, 59, 23, 4, 6, 24, 5, 2, 0}},
        {{0, 0, 0, 0, 0, 0, 2, 0, 0}},
        {{7, 0, 8, 5, 6, 24, 8, 0, 0}},
    }};
    Journal journal;
    for (std::size_t r = 0; r < events.size(); ++r)
        std::copy(events[r].bytes.begin(), events[r].bytes.end(), journal.records.begin() + r * JournalRecordSize);
    journal.newest = static_cast<std::uint8_t>(events.size());
    return journal;
}

Journal everyEventJournal()
{
    constexpr int LastCode = 20;
    Journal journal;
    for (int code = 0; code <= LastCode; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const std::array<std::uint8_t, JournalRecordSize> record{c, 30, 12, 1, 7, 24, c, c, c};
        std::copy(record.begin(), record.end(), journal.records.begin() + code * JournalRecordSize);
    }
    journal.newest = LastCode + 1;
    return journal;
}

std::optional<ClockBytes> parseClockBytes(const std::string& text)
{
    ClockBytes bytes{};
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t comma = text.find(',', from);
        if ((comma == std::string::npos) != (i + 1 == bytes.size()))
            return std::nullopt;
        const std::string field = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (field.empty() || field.size() > 3 || field.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int value = std::stoi(field);
        if (value > 255)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(value);
        from = comma + 1;
    }
    return bytes;
}

std::optional<Journal> loadJournal(const std::filesystem::path& file)
{
    const FileContents read = readWholeFile(file, 1 + JournalAreaSize);
    const Bytes& bytes = read.bytes;
    if (read.status != FileReadStatus::Ok || bytes.size() != 1 + JournalAreaSize)
        return std::nullopt;
    Journal journal;
    journal.newest = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), journal.records.begin());
    return journal;
}

bool saveJournal(const Journal& journal, const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(journal.newest));
    out.write(reinterpret_cast<const char*>(journal.records.data()), journal.records.size());
    return static_cast<bool>(out);
}

ControllerEmulator::ControllerEmulator(Identity identity, RunningClock::Source clock)
    : identity_(identity), clock_(std::move(clock)), journal_(demoJournal())
{
    for (const ImageRegion& image : ImageRegions) {
        regions_.push_back(
            {image.writeCode, image.readCode, image.readStart, image.fileName, Bytes(capacityOf(image), 0), 0});
    }
}

std::vector<EmulatorAnswer> ControllerEmulator::receive(std::span<const std::uint8_t> bytes)
{
    std::vector<EmulatorAnswer> answers;
    for (std::uint8_t byte : bytes) {
        std::optional<Bytes> frame = assembler_.push(byte);
        if (!frame)
            continue;
        if (received_.size() == RequestLogWindow)
            received_.pop_front();
        received_.push_back(decodeRequest(*frame));
        ++receivedCount_;
        EmulatorAnswer reply = answer(received_.back());
        const bool hangUp = reply.hangUp;
        answers.push_back(std::move(reply));
        if (hangUp)
            break;
    }
    return answers;
}

EmulatorAnswer ControllerEmulator::answer(const ReceivedFrame& request)
{
    if (!request.wellFormed)
        return {};  // a garbled request is ignored, as on the line
    const std::optional<Handler> handler = handlerFor(request.code);
    if (!handler)
        return {};
    const int number = ++requestCount_;
    const FaultRule* rule = faultFor(number);
    if (rule && rule->kind == FaultKind::WrongByte) {
        // A fault of the Controller's memory, not of the line: the answer is right.
        ReceivedFrame stored = request;
        if (*handler == &ControllerEmulator::writeRegion)
            stored.data.front() ^= 0x01;
        lastAnswer_ = (this->**handler)(stored);
        return plainAnswer(lastAnswer_);
    }
    Bytes reply = (this->**handler)(request);
    EmulatorAnswer out = rule ? applyFault(*rule, number, std::move(reply)) : plainAnswer(std::move(reply));
    if (rule && rule->kind == FaultKind::DoubleSend) {
        const Bytes right = out.bytes;
        out.bytes.insert(out.bytes.begin(), lastAnswer_.empty() ? right.begin() : lastAnswer_.begin(),
                         lastAnswer_.empty() ? right.end() : lastAnswer_.end());
        lastAnswer_ = right;
    } else {
        lastAnswer_ = out.bytes;
    }
    return out;
}

const FaultRule* ControllerEmulator::faultFor(int requestNumber) const
{
    for (const FaultRule& rule : faults_) {
        if (requestNumber > rule.skip && (rule.count < 0 || requestNumber <= rule.skip + rule.count))
            return &rule;
    }
    return nullptr;
}

EmulatorAnswer ControllerEmulator::applyFault(const FaultRule& rule, int requestNumber, Bytes reply) const
{
    EmulatorAnswer out;
    switch (rule.kind) {
    case FaultKind::Silence:
        return out;
    case FaultKind::BadChecksum:
        reply[reply.size() - 2] ^= 0x10;
        break;
    case FaultKind::Busy:
        reply = buildReply(BusyReplyCode, Bytes{0});
        break;
    case FaultKind::Garbage: {
        Bytes noisy = noise(requestNumber);
        noisy.insert(noisy.end(), reply.begin(), reply.end());
        reply = std::move(noisy);
        break;
    }
    case FaultKind::HangUp:
        reply.resize(reply.size() / 2);
        out.hangUp = true;
        break;
    case FaultKind::Late:
        out.delay = rule.lateBy;
        break;
    case FaultKind::FrameNoise:
        out.early = malformedFrameLike(reply, requestNumber);
        out.delay = FrameNoiseLead;
        break;
    case FaultKind::Inside:
        reply = withStrayByte(std::move(reply), requestNumber);
        break;
    case FaultKind::Cut:
        reply.resize(reply.size() / 2);
        break;
    case FaultKind::Short:
        reply = withoutLastDataByte(std::move(reply));
        break;
    case FaultKind::WrongByte:
        break;  // changes what is stored, not the answer (see answer())
    case FaultKind::DoubleSend:
        break;  // the copy goes ahead of the answer (see answer())
    }
    out.bytes = std::move(reply);
    return out;
}

std::optional<ControllerEmulator::Handler> ControllerEmulator::handlerFor(std::uint8_t code) const
{
    static const std::map<std::uint8_t, Handler> handlers{
        {CommandSetClock, &ControllerEmulator::setClock},
        {CommandService, &ControllerEmulator::service},
        {CommandReadClock, &ControllerEmulator::readClock},
        {CommandIdentify, &ControllerEmulator::identify},
        {CommandReadJournalBlock, &ControllerEmulator::readJournalBlock},
        {CommandReadJournalHead, &ControllerEmulator::readJournalHead},
    };
    if (const auto it = handlers.find(code); it != handlers.end())
        return it->second;
    for (const Region& region : regions_) {
        if (region.writeCode == code)
            return &ControllerEmulator::writeRegion;
        if (region.readCode == code)
            return &ControllerEmulator::readRegion;
    }
    return std::nullopt;
}

ControllerEmulator::Region* ControllerEmulator::regionByWriteCode(std::uint8_t code)
{
    const auto it = std::find_if(regions_.begin(), regions_.end(), [&](const Region& r) { return r.writeCode == code; });
    return it == regions_.end() ? nullptr : &*it;
}

ControllerEmulator::Region* ControllerEmulator::regionByReadCode(std::uint8_t code)
{
    const auto it = std::find_if(regions_.begin(), regions_.end(), [&](const Region& r) { return r.readCode == code; });
    return it == regions_.end() ? nullptr : &*it;
}

Bytes ControllerEmulator::writeRegion(const ReceivedFrame& request)
{
    Region& region = *regionByWriteCode(request.code);
    if (request.number >= 1 && request.number <= region.memory.size()) {
        const std::size_t at = request.number - 1;
        if (at == 0)
            region.imageSize = 0;  // a new image begins
        const std::size_t count = std::min(request.data.size(), region.memory.size() - at);
        std::copy_n(request.data.begin(), count, region.memory.begin() + static_cast<std::ptrdiff_t>(at));
        region.imageSize = std::max(region.imageSize, at + count);
        saveImage(region);
    }
    return buildReply(request.code, Bytes{Accepted});
}

Bytes ControllerEmulator::readRegion(const ReceivedFrame& request)
{
    const Region& region = *regionByReadCode(request.code);
    const auto index = static_cast<std::int64_t>(request.number) - region.readBase;
    if (index < 0 || index >= static_cast<std::int64_t>(region.memory.size()))
        return buildReply(request.code, Bytes{0});
    const auto from = region.memory.begin() + index;
    const auto count = std::min<std::ptrdiff_t>(ReadRegionBytes, region.memory.end() - from);
    return buildReply(request.code, Bytes(from, from + count));
}

Bytes ControllerEmulator::setClock(const ReceivedFrame& request)
{
    bool accepted = false;
    if (request.data.size() == ClockByteCount) {
        ClockBytes bytes{};
        std::copy(request.data.begin(), request.data.end(), bytes.begin());
        accepted = clock_.set(bytes);
    }
    return buildReply(request.code, Bytes{static_cast<std::uint8_t>(accepted ? Accepted : 0)});
}

Bytes ControllerEmulator::service(const ReceivedFrame& request)
{
    serviceOperations_.push_back(request.data.front());
    return buildReply(request.code, Bytes{Accepted});
}

Bytes ControllerEmulator::readClock(const ReceivedFrame& request)
{
    const ClockBytes bytes = clock_.read();
    return buildReply(request.code, bytes);
}

Bytes ControllerEmulator::identify(const ReceivedFrame& request)
{
    return buildReply(request.code, Bytes{identity_.model, identity_.firmware, identity_.compatibilityClass});
}

Bytes ControllerEmulator::readJournalBlock(const ReceivedFrame& request)
{
    Bytes block(JournalBlockSize, 0);
    for (int i = 0; i < JournalBlockSize; ++i) {
        const auto index = static_cast<std::int64_t>(request.number) - JournalBaseAddress + i;
        if (index >= 0 && index < JournalAreaSize)
            block[i] = journal_.records[static_cast<std::size_t>(index)];
    }
    return buildReply(request.code, block);
}

Bytes ControllerEmulator::readJournalHead(const ReceivedFrame& request)
{
    return buildReply(request.code, Bytes{journal_.newest});
}

Bytes ControllerEmulator::regionImage(std::uint8_t writeCode) const
{
    for (const Region& region : regions_) {
        if (region.writeCode == writeCode)
            return Bytes(region.memory.begin(), region.memory.begin() + static_cast<std::ptrdiff_t>(region.imageSize));
    }
    return {};
}

void ControllerEmulator::setRegionImage(std::uint8_t writeCode, std::span<const std::uint8_t> bytes)
{
    Region* region = regionByWriteCode(writeCode);
    if (region == nullptr)
        return;
    const std::size_t count = std::min(bytes.size(), region->memory.size());
    std::fill(region->memory.begin(), region->memory.end(), 0);
    std::copy_n(bytes.begin(), count, region->memory.begin());
    region->imageSize = count;
}

bool ControllerEmulator::useImageFolder(const std::filesystem::path& folder, bool saveBack)
{
    std::error_code error;
    if (saveBack)
        std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return false;
    for (const Region& region : regions_) {
        const FileContents read = readWholeFile(folder / region.fileName, region.memory.size(), Oversize::TakeFirst);
        if (read.status == FileReadStatus::Ok)
            setRegionImage(region.writeCode, read.bytes);
    }
    if (saveBack)
        saveFolder_ = folder;
    return true;
}

void ControllerEmulator::saveImage(const Region& region) const
{
    if (!saveFolder_)
        return;
    std::ofstream out(*saveFolder_ / region.fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(region.memory.data()), static_cast<std::streamsize>(region.imageSize));
}

}  // namespace zenod::emulator
