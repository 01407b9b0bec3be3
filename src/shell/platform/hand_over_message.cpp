/*
 * Builds and reads the hand-over message: a fixed tag, the path's length in four bytes, lowest
 * first, then the path in UTF-8. The writer and the reader apply the same length limit and the
 * same UTF-8 check. Since a local socket may deliver the message in pieces, the reader collects
 * them and judges the whole buffer again after each one.
 */
#include "hand_over_message.h"

#include <algorithm>

namespace zenod {

namespace {

// A length of 300, 0x12C, is written as 2C 01 00 00, whatever the machine's byte order.
void appendLength(std::string& out, std::uint32_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((length >> shift) & 0xFF));
}

// Starts from the highest byte, so 2C 01 00 00 gives 1, then 1 * 256 + 44 = 300. The cast to
// uint8_t keeps bytes above 0x7F from being sign-extended. Four bytes must exist at the offset,
// which check() makes sure of.
std::uint32_t lengthAt(std::string_view bytes, std::size_t offset)
{
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | std::uint8_t(bytes[offset + std::size_t(i)]);
    return length;
}

}  // namespace

// Decodes each sequence to judge its value as well as its form: D0 96 gives 0x10, then 0x10 * 64 +
// 0x16 = 0x416. Empty text is valid.
bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = std::uint8_t(bytes[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())  // the sequence is cut short
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::uint8_t next = std::uint8_t(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr std::uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, such as C0 80 for zero, values past 0x10FFFF and the surrogate
        // range.
        if (code < Smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> handOverMessage(std::string_view utf8Path)
{
    if (utf8Path.size() > LongestHandedPath || !isValidUtf8(utf8Path))
        return std::nullopt;
    std::string message(HandOverTag);
    appendLength(message, std::uint32_t(utf8Path.size()));
    message.append(utf8Path);
    return message;
}

HandOverReader::State HandOverReader::append(std::string_view bytes)
{
    // Once complete or damaged, the reader takes no more: further bytes turn even a complete
    // message into a damaged one.
    if (state_ != State::NeedMore) {
        if (!bytes.empty())
            state_ = State::Damaged;
        return state_;
    }
    buffer_.append(bytes);
    state_ = check();
    return state_;
}

HandOverReader::State HandOverReader::check()
{
    // Compares as much of the tag as has arrived, so a wrong start is refused at its first
    // differing byte.
    const std::size_t tagBytes = std::min(buffer_.size(), HandOverTag.size());
    if (std::string_view(buffer_).substr(0, tagBytes) != HandOverTag.substr(0, tagBytes))
        return State::Damaged;
    if (buffer_.size() < HandOverHeaderSize)
        return State::NeedMore;
    const std::uint32_t length = lengthAt(buffer_, HandOverTag.size());
    // Checked before the path is awaited, so an excessive length is not waited for.
    if (length > LongestHandedPath)
        return State::Damaged;
    const std::size_t total = HandOverHeaderSize + length;
    if (buffer_.size() < total)
        return State::NeedMore;
    if (buffer_.size() > total)
        return State::Damaged;
    const std::string_view path = std::string_view(buffer_).substr(HandOverHeaderSize);
    if (!isValidUtf8(path))
        return State::Damaged;
    // `path` is a view into buffer_, so it is copied before the buffer is cleared.
    path_ = std::string(path);
    buffer_.clear();
    return State::Complete;
}

}  // namespace zenod
