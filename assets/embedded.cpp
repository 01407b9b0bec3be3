/*
 * Serves the pictures compiled into the program: one function spans the whole table, the other
 * finds a picture's bytes by name, giving an empty span for an unknown one.
 */
#include "assets/embedded.h"

#include <algorithm>

namespace zenod::assets {

// Both defined in the source generated from assets/png/ at build time.
extern const EmbeddedFile EmbeddedTable[];
extern const std::size_t EmbeddedTableSize;

std::span<const EmbeddedFile> embeddedFiles()
{
    return {EmbeddedTable, EmbeddedTableSize};
}

std::span<const std::uint8_t> embeddedPicture(std::string_view name)
{
    const auto files = embeddedFiles();
    // The binary search needs the table sorted by name, ascending.
    const auto it = std::lower_bound(files.begin(), files.end(), name,
                                     [](const EmbeddedFile& f, std::string_view n) { return f.name < n; });
    if (it == files.end() || it->name != name)
        return {};
    return it->bytes;
}

}  // namespace zenod::assets
