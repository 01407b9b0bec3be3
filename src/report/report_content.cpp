#include "report_content.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "checker/checker.h"
#include "checker/delay_value.h"
#include "checker/safety_check.h"
#include "codec/codec_texts.h"
#include "codec/encoder.h"
#include "compare/compare_texts.h"
#include "files/file_io.h"
#include "model/calendar_text.h"
#include "model/configuration_tables.h"
#include "report_texts.h"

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

std::string directionNumber(const Configuration& config, int d)
{
    std::string number = std::to_string(d + 1);
    if (isTramKind(config.directionKind[d]))
        number += '.' + std::to_string(tramGroupOrdinal(config, d));
    return number;
}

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
std::vector<std::string> sizeReport(const Configuration& config, const Verdict& verdict)
{
    if (!verdict.passed())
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
    for (const SafetyFinding& finding : checkSafety(config, table))
        safety.findings.push_back(safetyFindingText(finding));
    if (safety.findings.empty())
        safety.findings.push_back(str(ReportNoSafetyFindings));
    return safety;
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

ReportContent buildReportContent(const Configuration& shown, const ReportSource& source,
                                 const std::optional<SafetyTable>& safety)
{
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
    // What `zenod-cli check` says of the project; a project without safety
    // tables gets exactly the checker's verdict.
    const Verdict verdict = safety ? checkProject(Project{shown, {}, safety}) : checkConfiguration(shown);
    report.verdict = lines(verdict.text);
    report.sizeReport = sizeReport(shown, verdict);
    if (safety)
        report.safety = safetyOf(shown, *safety);
    return report;
}

std::string diagramHeading(const ReportSource& source, int program)
{
    const std::string gap(DiagramHeadingSeparator);
    return str(ReportProjectLabel) + projectNameOf(source.projectFile) + gap + str(ReportProgramHeading) +
           programName(program) + gap + str(ReportDateLabel) + source.date;
}

}  // namespace zenod
