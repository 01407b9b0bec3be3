#include "command_line.h"

#include <QCoreApplication>

#include "subcommand.h"

namespace zenod::cli {

QString usageHelp(const QCommandLineParser& parser, const QString& invocation)
{
    // Qt names the program by the path it was started with; show the tool's name.
    QString help = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const QStringList started = QCoreApplication::arguments();
    const QString program = started.isEmpty() ? QString() : started.first();
    if (help.startsWith(usage + program))
        help.replace(usage.size(), program.size(), invocation);
    return help;
}

QString subcommandHelp(const QCommandLineParser& parser, const char* name)
{
    return usageHelp(parser, QLatin1String(ToolName) + QLatin1Char(' ') + QLatin1String(name));
}

namespace {

int wrongCommandLine(Output& output, const char* name, const QString& error)
{
    output.prompter().tell(std::string(ErrorTitle),
                           error.toStdString() + "\nTry '" + ToolName + " " + name + " --help'.",
                           MessageIcon::Error);
    return ExitFileError;
}

}  // namespace

std::optional<int> parseSubcommand(QCommandLineParser& parser, const char* name, const QStringList& arguments,
                                   int positionalCount, Output& output)
{
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments))
        return wrongCommandLine(output, name, parser.errorText());
    if (parser.isSet(help)) {
        output.line(subcommandHelp(parser, name).trimmed().toStdString());
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < positionalCount)
        return wrongCommandLine(output, name, QStringLiteral("Missing arguments."));
    if (given > positionalCount)
        return wrongCommandLine(output, name, QStringLiteral("Unexpected argument: ") +
                                                  parser.positionalArguments().at(positionalCount));
    return std::nullopt;
}

}  // namespace zenod::cli
