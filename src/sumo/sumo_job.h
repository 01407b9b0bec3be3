#pragma once
// SUMO run as separate processes: finding netconvert and sumo, the export
// of a project (the plain files, the network netconvert builds from them,
// the programs, the calendar, the flows, the configuration and the
// signal-group CSV of every program) and the evaluation of one program
// (the same in a temporary folder, then sumo for the warm-up and the
// minutes asked, and the results per direction from its outputs). The
// processes are read through Qt's signals: nothing waits or polls, and the
// window stays responsive; "Отмена" ends the running process.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/configuration.h"
#include "model/traffic_table.h"
#include "sumo_network.h"
#include "sumo_results.h"
#include "sumo_xml.h"

namespace zenod::sumo {

struct SumoTools {
    QString sumo;
    QString netconvert;
};

// Where SUMO was looked for and what was found.
struct SumoSearch {
    std::optional<SumoTools> tools;
    QStringList places;  // in the words of the message, in the order looked
};

// Looks for sumo and netconvert: in `folder` (the settings' SUMO folder,
// and its bin), in SUMO_HOME's bin, then on PATH.
SumoSearch findSumo(const QString& folder);
// "SUMO не найден … Искали: …".
QString sumoNotFoundText(const SumoSearch& search);

struct ExportResult {
    QStringList files;  // the names written, in the folder
    QStringList notes;  // what the engineer should know (directions left out, the network not built)
    bool networkBuilt = false;
};

class SumoJob : public QObject {
    Q_OBJECT
public:
    explicit SumoJob(QObject* parent = nullptr);
    ~SumoJob() override;

    // Writes the export of the project into `folder`, its files named
    // `base`.*; without SUMO (`search` found none) everything but the
    // network, with a note saying so.
    void startExport(const Configuration& config, const TrafficTable& traffic, const QString& folder,
                     const QString& base, const SumoSearch& search);
    // Evaluates program p (0..15) for `minutes` simulated minutes after a
    // warm-up of two cycles.
    void startEvaluation(const Configuration& config, const TrafficTable& traffic, int p, int minutes, int seed,
                         const SumoTools& tools);
    // Ends the running process; `finished` follows with SumoCancelled.
    void cancel();
    bool isRunning() const { return running_; }

    // After `finished`: empty on success, else what went wrong (SUMO's own
    // message for a failed run).
    const QString& error() const { return error_; }
    const ExportResult& exportResult() const { return export_; }
    const Evaluation& evaluation() const { return evaluation_; }

signals:
    void progress(const QString& line);
    void finished();

private:
    bool prepare(const QString& folder, const std::string& base);
    bool writeFiles(const QString& folder, const std::vector<std::pair<std::string, std::string>>& files);
    void runProcess(const QString& program, const QStringList& arguments, const QString& folder,
                    std::function<void()> then);
    void afterNetwork(bool built);
    void afterEvaluationNetwork();
    void afterSimulation();
    void fail(const QString& message);
    void succeed();
    std::optional<QByteArray> readOutput(const QString& name);
    bool takeBuiltNetwork(const std::string& networkFile);

    Configuration config_;
    TrafficTable traffic_;
    Network network_;
    BuiltNetwork built_;
    QString folder_;
    std::string base_;
    SumoTools tools_;
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<QProcess> process_;
    QString processName_;
    QByteArray processOutput_;
    bool running_ = false;
    bool cancelled_ = false;
    int endSeconds_ = 0;
    QString error_;
    ExportResult export_;
    Evaluation evaluation_;
};

}  // namespace zenod::sumo
