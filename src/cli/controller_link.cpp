#include "controller_link.h"

namespace zenod::cli {

Answer ErrorsOnlyPrompter::show(const Message& message)
{
    if (message.icon == MessageIcon::Information)
        return Answer::Ok;
    return inner_.show(message);
}

ControllerLink::ControllerLink(Output& output, const QString& device)
    : prompter_(output.prompter()),
      link_(transport_, prompter_, portLocatorWithOverride(device.toStdString())),
      pcClock_(systemClockSource()),
      commands_(link_, prompter_, *pcClock_, passwords_, {})
{
}

}  // namespace zenod::cli
