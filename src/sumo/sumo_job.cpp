#include "sumo_job.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include "files/file_io.h"
#include "files/qt_path.h"
#include "model/text_format.h"
#include "signal_group_csv.h"
#include "sumo_files.h"
#include "sumo_programs.h"
#include "sumo_run_texts.h"
#include "sumo_texts.h"

namespace zenod::sumo {

namespace {

constexpr std::size_t MaxOutputBytes = 512u * 1024u * 1024u;
constexpr int StepLogPeriodSeconds = 60;
constexpr int MessageLines = 20;
const char* const EvaluationBase = "eval";
const char* const TripsFile = "tripinfo.xml";
const char* const QueuesFile = "queue.xml";

QString text(std::string_view s) { return QString::fromStdString(std::string(s)); }

QString lastLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).split('\n', Qt::SkipEmptyParts);
    if (lines.size() > MessageLines)
        lines = lines.mid(lines.size() - MessageLines);
    return lines.join('\n').trimmed();
}

// The program the week starts with when the calendar names none: the first
// of 4..16 with steps, else the first with steps.
Waut defaultWaut(const Configuration& config)
{
    Waut waut;
    const std::vector<int> programs = programsWithSteps(config);
    for (int p : programs)
        if (p >= FixedProgramCount) {
            waut.startProgram = p + 1;
            return waut;
        }
    waut.startProgram = programs.empty() ? 1 : programs.front() + 1;
    return waut;
}

// SUMO's programs look for their data (XML schemas, type maps) in
// SUMO_HOME: when it is not set, the folder of an installation beside the
// program found (Debian's /usr/share/sumo for /usr/bin; on Windows the
// folder that holds bin).
QProcessEnvironment sumoEnvironment(const QString& program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains("SUMO_HOME"))
        return environment;
    const QDir bin = QFileInfo(program).absoluteDir();
    for (const QString& candidate : {bin.filePath("../share/sumo"), bin.filePath("..")})
        if (QFileInfo(QDir(candidate).filePath("data/xsd")).isDir()) {
            environment.insert("SUMO_HOME", QDir::cleanPath(candidate));
            break;
        }
    return environment;
}

}  // namespace

SumoSearch findSumo(const QString& folder)
{
    SumoSearch search;
    auto lookIn = [&](const QStringList& dirs) -> bool {
        const QString sumo = QStandardPaths::findExecutable("sumo", dirs);
        const QString netconvert = QStandardPaths::findExecutable("netconvert", dirs);
        if (sumo.isEmpty() || netconvert.isEmpty())
            return false;
        search.tools = SumoTools{sumo, netconvert};
        return true;
    };
    if (!folder.isEmpty()) {
        search.places << text(SumoLookedInFolder).arg(QDir::toNativeSeparators(folder));
        if (lookIn({folder, folder + "/bin"}))
            return search;
    }
    const QString home = qEnvironmentVariable("SUMO_HOME");
    if (!home.isEmpty()) {
        search.places << text(SumoLookedInHome).arg(QDir::toNativeSeparators(home + "/bin"));
        if (lookIn({home + "/bin"}))
            return search;
    }
    search.places << text(SumoLookedInPath);
    lookIn({});
    return search;
}

QString sumoNotFoundText(const SumoSearch& search) { return text(SumoNotFound).arg(search.places.join(", ")); }

SumoJob::SumoJob(QObject* parent) : QObject(parent) {}

