#pragma once
// The words of the serial port layer (UTF-8): why a port did not open, as
// the link's message about the port goes on to say.

#include <string_view>

namespace zenod::serialtext {

inline constexpr std::string_view PortMissing = "не существует";
inline constexpr std::string_view PortBusy = "занят другой программой или нет доступа";
// Why an open port stopped working during a command.
inline constexpr std::string_view PortGone = "устройство отключено или неисправно";
inline constexpr std::string_view PortWriteFailed = "не принимает данные: устройство отключено или неисправно";
// Followed by the system's error code.
inline constexpr std::string_view PortErrorCode = "ошибка ";

}  // namespace zenod::serialtext
