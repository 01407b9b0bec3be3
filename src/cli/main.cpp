// zenod-cli: the configurator's checker, image compiler and decoder for
// scripted and batch work, without a window.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "command_line.h"
#include "output.h"
#include "subcommand.h"
#include "cli_texts.h"
#include "model/text_format.h"

#ifndef ZENOD_VERSION
#define ZENOD_VERSION ""
#endif

namespace zenod::cli {
namespace {

const Subcommand* findSubcommand(const QString& name)
{
    for (const auto& command : subcommands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

QString toolHelp(const QCommandLineParser& parser)
{
    QString help = usageHelp(parser, QLatin1String(ToolName)).trimmed() + QStringLiteral("\n\nCommands:\n");
    for (const auto& command : subcommands())
        help += QStringLiteral("  %1  %2\n").arg(QLatin1String(command.name), -9).arg(QLatin1String(command.summary));
    help += QStringLiteral("\nRun '%1 COMMAND --help' for the arguments of a command.").arg(QLatin1String(ToolName));
    return help;
}

// The tool's own command line: --help, --version, or a wrong command.
int runTool(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Checks, compiles and decodes configurations of the Controller (ДК) without a window.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("command", "One of the commands below.", "COMMAND [ARGUMENTS]");
    if (!parser.parse(arguments)) {
        output.prompter().tell(std::string(ErrorTitle),
                               parserErrorText(parser.errorText()) + "\n" + std::string(HelpHintText) + ToolName +
                                   " --help",
                               MessageIcon::Error);
        return ExitFileError;
    }
    if (parser.isSet(version)) {
        output.line(QStringLiteral("%1 %2").arg(QLatin1String(ToolName), QCoreApplication::applicationVersion()).toStdString());
        return ExitOk;
    }
    if (parser.isSet(help)) {
        output.line(toolHelp(parser).toStdString());
        return ExitOk;
    }
    const std::string message = parser.positionalArguments().isEmpty()
                                    ? std::string(NoCommandText)
                                    : formatText(UnknownCommandText, {parser.positionalArguments().first().toStdString()});
    output.prompter().tell(std::string(ErrorTitle),
                           message + "\n" + std::string(HelpHintText) + ToolName + " --help", MessageIcon::Error);
    return ExitFileError;
}

// What ran is only done when its output has reached standard output.
int finished(int exitCode, int fileErrorExit, Output& output)
{
    if (output.finish())
        return exitCode;
    output.prompter().tell(std::string(ErrorTitle), std::string(OutputLostText),
                           MessageIcon::Error);
    return fileErrorExit;
}

}  // namespace
}  // namespace zenod::cli

namespace zenod::cli {
namespace {

// The subcommands that draw need Qt Gui for their fonts; they get it on the
// offscreen platform, so that they run without a display. The others keep
// to Qt Core.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    for (const auto& command : subcommands())
        if (command.draws && argc > 1 && std::strcmp(argv[1], command.name) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace
}  // namespace zenod::cli

int main(int argc, char* argv[])
{
    using namespace zenod::cli;
#ifdef _WIN32
    // The output is UTF-8 with LF line ends, byte for byte as on Linux, and
    // the console shows it as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(ToolName));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENOD_VERSION));

    StderrPrompter prompter;
    Output output(prompter);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        if (const Subcommand* command = findSubcommand(arguments.at(1))) {
            QStringList own = arguments.mid(2);
            own.prepend(QLatin1String(ToolName) + QLatin1Char(' ') + QLatin1String(command->name));
            return finished(command->run(own, output), command->fileErrorExit, output);
        }
    }
    return finished(runTool(arguments, output), ExitFileError, output);
}
