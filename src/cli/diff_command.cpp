// zenod-cli diff A.ptm B.ptm | A.ptm --controller [--port DEVICE]: the
// differences between two projects, or between a project and the
// configuration the Controller holds (read into memory, nothing stored),
// each compared as the Controller would hold it.

#include "cli_texts.h"
#include "command_line.h"
#include "compare/compare_texts.h"
#include "compare/configuration_diff.h"
#include "compare/safety_diff.h"
#include "controller_transfer.h"
#include "project_io.h"
#include "subcommand.h"
#include "trace_file.h"

namespace zenod::cli {

namespace {

constexpr int ExitDifferent = 1;
constexpr int ExitError = 2;

}  // namespace

int runDiff(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Prints the differences between two project files, or between a project file and the configuration of the\n"
        "attached Controller (--controller), one a line: directions, programs, calendar, channel count, ТВП delays,\n"
        "then the safety tables (conflicts, intergreen times, minimum greens) of two project files.\n"
        "Both configurations are compared as the Controller would hold them; the Controller holds no safety tables.\n"
        "Exit code: 0 equal, 1 different, 2 a file could not be read or the Controller could not be read.");
    parser.addPositionalArgument("first", "The project file (.ptm) the differences start from.", "A.ptm");
    parser.addPositionalArgument("second", "The project file (.ptm) they lead to; not with --controller.", "[B.ptm]");
    const QCommandLineOption controller("controller", "Compare with the configuration of the attached Controller.");
    const QCommandLineOption port = portOption();
    const QCommandLineOption trace = traceOption();
    parser.addOptions({controller, port, trace});
    const bool fromController = arguments.contains(QStringLiteral("--controller"));
    if (const auto stop = parseSubcommand(parser, "diff", arguments, fromController ? 1 : 2, output))
        return *stop == ExitOk ? ExitOk : ExitError;

    const auto first = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!first)
        return ExitError;
    Configuration second;
    std::optional<SafetyTable> secondSafety;
    if (parser.isSet(controller)) {
        Document document;
        TraceFile traceFile;
        ControllerTransfer link(document, output, parser.value(port));
        if (!traceFile.attach(link.link(), parser.value(trace), output.prompter()) ||
            link.commands().readIntoMemory(second) != TransferResult::Done)
            return ExitError;
        // Nothing to compare them with: said once, not counted as a difference.
        if (first->safety)
            output.prompter().tell(std::string(NoteTitle), std::string(ControllerHoldsNoSafetyText),
                                   MessageIcon::Information);
    } else {
        const auto loaded = loadProject(parser.positionalArguments().at(1), output.prompter());
        if (!loaded)
            return ExitError;
        second = asControllerHolds(loaded->config);
        secondSafety = loaded->safety;
    }
    std::vector<std::string> lines = differences(asControllerHolds(first->config), second);
    if (!parser.isSet(controller))
        for (std::string& line : safetyDifferences(first->safety, secondSafety, &first->config))
            lines.push_back(std::move(line));
    for (const std::string& line : lines)
        output.line(line);
    return lines.empty() ? ExitOk : ExitDifferent;
}

}  // namespace zenod::cli
