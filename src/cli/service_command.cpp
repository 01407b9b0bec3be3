// zenod-cli service 1|2 [--port DEVICE] --password TEXT: sends a service
// operation as "Сервис" does, when TEXT is that operation's password.
// zenod-cli service-password 1|2: stores a new password of an operation,
// read from standard input, in the settings the configurator uses.

#include <cstdio>
#include <iostream>
#include <string>

#include "cli_texts.h"
#include "command_line.h"
#include "controller_link.h"
#include "controller_transfer.h"
#include "link/link_texts.h"
#include "model/text_format.h"
#include "settings/settings_passwords.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

namespace {

// The longest line a password can need: every character in four bytes of
// UTF-8 and a carriage return. One byte more is kept, so that a longer line
// is refused as too long; the rest of the input is never read.
constexpr std::size_t LongestPasswordLineBytes = MaxServicePasswordLength * 4 + 1;

std::string firstLineOfInput()
{
    std::string line;
    for (int c = std::cin.get(); c != std::char_traits<char>::eof() && c != '\n'; c = std::cin.get()) {
        line.push_back(static_cast<char>(c));
        if (line.size() > LongestPasswordLineBytes)
            break;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The password from --password, else the first line of standard input (so
// that it need not appear among the program's arguments).
std::string passwordFrom(const QCommandLineParser& parser)
{
    return parser.isSet("password") ? parser.value("password").toStdString() : firstLineOfInput();
}

// "1" or "2" as an operation; None (and the user told) otherwise.
ServiceOperation operationFrom(const QString& number, Output& output)
{
    if (number == QLatin1String("1"))
        return ServiceOperation::First;
    if (number == QLatin1String("2"))
        return ServiceOperation::Second;
    output.prompter().tell(std::string(ErrorTitle), std::string(WrongServiceOperationText), MessageIcon::Error);
    return ServiceOperation::None;
}

// Why a password may not be stored, in the user's words.
std::string passwordRefusedText(ServicePasswordProblem problem)
{
    switch (problem) {
    case ServicePasswordProblem::Empty: return std::string(EmptyPasswordText);
    case ServicePasswordProblem::InvalidUtf8: return std::string(PasswordNotUtf8Text);
    case ServicePasswordProblem::TooLong:
        return formatText(PasswordTooLongText, {std::to_string(MaxServicePasswordLength)});
    case ServicePasswordProblem::ControlCharacter: return std::string(PasswordControlCharacterText);
    case ServicePasswordProblem::None: break;
    }
    return {};
}

}  // namespace

int runService(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends service operation 1 or 2 to the Controller when the password is that operation's, and prints\n"
        "what the Controller took. A wrong password is refused (\"Неверный пароль\") and nothing is sent.\n"
        "Without --password the password is read from the first line of standard input.\n"
        "Exit code: 0 sent, 1 a wrong password (nothing sent) or the Controller could not be reached.");
    parser.addPositionalArgument("operation", "1 or 2.");
    parser.addOption(portOption());
    parser.addOption(traceOption());
    parser.addOption({"password", "The service password of the operation.", "TEXT"});
    if (const auto stop = parseSubcommand(parser, "service", arguments, 1, output))
        return *stop;
    const ServiceOperation operation = operationFrom(parser.positionalArguments().at(0), output);
    if (operation == ServiceOperation::None)
        return ExitFileError;

    TraceFile traceFile;
    ControllerLink controller(output, parser.value("port"));
    if (!traceFile.attach(controller.link(), parser.value("trace"), output.prompter()))
        return ExitFailed;
    if (controller.commands().runServiceOperation(operation, passwordFrom(parser)) != ServiceResult::Sent)
        return ExitFailed;
    output.line(serviceDoneText(operation, false));
    return ExitOk;
}

int runServicePassword(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stores a new password of service operation 1 or 2 for the configurator and zenod-cli, read from the\n"
        "first line of standard input: 1 to 64 characters of UTF-8, no control characters. Only its Argon2id\n"
        "digest is kept, in a settings file readable by its owner alone.\n"
        "Exit code: 0 stored, 2 a password that may not be stored or the settings could not be written.");
    parser.addPositionalArgument("operation", "1 or 2.");
    if (const auto stop = parseSubcommand(parser, "service-password", arguments, 1, output))
        return *stop;
    const ServiceOperation operation = operationFrom(parser.positionalArguments().at(0), output);
    if (operation == ServiceOperation::None)
        return ExitFileError;
    const std::string password = firstLineOfInput();
    if (const ServicePasswordProblem problem = servicePasswordProblem(password);
        problem != ServicePasswordProblem::None) {
        output.prompter().tell(std::string(ErrorTitle), passwordRefusedText(problem), MessageIcon::Error);
        return ExitFileError;
    }
    if (storeServicePassword(operation, password) != PasswordStoreResult::Stored) {
        output.prompter().tell(std::string(ErrorTitle), std::string(PasswordNotStoredText), MessageIcon::Error);
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace zenod::cli
