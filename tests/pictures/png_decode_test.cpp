/*
 * Tests decodePng from both sides: good pictures must come back as packed RGBA, and bad bytes must
 * give an error text and no image. Good data comes from libpng's own writer through encode, or
 * from embedded pictures whose pixels are known. Bad data is cut or altered from embedded
 * pictures, or built chunk by chunk with headerOnly, where a header can claim a size that no real
 * pixel data backs. The parameterised suites run one check over a table, so a new case of the same
 * kind needs just a new row.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "assets/embedded.h"
#include "views/pictures/png_decode.h"

using namespace zenod;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes pixels of the given simplified-API format as a PNG in memory.
Bytes encode(int width, int height, png_uint_32 format, const Bytes& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    // This libpng macro takes the addresses of image and size itself, so size is filled in here
    // although it looks passed by value. A row stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    // The write stores the number of bytes really used in size, so the vector is trimmed to match.
    out.resize(size);
    return out;
}

// Gives the caller its own copy, because several tests cut or alter the bytes.
Bytes embedded(std::string_view name)
{
    const auto bytes = assets::embeddedPicture(name);
    return Bytes(bytes.begin(), bytes.end());
}

// Bitwise CRC-32 as PNG chunks need it, low bit first, with the register inverted at the start and
// the end. The mask 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch.
std::uint32_t crc(const std::uint8_t* data, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Appends the highest byte first, as PNG stores its integers: 16384 (0x4000) becomes 00 00 40 00.
void putBig(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts the data alone, while the CRC covers type and data, which is why those
// two are joined first. A chunk without data, such as IEND, therefore takes 12 bytes. The type
// must hold at least four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data)
{
    Bytes chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putBig(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBig(out, crc(chunk.data(), chunk.size()));
}

// A PNG signature, an IHDR chunk with the given size (8-bit RGBA), with
// or without a few bytes of image data, and IEND.
Bytes headerOnly(std::uint32_t width, std::uint32_t height, bool withData = false)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBig(header, width);
    putBig(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (withData)
        putChunk(out, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    putChunk(out, "IEND", {});
    return out;
}

// Does not check x and y, so callers confirm the picture's size first. At a width of 63, pixel
// (31, 16) starts at byte (16 * 63 + 31) * 4 = 4156.
std::array<std::uint8_t, 4> pixel(const RgbaImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

}  // namespace

struct RoundTripCase {
    const char* name;
    png_uint_32 format;
    Bytes pixels;  // 3 x 2 pixels in the given format
    Bytes rgba;    // what decoding must give
};

class DecodeRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DecodeRoundTrip, GivesTheWrittenPixelsAsRgba)
{
    const RoundTripCase& c = GetParam();
    const PngDecodeResult result = decodePng(encode(3, 2, c.format, c.pixels));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.image.width, 3);
    EXPECT_EQ(result.image.height, 2);
    EXPECT_EQ(result.image.rgba, c.rgba);
}

// Formats without alpha must come back with alpha 255, and grey is repeated into three channels:
// 17 gives 17, 17, 17, 255. In the rgba row the pixel 0, 0, 255, 0 must keep its colour despite
// zero alpha. The bgra row turns 3, 2, 1 into 1, 2, 3.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeRoundTrip,
    testing::Values(
        RoundTripCase{"rgba",
                      PNG_FORMAT_RGBA,
                      {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 255},
                      {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 255}},
        RoundTripCase{"rgb",
                      PNG_FORMAT_RGB,
                      {63, 236, 205, 32, 178, 170, 255, 242, 0, 0, 255, 0, 153, 153, 153, 255, 198, 197},
                      {63, 236, 205, 255, 32, 178, 170, 255, 255, 242, 0, 255,
                       0, 255, 0, 255, 153, 153, 153, 255, 255, 198, 197, 255}},
        RoundTripCase{"grey",
                      PNG_FORMAT_GRAY,
                      {0, 17, 128, 200, 254, 255},
                      {0, 0, 0, 255, 17, 17, 17, 255, 128, 128, 128, 255,
                       200, 200, 200, 255, 254, 254, 254, 255, 255, 255, 255, 255}},
        RoundTripCase{"bgra",
                      PNG_FORMAT_BGRA,
                      {3, 2, 1, 255, 30, 20, 10, 255, 0, 0, 0, 255, 255, 255, 255, 255, 5, 6, 7, 255, 70, 60, 50, 255},
                      {1, 2, 3, 255, 10, 20, 30, 255, 0, 0, 0, 255, 255, 255, 255, 255, 7, 6, 5, 255, 50, 60, 70, 255}}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Samples the exact centre and two opposite corners of the 63 x 33 tile. The size checks are
// ASSERTs because pixel would otherwise index outside the buffer.
TEST(DecodePng, EmbeddedTileKeepsItsExactColours)
{
    const PngDecodeResult result = decodePng(embedded("tile_red.png"));
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.image.width, 63);
    ASSERT_EQ(result.image.height, 33);
    ASSERT_EQ(result.image.rgba.size(), 63u * 33u * 4u);
    EXPECT_EQ(pixel(result.image, 31, 16), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(result.image, 0, 0), (std::array<std::uint8_t, 4>{32, 178, 170, 255}));
    EXPECT_EQ(pixel(result.image, 62, 32), (std::array<std::uint8_t, 4>{32, 178, 170, 255}));
}

struct BadInput {
    const char* name;
    Bytes bytes;
};

class DecodeRejects : public testing::TestWithParam<BadInput> {};

TEST_P(DecodeRejects, WithAnErrorAndNoImage)
{
    const PngDecodeResult result = decodePng(GetParam().bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.image.width, 0);
    EXPECT_TRUE(result.image.rgba.empty());
}

// The min keeps resize from growing the data, which would pad it with zeros instead of cutting it.
Bytes truncated(std::string_view name, std::size_t keep)
{
    Bytes b = embedded(name);
    b.resize(std::min(keep, b.size()));
    return b;
}

Bytes cutInHalf(std::string_view name)
{
    Bytes b = embedded(name);
    b.resize(b.size() / 2);
    return b;
}

// The image data of the logo with one byte changed: its chunk CRC fails.
Bytes corruptedData()
{
    Bytes b = embedded("logo.png");
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    const auto at = std::search(b.begin(), b.end(), std::begin(idat), std::end(idat));
    // The match starts at the chunk type, so the data begins at at[4] and at[30] is its byte 26.
    // Without a match the logo is returned unchanged.
    if (at != b.end() && at + 40 < b.end())
        at[30] ^= 0x5A;
    return b;
}

// Inverting all bits guarantees that the byte differs from before. The index must lie inside b.
Bytes flipped(Bytes b, std::size_t at)
{
    b[at] ^= 0xFF;
    return b;
}

// The cut points follow from the layout: 8 signature bytes plus a 25-byte IHDR chunk make 33, so
// 33 ends right after the header and 20 ends inside it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DecodeRejects,
    testing::Values(BadInput{"empty", {}},
                    BadInput{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
                    BadInput{"signatureOnly", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
                    BadInput{"badSignature", flipped(embedded("tile_red.png"), 1)},
                    BadInput{"cutInHeader", truncated("tile_red.png", 20)},
                    BadInput{"cutAfterHeader", truncated("tile_red.png", 33)},
                    BadInput{"cutInData", cutInHalf("logo.png")},
                    BadInput{"headerWithoutData", headerOnly(4, 4)},
                    BadInput{"corruptedData", corruptedData()},
                    BadInput{"hugeSides", headerOnly(100000, 100000, true)},
                    BadInput{"tooManyPixels", headerOnly(16384, 16384, true)},
                    BadInput{"shortData", headerOnly(4, 4, true)},
                    BadInput{"zeroWidth", headerOnly(0, 10)}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The message is checked as well as the failure, since this short image data would be rejected
// anyway. Finding "too large" shows that the size test came first. 100000 x 100000 is 10^10
// pixels, more than 32 bits can count.
TEST(DecodePng, OversizedPictureIsRefusedBeforeDecoding)
{
    for (const auto& [w, h] : {std::pair{100000u, 100000u}, std::pair{16384u, 16385u}, std::pair{16384u, 16384u}}) {
        const PngDecodeResult result = decodePng(headerOnly(w, h, true));
        EXPECT_NE(result.error.find("too large"), std::string::npos) << w << "x" << h << ": " << result.error;
    }
    // Within the limits the same header gets as far as the (missing) data.
    const PngDecodeResult small = decodePng(headerOnly(1024, 1024, true));
    EXPECT_FALSE(small.ok());
    EXPECT_EQ(small.error.find("too large"), std::string::npos) << small.error;
}

TEST(DecodePng, EveryPrefixOfAPictureIsHandled)
{
    // Each shorter prefix must fail cleanly; only the whole file decodes.
    const Bytes whole = embedded("button_stop.png");
    ASSERT_FALSE(whole.empty());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const PngDecodeResult result = decodePng(prefix);
        if (result.ok()) {
            // Only a cut inside the trailing IEND chunk may still decode,
            // and then to the full picture.
            EXPECT_GE(n, whole.size() - 12) << n;
            EXPECT_EQ(result.image.width, 20);
        }
    }
    EXPECT_TRUE(decodePng(whole).ok());
}
