#pragma once
// The text of a link failure during a command, as the link shows it: the
// session's text, then the port of the open line and, when the system gave
// one, its reason.

#include <string>
#include <string_view>

namespace zenod::testing_support {

inline std::string onPort(std::string_view text, std::string_view device, std::string_view reason = {})
{
    std::string out(text);
    out += "\nПорт ";
    out += device;
    if (!reason.empty()) {
        out += ": ";
        out += reason;
    }
    return out + ".";
}

}  // namespace zenod::testing_support
