/*
 * Decides whether a text may be stored as a service password and which operation an entered text
 * selects. The storage check decodes the UTF-8 one character at a time, so its length limit counts
 * characters, not bytes. Selection asks the store about both passwords, and equalInConstantTime()
 * compares two texts without stopping at the first difference.
 */
#include "service_passwords.h"

#include <optional>

namespace zenod {

namespace {

// The next character of `text` from `at`, moving `at` past it; nothing when
// the bytes there are not a well-formed UTF-8 sequence.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The least value that needs this many bytes. C1 81 decodes to 0x41, below 0x80, so it is
    // refused as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads text[at + i] unchecked.
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += length;
    return value;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

ServicePasswordProblem servicePasswordProblem(std::string_view utf8)
{
    if (utf8.empty())
        return ServicePasswordProblem::Empty;
    std::size_t characters = 0;
    bool control = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = nextCharacter(utf8, at);
        if (!c)
            return ServicePasswordProblem::InvalidUtf8;
        // Only remembered here, so that malformed bytes further on, or too great a length, are
        // reported first.
        control = control || isControl(*c);
        ++characters;
    }
    if (characters > MaxServicePasswordLength)
        return ServicePasswordProblem::TooLong;
    return control ? ServicePasswordProblem::ControlCharacter : ServicePasswordProblem::None;
}

ServiceOperation serviceOperationFor(const ServicePasswordStore& store, std::string_view entered)
{
    // Both calls finish before either result is looked at; joining them in a short-circuit test
    // would skip the second. When both match, First wins.
    const bool first = store.matches(ServiceOperation::First, entered);
    const bool second = store.matches(ServiceOperation::Second, entered);
    if (first)
        return ServiceOperation::First;
    return second ? ServiceOperation::Second : ServiceOperation::None;
}

bool equalInConstantTime(std::string_view a, std::string_view b)
{
    // Unequal sizes count as a difference from the start, because the zero padding below would
    // otherwise make "a" equal to "a" followed by a zero byte.
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    const std::size_t length = a.size() < b.size() ? b.size() : a.size();
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

}  // namespace zenod
