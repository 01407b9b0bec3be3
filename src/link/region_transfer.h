#pragma once
// How the image files travel to and from the Controller's memory regions:
// the frames of a write, the order and shape of a read, and the collecting
// of one region from the Controller's replies. Pure code over sizes and
// bytes; configuration_transfer.h does the talking.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codec/image_files.h"
#include "link/commands.h"

namespace zenod {

// One WriteRegion frame: the 1-based position in the file of its first byte
// and the number of file bytes it carries.
struct WritePiece {
    std::int64_t offset = 1;
    std::size_t size = 0;
    bool operator==(const WritePiece&) const = default;
};

// The frames that carry a file of `fileSize` bytes: 41 bytes each at offsets
// 1, 42, 83, ..., the last one with the rest. A length that is a multiple of
// 41 ends with a full frame; an empty file needs no frame.
std::vector<WritePiece> writePieces(std::size_t fileSize);

// The size of the step records as the directions image holds it (its first
// four bytes, signed, little-endian); nothing when the image is shorter.
std::optional<std::int64_t> stepRecordsSizeFrom(std::span<const std::uint8_t> directionsImage);
// 0 .. LargestStepRecordsImage: what the encoder can produce.
bool isPlausibleStepRecordsSize(std::int64_t size);

// Collects a chunked region from the replies to its ReadRegion requests.
// Each reply's data bytes are stored one per address from the address last
// asked for, at most 40 of them and none beyond the region's end; the next
// request asks for the address after the last byte stored. A reply shorter
// than 40 bytes therefore costs one more request, and the region holds only
// bytes the Controller sent.
class RegionCollector {
public:
    RegionCollector(std::int64_t start, std::size_t size);

    bool complete() const { return bytes_.size() >= size_; }
    // The data bytes the next reply must carry: 40, or what the region
    // still lacks when that is less. A shorter reply is not the one asked for.
    std::size_t replyNeeds() const;
    // The address the next request asks for.
    std::int64_t nextAddress() const { return start_ + static_cast<std::int64_t>(bytes_.size()); }
    // Returns how many bytes were taken.
    std::size_t store(std::span<const std::uint8_t> replyData);
    const ImageBytes& bytes() const { return bytes_; }
    ImageBytes take() { return std::move(bytes_); }

private:
    std::int64_t start_;
    std::size_t size_;
    ImageBytes bytes_;
};

}  // namespace zenod
