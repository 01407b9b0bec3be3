// zenod-cli service 1|2 [--port DEVICE] --password TEXT: sends a service
// operation as "Сервис" does, when TEXT is that operation's password.

#include <cstdio>
#include <iostream>
#include <string>

#include "cli_texts.h"
#include "command_line.h"
#include "controller_link.h"
#include "controller_transfer.h"
#include "subcommand.h"

namespace zenod::cli {

namespace {

// The password from --password, else the first line of standard input (so
// that it need not appear among the program's arguments).
std::string passwordFrom(const QCommandLineParser& parser)
{
    if (parser.isSet("password"))
        return parser.value("password").toStdString();
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

int runService(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends service operation 1 or 2 to the Controller when the password is that operation's.\n"
        "Without --password the password is read from the first line of standard input.\n"
        "Exit code: 0 sent, 1 a wrong password (nothing sent) or the Controller could not be reached.");
    parser.addPositionalArgument("operation", "1 or 2.");
    parser.addOption(portOption());
    parser.addOption({"password", "The service password of the operation.", "TEXT"});
    if (const auto stop = parseSubcommand(parser, "service", arguments, 1, output))
        return *stop;
    const QString number = parser.positionalArguments().at(0);
    if (number != QLatin1String("1") && number != QLatin1String("2")) {
        output.prompter().tell(std::string(ErrorTitle), std::string(WrongServiceOperationText), MessageIcon::Error);
        return ExitFileError;
    }
    const auto operation = number == QLatin1String("1") ? ServiceOperation::First : ServiceOperation::Second;

    ControllerLink controller(output, parser.value("port"));
    if (!controller.passwords().matches(operation, passwordFrom(parser))) {
        output.prompter().tell(std::string(ErrorTitle), std::string(WrongServicePasswordText), MessageIcon::Error);
        return ExitFailed;
    }
    return controller.commands().sendServiceOperation(operation) == ServiceResult::Sent ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
