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
#include <string_view>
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

enum class ReadKind {
    Chunked,     // requests from the region's start, 40 bytes a reply
    FirstByte,   // one request; the reply's first data byte
    WholeReply,  // one request; every data byte of the reply
};

struct ReadRegionSpec {
    std::string_view fileName;
    std::uint8_t readCode;
    std::int64_t start;  // address of the region's first byte
    // Bytes of a chunked region (0: see sizeFromDirections); for a single
    // request, the fewest data bytes its reply must carry.
    std::size_t size;
    ReadKind kind;
    bool sizeFromDirections = false;  // the step records: size from the directions image
};

// In ascending order of the read codes, the order of a read: the directions
// image (32) arrives just before the step records (33), whose size it holds.
inline constexpr std::array<ReadRegionSpec, 10> ReadRegionTable = {{
    {imagefile::ProgramNumbers, 20, 1, 168, ReadKind::Chunked},
    {imagefile::ChannelMap, 21, 1, 255, ReadKind::Chunked},
    {imagefile::DirectionCount, 22, 1, 1, ReadKind::FirstByte},
    {imagefile::PedCalls, 23, 1, 4, ReadKind::WholeReply},
    {imagefile::PedCallUse, 24, 1, 1, ReadKind::FirstByte},
    {imagefile::Masks, 25, 1, 64, ReadKind::Chunked},
    {imagefile::CalendarTimes, 30, 1, 336, ReadKind::Chunked},
    {imagefile::ProgramOffsets, 31, 1, 64, ReadKind::Chunked},
    {imagefile::Directions, 32, 1, 69, ReadKind::Chunked},
    {imagefile::StepRecords, 33, 0, 0, ReadKind::Chunked, true},
}};

// The names of the image files in the order of a read.
std::array<std::string_view, 10> readOrderNames();

// The largest step-record image the encoder can produce: 16 programs of 321
// records of 63 lamp bytes and 4 more. A larger size can only be damage.
inline constexpr std::int64_t LargestStepRecordsImage = 16 * 321 * 67;

// The size of the step records as the directions image holds it (its first
// four bytes, signed, little-endian); nothing when the image is shorter.
std::optional<std::int64_t> stepRecordsSizeFrom(std::span<const std::uint8_t> directionsImage);
// 0 .. LargestStepRecordsImage.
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
