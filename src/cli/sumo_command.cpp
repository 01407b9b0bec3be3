// zenod-cli sumo export|import-csv|evaluate: the intersection and its
// programs in SUMO, the traffic microsimulator. export writes the files
// SUMO reads (and the network, when netconvert is found); import-csv reads a
// signal-group CSV into a program of a copy of the project; evaluate runs
// sumo on one program and prints the delays and queues per direction.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli_texts.h"
#include "command_line.h"
#include "files/file_io.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "project/project_texts.h"
#include "project_io.h"
#include "settings/sumo_folder.h"
#include "subcommand.h"
#include "sumo/signal_group_csv.h"
#include "sumo/sumo_evaluation.h"
#include "sumo/sumo_job.h"
#include "sumo/sumo_run_texts.h"

namespace zenod::cli {

namespace {

using namespace zenod::sumo;

constexpr std::size_t MaxCsvBytes = 1024u * 1024u;
constexpr int MaxMinutes = 24 * 60;

void tellError(Output& output, const QString& text)
{
    output.prompter().tell(std::string(SumoTitle), text.toStdString(), MessageIcon::Error);
}

// The project with its traffic table, or nothing (the user has been told).
std::optional<Project> loadTrafficProject(const QString& path, Output& output)
{
    auto project = loadProject(path, output.prompter());
    if (!project)
        return std::nullopt;
    if (!project->traffic) {
        tellFileError(output.prompter(), SumoNoTraffic, path);
        return std::nullopt;
    }
    return project;
}

// The 1..16 of --program as an index 0..15; nothing after telling why.
std::optional<int> programOption(const QCommandLineParser& parser, const QCommandLineOption& option, Output& output,
                                 int lowest)
{
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    if (!parser.isSet(option) || !ok || n < lowest || n > ProgramCount) {
        tellError(output, QStringLiteral("--program: a program number %1..%2 is needed.").arg(lowest).arg(ProgramCount));
        return std::nullopt;
    }
    return n - 1;
}

// Runs a job's event loop until it has finished; Ctrl+C is the shell's.
void waitFor(SumoJob& job)
{
    QEventLoop loop;
    QObject::connect(&job, &SumoJob::finished, &loop, &QEventLoop::quit);
    if (job.isRunning())
        loop.exec();
}

// On Windows SUMO is installed separately: the settings may name its folder.
QString sumoFolderSetting() { return loadSumoFolder(); }

int runExport(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes the intersection and its programs for SUMO into OUTDIR: the plain node, edge and connection\n"
        "files and the traffic light's link indices (NAME.nod.xml, .edg.xml, .con.xml, .tll.xml, .netccfg), the\n"
        "network netconvert builds from them (NAME.net.xml), every program as a tlLogic and the calendar as a\n"
        "WAUT (NAME.programs.add.xml), the week's flows (NAME.rou.xml), the configuration (NAME.sumocfg) and\n"
        "each program 4..16 as a signal-group CSV (NAME.programN.csv). Without SUMO everything but the network\n"
        "is written, and a note says so. Exit code: 0 written, 2 a file could not be read or written, the\n"
        "traffic table does not make a network, or netconvert failed.");
    parser.addPositionalArgument("project", "The project file (.ptm) with its traffic file beside it.", "PROJECT.ptm");
    parser.addPositionalArgument("outdir", "The folder to write into (made when missing).", "OUTDIR");
    if (const auto stop = parseSubcommand(parser, "sumo export", arguments, 2, output))
        return *stop;
    const QString projectPath = parser.positionalArguments().at(0);
    const auto project = loadTrafficProject(projectPath, output);
    if (!project)
        return ExitFileError;
    const QString folder = parser.positionalArguments().at(1);
    if (!QDir().mkpath(folder)) {
        tellError(output, QString::fromStdString(std::string(SumoCannotWrite)).arg(folder));
        return ExitFileError;
    }
    SumoJob job;
    job.startExport(project->config, *project->traffic, folder, QFileInfo(projectPath).completeBaseName(),
                    findSumo(sumoFolderSetting()));
    waitFor(job);
    if (!job.error().isEmpty()) {
        tellError(output, job.error());
        return ExitFileError;
    }
    for (const QString& note : job.exportResult().notes)
        output.prompter().tell(std::string(NoteTitle), note.toStdString(), MessageIcon::Information);
    for (const QString& file : job.exportResult().files)
        output.line(QDir(folder).filePath(file).toStdString());
    return ExitOk;
}

int runImportCsv(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a signal-group CSV (SUMO's tls_csvSignalGroups.py format; groups are direction numbers) into\n"
        "program N of a copy of the project, written to OUT.ptm with its companion files: a step between every two\n"
        "switching times; steps that show what the program's step of the same number shows keep its kind and\n"
        "Tmin. Exit code: 0 written, 2 a file could not be read or written, or the CSV was refused (the message\n"
        "names its line).");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    parser.addPositionalArgument("csv", "The signal-group CSV.", "CSV");
    const QCommandLineOption programOpt("program", "The program to read into, 4..16.", "N");
    const QCommandLineOption outOpt("out", "The project file to write.", "OUT.ptm");
    parser.addOption(programOpt);
    parser.addOption(outOpt);
    if (const auto stop = parseSubcommand(parser, "sumo import-csv", arguments, 2, output))
        return *stop;
    const auto p = programOption(parser, programOpt, output, FixedProgramCount + 1);
    if (!p)
        return ExitFileError;
    if (!parser.isSet(outOpt)) {
        tellError(output, QStringLiteral("--out: the project file to write is needed."));
        return ExitFileError;
    }
    auto project = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!project)
        return ExitFileError;
    const QString csvPath = parser.positionalArguments().at(1);
    const FileContents csv = readWholeFile(pathOf(csvPath), MaxCsvBytes);
    if (csv.status != FileReadStatus::Ok) {
        tellFileError(output.prompter(), "Файл не читается.", csvPath);
        return ExitFileError;
    }
    const std::string_view text(reinterpret_cast<const char*>(csv.bytes.data()), csv.bytes.size());
    auto imported = importSignalGroupCsv(project->config, *p, text, project->traffic ? &*project->traffic : nullptr);
    if (auto* why = std::get_if<std::string>(&imported)) {
        tellFileError(output.prompter(), *why, csvPath);
        return ExitFileError;
    }
    project->config = std::get<Configuration>(imported);
    const QString out = parser.value(outOpt);
    const ProjectWriteStatus status = writeProject(pathOf(out), *project);
    if (status != ProjectWriteStatus::Ok) {
        output.prompter().tell(std::string(ErrorTitle),
                               writeFailureText(pathOf(out), status, serializeProject(project->config, project->plan).size()),
                               MessageIcon::Error);
        return ExitFileError;
    }
    return ExitOk;
}

