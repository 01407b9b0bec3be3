#pragma once
// Compiles a Configuration into the Controller's ten memory images.
// encodeImages is the pure part (Configuration -> file name -> bytes);
// compileImages sizes them up and, given a folder, keeps them there as the
// record of the compile. What goes to the Controller is the set in memory.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "image_files.h"
#include "model/configuration.h"
#include "model/prompter.h"

namespace zenod {

struct EncodedImages {
    ImageSet files;              // all ten files
    std::size_t internalSize = 0;  // the eight internal files
    std::size_t externalSize = 0;  // "decod_Ee_napavima.snt" + "decod_programmosn.snt"

    bool fitsController() const { return externalSize <= ExternalLimit; }
};

// Builds all ten images. Never reads outside the tables, whatever they hold.
EncodedImages encodeImages(const Configuration& config);

// The number of CountedDirections (kinds 1..9, 12, 13) anywhere in the table.
int countedDirections(const Configuration& config);

// Bytes of one StepRecord for n lamp bytes.
inline std::size_t stepRecordSize(int n) { return static_cast<std::size_t>(n) + 4; }

enum class CompileStatus : int {
    Ok = 0,                 // all files written, external part fits
    SizeLimitExceeded = 1,  // files written, but they must not be sent
};

struct CompileResult {
    CompileStatus status = CompileStatus::Ok;
    ImageSet images;  // all ten images: what a write sends
    std::size_t internalSize = 0;
    std::size_t externalSize = 0;
    std::vector<std::string> reportLines;     // the five lines for the ErrorList (UTF-8)
    std::vector<std::string> unwrittenFiles;  // files that could not be written; then none was
};

// Builds the ten images and returns them with the size report and whether
// the external part fits into the Controller.
CompileResult compileImages(const Configuration& config);
// The same, and writes the images into `folder` as one set (writeImageFiles:
// when a file cannot be written it is listed and no file of the folder
// changes).
CompileResult compileImages(const Configuration& config, const std::filesystem::path& folder);

// The five report lines for the given sizes.
std::vector<std::string> compileReportLines(std::size_t externalSize, std::size_t internalSize);

// The refusal shown when the external part is too large.
Message sizeLimitMessage();

}  // namespace zenod
