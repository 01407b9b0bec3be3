#include "adapter_port.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// After windows.h:
#include <setupapi.h>
#endif

namespace zenod {

namespace {

constexpr std::string_view ProlificDeviceName = "ProlificSeria";
constexpr std::string_view ProlificLinuxDriver = "pl2303";
constexpr std::string_view ComPrefix = "COM";

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithComIgnoringCase(const std::string& text)
{
    return text.size() >= ComPrefix.size()
        && std::equal(ComPrefix.begin(), ComPrefix.end(), text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

// Removes every "COM" (any case), scanning once from left to right.
std::string withoutCom(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (startsWithComIgnoringCase(text.substr(i, ComPrefix.size()))) {
            i += ComPrefix.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::optional<std::string> matchWindows(const DeviceMapEntry& entry)
{
    const std::string& data = *entry.data;
    if (!startsWithComIgnoringCase(data) || entry.name.find(ProlificDeviceName) == std::string::npos)
        return std::nullopt;
    return std::string(ComPrefix) + withoutCom(data);
}

std::optional<std::string> matchLinux(const DeviceMapEntry& entry)
{
    const std::string& data = *entry.data;
    if (data.empty() || data.front() != '/' || entry.name.find(ProlificLinuxDriver) == std::string::npos)
        return std::nullopt;
    return data;
}

}  // namespace

std::string findAdapterPort(const DeviceMap& map, DeviceMapStyle style)
{
    const auto match = style == DeviceMapStyle::WindowsRegistry ? matchWindows : matchLinux;
    std::string result;
    for (const DeviceMapEntry& entry : map) {
        if (entry.name.empty())
            break;
        if (!entry.data)
            continue;
        if (std::optional<std::string> port = match(entry))
            result = std::move(*port);
    }
    return result;
}

SysfsDeviceMap::SysfsDeviceMap(std::filesystem::path ttyClassDir, std::filesystem::path deviceDir)
    : ttyClassDir_(std::move(ttyClassDir)), deviceDir_(std::move(deviceDir))
{
}

std::optional<DeviceMap> SysfsDeviceMap::readDeviceMap() const
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(ttyClassDir_, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> ttys;
    for (const fs::directory_entry& entry : it)
        ttys.push_back(entry.path().filename().string());
    std::sort(ttys.begin(), ttys.end());

    DeviceMap map;
    for (const std::string& tty : ttys) {
        const fs::path driver = fs::canonical(ttyClassDir_ / tty / "device" / "driver", error);
        if (error || driver.filename().empty())
            continue;  // virtual terminals and the like have no driver
        map.push_back({driver.filename().string(), (deviceDir_ / tty).string()});
    }
    return map;
}

#ifdef _WIN32
std::optional<DeviceMap> RegistryDeviceMap::readDeviceMap() const
{
    constexpr DWORD BufferSize = 255;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return std::nullopt;
    DeviceMap map;
    for (DWORD index = 0;; ++index) {
        char name[BufferSize + 1] = {};
        DWORD nameLength = BufferSize;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS
            || nameLength == 0)
            break;
        BYTE data[BufferSize] = {};
        DWORD dataSize = BufferSize;
        DeviceMapEntry entry{std::string(name, nameLength), std::nullopt};
        if (RegQueryValueExA(key, name, nullptr, nullptr, data, &dataSize) == ERROR_SUCCESS) {
            const auto* text = reinterpret_cast<const char*>(data);
            entry.data = std::string(text, std::find(text, text + dataSize, '\0'));
        }
        map.push_back(std::move(entry));
    }
    RegCloseKey(key);
    return map;
}
#endif

std::vector<SerialPortEntry> serialPortsOf(const DeviceMap& map, DeviceMapStyle style)
{
    std::vector<SerialPortEntry> ports;
    for (const DeviceMapEntry& entry : map) {
        if (!entry.data || entry.data->empty())
            continue;
        std::string device = *entry.data;
        if (style == DeviceMapStyle::WindowsRegistry) {
            if (!startsWithComIgnoringCase(device))
                continue;
            std::transform(device.begin(), device.end(), device.begin(),
                           [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        } else if (device.front() != '/') {
            continue;
        }
        const bool seen = std::any_of(ports.begin(), ports.end(),
                                      [&](const SerialPortEntry& p) { return p.device == device; });
        if (!seen)
            ports.push_back({std::move(device), entry.name});
    }
    return ports;
}

std::string serialPortLabel(const SerialPortEntry& port)
{
    if (port.name.empty() || port.name == port.device)
        return port.device;
    return port.device + " (" + port.name + ")";
}

#ifdef _WIN32
namespace {

std::string utf8OfWide(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(std::size_t(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The device setup class "Ports (COM & LPT)".
constexpr GUID PortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// The device manager's names of the ports class: COM name -> friendly name
// ("USB-SERIAL CH340 (COM3)" without the "(COM3)" the label adds again).
std::vector<SerialPortEntry> friendlyPortNames()
{
    std::vector<SerialPortEntry> names;
    const HDEVINFO devices = SetupDiGetClassDevsW(&PortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        wchar_t friendly[256] = {};
        if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                               reinterpret_cast<BYTE*>(friendly), sizeof friendly - sizeof(wchar_t),
                                               nullptr))
            continue;
        const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        wchar_t portName[64] = {};
        DWORD size = sizeof portName - sizeof(wchar_t);
        const bool read = RegQueryValueExW(key, L"PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(portName),
                                           &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        if (!read)
            continue;
        std::string name = utf8OfWide(friendly);
        const std::string suffix = " (" + utf8OfWide(portName) + ")";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        names.push_back({utf8OfWide(portName), std::move(name)});
    }
    SetupDiDestroyDeviceInfoList(devices);
    return names;
}

}  // namespace
#endif

std::vector<SerialPortEntry> systemSerialPorts()
{
    const std::unique_ptr<DeviceMapSource> source = systemDeviceMap();
    const std::optional<DeviceMap> map = source->readDeviceMap();
    if (!map)
        return {};
    std::vector<SerialPortEntry> ports = serialPortsOf(*map, source->style());
#ifdef _WIN32
    for (const SerialPortEntry& friendly : friendlyPortNames())
        for (SerialPortEntry& port : ports)
            if (_stricmp(port.device.c_str(), friendly.device.c_str()) == 0 && !friendly.name.empty())
                port.name = friendly.name;
#endif
    return ports;
}

std::unique_ptr<DeviceMapSource> systemDeviceMap()
{
#ifdef _WIN32
    return std::make_unique<RegistryDeviceMap>();
#else
    return std::make_unique<SysfsDeviceMap>();
#endif
}

std::optional<std::string> portOverrideFromEnvironment()
{
    const char* value = std::getenv(PortOverrideVariable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

std::string locateAdapterPort(const DeviceMapSource& source, const std::optional<std::string>& override)
{
    if (override && !override->empty())
        return *override;
    const std::optional<DeviceMap> map = source.readDeviceMap();
    return map ? findAdapterPort(*map, source.style()) : std::string();
}

}  // namespace zenod
