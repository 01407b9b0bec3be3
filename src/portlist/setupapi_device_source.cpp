/*
 * Reads the present devices through the Windows SetupAPI and supplies the naming rules that go
 * with them. presentDevices walks one device set and fills a DeviceRecord for each entry through
 * deviceProperty and classDescriptionOf; a property that cannot be read leaves its field empty,
 * and the device is still kept.
 */
#include "setupapi_device_source.h"

#include <windows.h>
#include <setupapi.h>

namespace zenod::portlist {

namespace {

// The strings of a device's registry property: one for a plain string, each
// of a multi-string in order, none when the property is missing.
std::vector<std::string> deviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property)
{
    DWORD type = 0, size = 0;
    // This call has no buffer and serves only to learn the size, so its failure is expected; a
    // size still zero means there is nothing to read.
    SetupDiGetDeviceRegistryPropertyA(set, &device, property, &type, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::string buffer(size + 2, '\0');  // room for the terminating zeros a property may lack
    if (!SetupDiGetDeviceRegistryPropertyA(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                           size, nullptr))
        return {};
    std::vector<std::string> strings;
    if (type == REG_MULTI_SZ) {
        // Each step skips a string and its zero: for "A", zero, "B", zero, zero the strings start
        // at 0 and 2, and the zero at 4 ends the list.
        for (std::size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
            strings.emplace_back(buffer.c_str() + at);
            at += strings.back().size() + 1;
        }
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        strings.emplace_back(buffer.c_str());
    }
    return strings;
}

std::optional<std::string> classDescriptionOf(const GUID& classGuid)
{
    DWORD size = 0;
    char small[LINE_LEN] = {};
    if (SetupDiGetClassDescriptionA(&classGuid, small, sizeof small, &size))
        return std::string(small);
    // Only a buffer that was too small is worth a second try, with the size the first call
    // reported. The error code must be read before another API call can replace it.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return std::nullopt;
    std::string large(size, '\0');
    if (!SetupDiGetClassDescriptionA(&classGuid, large.data(), size, nullptr))
        return std::nullopt;
    return std::string(large.c_str());
}

}  // namespace

std::optional<std::vector<DeviceRecord>> SetupApiDeviceSource::presentDevices() const
{
    const HDEVINFO set =
        SetupDiGetClassDevsExA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr, nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<DeviceRecord> devices;
    SP_DEVINFO_DATA device{};
    // SetupAPI needs cbSize set before the structure is first passed to it.
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        DeviceRecord record;
        record.friendlyName = deviceProperty(set, device, SPDRP_FRIENDLYNAME);
        record.description = deviceProperty(set, device, SPDRP_DEVICEDESC);
        record.classDescription = classDescriptionOf(device.ClassGuid);
        devices.push_back(std::move(record));
    }
    SetupDiDestroyDeviceInfoList(set);
    return devices;
}

std::string ansiUpperCase(std::string_view text)
{
    std::string upper(text);
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

std::unique_ptr<DeviceSource> systemDeviceSource() { return std::make_unique<SetupApiDeviceSource>(); }

ListingRules systemListingRules() { return {std::string(WindowsPortPattern), ansiUpperCase}; }

}  // namespace zenod::portlist