SumoJob::~SumoJob()
{
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

bool SumoJob::prepare(const QString& folder, const std::string& base)
{
    running_ = true;
    cancelled_ = false;
    error_.clear();
    export_ = {};
    folder_ = folder;
    base_ = base;
    NetworkLayout layout = layoutNetwork(config_, traffic_);
    for (const std::string& note : layout.notes)
        export_.notes << QString::fromStdString(note);
    if (!layout.problems.empty()) {
        QStringList problems;
        for (const std::string& p : layout.problems)
            problems << QString::fromStdString(p);
        fail(problems.join('\n'));
        return false;
    }
    network_ = std::move(layout.network);
    built_ = {};
    const ExportFileNames names = exportFileNames(base);
    return writeFiles(folder, {{names.nodes, nodesXml(network_)},
                               {names.edges, edgesXml(network_)},
                               {names.connections, connectionsXml(network_)},
                               {names.linkIndices, linkIndicesXml(network_)},
                               {names.netconvertConfig, netconvertConfigXml(names)}});
}

bool SumoJob::writeFiles(const QString& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
    FileSetWrite set;
    for (const auto& [name, content] : files) {
        const QString path = QDir(folder).filePath(QString::fromStdString(name));
        const ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
        if (set.stage(pathOf(path), bytes) != FileWriteStatus::Ok) {
            fail(text(SumoCannotWrite).arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    if (set.commit() != files.size()) {
        fail(text(SumoCannotWrite).arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    for (const auto& [name, content] : files)
        export_.files << QString::fromStdString(name);
    return true;
}

void SumoJob::startExport(const Configuration& config, const TrafficTable& traffic, const QString& folder,
                          const QString& base, const SumoSearch& search)
{
    config_ = config;
    traffic_ = traffic;
    if (!prepare(folder, base.toStdString()))
        return;
    if (!search.tools) {
        export_.notes << text(SumoNetworkNotBuilt)
                             .arg(sumoNotFoundText(search), QString::fromStdString(exportFileNames(base_).netconvertConfig));
        afterNetwork(false);
        return;
    }
    tools_ = *search.tools;
    emit progress(text(SumoBuildingNetwork));
    runProcess(tools_.netconvert, {"-c", QString::fromStdString(exportFileNames(base_).netconvertConfig)}, folder_,
               [this] { afterNetwork(true); });
}

void SumoJob::afterNetwork(bool built)
{
    const ExportFileNames names = exportFileNames(base_);
    if (built) {
        if (!takeBuiltNetwork(names.network))
            return;
        export_.networkBuilt = true;
        export_.files << QString::fromStdString(names.network);
    }
    std::optional<Waut> waut = calendarWaut(config_);
    if (waut)
        for (const std::string& s : waut->skipped)
            export_.notes << QString::fromStdString(s);
    if (!waut || waut->switches.empty())
        waut = defaultWaut(config_);
    std::vector<std::pair<std::string, std::string>> files{
        {names.programs, programsXml(config_, programsWithSteps(config_), network_, built_.foes, waut)},
        {names.routes, routesXml(network_, traffic_, weekFlowIntervals(*waut))},
        {names.config, sumoConfigXml({names.network, names.routes, names.programs, 0, WeekSeconds, DefaultSeed, {}, {}})}};
    for (int p = FixedProgramCount; p < ProgramCount; ++p) {
        if (cycleSeconds(config_, p) == 0)
            continue;
        auto plan = signalPlanOf(config_, p);
        if (auto* why = std::get_if<std::string>(&plan)) {
            export_.notes << QString::fromStdString(formatText(CsvNotWritten, {std::to_string(p + 1), *why}));
            continue;
        }
        files.push_back({names.csv(p), signalGroupCsv(std::get<SignalPlan>(plan), network_, built_.crossingEdges)});
    }
    if (writeFiles(folder_, files))
        succeed();
}

void SumoJob::startEvaluation(const Configuration& config, const TrafficTable& traffic, int p, int minutes, int seed,
                              const SumoTools& tools)
{
    config_ = config;
    traffic_ = traffic;
    tools_ = tools;
    evaluation_ = {};
    evaluation_.program = p;
    evaluation_.minutes = minutes;
    evaluation_.seed = seed;
    evaluation_.cycleSeconds = cycleSeconds(config, p);
    evaluation_.warmUpSeconds = warmUpSeconds(evaluation_.cycleSeconds);
    endSeconds_ = evaluation_.warmUpSeconds + minutes * 60;
    running_ = true;
    if (evaluation_.cycleSeconds == 0) {
        fail(QString::fromStdString(formatText(SumoNoProgram, {std::to_string(p + 1)})));
        return;
    }
    temp_ = std::make_unique<QTemporaryDir>();
    if (!temp_->isValid()) {
        fail(text(SumoCannotWrite).arg(temp_->errorString()));
        return;
    }
    if (!prepare(temp_->path(), EvaluationBase))
        return;
    bool flows = false;
    for (int d : network_.directions)
        flows = flows || traffic_.programs[p].flowVehPerHour[d].value_or(0.0) > 0.0;
    if (!traffic_.programs[p].present || !flows) {
        fail(QString::fromStdString(formatText(SumoNoFlows, {std::to_string(p + 1)})));
        return;
    }
    emit progress(text(SumoBuildingNetwork));
    runProcess(tools_.netconvert, {"-c", QString::fromStdString(exportFileNames(base_).netconvertConfig)}, folder_,
               [this] { afterEvaluationNetwork(); });
}

void SumoJob::afterEvaluationNetwork()
{
    const ExportFileNames names = exportFileNames(base_);
    if (!takeBuiltNetwork(names.network))
        return;
    const int p = evaluation_.program;
    SumoConfig run{names.network, names.routes, names.programs, 0, endSeconds_, evaluation_.seed, TripsFile, QueuesFile};
    if (!writeFiles(folder_, {{names.programs, programsXml(config_, {p}, network_, built_.foes, std::nullopt)},
                              {names.routes, routesXml(network_, traffic_, {{0, endSeconds_, p}})},
                              {names.config, sumoConfigXml(run)}}))
        return;
    emit progress(text(SumoRunning).arg(0).arg(endSeconds_));
    runProcess(tools_.sumo,
               {"-c", QString::fromStdString(names.config), "--no-step-log", "false", "--step-log.period",
                QString::number(StepLogPeriodSeconds)},
               folder_, [this] { afterSimulation(); });
}

void SumoJob::afterSimulation()
{
    emit progress(text(SumoReading));
    const auto tripsXml = readOutput(TripsFile);
    if (!tripsXml)
        return;
    const auto queuesXml = readOutput(QueuesFile);
    if (!queuesXml)
        return;
    auto trips = readTrips(*tripsXml);
    if (auto* why = std::get_if<QString>(&trips)) {
        fail(*why);
        return;
    }
    auto queues = readQueues(*queuesXml);
    if (auto* why = std::get_if<QString>(&queues)) {
        fail(*why);
        return;
    }
    evaluation_.sumoVersion = sumoVersionOf(*tripsXml);
    const CountedTime counted{static_cast<double>(evaluation_.warmUpSeconds), static_cast<double>(endSeconds_)};
    evaluation_.directions = directionResults(network_, std::get<std::vector<TripRecord>>(trips),
                                              std::get<std::vector<QueueSample>>(queues), counted);
    succeed();
}

// Reads the network netconvert built into built_; false (the job failed,
// told) when it is missing or not the one laid out.
bool SumoJob::takeBuiltNetwork(const std::string& networkFile)
{
    const auto net = readOutput(QString::fromStdString(networkFile));
    if (!net)
        return false;
    auto read = readBuiltNetwork(*net, network_);
    if (auto* why = std::get_if<QString>(&read)) {
        fail(*why);
        return false;
    }
    built_ = std::get<BuiltNetwork>(read);
    return true;
}

std::optional<QByteArray> SumoJob::readOutput(const QString& name)
{
    const QString path = QDir(folder_).filePath(name);
    FileContents contents = readWholeFile(pathOf(path), MaxOutputBytes);
    if (contents.status != FileReadStatus::Ok) {
        fail(text(SumoOutputMissing).arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char*>(contents.bytes.data()), static_cast<qsizetype>(contents.bytes.size()));
}

void SumoJob::runProcess(const QString& program, const QStringList& arguments, const QString& folder,
                         std::function<void()> then)
{
    if (cancelled_) {
        fail(text(SumoCancelled));
        return;
    }
    // The process before may be the one whose signal is being handled now.
    if (process_) {
        process_->disconnect(this);
        process_.release()->deleteLater();
    }
    process_ = std::make_unique<QProcess>();
    processName_ = QFileInfo(program).completeBaseName();
    processOutput_.clear();
    process_->setWorkingDirectory(folder);
    process_->setProcessEnvironment(sumoEnvironment(program));
    QProcess* p = process_.get();
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p] {
        processOutput_ += p->readAllStandardOutput();
        static const QRegularExpression step(QStringLiteral("Step #([0-9]+)"));
        QRegularExpressionMatchIterator it = step.globalMatch(QString::fromLatin1(processOutput_));
        QString last;
        while (it.hasNext())
            last = it.next().captured(1);
        if (!last.isEmpty())
            emit progress(text(SumoRunning).arg(last).arg(endSeconds_));
        // Only the latest step matters: keep the tail.
        if (processOutput_.size() > 4096)
            processOutput_ = processOutput_.right(256);
    });
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        fail(text(SumoProcessNotStarted).arg(processName_, QDir::toNativeSeparators(p->program()), p->errorString()));
    });
    connect(p, &QProcess::finished, this, [this, p, then = std::move(then)](int code, QProcess::ExitStatus status) {
        if (cancelled_) {
            fail(text(SumoCancelled));
            return;
        }
        const QString message = lastLines(p->readAllStandardError());
        if (status == QProcess::CrashExit) {
            fail(text(SumoProcessCrashed).arg(processName_, message.isEmpty() ? p->errorString() : message));
            return;
        }
        if (code != 0) {
            fail(text(SumoProcessFailed).arg(processName_).arg(code).arg(message));
            return;
        }
        then();
    });
    process_->start(program, arguments);
}

void SumoJob::cancel()
{
    if (!running_)
        return;
    cancelled_ = true;
    // The process's end reports the cancel; between two processes the next
    // one does not start.
    if (process_ && process_->state() != QProcess::NotRunning)
        process_->kill();
}

void SumoJob::fail(const QString& message)
{
    if (!running_)
        return;
    running_ = false;
    error_ = message;
    emit finished();
}

void SumoJob::succeed()
{
    running_ = false;
    emit finished();
}

}  // namespace zenod::sumo
