#pragma once
// The configurator's icon at every size the artwork generator draws it
// (assets/icons/), as byte arrays. Plain C++, no Qt.

#include <span>

#include "assets/embedded.h"

namespace zenod::assets {

// Every size of the icon, sorted by file name.
std::span<const EmbeddedFile> iconPictures();

}  // namespace zenod::assets
