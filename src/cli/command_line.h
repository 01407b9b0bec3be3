#pragma once
// The shared handling of a subcommand's command line: --help, wrong
// arguments, the number of positional arguments.

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string>

#include "output.h"

namespace zenod::cli {

inline constexpr const char* ToolName = "zenod-cli";

// Parses `arguments` ("zenod-cli NAME ..." ) with `parser`, which holds the
// subcommand's description, positional arguments and options; --help is
// added here. Returns an exit code when the subcommand must stop: 0 after
// printing its help, ExitFileError after a wrong command line. Returns
// nothing when the subcommand may run with exactly `positionalCount`
// positional arguments.
std::optional<int> parseSubcommand(QCommandLineParser& parser, const char* name, const QStringList& arguments,
                                   int positionalCount, Output& output);

// Qt's parser error (QCommandLineParser::errorText, in English) in the
// tool's words; an error of another form is returned as it is.
std::string parserErrorText(const QString& error);

// The help text with its usage line starting with `invocation`.
QString usageHelp(const QCommandLineParser& parser, const QString& invocation);

// The help text with "Usage: zenod-cli" followed by the subcommand's name.
QString subcommandHelp(const QCommandLineParser& parser, const char* name);

}  // namespace zenod::cli
