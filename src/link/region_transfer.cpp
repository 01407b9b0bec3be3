/*
 * Does the arithmetic of moving image files in frames: cutting a file into write pieces, decoding
 * the step records' size, and gathering a region from replies. A collector's next address follows
 * from the bytes already stored, so store() alone moves it on.
 */
#include "region_transfer.h"

#include <algorithm>

namespace zenod {

std::vector<WritePiece> writePieces(std::size_t fileSize)
{
    constexpr std::size_t FrameBytes = MaxWriteRegionBytes;
    std::vector<WritePiece> pieces;
    // Rounds up: 83 bytes give (83 + 40) / 41 = 3 pieces, of 41, 41 and 1 bytes.
    pieces.reserve((fileSize + FrameBytes - 1) / FrameBytes);
    for (std::size_t at = 0; at < fileSize; at += FrameBytes)
        pieces.push_back({static_cast<std::int64_t>(at) + 1, std::min(FrameBytes, fileSize - at)});
    return pieces;
}

std::optional<std::int64_t> stepRecordsSizeFrom(std::span<const std::uint8_t> directionsImage)
{
    if (directionsImage.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | directionsImage[static_cast<std::size_t>(i)];
    // Narrowing to 32 signed bits restores the sign: FF FF FF FF becomes -1, which
    // isPlausibleStepRecordsSize() refuses.
    return static_cast<std::int32_t>(value);
}

bool isPlausibleStepRecordsSize(std::int64_t size)
{
    return size >= 0 && size <= static_cast<std::int64_t>(LargestStepRecordsImage);
}

RegionCollector::RegionCollector(std::int64_t start, std::size_t size) : start_(start), size_(size)
{
    bytes_.reserve(size);
}

std::size_t RegionCollector::replyNeeds() const
{
    return std::min(ReadRegionBytes, size_ - std::min(size_, bytes_.size()));
}

std::size_t RegionCollector::store(std::span<const std::uint8_t> replyData)
{
    const std::size_t taken =
        std::min({replyData.size(), ReadRegionBytes, size_ - bytes_.size()});
    bytes_.insert(bytes_.end(), replyData.begin(), replyData.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

}  // namespace zenod
