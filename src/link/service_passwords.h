#pragma once
// The two passwords of "Сервис": the first selects service operation 1, the
// second operation 2. Where they are kept is the store's business (the
// program's settings in the configurator and zenod-cli, a script in tests);
// the link only asks whether an entered text is one of them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zenod {

enum class ServiceOperation : std::uint8_t { None = 0, First = 1, Second = 2 };

class ServicePasswordStore {
public:
    virtual ~ServicePasswordStore() = default;
    // Whether `entered` is exactly (case-sensitive, whole text) the password
    // of `operation`. Implementations take the same time whatever the text.
    virtual bool matches(ServiceOperation operation, std::string_view entered) const = 0;
};

// The operation whose password `entered` is, or None. Both passwords are
// always checked, so the time taken does not tell which one (if any) matched.
ServiceOperation serviceOperationFor(const ServicePasswordStore& store, std::string_view entered);

// What may be stored as a password: 1 to MaxServicePasswordLength
// characters of valid UTF-8 (no overlong forms, no surrogates), none of them
// a control character. Anything else could not be typed into "Сервис" again.
inline constexpr std::size_t MaxServicePasswordLength = 64;  // characters, not bytes

enum class ServicePasswordProblem : std::uint8_t {
    None,
    Empty,
    InvalidUtf8,
    TooLong,           // more than MaxServicePasswordLength characters
    ControlCharacter,  // U+0000..U+001F, U+007F..U+009F
};

// Why `utf8` may not be stored as a password, or None.
ServicePasswordProblem servicePasswordProblem(std::string_view utf8);

// Compares two byte strings in a time that depends only on their lengths.
bool equalInConstantTime(std::string_view a, std::string_view b);

}  // namespace zenod
