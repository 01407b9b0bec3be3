#include "sysfs_device_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <tuple>

namespace zenod::portlist {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, without its line end; empty when it
// cannot be read.
std::string attribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The USB device a port hangs from: the nearest folder above the port's
// device that has a "product" attribute.
std::string usbProductName(const fs::path& device)
{
    std::error_code error;
    fs::path folder = fs::canonical(device, error);
    for (int level = 0; !error && level < 4 && folder.has_relative_path(); ++level, folder = folder.parent_path()) {
        const std::string product = attribute(folder / "product");
        if (product.empty())
            continue;
        const std::string maker = attribute(folder / "manufacturer");
        return maker.empty() ? product : maker + " " + product;
    }
    return {};
}

// "ttyS10" as ("ttyS", 10): names compared by their text, then by number.
std::tuple<std::string, unsigned long, std::string> naturalKey(const std::string& name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string number = name.substr(digits);
    return {name.substr(0, digits), number.empty() || number.size() > 9 ? 0 : std::stoul(number), name};
}

// The kernel driver of a port's device. Since Linux 6.5 a serial-core port
// hangs from "port" and "ctrl" devices of the serial-base bus; the driver
// that names the hardware is the one above them.
std::string driverName(const fs::path& device)
{
    std::error_code error;
    fs::path folder = fs::canonical(device, error);
    for (int level = 0; !error && level < 3 && folder.has_relative_path(); ++level, folder = folder.parent_path()) {
        const fs::path driver = fs::canonical(folder / "driver", error);
        if (error) {
            error.clear();
            if (level == 0)
                return {};  // no driver at all: no hardware
            continue;
        }
        if (driver.parent_path().parent_path().filename() != "serial-base")
            return driver.filename().string();
    }
    return {};
}

bool noUartBehind(const fs::path& tty)
{
    std::error_code error;
    return fs::exists(tty / "type", error) && attribute(tty / "type") == "0";
}

}  // namespace

SysfsDeviceSource::SysfsDeviceSource(fs::path ttyClassDir, fs::path deviceDir)
    : ttyClassDir_(std::move(ttyClassDir)), deviceDir_(std::move(deviceDir))
{
}

std::optional<std::vector<DeviceRecord>> SysfsDeviceSource::presentDevices() const
{
    std::error_code error;
    fs::directory_iterator entries(ttyClassDir_, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        names.push_back(entries->path().filename().string());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalKey(a) < naturalKey(b); });

    std::vector<DeviceRecord> devices;
    for (const std::string& name : names) {
        const fs::path tty = ttyClassDir_ / name;
        const std::string driver = driverName(tty / "device");
        if (driver.empty() || noUartBehind(tty))
            continue;  // virtual terminals and pseudo-terminals have no driver
        const std::string node = " (" + (deviceDir_ / name).string() + ")";
        DeviceRecord device;
        if (const std::string product = usbProductName(tty / "device"); !product.empty())
            device.friendlyName = {product + node};
        device.description = {"Serial port " + driver + node};
        device.classDescription = "Serial ports: " + driver;
        devices.push_back(std::move(device));
    }
    return devices;
}

std::unique_ptr<DeviceSource> systemDeviceSource() { return std::make_unique<SysfsDeviceSource>(); }

ListingRules systemListingRules() { return {std::string(LinuxPortPattern), upperCaseKeepingPaths}; }

}  // namespace zenod::portlist
