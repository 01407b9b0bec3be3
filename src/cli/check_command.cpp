// zenod-cli check PROJECT.ptm: prints the checker's verdict.

#include <QCoreApplication>

#include "checker/safety_check.h"
#include "command_line.h"
#include "project_io.h"
#include "subcommand.h"
#include "timing/timing_texts.h"

namespace zenod::cli {

int runCheck(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks the configuration of a project file and prints the verdict; when the project has safety tables\n"
        "(PROJECT.safety.json beside it) and the rules pass, its programs are checked against them too. When it\n"
        "has flows (PROJECT.traffic.json), every direction above its program's aimed degree of saturation is\n"
        "named on standard error as a warning (see zenod-cli timing); it does not change the exit code.\n"
        "Exit code: 0 no errors, 1 a rule failed, 2 the file cannot be read or is not a project file.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    if (const auto stop = parseSubcommand(parser, "check", arguments, 1, output))
        return *stop;

    const auto project = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!project)
        return ExitFileError;
    const Verdict verdict = checkProject(*project);
    output.line(verdict.text);
    // A program that does not serve its traffic is worth a warning, never a refusal.
    for (const std::string& warning : saturationWarnings(computeProjectTiming(*project)))
        output.prompter().tell(std::string(WarningTitle), warning, MessageIcon::Warning);
    return verdict.passed() ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