nlohmann::ordered_json jsonNumber(std::optional<double> v)
{
    if (!v || !std::isfinite(*v))
        return nullptr;
    return std::round(*v * 10.0) / 10.0;
}

void printEvaluation(const Evaluation& e, bool json, Output& output)
{
    if (json) {
        nlohmann::ordered_json directions = nlohmann::ordered_json::array();
        for (const DirectionResult& r : e.directions)
            directions.push_back(nlohmann::ordered_json{{"direction", r.direction + 1},
                                  {"vehicles", r.served},
                                  {"time_lost", jsonNumber(r.timeLostSeconds)},
                                  {"queue_mean", jsonNumber(r.queueMeanMetres)},
                                  {"queue_max", jsonNumber(r.queueMaxMetres)},
                                  {"webster", jsonNumber(r.websterSeconds)}});
        const nlohmann::ordered_json object{{"program", e.program + 1}, {"minutes", e.minutes},  {"seed", e.seed},
                                    {"sumo", e.sumoVersion},     {"directions", directions}};
        output.line(object.dump());
        return;
    }
    for (const std::string& line : evaluationLines(e))
        output.line(line);
}

int runEvaluate(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Runs SUMO (sumo and netconvert, found in the folder set in the settings, SUMO_HOME or PATH) on program N:\n"
        "a warm-up of two cycles, then M simulated minutes with a fixed seed, and prints per direction the\n"
        "vehicles served, their mean time lost (s), the mean and maximum queue (m) and Webster's delay (s) for\n"
        "the same program. --proposed runs the times the signal timing proposes instead.\n"
        "Exit code: 0 the run completed, 2 SUMO is missing or failed, or a file is missing or damaged.");
    parser.addPositionalArgument("project", "The project file (.ptm) with its traffic file beside it.", "PROJECT.ptm");
    const QCommandLineOption programOpt("program", "The program to run, 4..16.", "N");
    const QCommandLineOption minutesOpt("minutes", "Simulated minutes after the warm-up (default 60).", "M", "60");
    const QCommandLineOption seedOpt("seed", "SUMO's random seed (default 42).", "S", QString::number(DefaultSeed));
    const QCommandLineOption proposedOpt("proposed", "Run the proposed times of the signal timing.");
    const QCommandLineOption jsonOpt("json", "Print one JSON object.");
    parser.addOptions({programOpt, minutesOpt, seedOpt, proposedOpt, jsonOpt});
    if (const auto stop = parseSubcommand(parser, "sumo evaluate", arguments, 1, output))
        return *stop;
    const auto p = programOption(parser, programOpt, output, FixedProgramCount + 1);
    if (!p)
        return ExitFileError;
    bool ok = false;
    const int minutes = parser.value(minutesOpt).toInt(&ok);
    if (!ok || minutes < 1 || minutes > MaxMinutes) {
        tellError(output, QStringLiteral("--minutes: 1..%1 simulated minutes.").arg(MaxMinutes));
        return ExitFileError;
    }
    const int seed = parser.value(seedOpt).toInt(&ok);
    if (!ok || seed < 0) {
        tellError(output, QStringLiteral("--seed: a whole number from 0."));
        return ExitFileError;
    }
    const auto project = loadTrafficProject(parser.positionalArguments().at(0), output);
    if (!project)
        return ExitFileError;
    const SumoSearch search = findSumo(sumoFolderSetting());
    if (!search.tools) {
        tellError(output, sumoNotFoundText(search));
        return ExitFileError;
    }
    const EvaluationSubject subject = evaluationSubject(*project, *p, parser.isSet(proposedOpt));
    SumoJob job;
    job.startEvaluation(subject.config, *project->traffic, *p, minutes, seed, *search.tools);
    waitFor(job);
    if (!job.error().isEmpty()) {
        tellError(output, job.error());
        return ExitFileError;
    }
    Evaluation evaluation = job.evaluation();
    attachWebster(evaluation, subject.timing, parser.isSet(proposedOpt));
    printEvaluation(evaluation, parser.isSet(jsonOpt), output);
    return ExitOk;
}

}  // namespace

