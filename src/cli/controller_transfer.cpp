#include "controller_transfer.h"

#include "project_io.h"

namespace zenod::cli {

namespace {

TransferHooks printingHooks(Output& output)
{
    TransferHooks hooks;
    hooks.showErrorLines = [&output](const std::vector<std::string>& lines, bool) {
        for (const std::string& line : lines)
            output.line(line);
    };
    return hooks;
}

}  // namespace

QCommandLineOption portOption()
{
    return {"port", "The serial device the Controller is attached to.", "DEVICE"};
}

ControllerTransfer::ControllerTransfer(Document& document, Output& output, const QString& device)
    : link_(transport_, output.prompter(), portLocatorWithOverride(device.toStdString())),
      transfer_(document, output.prompter(), pathOf(folder_.path()), link_, printingHooks(output))
{
}

bool ControllerTransfer::ready(Prompter& prompter) const
{
    if (folder_.isValid())
        return true;
    tellFileError(prompter, "Папку для файлов образа создать не удалось.", folder_.path());
    return false;
}

}  // namespace zenod::cli
