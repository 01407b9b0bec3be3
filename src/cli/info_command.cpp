// zenod-cli info [--port DEVICE]: asks the Controller who it is and prints
// the information text of "Инф.о ДК".

#include "command_line.h"
#include "link/controller_info.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

namespace {

// Opens the link (which identifies the Controller once and checks its
// class), then asks once more, as the configurator's command does.
int showControllerInfo(Link& link, Output& output)
{
    if (link.openLink() != LinkOpenResult::Ready || link.identify() != LinkStatus::Ok)
        return ExitFailed;
    output.line(controllerInfoText(link.reply()));
    return ExitOk;
}

}  // namespace

int runInfo(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the Controller's model, firmware version and compatibility class.\n"
        "The port is DEVICE, else the one in ZENOD_PORT, else the USB-serial adapter found on this computer.\n"
        "Exit code: 0 answered, 1 the Controller could not be reached or is not compatible.");
    const QCommandLineOption port("port", "The serial device the Controller is attached to.", "DEVICE");
    parser.addOption(port);
    const QCommandLineOption trace = traceOption();
    parser.addOption(trace);
    if (const auto stop = parseSubcommand(parser, "info", arguments, 0, output))
        return *stop;

    TraceFile traceFile;
    SerialTransport transport;
    Link link(transport, output.prompter(), portLocatorWithOverride(parser.value(port).toStdString()));
    if (!traceFile.attach(link, parser.value(trace), output.prompter()))
        return ExitFailed;
    const int result = showControllerInfo(link, output);
    link.closeLink();
    return result;
}

}  // namespace zenod::cli
