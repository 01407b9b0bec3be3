// zenod-cli clock [--port DEVICE] [--sync]: prints the Controller's clock
// and, on the next line, the PC's, as "Читать время и дату" shows them; with
// --sync the Controller's clock is first set from the PC's, as
// "Синхр.часы" does.

#include "command_line.h"
#include "controller_link.h"
#include "controller_transfer.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

int runClock(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the Controller's clock on one line and the PC's on the next.\n"
        "With --sync the Controller's clock is set from the PC's first.\n"
        "Exit code: 0 done, 1 the Controller could not be reached or did not take the time.");
    parser.addOption(portOption());
    parser.addOption(traceOption());
    const QCommandLineOption sync("sync", "Set the Controller's clock from the PC's first.");
    parser.addOption(sync);
    if (const auto stop = parseSubcommand(parser, "clock", arguments, 0, output))
        return *stop;

    TraceFile traceFile;
    ControllerLink controller(output, parser.value("port"));
    if (!traceFile.attach(controller.link(), parser.value("trace"), output.prompter()))
        return ExitFailed;
    std::optional<ClockTexts> clocks;
    bool synchronised = true;
    ControllerCommands& commands = controller.commands();
    if (parser.isSet(sync)) {
        // The window's road: SetClock, then the clock read whatever came of it.
        commands.setClocksReadHook([&clocks](const ClockTexts& read) { clocks = read; });
        synchronised = commands.synchroniseClock();
    } else {
        clocks = commands.readClock();
    }
    if (!clocks)
        return ExitFailed;
    output.line(clocks->controller.text);
    output.line(clocks->system.text);
    return synchronised ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
