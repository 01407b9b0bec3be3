/*
 * Builds a text in one left-to-right pass: formatText copies the stretches between percent signs
 * and asks markerAt at each one whether it names an argument and how many characters to skip.
 */
#include "text_format.h"

#include <cstddef>

namespace zenod {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the argument a % at `pos` names and the length of its
// marker, or {0, 0} when it names none.
struct Marker {
    std::size_t number = 0;
    std::size_t length = 0;
};

Marker markerAt(std::string_view templ, std::size_t pos, std::size_t argCount)
{
    if (pos + 1 >= templ.size() || !isDigit(templ[pos + 1]))
        return {};
    const std::size_t first = static_cast<std::size_t>(templ[pos + 1] - '0');
    // Two digits are tried first, so with five arguments "%12" gives 12, which is out of range,
    // and falls back to argument 1 followed by a literal "2".
    if (pos + 2 < templ.size() && isDigit(templ[pos + 2])) {
        const std::size_t both = first * 10 + static_cast<std::size_t>(templ[pos + 2] - '0');
        if (both >= 1 && both <= argCount)
            return {both, 3};
    }
    if (first >= 1 && first <= argCount)
        return {first, 2};
    return {};
}

}  // namespace

std::string formatText(std::string_view templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(templ.size() + 16 * args.size());
    std::size_t pos = 0;
    while (pos < templ.size()) {
        const std::size_t percent = templ.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(templ.substr(pos));
            break;
        }
        out.append(templ.substr(pos, percent - pos));
        const Marker marker = markerAt(templ, percent, args.size());
        // Only the % itself is consumed, so the next character is examined afresh: "%%1" gives "%"
        // and then argument 1.
        if (marker.length == 0) {
            out.push_back('%');
            pos = percent + 1;
            continue;
        }
        out.append(*(args.begin() + (marker.number - 1)));
        pos = percent + marker.length;
    }
    return out;
}

}  // namespace zenod
