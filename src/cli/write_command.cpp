// zenod-cli write PROJECT.ptm [--port DEVICE] [--no-verify] [--no-backup]:
// checks and compiles the project and writes it to the Controller, as
// "Записать в ДК" does: first a backup of the Controller's configuration
// into "backups" beside the project file, last every region read back and
// compared with what was sent.

#include <QFileInfo>

#include "cli_texts.h"
#include "command_line.h"
#include "link/configuration_backup.h"
#include "controller_transfer.h"
#include "project_io.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

int runWrite(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks a project file (and its safety tables, when it has them), compiles it into the Controller's memory\n"
        "images and writes them to the Controller.\n"
        "Prints the verdict and the size report.\n"
        "The port is DEVICE, else the one in ZENOD_PORT, else the USB-serial adapter found on this computer.\n"
        "Before writing, the Controller's present configuration is saved as a project file in the folder \"backups\"\n"
        "beside PROJECT.ptm (the newest 50 are kept); after writing, every region is read back and compared.\n"
        "The check's warnings and its line about the safety tables go to standard error.\n"
        "Exit code: 0 written, 1 not written or not as sent (the reason is on standard error), 2 the safety file\n"
        "is there but does not read (nothing is written; --without-safety writes without it).");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption port = portOption();
    parser.addOption(port);
    const QCommandLineOption trace = traceOption();
    parser.addOption(trace);
    const QCommandLineOption noVerify("no-verify", "Do not read the regions back after writing.");
    const QCommandLineOption noBackup("no-backup", "Do not save the Controller's configuration before writing.");
    const QCommandLineOption withoutSafety = withoutSafetyOption();
    parser.addOptions({noVerify, noBackup, withoutSafety});
    if (const auto stop = parseSubcommand(parser, "write", arguments, 1, output))
        return *stop == ExitOk ? ExitOk : ExitFailed;

    Document document;
    auto project =
        loadProjectToCheck(parser.positionalArguments().at(0), output.prompter(), parser.isSet(withoutSafety));
    if (!project)
        return ExitFailed;
    document.project = std::move(*project);  // its safety tables are checked with it
    document.currentFile = parser.positionalArguments().at(0).toStdString();  // its backups keep its permissions
    TraceFile traceFile;
    ControllerTransfer controller(document, output, parser.value(port));
    if (!traceFile.attach(controller.link(), parser.value(trace), output.prompter()))
        return ExitFailed;
    TransferOptions options;
    options.verifyAfterWrite = !parser.isSet(noVerify);
    options.backupBeforeWrite = !parser.isSet(noBackup);
    options.backupFolder = pathOf(QFileInfo(parser.positionalArguments().at(0)).absolutePath()) / BackupFolderName;
    controller.commands().setOptions(options);
    switch (controller.commands().writeConfiguration()) {
    case TransferResult::Done: return ExitOk;
    case TransferResult::SafetyNotChecked:
        output.prompter().tell(std::string(ErrorTitle), std::string(SafetyUnreadAdvice), MessageIcon::Error);
        return ExitFileError;
    default: return ExitFailed;
    }
}

}  // namespace zenod::cli
