#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "link/adapter_port.h"

namespace zenod {
namespace {

struct MapCase {
    std::string name;
    DeviceMapStyle style;
    DeviceMap map;
    std::string expected;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class FindAdapterPort : public testing::TestWithParam<MapCase> {};

TEST_P(FindAdapterPort, MatchesTheAdapter)
{
    EXPECT_EQ(findAdapterPort(GetParam().map, GetParam().style), GetParam().expected);
}

constexpr auto Windows = DeviceMapStyle::WindowsRegistry;
constexpr auto Linux = DeviceMapStyle::LinuxSysfs;

INSTANTIATE_TEST_SUITE_P(
    DeviceMaps, FindAdapterPort,
    testing::Values(
        MapCase{"WindowsEmptyMap", Windows, {}, ""},
        MapCase{"WindowsProlificCom5", Windows, {{"\\Device\\ProlificSerial0", "COM5"}}, "COM5"},
        MapCase{"WindowsLowerCaseDataIsUpperCased", Windows, {{"\\Device\\ProlificSerial0", "com12"}}, "COM12"},
        MapCase{"WindowsMixedCaseCom", Windows, {{"\\Device\\ProlificSerial1", "cOm7"}}, "COM7"},
        MapCase{"WindowsEveryComIsRemoved", Windows, {{"\\Device\\ProlificSerial0", "COM1com"}}, "COM1"},
        MapCase{"WindowsOnBoardPortIgnored", Windows, {{"\\Device\\Serial0", "COM1"}}, ""},
        MapCase{"WindowsNameTestIsCaseSensitive", Windows, {{"\\Device\\prolificserial0", "COM3"}}, ""},
        MapCase{"WindowsDataMustBeginWithCom", Windows, {{"\\Device\\ProlificSerial0", "LPT1"}}, ""},
        MapCase{"WindowsShortData", Windows, {{"\\Device\\ProlificSerial0", "CO"}}, ""},
        MapCase{"WindowsLastAdapterWins",
                Windows,
                {{"\\Device\\ProlificSerial0", "COM5"}, {"\\Device\\Serial0", "COM1"},
                 {"\\Device\\ProlificSerial1", "COM9"}},
                "COM9"},
        MapCase{"WindowsUnreadableDataIsSkipped",
                Windows,
                {{"\\Device\\ProlificSerial0", "COM5"}, {"\\Device\\ProlificSerial1", std::nullopt}},
                "COM5"},
        MapCase{"WindowsEnumerationStopsAtAnEmptyName",
                Windows,
                {{"\\Device\\ProlificSerial0", "COM5"}, {"", "COM6"}, {"\\Device\\ProlificSerial1", "COM7"}},
                "COM5"},
        MapCase{"WindowsLinuxDriverNameDoesNotMatch", Windows, {{"pl2303", "COM4"}}, ""},
        MapCase{"LinuxProlificDriver", Linux, {{"pl2303", "/dev/ttyUSB0"}}, "/dev/ttyUSB0"},
        MapCase{"LinuxOtherDriversIgnored",
                Linux,
                {{"serial8250", "/dev/ttyS0"}, {"ftdi_sio", "/dev/ttyUSB1"}},
                ""},
        MapCase{"LinuxLastAdapterWins",
                Linux,
                {{"pl2303", "/dev/ttyUSB0"}, {"cdc_acm", "/dev/ttyACM0"}, {"pl2303", "/dev/ttyUSB3"}},
                "/dev/ttyUSB3"},
        MapCase{"LinuxDataMustBeADevicePath", Linux, {{"pl2303", "ttyUSB0"}}, ""},
        MapCase{"LinuxWindowsNameDoesNotMatch", Linux, {{"ProlificSerial0", "/dev/ttyUSB0"}}, ""}),
    [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

// The ports offered for a choice: every readable one of the map, the
// adapter or not, each once, in the map's order.
TEST(SerialPortsOf, EveryReadablePortOnceWithItsSystemName)
{
    const std::vector<SerialPortEntry> windows = serialPortsOf(
        {{"\\Device\\Serial0", "COM1"},
         {"", "COM3"},
         {"\\Device\\VCP0", std::nullopt},
         {"\\Device\\Silabser0", "com7"},
         {"\\Device\\Serial1", "COM1"},
         {"\\Device\\Odd", "LPT1"}},
        Windows);
    EXPECT_EQ(windows, (std::vector<SerialPortEntry>{
                           {"COM1", "\\Device\\Serial0"}, {"COM3", ""}, {"COM7", "\\Device\\Silabser0"}}));
    const std::vector<SerialPortEntry> linux = serialPortsOf(
        {{"serial8250", "/dev/ttyS0"}, {"ftdi_sio", "/dev/ttyUSB1"}, {"pl2303", "ttyUSB0"}}, Linux);
    EXPECT_EQ(linux, (std::vector<SerialPortEntry>{{"/dev/ttyS0", "serial8250"}, {"/dev/ttyUSB1", "ftdi_sio"}}));

    EXPECT_EQ(serialPortLabel({"COM7", "USB-SERIAL CH340"}), "COM7 (USB-SERIAL CH340)");
    EXPECT_EQ(serialPortLabel({"COM3", ""}), "COM3");
    EXPECT_EQ(serialPortLabel({"COM3", "COM3"}), "COM3");
}

class FixedMap : public DeviceMapSource {
public:
    FixedMap(std::optional<DeviceMap> map, DeviceMapStyle style) : map_(std::move(map)), style_(style) {}
    std::optional<DeviceMap> readDeviceMap() const override { return map_; }
    DeviceMapStyle style() const override { return style_; }

private:
    std::optional<DeviceMap> map_;
    DeviceMapStyle style_;
};

TEST(LocateAdapterPort, TheOverrideWinsOverTheMap)
{
    const FixedMap map(DeviceMap{{"pl2303", "/dev/ttyUSB0"}}, Linux);
    EXPECT_EQ(locateAdapterPort(map, std::string("/dev/pts/7")), "/dev/pts/7");
    EXPECT_EQ(locateAdapterPort(map, std::string()), "/dev/ttyUSB0");
    EXPECT_EQ(locateAdapterPort(map, std::nullopt), "/dev/ttyUSB0");
}

TEST(LocateAdapterPort, AnUnreadableMapFindsNothing)
{
    const FixedMap map(std::nullopt, Windows);
    EXPECT_EQ(locateAdapterPort(map, std::nullopt), "");
}

TEST(LocateAdapterPort, TheEnvironmentVariableNamesTheDevice)
{
    ::setenv(PortOverrideVariable, "/tmp/controller", 1);
    EXPECT_EQ(portOverrideFromEnvironment(), std::optional<std::string>("/tmp/controller"));
    ::setenv(PortOverrideVariable, "", 1);
    EXPECT_EQ(portOverrideFromEnvironment(), std::nullopt);
    ::unsetenv(PortOverrideVariable);
    EXPECT_EQ(portOverrideFromEnvironment(), std::nullopt);
}

// A sysfs tty class folder laid out in a temporary directory.
class FakeSysfs : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path()
            / ("zenod-sysfs-" + std::to_string(::getpid()) + "-"
               + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "class" / "tty");
        std::filesystem::create_directories(root_ / "drivers");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A tty whose device is bound to `driver` (empty: no driver, like tty0).
    void addTty(const std::string& tty, const std::string& driver)
    {
        const auto device = root_ / "devices" / tty;
        std::filesystem::create_directories(device);
        std::filesystem::create_directories(root_ / "class" / "tty" / tty);
        if (!driver.empty()) {
            std::filesystem::create_directories(root_ / "drivers" / driver);
            std::filesystem::create_directory_symlink(root_ / "drivers" / driver, device / "driver");
            std::filesystem::create_directory_symlink(device, root_ / "class" / "tty" / tty / "device");
        }
    }

    std::filesystem::path root_;
};

TEST_F(FakeSysfs, ListsTtysWithADriverInNameOrder)
{
    addTty("ttyUSB1", "pl2303");
    addTty("tty0", "");
    addTty("ttyS0", "serial8250");
    addTty("ttyUSB0", "ftdi_sio");
    const SysfsDeviceMap source(root_ / "class" / "tty", "/dev");
    const std::optional<DeviceMap> map = source.readDeviceMap();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 3u);
    EXPECT_EQ((*map)[0].name, "serial8250");
    EXPECT_EQ((*map)[0].data, std::optional<std::string>("/dev/ttyS0"));
    EXPECT_EQ((*map)[1].name, "ftdi_sio");
    EXPECT_EQ((*map)[2].name, "pl2303");
    EXPECT_EQ(locateAdapterPort(source, std::nullopt), "/dev/ttyUSB1");
}

TEST_F(FakeSysfs, AMissingClassFolderCannotBeRead)
{
    const SysfsDeviceMap source(root_ / "nowhere", "/dev");
    EXPECT_FALSE(source.readDeviceMap());
    EXPECT_EQ(locateAdapterPort(source, std::nullopt), "");
}

}  // namespace
}  // namespace zenod
