#pragma once
// Whether ten image files belong together. They are written as one set, but
// a Controller whose write stopped part-way, or a folder whose files were
// replaced one by one, can hold a mix of two sets, and the decoder would
// make a Configuration of it that neither set described. The files say
// enough about each other to catch most mixes: the step records' length in
// the directions image, the number of directions and their kinds, the
// programs' offsets, every step record's check byte, and the two calendar
// files' entries in use (a program number where the times file has none).
// Whatever the encoder writes, from any configuration, agrees with itself.

#include <optional>
#include <string>

#include "codec/image_files.h"

namespace zenod {

// The first contradiction between the files of the set, in the user's
// words; nullopt when the files agree. A file missing from the set is not
// a contradiction (readers report it on their own).
std::optional<std::string> imageSetContradiction(const ImageSet& files);

}  // namespace zenod
