#pragma once
// Texts as the bytes of files written in UTF-16.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zenod::testing {

// The UTF-16 little-endian bytes of a text written as a u"" literal.
inline std::vector<std::uint8_t> utf16Bytes(std::u16string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

}  // namespace zenod::testing
