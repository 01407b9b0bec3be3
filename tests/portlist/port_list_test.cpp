/*
 * Tests the path from device records to the finished port list. A DeviceSource supplies the
 * records, listPorts picks and upper-cases the texts that match the pattern in ListingRules, and
 * runPortList writes them to listport.txt in a given folder. The pattern matcher and the name
 * fallbacks are tested on their own first, then the listing, then the file. Fixed Windows-style
 * rules make most results the same on any system; only the last test uses the rules of the system
 * it runs on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "portlist/port_list.h"
#include "portlist_fixtures.h"

namespace zenod::portlist {
namespace {

using testing::ScratchFolder;
using testing::fileText;
using testing::writeText;

// Accepts any text with "(COM" directly followed by a digit. No closing parenthesis is required,
// because the last star takes whatever follows, even nothing.
constexpr std::string_view WindowsPattern = "*(COM#*";

struct PatternCase {
    std::string text;
    std::string pattern;
    bool matches;
};

// GoogleTest finds this overload by argument type and uses it to show the failing text and
// pattern.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << '"' << c.text << "\" ~ \"" << c.pattern << '"'; }

class PatternMatch : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternMatch, MatchesTheWholeTextWithoutRegardToCase)
{
    EXPECT_EQ(matchesPattern(GetParam().text, GetParam().pattern), GetParam().matches);
}

// "*" takes any run of characters, even an empty one, "?" exactly one character and "#" exactly
// one digit. "PORTS (COM & LPT)" fails because a space follows "(COM", which keeps that common
// class description out of the list. Cases are named by index, since the patterns hold characters
// that test names may not, so a row added in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatch,
    ::testing::Values(
        PatternCase{"COMMUNICATIONS PORT (COM1)", "*(COM#*", true},
        PatternCase{"USB-SERIAL CONTROLLER (COM12)", "*(COM#*", true},
        PatternCase{"prolific usb-to-serial (com3)", "*(COM#*", true},
        PatternCase{"(COM1)", "*(COM#*", true},
        PatternCase{"(COM1", "*(COM#*", true},
        PatternCase{"PORTS (COM & LPT)", "*(COM#*", false},
        PatternCase{"(COMX1)", "*(COM#*", false},
        PatternCase{"(COM)", "*(COM#*", false},
        PatternCase{"COM1", "*(COM#*", false},
        PatternCase{"(COM(COM7)", "*(COM#*", true},  // a later "(COM" is tried after a failed one
        PatternCase{"", "", true},
        PatternCase{"A", "", false},
        PatternCase{"", "*", true},
        PatternCase{"", "**", true},
        PatternCase{"", "?", false},
        PatternCase{"", "#", false},
        PatternCase{"A", "?", true},
        PatternCase{"AB", "?", false},
        PatternCase{"7", "#", true},
        PatternCase{"0", "#", true},
        PatternCase{"9", "#", true},
        PatternCase{"A", "#", false},
        PatternCase{"/", "#", false},  // the characters either side of the digits
        PatternCase{":", "#", false},
        PatternCase{"12", "#", false},
        PatternCase{"12", "##", true},
        PatternCase{"?", "?", true},
        PatternCase{"#", "#", false},  // "#" stands for a digit only
        PatternCase{"ABC", "a?c", true},
        PatternCase{"ABC", "a*", true},
        PatternCase{"ABC", "*c", true},
        PatternCase{"ABC", "*b", false},  // the whole text must be matched
        PatternCase{"ABC", "b*", false},
        PatternCase{"AXXBXXC", "a*b*c", true},
        PatternCase{"AXXBXX", "a*b*c", false}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return "Case" + std::to_string(info.index); });

// Changes a to z only and ignores the locale, so other bytes, such as those of UTF-8 text, pass
// through untouched.
std::string asciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

const ListingRules WindowsRules{std::string(WindowsPattern), asciiUpper};

// Fills the friendly name, the description and the class, in that order. Neither the description
// nor the default class matches WindowsPattern, so with the defaults only the name can yield a
// line.
DeviceRecord port(std::string name, std::string deviceClass = "Ports (COM & LPT)")
{
    return {{std::move(name)}, {"Communications Port"}, std::move(deviceClass)};
}

// The third device shows the order: its class "Prolific (COM9) class" matches and comes just
// before the device. The monitor and the class "Ports (COM & LPT)" match nothing, while COM1 is
// listed twice because equal device names are not merged.
TEST(ListPorts, OffersEachClassBeforeItsFirstDeviceAndKeepsDuplicates)
{
    const std::vector<DeviceRecord> devices = {
        port("Communications Port (COM1)"),
        {{"Generic PnP Monitor"}, {}, "Monitors"},
        port("USB-SERIAL CH340 (com3)", "Prolific (COM9) class"),
        port("Communications Port (COM1)"),
        port("Modem (COM2)"),
    };
    EXPECT_EQ(listPorts(devices, WindowsRules),
              (std::vector<std::string>{"COMMUNICATIONS PORT (COM1)", "PROLIFIC (COM9) CLASS", "USB-SERIAL CH340 (COM3)",
                                        "COMMUNICATIONS PORT (COM1)", "MODEM (COM2)"}));
}

// Both devices share a class that matches, yet it appears once, ahead of the first of them.
TEST(ListPorts, AClassIsOfferedOnlyOnceEvenWhenItMatches)
{
    const std::vector<DeviceRecord> devices = {port("A (COM1)", "Odd class (COM0)"), port("B (COM2)", "Odd class (COM0)")};
    EXPECT_EQ(listPorts(devices, WindowsRules),
              (std::vector<std::string>{"ODD CLASS (COM0)", "A (COM1)", "B (COM2)"}));
}

// The second record has no names and no class, so its fallback texts are what the pattern must
// turn down.
TEST(ListPorts, NoPortsGiveNoLines)
{
    const std::vector<DeviceRecord> devices = {{{"Generic PnP Monitor"}, {}, "Monitors"}, {{}, {}, std::nullopt}};
    EXPECT_TRUE(listPorts(devices, WindowsRules).empty());
    EXPECT_TRUE(listPorts({}, WindowsRules).empty());
}

struct NameCase {
    std::string label;
    DeviceRecord device;
    std::string name;
    std::string deviceClass;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, FallBackInOrder)
{
    EXPECT_EQ(displayName(GetParam().device), GetParam().name);
    EXPECT_EQ(classDescription(GetParam().device), GetParam().deviceClass);
}

// An empty string counts as missing, both for names and for the class. Several strings in one
// property are joined with a comma and a space, so "A" and "B (COM5)" become "A, B (COM5)".
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNames,
    ::testing::Values(
        NameCase{"FriendlyName", {{"Port (COM1)"}, {"Serial port"}, "Ports"}, "Port (COM1)", "Ports"},
        NameCase{"MissingFriendlyNameGivesDescription", {{}, {"Adapter (COM4)"}, "Ports"}, "Adapter (COM4)", "Ports"},
        NameCase{"EmptyFriendlyNameGivesDescription", {{""}, {"Adapter (COM4)"}, "Ports"}, "Adapter (COM4)", "Ports"},
        NameCase{"NeitherGivesUnknownDevice", {{}, {""}, "Ports"}, "Unknown Device", "Ports"},
        NameCase{"MultiStringJoined", {{"First", "Second", "Third"}, {}, "Ports"}, "First, Second, Third", "Ports"},
        NameCase{"MultiStringDescription", {{}, {"A", "B (COM5)"}, "Ports"}, "A, B (COM5)", "Ports"},
        NameCase{"NoClassGivesUnknownClass", {{"X"}, {}, std::nullopt}, "X", "Unknown Class"},
        NameCase{"EmptyClassGivesUnknownClass", {{"X"}, {}, ""}, "X", "Unknown Class"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// The second device has neither name, so it becomes "Unknown Device", which does not match and
// adds no line.
TEST(ListPorts, DescriptionStandsInForAnEmptyFriendlyName)
{
    const std::vector<DeviceRecord> devices = {{{""}, {"USB Serial Device (COM4)"}, "Ports (COM & LPT)"},
                                               {{}, {}, "Ports (COM & LPT)"}};
    EXPECT_EQ(listPorts(devices, WindowsRules), (std::vector<std::string>{"USB SERIAL DEVICE (COM4)"}));
}

// Device paths are case-sensitive on Linux, so "(/dev/ttyS0)" must stay as it is while the text
// around it changes. Other parentheses and slashes give no protection, as "(not a path)" and "a/b"
// show. A path with no closing parenthesis is kept to the end of the text.
TEST(UpperCaseKeepingPaths, UpperCasesAllButADevicePathInParentheses)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Prolific USB-Serial (/dev/ttyUSB0)", "PROLIFIC USB-SERIAL (/dev/ttyUSB0)"},
        {"serial port (not a path) (/dev/ttyS0) tail", "SERIAL PORT (NOT A PATH) (/dev/ttyS0) TAIL"},
        {"a/b (/dev/ttyACM0", "A/B (/dev/ttyACM0"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(upperCaseKeepingPaths(text), expected) << text;
}

// --- The file ---------------------------------------------------------------

class FixedSource : public DeviceSource {
public:
    explicit FixedSource(std::optional<std::vector<DeviceRecord>> devices) : devices_(std::move(devices)) {}
    std::optional<std::vector<DeviceRecord>> presentDevices() const override { return devices_; }

private:
    // nullopt means that the device set could not be had, which runPortList treats differently
    // from a set that holds no ports.
    std::optional<std::vector<DeviceRecord>> devices_;
};

// The old file is longer on purpose, 68 bytes against 48, so overwriting without truncation would
// leave a visible tail.
TEST(PortListFile, EveryLineEndsWithCrLfAndAnOldFileIsReplaced)
{
    ScratchFolder folder;
    const auto file = folder.path / "listport.txt";
    writeText(file, "AN OLD AND MUCH LONGER LIST (COM99)\r\nSECOND (COM98)\r\nTHIRD (COM97)\r\n");
    const FixedSource source({{port("Communications Port (COM1)"), port("USB Serial (COM12)")}});
    EXPECT_EQ(runPortList(source, WindowsRules, folder.path), RunResult::Written);
    EXPECT_EQ(fileText(file), "COMMUNICATIONS PORT (COM1)\r\nUSB SERIAL (COM12)\r\n");
}

// Finding no ports is still a success: the old list is emptied rather than kept or deleted.
TEST(PortListFile, NoPortsGiveAnEmptyFile)
{
    ScratchFolder folder;
    writeText(folder.path / "listport.txt", "OLD (COM1)\r\n");
    const FixedSource source({{{{"Generic PnP Monitor"}, {}, "Monitors"}}});
    EXPECT_EQ(runPortList(source, WindowsRules, folder.path), RunResult::Written);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "listport.txt"));
    EXPECT_EQ(fileText(folder.path / "listport.txt"), "");
}

// Covers a folder that does not exist, which must not be created, and a path that is a plain file,
// which must keep its content.
TEST(PortListFile, AFolderThatCannotTakeTheFileGetsNothing)
{
    ScratchFolder folder;
    const auto notAFolder = folder.path / "plain-file";
    writeText(notAFolder, "x");
    const FixedSource source({{port("Port (COM1)")}});
    EXPECT_EQ(runPortList(source, WindowsRules, folder.path / "missing"), RunResult::CannotCreate);
    EXPECT_EQ(runPortList(source, WindowsRules, notAFolder), RunResult::CannotCreate);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "missing"));
    EXPECT_EQ(fileText(notAFolder), "x");
}

// Run once without an old file and once with one, since a failed query must neither create a list
// nor wipe the last good one.
TEST(PortListFile, NoDeviceSetWritesNoFileAndLeavesAnOldOne)
{
    ScratchFolder folder;
    const FixedSource source(std::nullopt);
    EXPECT_EQ(runPortList(source, WindowsRules, folder.path), RunResult::NoDeviceSet);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "listport.txt"));
    writeText(folder.path / "listport.txt", "OLD (COM1)\r\n");
    EXPECT_EQ(runPortList(source, WindowsRules, folder.path), RunResult::NoDeviceSet);
    EXPECT_EQ(fileText(folder.path / "listport.txt"), "OLD (COM1)\r\n");
}

TEST(PortListFile, SystemRulesKeepTheirOwnPorts)
{
    // Whatever this system's rules are, a port named its way is kept and a
    // class description is not.
    const ListingRules rules = systemListingRules();
#ifdef _WIN32
    const std::string portName = "Communications Port (COM1)";
#else
    const std::string portName = "Serial port serial8250 (/dev/ttyS0)";
#endif
    const std::vector<std::string> lines = listPorts({{{portName}, {}, "Ports (COM & LPT)"}}, rules);
    // Exactly one line proves that the class description was left out. This is an ASSERT because
    // the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    // The expected text goes through the rules' own upperCase, as the treatment of a path may
    // differ between systems.
    EXPECT_EQ(lines[0], rules.upperCase(portName));
}

}  // namespace
}  // namespace zenod::portlist
