#include "assets/fonts.h"

namespace zenod::assets {

// Both defined in the source generated from the font files at build time.
extern const EmbeddedFile FontTable[];
extern const std::size_t FontTableSize;

std::span<const EmbeddedFile> layoutFontFiles()
{
    return {FontTable, FontTableSize};
}

}  // namespace zenod::assets
