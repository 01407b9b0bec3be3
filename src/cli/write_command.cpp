// zenod-cli write PROJECT.ptm [--port DEVICE]: checks and compiles the
// project and writes it to the Controller, as "Записать в ДК" does.

#include "command_line.h"
#include "controller_transfer.h"
#include "project_io.h"
#include "subcommand.h"

namespace zenod::cli {

int runWrite(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks a project file, compiles it into the Controller's memory images and writes them to the Controller.\n"
        "Prints the verdict and the size report.\n"
        "The port is DEVICE, else the one in ZENOD_PORT, else the USB-serial adapter found on this computer.\n"
        "Exit code: 0 written, 1 not written (the reason is on standard error).");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption port = portOption();
    parser.addOption(port);
    if (const auto stop = parseSubcommand(parser, "write", arguments, 1, output))
        return *stop == ExitOk ? ExitOk : ExitFailed;

    Document document;
    const auto config = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!config)
        return ExitFailed;
    document.config = *config;
    ControllerTransfer controller(document, output, parser.value(port));
    if (!controller.ready(output.prompter()))
        return ExitFailed;
    return controller.commands().writeConfiguration() == TransferResult::Done ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
