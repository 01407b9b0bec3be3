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
        "(PROJECT.safety.json beside it) and the rules pass, its programs are checked against them too.\n"
        "Standard error gets a warning for each conflicting pair without an intergreen time and, last, a line\n"
        "saying whether the safety tables were checked; standard output holds the verdict alone.\n"
        "Exit code: 0 no errors, 1 a rule failed, 2 the file cannot be read or is not a project file, or its\n"
        "safety file is there but does not read (--without-safety checks without it).\n"
        "When it has flows (PROJECT.traffic.json), every direction above its program's aimed degree of\n"
        "saturation is named on standard error as a warning (see zenod-cli timing); it does not change the\n"
        "exit code.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption withoutSafety = withoutSafetyOption();
    parser.addOption(withoutSafety);
    if (const auto stop = parseSubcommand(parser, "check", arguments, 1, output))
        return *stop;

    const auto project =
        loadProjectToCheck(parser.positionalArguments().at(0), output.prompter(), parser.isSet(withoutSafety));
    if (!project)
        return ExitFileError;
    const ProjectCheck check = reviewProject(*project);
    output.line(check.verdict.text);
    // A program that does not serve its traffic is worth a warning, never a refusal.
    for (const std::string& warning : saturationWarnings(computeProjectTiming(*project)))
        output.prompter().tell(std::string(WarningTitle), warning, MessageIcon::Warning);
    printCheckNotes(check, output);
    if (check.safetyUnread)
        return ExitFileError;
    return check.verdict.passed() ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
