#include "report_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "checker/checker.h"
#include "checker/delay_value.h"
#include "checker/intergreen_table.h"
#include "checker/safety_check.h"
#include "codec/codec_texts.h"
#include "codec/encoder.h"
#include "compare/compare_texts.h"
#include "files/file_io.h"
#include "model/calendar_text.h"
#include "model/configuration_tables.h"
#include "model/text_format.h"
#include "report_texts.h"
#include "sumo/sumo_evaluation.h"
#include "timing/timing_texts.h"

namespace zenod {

namespace {

std::string str(std::string_view text) { return std::string(text); }

template <typename Table>
std::string wordAt(const Table& words, int index)
{
    const int count = static_cast<int>(std::size(words));
    return index >= 0 && index < count ? str(words[index]) : std::to_string(index);
}

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> result;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

std::string delayText(const std::string& text)
{
    const DelayValue value = parseDelay(text);
    if (value.huge)
        return str(ReportNothing);
    return (value.negative ? "-" : "") + std::to_string(value.magnitude) + str(ReportSecondsUnit);
}

std::string projectNameOf(const std::string& file)
{
    if (file.empty())
        return str(ReportUnnamedProject);
    return utf8Of(pathFromUtf8(file).stem());
}

std::vector<std::string> factsOf(const ReportSource& source, const std::string& name)
{
    return {str(ReportProjectLabel) + name,
            str(ReportFileLabel) + (source.projectFile.empty() ? str(ReportNotSaved) : shownPath(pathFromUtf8(source.projectFile))),
            str(ReportDateLabel) + source.date};
}

std::string directionNumber(const Configuration& config, int d) { return directionLabel(config, d); }

std::string lampName(int kind, int cell)
{
    if ((kind == KindTvp1 || kind == KindTvp2) && cell == CellGreen)
        return str(ReportCallPanelLamp);
    return str(ReportLampNames[cell]);
}

ReportTable directionTable(const Configuration& config, int used)
{
    ReportTable table;
    for (auto heading : ReportDirectionColumns)
        table.headings.push_back(str(heading));
    for (int d = 0; d < used; ++d) {
        const int kind = config.directionKind[d];
        if (kind == KindNone)
            continue;
        const std::string number = directionNumber(config, d);
        const std::string kindName = wordAt(CompareDirectionKinds, kind);
        bool first = true;
        for (int c = 0; c < CellCount; ++c) {
            if (!usesCell(kind, c))
                continue;
            const int channel = config.directionChannels[d][c];
            table.rows.push_back({first ? number : "", first ? kindName : "", std::to_string(c + 1), lampName(kind, c),
                                  channel == 0 ? str(ReportNothing) : std::to_string(channel),
                                  wordAt(CompareMonitorModes, config.directionControl[d][c])});
            first = false;
        }
        if (first)  // a kind without cells of its own: the tram signal
            table.rows.push_back({number, kindName, "", "", "", ""});
    }
    return table;
}

// The step table of a program whose derived fields are current.
ReportTable stepTable(const Configuration& config, int program, int steps)
{
    ReportTable table;
    for (auto heading : ReportStepColumns)
        table.headings.push_back(str(heading));
    for (int s = 0; s < steps; ++s) {
        const auto& step = config.stepTable[program][s];
        const auto kind = step[FieldKind];
        std::vector<std::string> row{std::to_string(s + 1), "", "", "", ""};
        if (kind >= StepPhase && kind <= StepTvp2) {
            row[1] = str(ReportStepKinds[kind]);
            row[3] = std::to_string(step[FieldTmain]);
        } else if (kind != StepEmpty) {
            row[1] = std::to_string(kind);
        }
        if (kind == StepPhase) {
            row[1] += ' ' + std::to_string(step[FieldPhaseNumber]);
            row[2] = std::to_string(step[FieldTmin]);
        }
        if (kind == StepPhase || kind == StepIntermediate)
            row[4] = std::to_string(step[FieldElapsed]);
        table.rows.push_back(std::move(row));
    }
    return table;
}

ReportTable calendarTable(const Configuration& config)
{
    ReportTable table;
    std::vector<std::vector<std::string>> days(DayCount);
    for (int day = 0; day < DayCount; ++day) {
        table.headings.push_back(str(CompareDayNames[day]));
        for (const CalendarEntry& entry : config.calendar[day])
            if (isOccupied(entry))
                days[day].push_back(calendarTimeText(entry) + str(ReportEntryArrow) + calendarProgramText(entry));
    }
    std::size_t rows = 0;
    for (const auto& day : days)
        rows = std::max(rows, day.size());
    for (std::size_t i = 0; i < rows; ++i) {
        std::vector<std::string> row;
        for (const auto& day : days)
            row.push_back(i < day.size() ? day[i] : "");
        table.rows.push_back(std::move(row));
    }
    return table;
}

// What `zenod-cli compile` prints after the verdict: the size report, or
// the refusal when the checker failed.
std::vector<std::string> sizeReport(const Configuration& config, bool passed)
{
    if (!passed)
        return lines(WriteRefusedText);
    const EncodedImages images = encodeImages(config);
    std::vector<std::string> result = compileReportLines(images.externalSize, images.internalSize);
    if (!images.fitsController())
        for (auto& line : lines(SizeLimitText))
            result.push_back(std::move(line));
    return result;
}

std::string matrixCell(const SafetyTable& table, int from, int to)
{
    if (from == to)
        return str(ReportNothing);
    if (!table.conflicts(from, to))
        return "";
    const int seconds = table.intergreen[from][to];
    return seconds == NoIntergreen ? str(ReportConflictMark) : std::to_string(seconds);
}

ReportSafety safetyOf(const Configuration& config, const SafetyTable& table)
{
    ReportSafety safety;
    const std::vector<int> shown = safetyDirections(config);
    safety.matrix.headings.push_back(str(ReportDirectionColumns[0]));
    for (int d : shown)
        safety.matrix.headings.push_back(directionNumber(config, d));
    for (int from : shown) {
        std::vector<std::string> row{directionNumber(config, from)};
        for (int to : shown)
            row.push_back(matrixCell(table, from, to));
        safety.matrix.rows.push_back(std::move(row));
    }
    for (auto heading : ReportMinGreenColumns)
        safety.minGreens.headings.push_back(str(heading));
    for (int d : shown)
        if (table.minGreen[d] != 0)
            safety.minGreens.rows.push_back({directionNumber(config, d), std::to_string(table.minGreen[d])});
    safety.findings = joinedSafetyFindingTexts(config, checkSafety(config, table));
    if (safety.findings.empty())
        safety.findings.push_back(str(ReportNoSafetyFindings));
    return safety;
}

ReportIntergreens intergreensOf(const Configuration& config, const SafetyTable& table)
{
    const IntergreenPlan plan = planIntergreens(config, table);
    ReportIntergreens report;
    report.method = str(ReportMethodLabel) + intergreenMethodName(plan.method);
    report.formula = intergreenFormula(plan.method);
    report.geometry = *table.geometry;
    for (auto heading : ReportParameterColumns)
        report.parameters.headings.push_back(str(heading));
    const ParameterMethod method = plan.method == IntergreenMethod::BrakingClearing ? ParameterMethod::BrakingClearing
                                                                                     : ParameterMethod::ClearingEntering;
    for (const IntergreenParameterInfo& info : intergreenParameterInfos())
        if (info.method == method || info.method == ParameterMethod::Both)
            report.parameters.rows.push_back(
                {std::string(info.label), parameterText(plan.parameters, info), std::string(info.unit),
                 str(table.geometry->parameters.count(std::string(info.key)) ? ReportParameterOwn : ReportParameterDefault)});
    // The columns up to the unrounded time, then the results.
    const std::vector<IntergreenColumn> columns = intergreenColumns(plan.method);
    const auto split = std::find(columns.begin(), columns.end(), IntergreenColumn::Computed);
    const auto headingsOf = [](auto first, auto last, ReportTable& into) {
        for (auto c = first; c != last; ++c)
            into.headings.push_back(intergreenHeader(*c));
    };
    headingsOf(columns.begin(), split, report.terms);
    report.results.headings.push_back(intergreenHeader(IntergreenColumn::Pair));
    headingsOf(split, columns.end(), report.results);
    std::string without;
    for (const IntergreenPair& pair : plan.pairs) {
        if (!pair.result) {
            without += (without.empty() ? "" : ", ") + intergreenCell(pair, IntergreenColumn::Pair);
            continue;
        }
        std::vector<std::string> terms, results{intergreenCell(pair, IntergreenColumn::Pair)};
        for (auto c = columns.begin(); c != split; ++c)
            terms.push_back(intergreenCell(pair, *c));
        for (auto c = split; c != columns.end(); ++c)
            results.push_back(intergreenCell(pair, *c));
        report.terms.rows.push_back(std::move(terms));
        report.results.rows.push_back(std::move(results));
    }
    if (!without.empty())
        report.withoutGeometry = str(ReportWithoutGeometry) + without;
    for (auto heading : ReportCrossingColumns)
        report.crossings.headings.push_back(str(heading));
    for (const auto& [d, direction] : table.geometry->directions)
        if (plan.leastGreenSeconds[d] > 0 && direction.crossingMetres)
            report.crossings.rows.push_back({directionNumber(config, d), decimalPointText(*direction.crossingMetres, 1),
                                             decimalPointText(plan.parameters.walkingSpeedMps, 2),
                                             std::to_string(plan.leastGreenSeconds[d])});
    return report;
}

}  // namespace

int usedStepCount(const Configuration& config, int program)
{
    if (program < 0 || program >= ProgramCount)
        return 0;
    for (int s = StepCount; s > 0; --s)
        if (stepKindAt(config, program, s - 1) != StepEmpty)
            return s;
    return 0;
}

int usedDirectionCount(const Configuration& config)
{
    for (int d = DirectionCount; d > 0; --d)
        if (config.directionKind[d - 1] != KindNone)
            return d;
    return 0;
}

namespace {

std::string timingCell(double value, int decimals) { return decimalText(value, decimals); }

ReportTiming timingOf(const Configuration& config, const TimingResult& r)
{
    ReportTiming timing;
    timing.program = r.program;
    timing.heading = str(ReportTimingHeading) + std::to_string(r.program + 1);
    timing.lines.push_back(formatText(ReportTimingInputs,
                                      {timingCell(r.lostTimePerPhaseSeconds, 1), std::to_string(r.cycleMinSeconds),
                                       std::to_string(r.cycleMaxSeconds), timingCell(r.saturationAim, 2)}));
    timing.lines.push_back(formatText(ReportTimingFigures,
                                      {timingCell(r.lostTimeSeconds, 1), timingCell(r.flowRatioSum, 3),
                                       timingCell(r.optimumCycleSeconds, 1), std::to_string(r.currentCycleSeconds),
                                       std::to_string(r.proposedCycleSeconds)}));
    for (const std::string_view note : timingNotes(r))
        timing.lines.emplace_back(note);
    for (std::string_view heading : ReportTimingColumns)
        timing.directions.headings.push_back(str(heading));
    for (const DirectionTiming& d : r.directions) {
        const DirectionFigures& f = d.current;
        timing.directions.rows.push_back(
            {directionNumber(config, d.direction), timingCell(d.flowVehPerHour, 0),
             timingCell(d.saturationFlowVehPerHour, 0), timingCell(f.effectiveGreenSeconds, 0),
             std::isfinite(f.degreeOfSaturation) ? timingCell(f.degreeOfSaturation, 3) : str(ReportNothing),
             f.delaySeconds ? timingCell(*f.delaySeconds, 1) : std::string(timingtext::Overloaded)});
    }
    timing.warnings = saturationWarnings({r});
    return timing;
}

}  // namespace

ReportContent buildReportContent(const Configuration& config, const ReportSource& source,
                                 const std::optional<SafetyTable>& safety, const std::optional<TrafficTable>& traffic)
{
    Project project;
    project.config = config;
    project.safety = safety;
    project.traffic = traffic;
    return buildReportContent(project, source);
}

ReportContent buildReportContent(const Project& project, const ReportSource& source)
{
    const Configuration& shown = project.config;
    const std::optional<SafetyTable>& safety = project.safety;
    Configuration config = shown;
    ReportContent report;
    report.projectName = projectNameOf(source.projectFile);
    report.facts = factsOf(source, report.projectName);
    // Every field of the Configuration has its place in the report, or says
    // why it has none.
    for (const TableDescription& table : ConfigurationTables) {
        switch (table.id) {
        case TableId::DirectionKind:
            report.directionRows = usedDirectionCount(config);
            report.directions = directionTable(config, report.directionRows);
            break;
        case TableId::DirectionChannels:
        case TableId::DirectionControl: break;  // columns of the direction table
        case TableId::DirectionMarks: break;    // follows from the channels
        case TableId::StepTable:
            for (int p = 0; p < ProgramCount; ++p) {
                const int steps = usedStepCount(config, p);
                if (steps == 0)
                    continue;
                recomputeStepTimes(config, p);
                report.programs.push_back(
                    {p, str(ReportProgramHeading) + programName(p), steps, stepTable(config, p, steps)});
            }
            break;
        case TableId::StepSignals: break;  // drawn in each program's diagram
        case TableId::Calendar: report.calendar = calendarTable(config); break;
        case TableId::ChannelCount:
            report.facts.push_back(str(ReportChannelCountLabel) + std::to_string(config.channelCount));
            break;
        case TableId::Tvp1Delay: report.facts.push_back(str(ReportTvp1DelayLabel) + delayText(config.tvp1Delay)); break;
        case TableId::Tvp2Delay: report.facts.push_back(str(ReportTvp2DelayLabel) + delayText(config.tvp2Delay)); break;
        }
    }
    // What "Тест" says of the project.
    const ProjectCheck check = reviewProject(project);
    for (const std::string& line : verdictLines(shown, check))
        for (std::string& part : lines(line))
            report.verdict.push_back(std::move(part));
    report.sizeReport = sizeReport(shown, check.passed());
    if (safety)
        report.safety = safetyOf(shown, *safety);
    if (safety && safety->geometry)
        report.intergreens = intergreensOf(shown, *safety);
    if (project.traffic)
        for (const TimingResult& r : computeProjectTiming(project))
            report.timing.push_back(timingOf(shown, r));
    return report;
}

std::string diagramHeading(const ReportSource& source, int program)
{
    const std::string gap(DiagramHeadingSeparator);
    return str(ReportProjectLabel) + projectNameOf(source.projectFile) + gap + str(ReportProgramHeading) +
           programName(program) + gap + str(ReportDateLabel) + source.date;
}

ReportEvaluation reportEvaluation(const sumo::Evaluation& evaluation, const std::optional<sumo::Evaluation>& proposed)
{
    ReportEvaluation section;
    section.program = evaluation.program;
    section.heading = std::string(ReportEvaluationHeading) + std::to_string(evaluation.program + 1);
    section.lines.push_back(sumo::evaluationHeadline(evaluation));
    const std::vector<std::string> columns = sumo::evaluationColumns();
    section.directions.headings = columns;
    if (proposed) {
        section.lines.push_back(formatText(ReportEvaluationProposed, {std::to_string(proposed->cycleSeconds)}));
        for (std::size_t i = 1; i < columns.size(); ++i)
            section.directions.headings.push_back(columns[i] + std::string(ReportEvaluationProposedColumn));
    }
    for (std::size_t r = 0; r < evaluation.directions.size(); ++r) {
        std::vector<std::string> row = sumo::evaluationCells(evaluation.directions[r]);
        if (proposed) {
            std::vector<std::string> other(columns.size() - 1, "—");
            if (r < proposed->directions.size()) {
                const std::vector<std::string> cells = sumo::evaluationCells(proposed->directions[r]);
                other.assign(cells.begin() + 1, cells.end());
            }
            row.insert(row.end(), other.begin(), other.end());
        }
        section.directions.rows.push_back(std::move(row));
    }
    return section;
}

}  // namespace zenod
