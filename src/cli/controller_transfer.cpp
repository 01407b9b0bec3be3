#include "controller_transfer.h"

#include <cstdio>
#include <unistd.h>


namespace zenod::cli {

namespace {

TransferHooks printingHooks(Output& output)
{
    TransferHooks hooks;
    hooks.showErrorLines = [&output](const std::vector<std::string>& lines, bool) {
        for (const std::string& line : lines)
            output.line(line);
    };
    hooks.showCheckNotes = [&output](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            output.note(line);
    };
    // The progress line is for a person watching: only on a terminal, and
    // rewritten in place until its stage is done.
    if (::isatty(STDERR_FILENO))
        hooks.showProgress = [](const TransferProgress& progress) {
            std::fprintf(stderr, "\r%s\033[K%s", progressLine(progress).c_str(),
                         progress.done == progress.total ? "\n" : "");
            std::fflush(stderr);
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
      transfer_(document, output.prompter(), {}, link_, printingHooks(output))
{
}

}  // namespace zenod::cli
