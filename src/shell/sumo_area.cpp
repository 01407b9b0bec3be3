#include "shell/sumo_area.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "files/file_io.h"
#include "files/qt_path.h"
#include "model/edit_texts.h"
#include "model/text_format.h"
#include "settings/sumo_folder.h"
#include "shell/shell_texts.h"
#include "shell/sumo_shell_texts.h"
#include "sumo/signal_group_csv.h"
#include "sumo/sumo_evaluation.h"
#include "sumo/sumo_job.h"
#include "sumo/sumo_programs.h"
#include "sumo/sumo_run_texts.h"

namespace zenod {

using shelltext::qt;

namespace {

constexpr std::size_t MaxCsvBytes = 1024u * 1024u;
constexpr std::array<Movement, 4> ColumnMovements{Movement::Left, Movement::Straight, Movement::Right, Movement::UTurn};

// A direction with lamps of its own: a row of the movements table.
bool hasRow(int kind) { return kind >= KindTransport && kind <= KindTramRight; }

// A direction's movements in the order of the table's columns.
std::vector<Movement> inColumnOrder(const std::vector<Movement>& movements)
{
    std::vector<Movement> ordered;
    for (Movement m : ColumnMovements)
        if (std::find(movements.begin(), movements.end(), m) != movements.end())
            ordered.push_back(m);
    return ordered;
}

// The shown program's split of a direction's flow in per cent, in the
// columns' order ("25/60/15"); empty for equal shares. Editable for a
// vehicle direction with two movements or more in a program 4..16.
QTableWidgetItem* splitItem(const TrafficTable& traffic, int p, int d, bool pedestrian)
{
    auto* item = new QTableWidgetItem;
    const std::vector<Movement> movements = inColumnOrder(traffic.directions[d].movements);
    if (pedestrian || p < FixedProgramCount || movements.size() < 2) {
        item->setFlags(Qt::NoItemFlags);
        return item;
    }
    const auto& split = traffic.programs[p].split[d];
    if (!split.empty()) {
        double total = 0;
        for (const auto& [m, share] : split)
            if (std::find(movements.begin(), movements.end(), m) != movements.end())
                total += share;
        QStringList parts;
        for (Movement m : movements) {
            double share = 0;
            for (const auto& [sm, s] : split)
                if (sm == m)
                    share = s;
            parts << QString::number(total > 0 ? std::lround(100.0 * share / total) : 0);
        }
        item->setText(parts.join('/'));
    }
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    return item;
}

QString joinedNames(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list.join(", ");
}

}  // namespace

// What the movements table shows, to tell whether the Document has changed.
struct SumoArea::Shown {
    int program = 0;
    std::array<std::uint8_t, DirectionCount> kinds{};
    TrafficTable traffic;
    bool operator==(const Shown&) const = default;
};

SumoArea::SumoArea(Document& document, Editor& editor, Prompter& prompter, Wiring wiring)
    : document_(document), editor_(editor), prompter_(prompter), wiring_(std::move(wiring)),
      job_(std::make_unique<sumo::SumoJob>())
{
    build();
    connect(job_.get(), &sumo::SumoJob::progress, progress_, &QLabel::setText);
    connect(job_.get(), &sumo::SumoJob::finished, this, &SumoArea::runEnded);
}

SumoArea::~SumoArea() = default;

void SumoArea::build()
{
    auto* rows = qobject_cast<QBoxLayout*>(wiring_.timingPage.layout());
    auto* row = new QHBoxLayout;
    // Below the timing's own rows, above its closing note.
    rows->insertLayout(rows->count() > 0 ? rows->count() - 1 : 0, row, 1);

    auto* movements = new QGroupBox(qt(shelltext::MovementsFrame));
    auto* movementRows = new QVBoxLayout(movements);
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel(qt(shelltext::ApproachesCaption)));
    approachesField_ = new QLineEdit;
    names->addWidget(approachesField_, 1);
    movementRows->addLayout(names);
    movementTable_ = new QTableWidget(0, MovementColumnCount);
    QStringList headers;
    for (std::string_view h : shelltext::MovementColumns)
        headers << qt(h);
    movementTable_->setHorizontalHeaderLabels(headers);
    movementTable_->verticalHeader()->hide();
    movementTable_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    movementTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    movementRows->addWidget(movementTable_);
    row->addWidget(movements, 2);

