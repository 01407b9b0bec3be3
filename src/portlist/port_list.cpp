/*
 * Turns device records into a text file of the names that match a wildcard pattern. runPortList
 * fetches the records, listPorts picks, upper-cases and filters the texts, and writePortList
 * stores what is left. The pattern and the upper-casing come in through ListingRules, so listPorts
 * depends on no platform. Without a device set the run ends before the file is opened, and an
 * earlier list stays in place.
 */
#include "port_list.h"

#include <cstdio>
#include <set>

namespace zenod::portlist {

namespace {

constexpr char Cr = '\r';
constexpr char Lf = '\n';

std::string joined(const std::vector<std::string>& strings)
{
    std::string text;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i > 0)
            text += MultiStringSeparator;
        text += strings[i];
    }
    return text;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool matchesOne(char textChar, char patternChar)
{
    switch (patternChar) {
    case '?':
        return true;
    case '#':
        return isDigit(textChar);
    default:
        return asciiLower(textChar) == asciiLower(patternChar);
    }
}

}  // namespace

std::string displayName(const DeviceRecord& device)
{
    if (std::string name = joined(device.friendlyName); !name.empty())
        return name;
    if (std::string name = joined(device.description); !name.empty())
        return name;
    return std::string(UnknownDevice);
}

std::string classDescription(const DeviceRecord& device)
{
    if (device.classDescription && !device.classDescription->empty())
        return *device.classDescription;
    return std::string(UnknownClass);
}

// Greedy matching with one point to return to: the last "*" seen and where
// in the text it was tried. Linear in practice, never exponential.
bool matchesPattern(std::string_view text, std::string_view pattern)
{
    std::size_t t = 0, p = 0;
    std::size_t starAt = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && matchesOne(text[t], pattern[p])) {
            ++t;
            ++p;
        } else if (starAt != std::string_view::npos) {
            // Lets the last "*" take one more character and tries the rest again. With "AB12"
            // against "*#", A and B fail the "#", 1 matches but leaves text over, so the star
            // grows to "AB1" and 2 completes the match.
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> listPorts(const std::vector<DeviceRecord>& devices, const ListingRules& rules)
{
    std::vector<std::string> lines;
    std::set<std::string> classesMet;
    const auto offer = [&](const std::string& text) {
        std::string upper = rules.upperCase(text);
        if (matchesPattern(upper, rules.pattern))
            lines.push_back(std::move(upper));
    };
    for (const DeviceRecord& device : devices) {
        std::string deviceClass = classDescription(device);
        // The class counts as met even when its text fails the pattern. The key is the text before
        // upper-casing, so spellings that differ in case are two classes.
        if (classesMet.insert(deviceClass).second)
            offer(deviceClass);
        offer(displayName(device));
    }
    return lines;
}

bool writePortList(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string contents;
    for (const std::string& line : lines) {
        contents += line;
        contents += Cr;
        contents += Lf;
    }
#ifdef _WIN32
    // Binary mode, since text mode on Windows would turn the LF of each CR LF into another CR LF.
    FILE* out = _wfopen(file.c_str(), L"wb");
#else
    FILE* out = std::fopen(file.c_str(), "wb");
#endif
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may be written only then.
    return std::fclose(out) == 0 && written;
}

RunResult runPortList(const DeviceSource& source, const ListingRules& rules, const std::filesystem::path& folder)
{
    const std::optional<std::vector<DeviceRecord>> devices = source.presentDevices();
    if (!devices)
        return RunResult::NoDeviceSet;
    const std::vector<std::string> lines = listPorts(*devices, rules);
    return writePortList(folder / ListFileName, lines) ? RunResult::Written : RunResult::CannotCreate;
}

}  // namespace zenod::portlist

namespace zenod::portlist {

std::string upperCaseKeepingPaths(std::string_view text)
{
    std::string upper(text);
    bool inPath = false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        char& c = upper[i];
        // Only "(/" opens a path: "usb (a) (/dev/x)" becomes "USB (A) (/dev/x)". A path that is
        // never closed keeps the rest of the text as written.
        if (c == '(' && i + 1 < upper.size() && upper[i + 1] == '/')
            inPath = true;
        else if (c == ')')
            inPath = false;
        else if (!inPath && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace zenod::portlist
