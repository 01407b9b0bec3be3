// zenod-cli safety PROJECT.ptm: checks every program of a project against
// its safety tables (the companion file beside it) and prints the findings,
// one a line.

#include "checker/safety_check.h"
#include "command_line.h"
#include "project_io.h"
#include "subcommand.h"

namespace zenod::cli {

int runSafety(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks every program of a project file against its safety tables (PROJECT.safety.json beside it: the\n"
        "conflict matrix, the intergreen times and the minimum greens) at the shortest times the Controller can\n"
        "run, and prints the findings, one a line, with program, step and directions as the configurator numbers\n"
        "them. Nothing is printed when there are none.\n"
        "Exit code: 0 no findings, 1 findings, 2 the project file or its safety file is missing or cannot be read.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    if (const auto stop = parseSubcommand(parser, "safety", arguments, 1, output))
        return *stop;

    const auto project = loadProjectWithSafety(parser.positionalArguments().at(0), output.prompter());
    if (!project)
        return ExitFileError;
    const std::vector<SafetyFinding> findings = checkSafety(project->config, *project->safety);
    for (const SafetyFinding& finding : findings)
        output.line(safetyFindingText(project->config, finding));
    return findings.empty() ? ExitOk : ExitFailed;
}

}  // namespace zenod::cli
