#pragma once
// The PNG files of assets/png/, compiled into the program as byte arrays.
// Plain C++, no Qt.

#include <cstdint>
#include <span>
#include <string_view>

namespace zenod::assets {

struct EmbeddedFile {
    std::string_view name;  // file name inside assets/png/
    std::span<const std::uint8_t> bytes;
};

// Every embedded file, sorted by name.
std::span<const EmbeddedFile> embeddedFiles();

// The bytes of one embedded file; empty when there is no file of that name.
std::span<const std::uint8_t> embeddedPicture(std::string_view name);

}  // namespace zenod::assets
