// Reply frames from the line are untrusted: parsing any bytes must stay
// inside its buffers, and whatever it accepts must decode consistently.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/frame.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zenod;
    const std::span<const std::uint8_t> bytes(data, size);

    Reply reply;
    const LinkStatus status = parseReply(bytes, reply);
    check(status == LinkStatus::Ok || status == LinkStatus::BadReply);
    check(reply.replyLength <= ReplyDataCapacity);
    if (status == LinkStatus::Ok) {
        check(reply.replyLength >= 1);
        Reply again;
        check(parseReply(buildReply(reply.replyCode, reply.data()), again) == LinkStatus::Ok);
        check(again.replyCode == reply.replyCode && again.replyLength == reply.replyLength);
    } else {
        check(reply.replyLength == 0);
    }

    // The same bytes as a stream arriving at the receiver.
    ReplyAssembler assembler;
    for (std::uint8_t b : bytes) {
        const FrameState state = assembler.push(b, reply);
        check(assembler.frame().size() <= ReceiveCapacity);
        if (state == FrameState::Valid)
            check(reply.replyLength >= 1 && reply.replyLength <= ReplyDataCapacity);
    }
    return 0;
}
