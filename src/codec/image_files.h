#pragma once
// The ten memory images of the Controller ("decod_*.snt"): one table of the
// regions they are copied into (file name, write and read codes, memory,
// read address, size and how a read takes it), the limits of the Controller's
// memory, and the plain file I/O around the images. The images are held
// as a map from file name to bytes so that the encoder, the decoder and the
// Controller commands can share them without touching the disk.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zenod {

using ImageBytes = std::vector<std::uint8_t>;
using ImageSet = std::map<std::string, ImageBytes, std::less<>>;

enum class ImageMemory { Internal, External };

// How a read takes a region back from the Controller.
enum class ReadKind {
    Chunked,     // requests from the region's start, 40 bytes a reply
    FirstByte,   // one request; the reply's first data byte
    WholeReply,  // one request; every data byte of the reply
};

// One memory region of the Controller and the image file copied into it.
struct ImageRegion {
    std::string_view fileName;
    std::uint8_t writeCode;  // WriteRegion: 1-based offsets, at most 41 bytes a frame
    std::uint8_t readCode;   // ReadRegion: 40 bytes a reply
    ImageMemory memory;      // how the compile report accounts for it
    std::int64_t readStart;  // address of the region's first byte when it is read
    // Fixed size in bytes; 0 for the step records, whose size the directions
    // image holds. For a region read in one request, the fewest data bytes
    // its reply must carry.
    std::size_t size;
    ReadKind readKind;
};

namespace imagefile {
inline constexpr std::string_view ProgramNumbers = "decod_Ee_nprog.snt";
inline constexpr std::string_view ChannelMap = "decod_Erkanal.snt";
inline constexpr std::string_view DirectionCount = "decod_Ee_obcolnap.snt";
inline constexpr std::string_view Tvps = "decod_Ertvp.snt";
inline constexpr std::string_view TvpUse = "decod_Ersosttvp.snt";
inline constexpr std::string_view Masks = "decod_Eemaskonf.snt";
inline constexpr std::string_view Directions = "decod_Ee_napavima.snt";
inline constexpr std::string_view StepRecords = "decod_programmosn.snt";
inline constexpr std::string_view CalendarTimes = "decod_Ee_bud.snt";
inline constexpr std::string_view ProgramOffsets = "decod_Ee_nacprogppz.snt";
}  // namespace imagefile

// The regions in ascending order of their write codes, the order in which
// the files are sent to the Controller.
inline constexpr std::array<ImageRegion, 10> ImageRegions = {{
    {imagefile::ProgramNumbers, 1, 20, ImageMemory::Internal, 1, 168, ReadKind::Chunked},
    {imagefile::ChannelMap, 2, 21, ImageMemory::Internal, 1, 255, ReadKind::Chunked},
    {imagefile::DirectionCount, 3, 22, ImageMemory::Internal, 1, 1, ReadKind::FirstByte},
    {imagefile::Tvps, 4, 23, ImageMemory::Internal, 1, 4, ReadKind::WholeReply},
    {imagefile::TvpUse, 5, 24, ImageMemory::Internal, 1, 1, ReadKind::FirstByte},
    {imagefile::Masks, 6, 25, ImageMemory::Internal, 1, 64, ReadKind::Chunked},
    {imagefile::Directions, 7, 32, ImageMemory::External, 1, 69, ReadKind::Chunked},
    {imagefile::StepRecords, 8, 33, ImageMemory::External, 0, 0, ReadKind::Chunked},
    {imagefile::CalendarTimes, 11, 30, ImageMemory::Internal, 1, 336, ReadKind::Chunked},
    {imagefile::ProgramOffsets, 12, 31, ImageMemory::Internal, 1, 64, ReadKind::Chunked},
}};

// The regions in ascending order of their read codes, the order of a read:
// the directions image (32) arrives just before the step records (33),
// whose size it holds.
inline constexpr std::array<const ImageRegion*, 10> ReadOrder = [] {
    std::array<const ImageRegion*, 10> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = &ImageRegions[i];
    std::sort(order.begin(), order.end(), [](const ImageRegion* a, const ImageRegion* b) { return a->readCode < b->readCode; });
    return order;
}();

// The image files in the order of a read.
inline constexpr std::array<std::string_view, 10> ReadOrderNames = [] {
    std::array<std::string_view, 10> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = ReadOrder[i]->fileName;
    return names;
}();

// File bytes a WriteRegion frame carries at most; region bytes a ReadRegion
// reply is expected to carry.
inline constexpr std::size_t MaxWriteRegionBytes = 41;
inline constexpr std::size_t ReadRegionBytes = 40;

// The order in which a compilation writes the files.
inline constexpr std::array<std::string_view, 10> CompileOrder = {
    imagefile::DirectionCount, imagefile::Tvps,    imagefile::TvpUse,     imagefile::ChannelMap,
    imagefile::Masks,          imagefile::CalendarTimes, imagefile::ProgramNumbers, imagefile::StepRecords,
    imagefile::ProgramOffsets, imagefile::Directions,
};

// The Controller's external EEPROM holds at most this many bytes of
// "decod_Ee_napavima.snt" and "decod_programmosn.snt" together.
inline constexpr std::size_t ExternalLimit = 100000;

// The eight internal files always total this many bytes.
inline constexpr std::size_t InternalSize = 893;

// The largest step-record image the encoder can produce: 16 programs of 321
// records of 63 lamp bytes and 4 more. A larger one can only be damage: a
// read refuses a Controller that claims more, a file is read up to it.
inline constexpr std::size_t LargestStepRecordsImage = 16u * 321u * (63u + 4u);

// The region of an image file, by the file's name, or nullptr.
const ImageRegion* findImageFile(std::string_view name);

// Bytes a reader takes from a file at most: its fixed size, or
// LargestStepRecordsImage for the step records.
std::size_t readLimit(const ImageRegion& region);

struct ImageFolderRead {
    ImageSet files;                    // every file that could be read
    std::vector<std::string> missing;  // names that were missing or unreadable
};

// Reads the ten files from a folder, each up to its readLimit.
ImageFolderRead readImageFiles(const std::filesystem::path& folder);

// Replaces the files of the set named in `order` (names not in the set are
// skipped) as one: each is written and flushed under a temporary name in the
// folder, and only when all are written do they take their places, in
// `order`. Returns the names that could not be written; then no file of the
// folder has changed. A killed write leaves the old files and at most a
// stale temporary file, which the next write removes (see files/file_io.h).
std::vector<std::string> writeImageFiles(const ImageSet& files, const std::filesystem::path& folder,
                                         const std::array<std::string_view, 10>& order = CompileOrder);

// The names of `order` whose files cannot be written into `folder` now: all
// of them when the folder takes no new file, else those that exist but are
// not regular files this process may write. Checked without creating or
// changing any of them, so that a command can refuse before it compiles.
std::vector<std::string> unwritableImageFiles(const std::filesystem::path& folder,
                                              const std::array<std::string_view, 10>& order = CompileOrder);

}  // namespace zenod
