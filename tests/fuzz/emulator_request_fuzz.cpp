// Request frames arriving at the Controller emulator are untrusted: cutting
// any byte stream into frames and decoding them must stay inside their
// buffers, every frame cut out must look like a request, and every request
// decoded as well-formed must be rebuilt by the configurator's frame
// builder into one that decodes to the same code, number and data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controller_emulator.h"
#include "link/frame.h"

namespace {

using zenod::FrameMarker;
using zenod::hasMarker;

// The longest frame the assembler passes on (the longest request and a
// margin for noise inside it).
constexpr std::size_t LongestFrame = 101;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkDecoded(const zenod::emulator::ReceivedFrame& frame, std::span<const std::uint8_t> wire)
{
    using namespace zenod;
    check(frame.wire.size() == wire.size() && std::equal(wire.begin(), wire.end(), frame.wire.begin()));
    if (!frame.wellFormed)
        return;
    check(!frame.data.empty());
    check(frame.number >> (4 * MaxNumberDigits) == 0);
    const std::vector<std::uint8_t> rebuilt =
        buildRequest(frame.code, static_cast<std::int64_t>(frame.number), frame.data);
    // The builder writes no nibble it can leave out.
    check(rebuilt.size() <= wire.size());
    const emulator::ReceivedFrame again = emulator::decodeRequest(rebuilt);
    check(again.wellFormed && again.code == frame.code && again.number == frame.number && again.data == frame.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zenod;
    const std::span<const std::uint8_t> bytes(data, size);
    checkDecoded(emulator::decodeRequest(bytes), bytes);

    // The same bytes as a stream arriving at the emulator.
    emulator::RequestAssembler assembler;
    for (const std::uint8_t b : bytes) {
        const std::optional<emulator::Bytes> frame = assembler.push(b);
        if (!frame)
            continue;
        check(frame->size() >= 2 && frame->size() <= LongestFrame);
        check(hasMarker(frame->front(), FrameMarker::RequestStart) && hasMarker(frame->back(), FrameMarker::HighNibble));
        checkDecoded(emulator::decodeRequest(*frame), *frame);
    }
    return 0;
}
