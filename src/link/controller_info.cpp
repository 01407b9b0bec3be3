#include "controller_info.h"

#include "commands.h"

namespace zenod {

std::string controllerInfoText(std::uint8_t model, std::uint8_t firmware, std::uint8_t compatibilityClass)
{
    return std::string(InfoNameLine) + "\n" + std::string(InfoModelLabel) + std::to_string(model) + "\n"
        + std::string(InfoFirmwareLabel) + std::to_string(firmware) + "\n" + std::string(InfoClassLabel)
        + std::to_string(compatibilityClass);
}

std::string controllerInfoText(const Reply& identifyReply)
{
    return controllerInfoText(identifyReply.replyData[IdentifyModelByte],
                              identifyReply.replyData[IdentifyFirmwareByte],
                              identifyReply.replyData[IdentifyClassByte]);
}

}  // namespace zenod
