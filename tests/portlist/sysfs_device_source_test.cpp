/*
 * Runs the sysfs port source against a miniature sysfs tree in a scratch folder, so that its
 * results do not depend on the machine's hardware. FakeSysfs builds the folders and links,
 * SysfsDeviceSource reads them into device records, and the names, class texts and listing lines
 * made from these are compared with fixed text. The last test starts the built program itself in a
 * scratch folder; there the machine's own ports decide the content, so it checks the form of the
 * lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "portlist/port_list.h"
#include "portlist/sysfs_device_source.h"
#include "portlist_fixtures.h"

namespace zenod::portlist {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::fileText;
using testing::writeText;

// A sysfs tree in miniature: the tty class folder with a link per tty to its
// device, each device with a link to its driver.
class FakeSysfs {
public:
    fs::path classDir() const { return root_.path / "class" / "tty"; }

    // A tty whose device lies at `devicePath` (below devices/) with the
    // driver `driver` of `bus`; `type` is the serial core's port type when given.
    void addPort(const std::string& tty, const std::string& devicePath, const std::string& bus,
                 const std::string& driver, const std::string& type = {})
    {
        const fs::path device = root_.path / "devices" / devicePath;
        // Creates the device folder and its driver link. Making the link throws when it exists
        // already, so a device path can be given a driver just once.
        addDriver(devicePath, bus, driver);
        fs::create_directories(classDir() / tty);
        fs::create_directory_symlink(device, classDir() / tty / "device");
        // Without a type the file is absent, as for the USB ports below. It lies in the tty's own
        // folder, not in the device's.
        if (!type.empty())
            writeText(classDir() / tty / "type", type + "\n");
    }
    void addDriver(const std::string& devicePath, const std::string& bus, const std::string& driver)
    {
        const fs::path device = root_.path / "devices" / devicePath;
        const fs::path driverDir = root_.path / "bus" / bus / "drivers" / driver;
        fs::create_directories(device);
        fs::create_directories(driverDir);
        fs::create_directory_symlink(driverDir, device / "driver");
    }
    // Has no "device" link, which is what sets it apart from a port; tty0 must not show up in the
    // results.
    void addVirtualTerminal(const std::string& tty) { fs::create_directories(classDir() / tty); }
    void describeUsbDevice(const std::string& devicePath, const std::string& maker, const std::string& product)
    {
        const fs::path device = root_.path / "devices" / devicePath;
        fs::create_directories(device);
        // An empty maker leaves the file out, so the name becomes the product alone, as in "Modem
        // (/dev/ttyACM0)".
        if (!maker.empty())
            writeText(device / "manufacturer", maker + "\n");
        writeText(device / "product", product + "\n");
    }

private:
    ScratchFolder root_;
};

TEST(SysfsDeviceSource, PresentSerialPortsInNaturalOrderNamedByTheirNodes)
{
    FakeSysfs sysfs;
    sysfs.addVirtualTerminal("tty0");
    // As text ttyS10 sorts before ttyS2; the expected lists go by the number, 2 before 10.
    sysfs.addPort("ttyS10", "platform/serial8250/tty/ttyS10", "platform", "serial8250", "4");
    // Linux 6.5 and later: port and controller devices of the serial-base
    // bus between the tty and the hardware's driver.
    sysfs.addPort("ttyS2", "pnp0/00:05/00:05:0/00:05:0.0", "serial-base", "port", "4");
    // These two drivers sit on folders above the tty's device. The search must pass "port" and
    // "ctrl" and end at "serial" on 00:05, the name expected below.
    sysfs.addDriver("pnp0/00:05/00:05:0", "serial-base", "ctrl");
    sysfs.addDriver("pnp0/00:05", "pnp", "serial");
    sysfs.addPort("ttyS3", "platform/serial8250/tty/ttyS3", "platform", "serial8250", "0");  // no UART behind it
    sysfs.addPort("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0", "usb-serial", "pl2303");
    // The texts lie two folders above the device of ttyUSB0, but one above that of ttyACM0.
    sysfs.describeUsbDevice("usb1/1-1", "Prolific Technology Inc.", "USB-Serial Controller");
    sysfs.addPort("ttyACM0", "usb1/1-2/1-2:1.0", "usb", "cdc_acm");
    sysfs.describeUsbDevice("usb1/1-2", "", "Modem");

    const std::optional<std::vector<DeviceRecord>> devices =
        SysfsDeviceSource(sysfs.classDir(), "/dev").presentDevices();
    ASSERT_TRUE(devices);
    std::vector<std::string> names, classes;
    for (const DeviceRecord& device : *devices) {
        names.push_back(displayName(device));
        classes.push_back(classDescription(device));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Modem (/dev/ttyACM0)", "Serial port serial (/dev/ttyS2)",
                                               "Serial port serial8250 (/dev/ttyS10)",
                                               "Prolific Technology Inc. USB-Serial Controller (/dev/ttyUSB0)"}));
    EXPECT_EQ(classes, (std::vector<std::string>{"Serial ports: cdc_acm", "Serial ports: serial",
                                                 "Serial ports: serial8250", "Serial ports: pl2303"}));

    EXPECT_EQ(listPorts(*devices, systemListingRules()),
              (std::vector<std::string>{"MODEM (/dev/ttyACM0)", "SERIAL PORT SERIAL (/dev/ttyS2)",
                                        "SERIAL PORT SERIAL8250 (/dev/ttyS10)",
                                        "PROLIFIC TECHNOLOGY INC. USB-SERIAL CONTROLLER (/dev/ttyUSB0)"}));
}

TEST(SysfsDeviceSource, AMissingClassFolderGivesNoDeviceSet)
{
    ScratchFolder folder;
    // No value, rather than an empty list: a caller can tell a folder that cannot be read from a
    // machine without ports.
    EXPECT_FALSE(SysfsDeviceSource(folder.path / "missing", "/dev").presentDevices());
}

TEST(PortListProgram, WritesItsFileInTheWorkingFolder)
{
    ScratchFolder folder;
    writeText(folder.path / "listport.txt", "AN OLD LINE THAT MUST GO\r\n");
    // The single quotes keep paths with blanks whole, and && keeps the program from running in the
    // wrong folder if cd fails. With /dev/null as input a read ends at once instead of waiting.
    const std::string command = "cd '" + folder.path.string() + "' && '" ZENOD_PORTLIST "' < /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = fileText(folder.path / "listport.txt");
    EXPECT_EQ(text.find("AN OLD LINE"), std::string::npos);
    // What this machine has decides the lines; each must end with CR LF and
    // name a device node.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        // Must stop the test: npos + 2 wraps to 1, and the loop would start over without end.
        ASSERT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(start);
        const std::string line = text.substr(start, end - start);
        EXPECT_TRUE(matchesPattern(line, LinuxPortPattern)) << line;
        // The search above ends at the first CR LF, so a lone LF would still be inside the line.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        start = end + 2;
    }
}

}  // namespace
}  // namespace zenod::portlist
