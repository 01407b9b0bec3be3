// zenod-cli timing PROJECT.ptm [--program N] [--apply OUT.ptm] [--json]:
// the signal timing of the programs with flows by Webster's method, and with
// --apply the project with the proposed times.

#include <QCoreApplication>

#include "cli_texts.h"
#include "command_line.h"
#include "model/editor.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "project/project_texts.h"
#include "project_io.h"
#include "subcommand.h"
#include "timing/timing_texts.h"

namespace zenod::cli {

namespace {

// The program index of a number text 4..16; nothing otherwise.
std::optional<int> timingProgramIndex(const QString& number)
{
    bool ok = false;
    const int shown = number.toInt(&ok);
    if (!ok || shown <= FixedProgramCount || shown > ProgramCount)
        return std::nullopt;
    return shown - 1;
}

// The project with every computed program's proposed Tmain, written to `out`
// with its companions. False when it could not be (the user has been told).
bool applyTimes(const Project& project, const std::vector<TimingResult>& results, const QString& out,
                Prompter& prompter)
{
    if (!canSaveProject(out, prompter))
        return false;
    Document document;
    document.project = project;
    Editor editor(document, prompter);
    for (const TimingResult& r : results) {
        std::vector<std::pair<int, int>> times;
        for (const PhaseTiming& phase : r.phases)
            times.emplace_back(phase.step, phase.proposedTmainSeconds);
        editor.applyPhaseTimes(r.program, times);
    }
    std::filesystem::path keptSafety, keptTraffic;
    const ProjectWriteStatus status = writeProject(pathOf(out), document.project, &keptSafety, &keptTraffic);
    if (status != ProjectWriteStatus::Ok) {
        prompter.tell(std::string(ErrorTitle),
                      writeFailureText(pathOf(out), status,
                                       serializeProject(document.project.config, document.project.plan).size()),
                      MessageIcon::Error);
        return false;
    }
    if (!keptSafety.empty())
        prompter.tell(std::string(NoteTitle), safetyKeptCopyText(keptSafety), MessageIcon::Information);
    if (!keptTraffic.empty())
        prompter.tell(std::string(NoteTitle), trafficKeptCopyText(keptTraffic), MessageIcon::Information);
    return true;
}

}  // namespace

int runTiming(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Computes the cycle and the phase times of the programs with flows (PROJECT.traffic.json beside the\n"
        "project) by Webster's method, and prints for each its lost time L, the sum of the flow ratios Y, the\n"
        "optimum cycle C0, the phases with their current and proposed Tmain, and every direction's green, degree\n"
        "of saturation and mean delay for the program as written and with the proposed times.\n"
        "Exit code: 0 every direction within its program's aimed degree of saturation, 1 a direction above it\n"
        "or a program oversaturated (as the programs are written), 2 a file missing, damaged or not written, or\n"
        "a wrong command line.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    const QCommandLineOption program("program", "Only program N, 4 to 16, as the configurator numbers them.", "N");
    const QCommandLineOption apply("apply",
                                   "Write the project with the proposed times (and its companion files) to OUT.",
                                   "OUT.ptm");
    const QCommandLineOption json("json", "Print one JSON object for scripts instead of the text.");
    parser.addOption(program);
    parser.addOption(apply);
    parser.addOption(json);
    if (const auto stop = parseSubcommand(parser, "timing", arguments, 1, output))
        return *stop;

    Prompter& prompter = output.prompter();
    std::optional<int> only;
    if (parser.isSet(program)) {
        only = timingProgramIndex(parser.value(program));
        if (!only) {
            prompter.tell(std::string(ErrorTitle), std::string(TimingProgramNumberText), MessageIcon::Error);
            return ExitFileError;
        }
    }
    const auto project = loadProjectWithTraffic(parser.positionalArguments().at(0), prompter);
    if (!project)
        return ExitFileError;

    std::vector<TimingResult> results;
    if (only) {
        const auto input = timingInputFor(*project, *only);
        if (!input) {
            prompter.tell(std::string(ErrorTitle), formatText(NoFlowsForProgramTemplate, {std::to_string(*only + 1)}),
                          MessageIcon::Error);
            return ExitFileError;
        }
        results.push_back(computeTiming(*input));
    } else {
        results = computeProjectTiming(*project);
        if (results.empty())
            prompter.tell(std::string(NoteTitle), std::string(NoFlowsText), MessageIcon::Information);
    }

    if (parser.isSet(json)) {
        std::string text = timingJson(results);
        text.pop_back();
        output.line(text);
    } else {
        for (std::size_t k = 0; k < results.size(); ++k) {
            std::string text = timingText(results[k]);
            text.pop_back();
            output.line((k == 0 ? "" : "\n") + text);
        }
    }
    if (parser.isSet(apply) && !applyTimes(*project, results, parser.value(apply), prompter))
        return ExitFileError;
    const bool above = std::any_of(results.begin(), results.end(),
                                   [](const TimingResult& r) { return r.oversaturated || r.anyAboveAim(); });
    return above ? ExitFailed : ExitOk;
}

}  // namespace zenod::cli
