#pragma once
// The ten memory images of the Controller ("decod_*.snt"): their names,
// regions and sizes, and the plain file I/O around them. The images are held
// as a map from file name to bytes so that the encoder, the decoder and the
// Controller commands can share them without touching the disk.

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

struct ImageFileSpec {
    std::string_view name;
    int region;           // the region code the file is written to
    ImageMemory memory;   // how the compile report accounts for it
    std::size_t size;     // fixed size in bytes; 0 for the step records (variable)
};

namespace imagefile {
inline constexpr std::string_view ProgramNumbers = "decod_Ee_nprog.snt";
inline constexpr std::string_view ChannelMap = "decod_Erkanal.snt";
inline constexpr std::string_view DirectionCount = "decod_Ee_obcolnap.snt";
inline constexpr std::string_view PedCalls = "decod_Ertvp.snt";
inline constexpr std::string_view PedCallUse = "decod_Ersosttvp.snt";
inline constexpr std::string_view Masks = "decod_Eemaskonf.snt";
inline constexpr std::string_view Directions = "decod_Ee_napavima.snt";
inline constexpr std::string_view StepRecords = "decod_programmosn.snt";
inline constexpr std::string_view CalendarTimes = "decod_Ee_bud.snt";
inline constexpr std::string_view ProgramOffsets = "decod_Ee_nacprogppz.snt";
}  // namespace imagefile

// The set in ascending order of region code, the order in which the files
// are sent to the Controller.
inline constexpr std::array<ImageFileSpec, 10> ImageFileTable = {{
    {imagefile::ProgramNumbers, 1, ImageMemory::Internal, 168},
    {imagefile::ChannelMap, 2, ImageMemory::Internal, 255},
    {imagefile::DirectionCount, 3, ImageMemory::Internal, 1},
    {imagefile::PedCalls, 4, ImageMemory::Internal, 4},
    {imagefile::PedCallUse, 5, ImageMemory::Internal, 1},
    {imagefile::Masks, 6, ImageMemory::Internal, 64},
    {imagefile::Directions, 7, ImageMemory::External, 69},
    {imagefile::StepRecords, 8, ImageMemory::External, 0},
    {imagefile::CalendarTimes, 11, ImageMemory::Internal, 336},
    {imagefile::ProgramOffsets, 12, ImageMemory::Internal, 64},
}};

// The order in which a compilation writes the files.
inline constexpr std::array<std::string_view, 10> CompileOrder = {
    imagefile::DirectionCount, imagefile::PedCalls,    imagefile::PedCallUse,     imagefile::ChannelMap,
    imagefile::Masks,          imagefile::CalendarTimes, imagefile::ProgramNumbers, imagefile::StepRecords,
    imagefile::ProgramOffsets, imagefile::Directions,
};

// The Controller's external EEPROM holds at most this many bytes of
// "decod_Ee_napavima.snt" and "decod_programmosn.snt" together.
inline constexpr std::size_t ExternalLimit = 100000;

// The eight internal files always total this many bytes.
inline constexpr std::size_t InternalSize = 893;

// The largest step-record image any direction count can give (16 programs of
// 321 records of 255 lamp bytes + 4); reading stops there.
inline constexpr std::size_t MaxStepRecordsSize = 16u * 321u * (255u + 4u);

// The spec of a file by name, or nullptr.
const ImageFileSpec* findImageFile(std::string_view name);

// Bytes a reader takes from a file at most: its fixed size, or
// MaxStepRecordsSize for the step records.
std::size_t readLimit(const ImageFileSpec& spec);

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
// stale temporary file, which the next write removes (see atomic_file.h).
std::vector<std::string> writeImageFiles(const ImageSet& files, const std::filesystem::path& folder,
                                         const std::array<std::string_view, 10>& order = CompileOrder);

// The names of `order` whose files cannot be written into `folder` now: all
// of them when the folder takes no new file, else those that exist but are
// not regular files this process may write. Checked without creating or
// changing any of them, so that a command can refuse before it compiles.
std::vector<std::string> unwritableImageFiles(const std::filesystem::path& folder,
                                              const std::array<std::string_view, 10>& order = CompileOrder);

}  // namespace zenod
