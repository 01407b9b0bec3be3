/*
 * Turns PNG bytes into tightly packed RGBA pixels through libpng's simplified API, first reading
 * the header and then the pixels. The size limits are checked between the two, before the pixel
 * buffer is allocated. Failures come back as an error text with an empty image.
 */
#include "png_decode.h"

#include <png.h>

#include <cstring>

namespace zenod {
namespace {

PngDecodeResult failure(std::string text)
{
    PngDecodeResult result;
    result.error = std::move(text);
    return result;
}

std::string libpngMessage(const png_image& image, const char* fallback)
{
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

}  // namespace

PngDecodeResult decodePng(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return failure("empty input");

    png_image image;
    // libpng requires the struct to be zeroed and its version set before the first read call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return failure(libpngMessage(image, "cannot read the PNG header"));

    // Both sides can pass and the area still fail: 16384x4096 is exactly the pixel limit,
    // 16384x4097 is refused.
    if (image.width == 0 || image.height == 0 || image.width > MaxPngSide || image.height > MaxPngSide ||
        std::uint64_t{image.width} * image.height > MaxPngPixels) {
        const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        // Leaving here skips png_image_finish_read, so what the header read allocated must be
        // released by hand.
        png_image_free(&image);
        return failure("picture too large: " + size);
    }

    // Must be set before PNG_IMAGE_SIZE, which computes from it: 63x33 takes 63 * 33 * 4 = 8316
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    PngDecodeResult result;
    result.image.width = static_cast<int>(image.width);
    result.image.height = static_cast<int>(image.height);
    result.image.rgba.resize(PNG_IMAGE_SIZE(image));
    // png_image_finish_read releases the image's resources on every path.
    if (!png_image_finish_read(&image, nullptr, result.image.rgba.data(), 0, nullptr))
        return failure(libpngMessage(image, "cannot decode the PNG data"));
    return result;
}

}  // namespace zenod
