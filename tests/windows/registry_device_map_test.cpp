// Finding the adapter's port in the real registry: the test writes its own
// values into HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (and puts
// back what was there when it ends).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/adapter_port.h"
#include "link/link.h"
#include "windows_testing.h"

namespace zenod {
namespace {

constexpr const char* SerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

using Values = std::vector<std::pair<std::string, std::string>>;

HKEY openSerialComm()
{
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, SerialCommKey, 0, nullptr, REG_OPTION_VOLATILE,
                                           KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    return status == ERROR_SUCCESS ? key : nullptr;
}

Values readValues(HKEY key)
{
    Values values;
    for (DWORD index = 0;; ++index) {
        char name[256] = {}, data[1024] = {};
        DWORD nameLength = sizeof name, dataSize = sizeof data - 1;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &dataSize)
            != ERROR_SUCCESS)
            break;
        values.emplace_back(std::string(name, nameLength), std::string(data));
    }
    return values;
}

void clearValues(HKEY key)
{
    for (const auto& [name, data] : readValues(key))
        RegDeleteValueA(key, name.c_str());
}

void writeValues(HKEY key, const Values& values)
{
    for (const auto& [name, data] : values)
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>(data.size() + 1));
}

struct RegistryCase {
    std::string label;
    Values values;  // in the order they are written
    std::string expected;
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.label; }

class RegistryAdapterPort : public ::testing::TestWithParam<RegistryCase> {
protected:
    void SetUp() override
    {
        key_ = openSerialComm();
        ASSERT_NE(key_, nullptr) << "the SERIALCOMM key cannot be opened for writing";
        saved_ = readValues(key_);
        clearValues(key_);
    }
    void TearDown() override
    {
        if (!key_)
            return;
        clearValues(key_);
        writeValues(key_, saved_);
        RegCloseKey(key_);
    }
    HKEY key_ = nullptr;

private:
    Values saved_;
};

TEST_P(RegistryAdapterPort, FoundAmongTheValuesOfTheKey)
{
    writeValues(key_, GetParam().values);
    // The values come back in the order the registry enumerates them.
    const std::optional<DeviceMap> map = RegistryDeviceMap().readDeviceMap();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), GetParam().values.size());
    const Values written = readValues(key_);
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ((*map)[i].name, written[i].first);

    EXPECT_EQ(findAdapterPort(*map, DeviceMapStyle::WindowsRegistry), GetParam().expected);
    EXPECT_EQ(locateAdapterPort(*systemDeviceMap(), std::nullopt), GetParam().expected);
}

const std::string TooLongForItsBuffer = "COM7" + std::string(300, '7');

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryAdapterPort,
    ::testing::Values(
        RegistryCase{"NoValues", {}, ""},
        RegistryCase{"ProlificFound", {{"\\Device\\Serial0", "COM1"}, {"\\Device\\ProlificSerial0", "COM5"}}, "COM5"},
        RegistryCase{"LowerCaseDataIsUpperCased", {{"\\Device\\ProlificSerial0", "com12"}}, "COM12"},
        RegistryCase{"OnBoardPortsOnly", {{"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial1", "COM2"}}, ""},
        RegistryCase{"SeveralAdaptersTheLastWins",
                     {{"\\Device\\ProlificSerial0", "COM5"},
                      {"\\Device\\Serial0", "COM1"},
                      {"\\Device\\ProlificSerial1", "COM9"}},
                     "COM9"},
        RegistryCase{"DataTooLongIsSkipped",
                     {{"\\Device\\ProlificSerial0", "COM5"}, {"\\Device\\ProlificSerial1", TooLongForItsBuffer}},
                     "COM5"}),
    [](const ::testing::TestParamInfo<RegistryCase>& info) { return info.param.label; });

// An adapter of another make: the registry lists its port without the
// adapter's name. The search finds nothing, the ports are offered for a
// choice, and the cable message names them and where to choose; ZENOD_PORT
// and a chosen port are opened as they are.
class OtherAdapter : public RegistryAdapterPort {};

TEST_F(OtherAdapter, ItsPortIsOfferedAndNamedInTheCableMessage)
{
    writeValues(key_, {{"\\Device\\Serial0", "COM1"}, {"\\Device\\Silabser0", "COM7"}});
    const std::vector<SerialPortEntry> ports = systemSerialPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].device, "COM1");
    EXPECT_EQ(ports[1].device, "COM7");
    EXPECT_FALSE(ports[1].name.empty());

    const PortChoice searched = systemPortLocator({}, "Порт можно выбрать.")();
    EXPECT_EQ(searched.device, "");
    EXPECT_EQ(searched.origin, PortOrigin::AdapterSearch);
    const std::string text = noCableMessage(searched, {}).text;
    EXPECT_NE(text.find("Последовательные порты компьютера: " + serialPortLabel(ports[0]) + ", "
                        + serialPortLabel(ports[1]) + "."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nПорт можно выбрать."), std::string::npos) << text;

    const PortChoice chosen = systemPortLocator([] { return std::string("COM7"); })();
    EXPECT_EQ(chosen.device, "COM7");
    EXPECT_EQ(chosen.origin, PortOrigin::Chosen);
    SetEnvironmentVariableA(PortOverrideVariable, "COM9");
    _putenv_s(PortOverrideVariable, "COM9");
    const PortChoice named = systemPortLocator([] { return std::string("COM7"); })();
    _putenv_s(PortOverrideVariable, "");
    SetEnvironmentVariableA(PortOverrideVariable, nullptr);
    EXPECT_EQ(named.device, "COM9");
    EXPECT_EQ(named.origin, PortOrigin::Environment);
}

}  // namespace
}  // namespace zenod
