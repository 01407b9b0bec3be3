#include "delay_value.h"

#include <limits>

namespace zenod {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DelayValue parseDelay(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool minus = false;
    if (i < text.size() && text[i] == '-' && i + 1 < text.size() && isDigit(text[i + 1])) {
        minus = true;
        ++i;
    }
    DelayValue value;
    unsigned low = 0;
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        low = (low * 10 + digit) % 256;
        if (value.huge)
            continue;
        if (value.magnitude > (limit - digit) / 10)
            value.huge = true;
        else
            value.magnitude = value.magnitude * 10 + digit;
    }
    value.negative = minus && (value.huge || value.magnitude != 0);
    value.low8 = static_cast<std::uint8_t>(minus ? (256 - low) % 256 : low);
    return value;
}

}  // namespace zenod
