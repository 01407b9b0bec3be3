#pragma once
// The devices present on Windows, from the device installation services
// (SetupAPI), with texts in the system ANSI code page.

#include "portlist/port_list.h"

namespace zenod::portlist {

// The names of COM ports as Windows shows them: "... (COM1)", "(COM12)".
inline constexpr std::string_view WindowsPortPattern = "*(COM#*";

// Every present device of every setup class, in enumeration order.
class SetupApiDeviceSource : public DeviceSource {
public:
    std::optional<std::vector<DeviceRecord>> presentDevices() const override;
};

// Upper case as Windows has it for the system ANSI code page.
std::string ansiUpperCase(std::string_view text);

}  // namespace zenod::portlist