    auto* results = new QGroupBox(qt(shelltext::ResultsFrame));
    auto* resultRows = new QVBoxLayout(results);
    auto* buttons = new QHBoxLayout;
    evaluateButton_ = new QPushButton(qt(shelltext::EvaluateSumoButton));
    cancelButton_ = new QPushButton(qt(shelltext::CancelSumoButton));
    cancelButton_->setEnabled(false);
    progress_ = new QLabel;
    progress_->setWordWrap(true);
    buttons->addWidget(evaluateButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    resultRows->addLayout(buttons);
    resultTable_ = new QTableWidget(0, 1 + 2 * ResultFigures);
    resultTable_->verticalHeader()->hide();
    resultTable_->verticalHeader()->setDefaultSectionSize(resultTable_->fontMetrics().height() + 8);
    resultTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QStringList resultHeaders;
    const std::vector<std::string> columns = sumo::evaluationColumns();
    resultHeaders << QString::fromStdString(columns.front());
    // Two lines a heading: the figure, then its unit (and "(предл.)" for the proposed times).
    for (const bool proposed : {false, true})
        for (std::size_t i = 1; i < columns.size(); ++i) {
            QString heading = QString::fromStdString(columns[i]).replace(QStringLiteral(", "), QStringLiteral("\n"));
            if (proposed)
                heading += heading.contains('\n') ? qt(shelltext::ProposedSuffix) : QStringLiteral("\n") + qt(shelltext::ProposedSuffix).trimmed();
            resultHeaders << heading;
        }
    resultTable_->setHorizontalHeaderLabels(resultHeaders);
    resultRows->addWidget(resultTable_);
    row->addWidget(results, 3);

    connect(evaluateButton_, &QPushButton::clicked, this, &SumoArea::evaluate);
    connect(cancelButton_, &QPushButton::clicked, this, &SumoArea::cancel);
    connect(approachesField_, &QLineEdit::editingFinished, this, &SumoArea::approachesEdited);
    connect(movementTable_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_)
            return;
        if (item->column() == ColumnSplit)
            splitEdited(item->row());
        else if (item->column() >= ColumnLeft)
            movementToggled(item->row());
    });
}

int SumoArea::shownProgram() const { return document_.context.currentProgram; }

void SumoArea::refresh()
{
    Shown now;
    now.program = shownProgram();
    now.kinds = document_.project.config.directionKind;
    now.traffic = document_.project.traffic.value_or(TrafficTable{});
    if (!shown_ || !(*shown_ == now)) {
        shown_ = std::make_unique<Shown>(now);
        fillMovements();
    }
    if (!job_->isRunning() && resultsProgram_ != shownProgram())
        fillResults();
}

SumoArea::RanOn SumoArea::ranOnNow(int p) const
{
    return {document_.project.config.stepTable[p], document_.project.config.stepSignals[p],
            document_.project.traffic.value_or(TrafficTable{})};
}

std::vector<ReportEvaluation> SumoArea::reportEvaluations() const
{
    std::vector<ReportEvaluation> sections;
    for (int p = 0; p < ProgramCount; ++p)
        if (evaluations_[p] && ranOn_[p] && *ranOn_[p] == ranOnNow(p))
            sections.push_back(reportEvaluation(*evaluations_[p], proposed_[p]));
    return sections;
}

