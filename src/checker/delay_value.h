#pragma once
// The numeric value of a ТВП delay text, as the checker judges it and the
// encoder compiles it.

#include <cstdint>
#include <string_view>

namespace zenod {

inline constexpr long MaxTvpDelaySeconds = 255;

struct DelayValue {
    bool negative = false;
    bool huge = false;        // more digits than a 64-bit number holds
    std::uint64_t magnitude = 0;  // valid when !huge
    std::uint8_t low8 = 0;    // the value modulo 256 (two's complement for negatives)

    // Values from 0 to 255 pass the checker.
    bool withinLimit() const { return !negative && !huge && magnitude <= MaxTvpDelaySeconds; }
};

// Leading blanks are skipped, then an optional '-' and the decimal digits up
// to the first non-digit are taken; empty or non-numeric text is 0. Unlike a
// plain conversion this never overflows: a text of any length keeps its true
// size for the limit and its exact low 8 bits for the image.
DelayValue parseDelay(std::string_view text);

}  // namespace zenod