int runSumo(const QStringList& arguments, Output& output)
{
    const QString action = arguments.size() > 1 ? arguments.at(1) : QString();
    QStringList rest = arguments.mid(2);
    if (action == "export") {
        rest.prepend(arguments.at(0) + " export");
        return runExport(rest, output);
    }
    if (action == "import-csv") {
        rest.prepend(arguments.at(0) + " import-csv");
        return runImportCsv(rest, output);
    }
    if (action == "evaluate") {
        rest.prepend(arguments.at(0) + " evaluate");
        return runEvaluate(rest, output);
    }
    const std::string usage =
        "Usage: zenod-cli sumo export PROJECT OUTDIR\n"
        "       zenod-cli sumo import-csv PROJECT CSV --program N --out OUT.ptm\n"
        "       zenod-cli sumo evaluate PROJECT --program N [--minutes M] [--seed S] [--proposed] [--json]\n"
        "Run 'zenod-cli sumo ACTION --help' for the arguments of an action.";
    if (action == "--help" || action == "-h") {
        output.line(usage);
        return ExitOk;
    }
    output.prompter().tell(std::string(ErrorTitle),
                           (action.isEmpty() ? std::string(NoSumoActionText)
                                             : formatText(UnknownSumoActionText, {action.toStdString()})) +
                               "\n" + usage,
                           MessageIcon::Error);
    return ExitFileError;
}

}  // namespace zenod::cli
