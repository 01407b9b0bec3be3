#pragma once
// Bytes of files and images.

#include <cstdint>
#include <span>
#include <vector>

namespace zenod {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace zenod
