#pragma once
// The plan file "imit.snt": the plan picture's path line (Windows-1251,
// CR LF) and one 58-byte little-endian record per plan object, in list
// order. Bytes in, bytes out: the file itself lives in the program folder
// and travels inside the project file (project/project_file.h reads and
// replaces it).
//
// Opening the simulator window:
//   PlanObjects plan;
//   const PlanRestore r = restorePlan(plan, project.plan, config.directionKind, programDir);
//   plan.raiseObject(CursorObjectId); plan.refreshHeadPictures(true);
//   r.picturePath: load it when it names a non-empty file (PlanView::loadPlanPicture)
// Closing it:
//   recreatePlanFile(programDir, planFileBytes(plan));

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/bytes.h"
#include "plan_objects.h"

namespace zenod {

inline constexpr std::size_t PlanRecordSize = 58;
// The folder of ProgramDir in which plan pictures are offered and looked up.
inline constexpr std::string_view PlanPictureFolder = "shem";

// One record as stored, every field kept (the two handles are meaningless
// and written as 0).
struct PlanFileRecord {
    std::int32_t id = 0;
    std::int32_t parent = 0;
    std::uint32_t surfaceHandle = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float width = 0;
    float height = 0;
    std::int32_t baseWidth = 0;
    std::int32_t baseHeight = 0;
    std::int32_t angle = 0;
    std::uint32_t keyColour = 0;  // red, green, blue, 0
    std::int32_t intensity = 0;
    std::uint8_t highlighted = 0;
    std::uint32_t pictureHandle = 0;
    std::uint32_t reserved = 0;
    std::uint8_t direction = 0;
};

struct PlanFileContents {
    std::string pathLine;  // Windows-1251 bytes, without the line end
    std::vector<PlanFileRecord> records;
};

// What a damaged file lacked; the reader kept everything it could read.
struct PlanFileDamage {
    bool pathLineUnended = false;  // no CR LF after the path line
    bool recordCutShort = false;   // the file ends inside a record (dropped)
};

struct PlanFileReading {
    PlanFileContents contents;
    PlanFileDamage damage;
};

// Any bytes: the path line ends at the first CR LF (a lone CR or LF is taken
// too); without one, at the first byte no path holds (below 32), where the
// records begin. A record cut short at the end is dropped.
PlanFileReading parsePlanFile(ByteView bytes);
// The path line, CR LF and every record; parse and serialize give back the
// same bytes for any well-formed file.
Bytes serializePlanFile(const PlanFileContents& contents);

// The records of the objects in list order, and the plan picture's path.
PlanFileContents planFileContents(const PlanObjects& plan);
Bytes planFileBytes(const PlanObjects& plan);

// The file-name part of a path line: what follows its last "\" or "/".
std::string planPictureFileName(std::string_view pathLine);

// Windows-1251 and UTF-8. Characters Windows-1251 cannot hold become "?".
std::string utf8FromWindows1251(std::string_view text);
std::string windows1251FromUtf8(std::string_view text);

struct PlanRestore {
    int headsRestored = 0;
    int labelsRestored = 0;
    int recordsSkipped = 0;  // heads and labels that could not be restored
    // ProgramDir/shem/<the path line's file name>; empty when the line names
    // no file. The window loads it when it is a file that is not empty.
    std::filesystem::path picturePath;
};

// Restores the heads and labels of a plan file into `plan`, which holds the
// plan and the cursor: a head whose direction is 1..63 and of a kind that
// can be mounted, a label whose head was restored before it; ids must be
// 1..998 and not taken. The plan picture's path becomes picturePath.
PlanRestore restorePlan(PlanObjects& plan, const PlanFileContents& contents, const DirectionKinds& kinds,
                        const std::filesystem::path& programDir);
PlanRestore restorePlan(PlanObjects& plan, ByteView planFile, const DirectionKinds& kinds,
                        const std::filesystem::path& programDir);

// --- Plan pictures ----------------------------------------------------------

// A plan picture the program carries inside itself.
struct BundledPlanPicture {
    std::string_view name;
    ByteView bytes;
};

// Where the plan picture named `fileName` is found: ProgramDir/shem/name
// when that is a file that is not empty. Otherwise, when a bundled picture
// has that name, it is first written there (the folder made when missing);
// if that cannot be written, its bytes are given instead. Nothing found:
// both empty.
struct PlanPictureLocation {
    std::filesystem::path path;  // a file to load
    ByteView bundled;            // or bytes to decode
    bool found() const { return !path.empty() || !bundled.empty(); }
};
PlanPictureLocation findPlanPicture(const std::filesystem::path& programDir, std::string_view fileName,
                                    std::span<const BundledPlanPicture> bundled);

// Writes every bundled picture missing from ProgramDir/shem there, so that
// the plan picture dialog offers it; files present are left alone. Returns
// the number written.
int installBundledPlanPictures(const std::filesystem::path& programDir,
                               std::span<const BundledPlanPicture> bundled);

}  // namespace zenod
