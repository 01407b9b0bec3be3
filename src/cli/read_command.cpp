// zenod-cli read PROJECT.ptm [--port DEVICE]: reads the Controller's memory
// images, decodes them as "Читать из ДК" does and saves the Configuration
// as a project file.

#include "command_line.h"
#include "controller_transfer.h"
#include "project_io.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

int runRead(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads the configuration from the Controller and saves it as a project file (replaced when it exists).\n"
        "The port is DEVICE, else the one in ZENOD_PORT, else the USB-serial adapter found on this computer.\n"
        "Exit code: 0 read and saved, 1 not (the reason is on standard error).");
    parser.addPositionalArgument("project", "The project file to write (.ptm).", "PROJECT.ptm");
    const QCommandLineOption port = portOption();
    parser.addOption(port);
    const QCommandLineOption trace = traceOption();
    parser.addOption(trace);
    if (const auto stop = parseSubcommand(parser, "read", arguments, 1, output))
        return *stop == ExitOk ? ExitOk : ExitFailed;

    // A project file that cannot be saved must not cost a whole read of the
    // Controller first.
    const QString project = parser.positionalArguments().at(0);
    if (!canSaveProject(project, output.prompter()))
        return ExitFailed;
    Document document;  // nothing unsaved: no question
    TraceFile traceFile;
    ControllerTransfer controller(document, output, parser.value(port));
    if (!traceFile.attach(controller.link(), parser.value(trace), output.prompter()))
        return ExitFailed;
    if (controller.commands().readConfiguration() != TransferResult::Done)
        return ExitFailed;
    return saveProject(project, document.project.config, output.prompter()) ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
