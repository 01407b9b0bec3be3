// zenod-portlist on Windows: SetupAPI's devices and the file the program
// writes. What the system reports decides the lines; the rules are checked.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "portlist/port_list.h"
#include "portlist/setupapi_device_source.h"
#include "windows_testing.h"

namespace zenod::portlist {
namespace {

namespace fs = std::filesystem;
using windows_testing::Process;
using windows_testing::thisProgram;

// Reads in binary mode, so the CR LF pairs arrive as they stand in the file. A file that cannot be
// opened gives an empty string.
std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line gets its CR LF, the last one too, and an empty list gives an empty text.
std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TEST(SetupApiDeviceSource, ListsThePresentDevicesWithNamesAndClasses)
{
    const std::optional<std::vector<DeviceRecord>> devices = SetupApiDeviceSource().presentDevices();
    ASSERT_TRUE(devices) << "the device set could not be had";
    ASSERT_FALSE(devices->empty()) << "a system has some device present";
    for (const DeviceRecord& device : *devices) {
        EXPECT_FALSE(displayName(device).empty());
        EXPECT_FALSE(classDescription(device).empty());
        for (const std::string& text : device.friendlyName)
            EXPECT_EQ(text.find('\0'), std::string::npos);
    }
}

TEST(SetupApiDeviceSource, UpperCasesTheAnsiWay)
{
    EXPECT_EQ(ansiUpperCase("communications port (com1)"), "COMMUNICATIONS PORT (COM1)");
    EXPECT_EQ(ansiUpperCase(""), "");
    EXPECT_EQ(ansiUpperCase("Port #1 (COM12)"), "PORT #1 (COM12)");
}

TEST(PortListProgramWindows, WritesTheListOfThisSystemInTheWorkingFolder)
{
    std::random_device random;
    // The random number keeps apart runs that share the temporary folder.
    const fs::path folder = fs::temp_directory_path() / ("zenod-portlist-" + std::to_string(random()));
    fs::create_directories(folder);
    // The old line must be gone afterwards: the comparison below is of the whole file, so a
    // program that appended to it would fail.
    std::ofstream(folder / "listport.txt", std::ios::binary) << "AN OLD LINE (COM99)\r\n";

    // Built beside this test program.
    Process program(thisProgram().parent_path() / ZENOD_PORTLIST_NAME, L"", folder);
    ASSERT_TRUE(program.started());
    // The file is read only after the program has ended. A program that outlives the limit gives
    // nullopt, which does not equal 0 and fails here too.
    EXPECT_EQ(program.waitForExit(), 0u);
    const std::string written = textOf(folder / "listport.txt");

    // The same system listed here gives the same file.
    const std::optional<std::vector<DeviceRecord>> devices = SetupApiDeviceSource().presentDevices();
    ASSERT_TRUE(devices);
    const std::vector<std::string> lines = listPorts(*devices, systemListingRules());
    EXPECT_EQ(written, joinedLines(lines));
    for (const std::string& line : lines) {
        EXPECT_TRUE(matchesPattern(line, "*(COM#*")) << line;
        // A line must equal its own upper-cased form, so a letter that ansiUpperCase would still
        // change shows here.
        EXPECT_EQ(line, ansiUpperCase(line));
    }
    // With an error_code, remove_all reports a failure there instead of throwing, so a folder that
    // cannot be removed does not fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace zenod::portlist
