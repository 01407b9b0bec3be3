#pragma once
// The port list tool: the names of the serial ports present, one a line, in
// "listport.txt". The listing is plain C++ over a DeviceSource; where the
// devices come from and how text is upper-cased belong to the platform.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenod::portlist {

inline constexpr std::string_view ListFileName = "listport.txt";
inline constexpr std::string_view UnknownDevice = "Unknown Device";
inline constexpr std::string_view UnknownClass = "Unknown Class";
// Joins the strings of a multi-string property.
inline constexpr std::string_view MultiStringSeparator = ", ";

// One present device as the system describes it. A property holds its
// strings in order: one for a plain string, several for a multi-string,
// none when it is missing.
struct DeviceRecord {
    std::vector<std::string> friendlyName;
    std::vector<std::string> description;
    std::optional<std::string> classDescription;  // nullopt: the class has none
};

// The name shown for a device: its friendly name, else its description,
// else "Unknown Device"; a multi-string counts as its strings joined by ", ".
std::string displayName(const DeviceRecord& device);

// The device's class description, or "Unknown Class".
std::string classDescription(const DeviceRecord& device);

// Wildcard match of the whole text against the whole pattern, without
// regard to case: "*" any run of characters (also none), "#" one decimal
// digit, "?" one character, anything else itself. Letters are compared as
// ASCII lower case; other bytes as they are.
bool matchesPattern(std::string_view text, std::string_view pattern);

// How one platform names its ports.
struct ListingRules {
    std::string pattern;
    std::function<std::string(std::string_view)> upperCase;
};

// The port list: for each device in order, its class description before the
// first device of that class, then its display name; each text upper-cased
// and kept when it matches the pattern. Duplicates stay.
std::vector<std::string> listPorts(const std::vector<DeviceRecord>& devices, const ListingRules& rules);

// Writes the lines, each followed by CR LF, to `file`, replacing what was
// there. False (and nothing written) when the file cannot be created.
bool writePortList(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Where the devices come from.
class DeviceSource {
public:
    virtual ~DeviceSource() = default;
    // Every present device in enumeration order; nullopt when the device set
    // cannot be had.
    virtual std::optional<std::vector<DeviceRecord>> presentDevices() const = 0;
};

enum class RunResult {
    Written,        // the list file was written
    CannotCreate,   // the list file could not be created: nothing written
    NoDeviceSet,    // the devices could not be had: no file written
};

// The whole tool: lists the source's ports into "listport.txt" in `folder`.
RunResult runPortList(const DeviceSource& source, const ListingRules& rules, const std::filesystem::path& folder);

// This system's devices and naming rules.
std::unique_ptr<DeviceSource> systemDeviceSource();
ListingRules systemListingRules();

}  // namespace zenod::portlist

namespace zenod::portlist {

// ASCII upper-casing that leaves a device path in parentheses, "(/...)", as
// it is written: paths are case-sensitive where they are used.
std::string upperCaseKeepingPaths(std::string_view text);

}  // namespace zenod::portlist
