#pragma once
// Finding the serial port of the Controller's USB-serial adapter.
//
// On Windows the adapter is found among the values of the registry key
// HARDWARE\DEVICEMAP\SERIALCOMM: the value name is the driver's device name,
// the data the COM name. On Linux the serial devices are read from sysfs: the
// name is each tty's kernel driver, the data its device path. The device path
// in ZENOD_PORT (or the command line's --port) overrides the search.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zenod {

struct DeviceMapEntry {
    std::string name;                 // driver's device name, or the kernel driver
    std::optional<std::string> data;  // COM name or device path; empty: it could not be read
};
using DeviceMap = std::vector<DeviceMapEntry>;

enum class DeviceMapStyle {
    WindowsRegistry,  // name contains "ProlificSeria", data begins with "com"
    LinuxSysfs,       // driver name contains "pl2303", data is a device path
};

// Looks through the entries in order, stopping at the first empty name and
// skipping entries whose data could not be read. The last matching entry
// wins. Windows: "COM" followed by the data with every "COM" removed
// (compared without regard to case). Linux: the device path. Empty text when
// nothing matches.
std::string findAdapterPort(const DeviceMap& map, DeviceMapStyle style);

// Where the device map comes from; behind an interface so tests can give
// their own.
class DeviceMapSource {
public:
    virtual ~DeviceMapSource() = default;
    // nullopt when the map cannot be read at all (the key cannot be opened).
    virtual std::optional<DeviceMap> readDeviceMap() const = 0;
    virtual DeviceMapStyle style() const = 0;
};

// The tty devices under `ttyClassDir` that have a kernel driver, in the
// order of their names; data is `deviceDir`/<tty name>.
class SysfsDeviceMap : public DeviceMapSource {
public:
    explicit SysfsDeviceMap(std::filesystem::path ttyClassDir = "/sys/class/tty",
                            std::filesystem::path deviceDir = "/dev");
    std::optional<DeviceMap> readDeviceMap() const override;
    DeviceMapStyle style() const override { return DeviceMapStyle::LinuxSysfs; }

private:
    std::filesystem::path ttyClassDir_;
    std::filesystem::path deviceDir_;
};

#ifdef _WIN32
// The values of HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM.
class RegistryDeviceMap : public DeviceMapSource {
public:
    std::optional<DeviceMap> readDeviceMap() const override;
    DeviceMapStyle style() const override { return DeviceMapStyle::WindowsRegistry; }
};
#endif

// The device map of this system (registry on Windows, sysfs elsewhere).
std::unique_ptr<DeviceMapSource> systemDeviceMap();

// A serial port present, for the user to choose: the device to open ("COM7",
// "/dev/ttyUSB0") and its name as the system shows it (Windows: the device
// manager's friendly name, else the registry's device name; Linux: the
// kernel driver).
struct SerialPortEntry {
    std::string device;
    std::string name;
    bool operator==(const SerialPortEntry&) const = default;
};

// Every port of the map whose data could be read, in the map's order, each
// once (Windows: COM names only, in upper case). Unlike the adapter search
// it does not stop at an empty name.
std::vector<SerialPortEntry> serialPortsOf(const DeviceMap& map, DeviceMapStyle style);

// The ports of this system's device map; on Windows with the friendly names
// SetupAPI gives for the ports class where it has one.
std::vector<SerialPortEntry> systemSerialPorts();

// "COM7 (USB-SERIAL CH340)", or the device alone when the name says nothing more.
std::string serialPortLabel(const SerialPortEntry& port);

inline constexpr const char* PortOverrideVariable = "ZENOD_PORT";

// The device named by ZENOD_PORT, if set and not empty.
std::optional<std::string> portOverrideFromEnvironment();

// The port to open: `override` when given and not empty, otherwise the
// adapter found in the source's map (empty text when none).
std::string locateAdapterPort(const DeviceMapSource& source, const std::optional<std::string>& override);

}  // namespace zenod
