// Finding the adapter's port in the real registry: the test writes its own
// values into HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM (and puts
// back what was there when it ends).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/adapter_port.h"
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

}  // namespace
}  // namespace zenod
