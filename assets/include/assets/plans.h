#pragma once
// The plan pictures of intersections that the program carries inside
// itself (assets/plans/), as byte arrays. Plain C++, no Qt.

#include <span>

#include "assets/embedded.h"

namespace zenod::assets {

// Every plan picture, sorted by file name.
std::span<const EmbeddedFile> planPictures();

}  // namespace zenod::assets
