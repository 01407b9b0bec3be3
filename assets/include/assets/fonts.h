#pragma once
// The layout's font, Liberation Sans regular and bold (SIL Open Font
// License), as byte arrays: the TrueType files of Debian's fonts-liberation2.
// Plain C++, no Qt.

#include <span>

#include "assets/embedded.h"

namespace zenod::assets {

// Every face of the layout's font, sorted by file name.
std::span<const EmbeddedFile> layoutFontFiles();

}  // namespace zenod::assets
