#pragma once
// The serial ports present on Linux, read from sysfs.
//
// A port is a tty under the tty class folder that has a kernel driver; a
// port of the serial core whose "type" is 0 (no UART behind it, as the
// legacy ttyS ports of most PCs) is not present. Each is named so that a
// user can open it: "<manufacturer> <product> (/dev/ttyUSB0)" from the USB
// device above it, else "Serial port <driver> (/dev/ttyS0)"; its class is
// "Serial ports: <driver>". Ports are listed in natural order of their names
// (ttyS2 before ttyS10).

#include <filesystem>

#include "portlist/port_list.h"

namespace zenod::portlist {

// Keeps the lines that name a device node: "...(/dev/tty...)".
inline constexpr std::string_view LinuxPortPattern = "*(/DEV/TTY*)";

class SysfsDeviceSource : public DeviceSource {
public:
    explicit SysfsDeviceSource(std::filesystem::path ttyClassDir = "/sys/class/tty",
                               std::filesystem::path deviceDir = "/dev");
    std::optional<std::vector<DeviceRecord>> presentDevices() const override;

private:
    std::filesystem::path ttyClassDir_;
    std::filesystem::path deviceDir_;
};

}  // namespace zenod::portlist
