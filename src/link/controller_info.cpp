#include "controller_info.h"

#include "commands.h"

namespace zenod {

std::string controllerInfoText(std::uint8_t model, std::uint8_t firmware, std::uint8_t compatibilityClass)
{
    return "Название ДК........... Зенод\nМодель.................. " + std::to_string(model)
        + "\nМикропрограмма....... " + std::to_string(firmware) + "\nКласс совместимости.. "
        + std::to_string(compatibilityClass);
}

std::string controllerInfoText(const Reply& identifyReply)
{
    return controllerInfoText(identifyReply.replyData[IdentifyModelByte],
                              identifyReply.replyData[IdentifyFirmwareByte],
                              identifyReply.replyData[IdentifyClassByte]);
}

}  // namespace zenod
