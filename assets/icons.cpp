#include "assets/icons.h"

namespace zenod::assets {

// Both defined in the source generated from assets/icons/ at build time.
extern const EmbeddedFile IconTable[];
extern const std::size_t IconTableSize;

std::span<const EmbeddedFile> iconPictures()
{
    return {IconTable, IconTableSize};
}

}  // namespace zenod::assets
