#pragma once
// The information text about the Controller shown by "Инф.о ДК".

#include <cstdint>
#include <string>

#include "frame.h"
#include "link/link_texts.h"

namespace zenod {

// Four lines: the name, then model, firmware version and compatibility
// class in decimal after their dotted labels.
std::string controllerInfoText(std::uint8_t model, std::uint8_t firmware, std::uint8_t compatibilityClass);
// The same from an Identify reply (missing bytes count as 0).
std::string controllerInfoText(const Reply& identifyReply);

}  // namespace zenod
