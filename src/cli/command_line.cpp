#include "command_line.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "cli_texts.h"
#include "model/text_format.h"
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

std::string parserErrorText(const QString& error)
{
    // The forms of Qt 6's QCommandLineParser, the option names kept.
    static const struct {
        QRegularExpression form;
        std::string_view text;
    } forms[] = {
        {QRegularExpression(QStringLiteral("^Unknown option '(.*)'\\.$")), UnknownOptionText},
        {QRegularExpression(QStringLiteral("^Unknown options: (.*)\\.$")), UnknownOptionsText},
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")), MissingValueText},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")), UnexpectedValueText},
    };
    for (const auto& [form, text] : forms)
        if (const QRegularExpressionMatch match = form.match(error); match.hasMatch())
            return formatText(text, {match.captured(1).toStdString()}) + ".";
    return error.toStdString();
}

namespace {

int wrongCommandLine(Output& output, const char* name, const std::string& error)
{
    output.prompter().tell(std::string(ErrorTitle),
                           error + "\n" + std::string(HelpHintText) + ToolName + " " + name + " --help",
                           MessageIcon::Error);
    return ExitFileError;
}

}  // namespace

std::optional<int> parseSubcommand(QCommandLineParser& parser, const char* name, const QStringList& arguments,
                                   int positionalCount, Output& output)
{
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(arguments))
        return wrongCommandLine(output, name, parserErrorText(parser.errorText()));
    if (parser.isSet(help)) {
        output.line(subcommandHelp(parser, name).trimmed().toStdString());
        return ExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    if (given < positionalCount)
        return wrongCommandLine(output, name, std::string(MissingArgumentsText));
    if (given > positionalCount)
        return wrongCommandLine(output, name,
                                formatText(UnexpectedArgumentText,
                                           {parser.positionalArguments().at(positionalCount).toStdString()}));
    return std::nullopt;
}

}  // namespace zenod::cli
