#pragma once
// Rebuilds a Configuration from the Controller's ten memory images.
// decodeImageSet is the pure part; decodeImages reads the files of a folder.
//
// Whatever the images hold, the result stays inside the tables: a missing
// file or a file cut short reads as zero bytes where data is missing, bytes
// beyond a file's layout are ignored.

#include <filesystem>

#include "image_files.h"
#include "model/configuration.h"

namespace zenod {

// Files missing from the set read as empty.
Configuration decodeImageSet(const ImageSet& files);

// Reads the ten files of `folder` and decodes them.
Configuration decodeImages(const std::filesystem::path& folder);

}  // namespace zenod
