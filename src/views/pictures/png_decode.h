#pragma once
// Decoding of PNG files held in memory into 8-bit RGBA, with libpng.
// Plain C++, no Qt.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zenod {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

    bool operator==(const RgbaImage&) const = default;
};

// Pictures larger than this are refused before any pixel memory is taken:
// the plan pictures of the simulator are the largest the program shows.
inline constexpr std::uint32_t MaxPngSide = 16384;
inline constexpr std::uint64_t MaxPngPixels = 64ull * 1024 * 1024;

struct PngDecodeResult {
    RgbaImage image;    // valid when error is empty
    std::string error;  // what went wrong; empty on success

    bool ok() const { return error.empty(); }
};

// Decodes a whole PNG file. Any colour type and bit depth is converted to
// 8-bit RGBA; garbage, truncated or oversized input gives an error text.
PngDecodeResult decodePng(std::span<const std::uint8_t> bytes);

}  // namespace zenod