void SumoArea::chooseSumoFolder()
{
    const QString folder = loadSumoFolder(wiring_.settingsFile);
    const FileDialogRequest request{qt(shelltext::SumoFolderTitle), folder.isEmpty() ? QDir::rootPath() : folder,
                                    qt(shelltext::SumoProgramFilterName), qt(shelltext::SumoProgramFilterPattern)};
    const std::optional<QString> chosen = wiring_.fileDialogs.chooseFileToOpen(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString chosenFolder = QFileInfo(*chosen).absolutePath();
    if (storeSumoFolder(chosenFolder, wiring_.settingsFile))
        tell(qt(shelltext::SumoFolderStored).arg(QDir::toNativeSeparators(chosenFolder)).toStdString(),
             MessageIcon::Information);
}

void SumoArea::fillMovements()
{
    filling_ = true;
    const TrafficTable& traffic = shown_->traffic;
    if (!approachesField_->hasFocus())
        approachesField_->setText(joinedNames(traffic.approaches));
    std::vector<int> directions;
    for (int d = 0; d < DirectionCount; ++d)
        if (hasRow(shown_->kinds[d]))
            directions.push_back(d);
    movementTable_->setRowCount(static_cast<int>(directions.size()));
    for (int r = 0; r < static_cast<int>(directions.size()); ++r) {
        const int d = directions[r];
        const bool pedestrian = shown_->kinds[d] == KindPedestrian;
        auto* number = new QTableWidgetItem(QString::fromStdString(directionLabel(shown_->kinds, d)));
        number->setData(Qt::UserRole, d);
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        movementTable_->setItem(r, ColumnDirection, number);
        auto* box = new QComboBox;
        box->addItem(qt(shelltext::NoApproach));
        for (const std::string& name : traffic.approaches)
            box->addItem(QString::fromStdString(name));
        const TrafficDirection& td = traffic.directions[d];
        box->setCurrentIndex((pedestrian ? td.crossing : td.approach) + 1);
        connect(box, &QComboBox::activated, this, [this, r](int index) { approachChosen(r, index); });
        movementTable_->setCellWidget(r, ColumnApproach, box);
        for (int c = 0; c < static_cast<int>(ColumnMovements.size()); ++c) {
            auto* cell = new QTableWidgetItem;
            if (pedestrian) {
                cell->setFlags(Qt::NoItemFlags);
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                const bool on = std::find(td.movements.begin(), td.movements.end(), ColumnMovements[c]) != td.movements.end();
                cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
            movementTable_->setItem(r, ColumnLeft + c, cell);
        }
        movementTable_->setItem(r, ColumnSplit, splitItem(traffic, shown_->program, d, pedestrian));
    }
    filling_ = false;
}

void SumoArea::splitEdited(int row)
{
    const int d = movementTable_->item(row, ColumnDirection)->data(Qt::UserRole).toInt();
    const int p = shownProgram();
    const std::vector<Movement> movements = inColumnOrder(document_.project.traffic.value_or(TrafficTable{}).directions[d].movements);
    const QString text = movementTable_->item(row, ColumnSplit)->text().trimmed();
    std::vector<std::pair<Movement, double>> split;
    bool fits = true;
    if (!text.isEmpty()) {
        const QStringList parts = text.split('/');
        fits = parts.size() == static_cast<qsizetype>(movements.size());
        double total = 0;
        for (qsizetype i = 0; fits && i < parts.size(); ++i) {
            bool ok = false;
            const double share = QString(parts[i]).replace(',', '.').trimmed().toDouble(&ok);
            fits = ok && share >= 0;
            total += share;
            split.push_back({movements[static_cast<std::size_t>(i)], share});
        }
        fits = fits && total > 0;
        for (auto& s : split)
            s.second = fits ? s.second / total : 0;
    }
    if (!fits)
        tell(qt(shelltext::SplitRefused).arg(QString::fromStdString(directionLabel(document_.project.config, d))).toStdString(), MessageIcon::Warning);
    else {
        editor_.setSplit(p, d, split);
        wiring_.edited();
    }
    shown_.reset();
    refresh();
}

void SumoArea::approachChosen(int row, int index)
{
    const int d = movementTable_->item(row, ColumnDirection)->data(Qt::UserRole).toInt();
    if (document_.project.config.directionKind[d] == KindPedestrian)
        editor_.setCrossing(d, index - 1);
    else
        editor_.setApproach(d, index - 1);
    wiring_.edited();
    refresh();
}

void SumoArea::movementToggled(int row)
{
    const int d = movementTable_->item(row, ColumnDirection)->data(Qt::UserRole).toInt();
    std::vector<Movement> movements;
    for (int c = 0; c < static_cast<int>(ColumnMovements.size()); ++c)
        if (movementTable_->item(row, ColumnLeft + c)->checkState() == Qt::Checked)
            movements.push_back(ColumnMovements[c]);
    editor_.setMovements(d, movements);
    wiring_.edited();
    refresh();
}

void SumoArea::approachesEdited()
{
    std::vector<std::string> names;
    for (const QString& name : approachesField_->text().split(',', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names.push_back(name.trimmed().toStdString());
    const std::vector<std::string> current = document_.project.traffic.value_or(TrafficTable{}).approaches;
    if (names != current && editor_.setApproaches(names))
        wiring_.edited();
    approachesField_->setText(joinedNames(document_.project.traffic.value_or(TrafficTable{}).approaches));
    refresh();
}

void SumoArea::tell(const std::string& text, MessageIcon icon)
{
    prompter_.tell(std::string(sumo::SumoTitle), text, icon);
}

bool SumoArea::isEvaluating() const { return job_->isRunning(); }

void SumoArea::evaluate()
{
    if (job_->isRunning())
        return;
    const int p = shownProgram();
    if (p < FixedProgramCount || !document_.project.traffic || !document_.project.traffic->programs[p].present) {
        tell(std::string(shelltext::NeedsTrafficProgram), MessageIcon::Information);
        return;
    }
    runProgram_ = p;
    startRun(false);
}

void SumoArea::startRun(bool proposed)
{
    const sumo::SumoSearch search = sumo::findSumo(loadSumoFolder(wiring_.settingsFile));
    if (!search.tools) {
        tell(sumo::sumoNotFoundText(search).toStdString(), MessageIcon::Warning);
        return;
    }
    runProposed_ = proposed;
    const sumo::EvaluationSubject subject = sumo::evaluationSubject(document_.project, runProgram_, proposed);
    if (proposed)
        progress_->setText(qt(shelltext::SumoRunsProposed));
    evaluateButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    job_->startEvaluation(subject.config, *document_.project.traffic, runProgram_, sumo::DefaultEvaluationMinutes,
                          sumo::DefaultSeed, *search.tools);
}

void SumoArea::cancel() { job_->cancel(); }

void SumoArea::runEnded()
{
    if (runProgram_ < 0)
        return;  // an export
    evaluateButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    if (!job_->error().isEmpty()) {
        progress_->setText(job_->error().section('\n', 0, 0));
        tell(job_->error().toStdString(), MessageIcon::Warning);
        runProgram_ = -1;
        emit evaluationEnded();
        return;
    }
    const int p = runProgram_;
    sumo::Evaluation e = job_->evaluation();
    const sumo::EvaluationSubject subject = sumo::evaluationSubject(document_.project, p, runProposed_);
    sumo::attachWebster(e, subject.timing, runProposed_);
    (runProposed_ ? proposed_ : evaluations_)[p] = e;
    if (!runProposed_) {
        ranOn_[p] = ranOnNow(p);
        proposed_[p].reset();
        // The proposed times, when the timing has some that differ.
        const sumo::EvaluationSubject other = sumo::evaluationSubject(document_.project, p, true);
        if (other.config.stepTable[p] != document_.project.config.stepTable[p]) {
            fillResults();
            startRun(true);
            return;
        }
    }
    progress_->setText(QString::fromStdString(sumo::evaluationHeadline(*evaluations_[p])));
    runProgram_ = -1;
    fillResults();
    emit evaluationEnded();
}

void SumoArea::fillResults()
{
    const int p = runProgram_ >= 0 ? runProgram_ : shownProgram();
    resultsProgram_ = p;
    const auto& now = evaluations_[p];
    const auto& proposed = proposed_[p];
    resultTable_->setRowCount(now ? static_cast<int>(now->directions.size()) : 0);
    if (!now)
        return;
    for (int r = 0; r < static_cast<int>(now->directions.size()); ++r) {
        const std::vector<std::string> cells = sumo::evaluationCells(now->directions[r]);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            resultTable_->setItem(r, c, item);
        }
        for (int c = 0; c < ResultFigures; ++c) {
            QString text;
            if (proposed && r < static_cast<int>(proposed->directions.size()))
                text = QString::fromStdString(sumo::evaluationCells(proposed->directions[r])[c + 1]);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            resultTable_->setItem(r, 1 + ResultFigures + c, item);
        }
    }
}

void SumoArea::exportToSumo()
{
    if (job_->isRunning())
        return;
    if (!document_.project.traffic) {
        tell(std::string(sumo::SumoNoTraffic), MessageIcon::Warning);
        return;
    }
    const QFileInfo project(QString::fromStdString(document_.currentFile));
    const QString base = document_.currentFile.empty() ? QStringLiteral("project") : project.completeBaseName();
    const FileDialogRequest request{qt(shelltext::ExportSumoTitle),
                                    (document_.currentFile.empty() ? QDir::currentPath() : project.absolutePath()) +
                                        "/" + base + ".sumocfg",
                                    qt(shelltext::SumoConfigFilterName), qt(shelltext::SumoConfigFilterPattern)};
    const std::optional<QString> chosen = wiring_.fileDialogs.chooseFileToSave(request);
    if (!chosen || chosen->isEmpty())
        return;
    QString name = QFileInfo(*chosen).fileName();
    if (name.endsWith(".sumocfg"))
        name.chop(int(std::string_view(".sumocfg").size()));
    const QString folder = QFileInfo(*chosen).absolutePath();
    runProgram_ = -1;
    // The export is short (netconvert, under a second): its end is told
    // when the job reports it, which may be at once (a table that makes no
    // network).
    auto* done = new QObject(this);
    connect(job_.get(), &sumo::SumoJob::finished, done, [this, folder, done] {
        done->deleteLater();
        if (!job_->error().isEmpty()) {
            tell(job_->error().toStdString(), MessageIcon::Warning);
            return;
        }
        QStringList lines{qt(shelltext::SumoExported)
                              .arg(job_->exportResult().files.size())
                              .arg(QDir::toNativeSeparators(folder))};
        lines << job_->exportResult().notes;
        tell(lines.join("\n\n").toStdString(), MessageIcon::Information);
    });
    job_->startExport(document_.project.config, *document_.project.traffic, folder, name,
                      sumo::findSumo(loadSumoFolder(wiring_.settingsFile)));
}

void SumoArea::importCsv()
{
    const int p = shownProgram();
    if (p < FixedProgramCount) {
        tell(std::string(shelltext::ImportNeedsProgram), MessageIcon::Information);
        return;
    }
    const QFileInfo project(QString::fromStdString(document_.currentFile));
    const FileDialogRequest request{qt(shelltext::ImportCsvTitle),
                                    document_.currentFile.empty() ? QDir::currentPath() : project.absolutePath(),
                                    qt(shelltext::CsvFilterName), qt(shelltext::CsvFilterPattern)};
    const std::optional<QString> chosen = wiring_.fileDialogs.chooseFileToOpen(request);
    if (!chosen || chosen->isEmpty())
        return;
    const FileContents contents = readWholeFile(pathOf(*chosen), MaxCsvBytes);
    if (contents.status != FileReadStatus::Ok) {
        tell(qt(shelltext::CsvUnreadable).arg(QDir::toNativeSeparators(*chosen)).toStdString(), MessageIcon::Warning);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(contents.bytes.data()), contents.bytes.size());
    auto imported = sumo::importSignalGroupCsv(document_.project.config, p, text,
                                                 document_.project.traffic ? &*document_.project.traffic : nullptr);
    if (auto* why = std::get_if<std::string>(&imported)) {
        tell(*why + "\n" + QDir::toNativeSeparators(*chosen).toStdString(), MessageIcon::Warning);
        return;
    }
    const Configuration& read = std::get<Configuration>(imported);
    editor_.replaceProgram(p, read, edit::NameImportCsv);
    wiring_.edited();
    int steps = 0;
    while (steps < StepCount && stepKindAt(read, p, steps) != StepEmpty)
        ++steps;
    tell(qt(shelltext::CsvImported)
             .arg(p + 1)
             .arg(QFileInfo(*chosen).fileName())
             .arg(steps)
             .arg(sumo::cycleSeconds(read, p))
             .toStdString(),
         MessageIcon::Information);
}

}  // namespace zenod
