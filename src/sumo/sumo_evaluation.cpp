#include "sumo_evaluation.h"

#include <algorithm>
#include <cstdio>

#include "model/text_format.h"
#include "sumo_texts.h"

namespace zenod::sumo {

namespace {

std::string oneDecimal(std::optional<double> v)
{
    if (!v)
        return "—";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", *v);
    return buffer;
}

}  // namespace

EvaluationSubject evaluationSubject(const Project& project, int p, bool proposed)
{
    EvaluationSubject subject{project.config, std::nullopt};
    const auto input = timingInputFor(project, p);
    if (!input)
        return subject;
    subject.timing = computeTiming(*input);
    if (!proposed)
        return subject;
    for (const PhaseTiming& phase : subject.timing->phases) {
        auto& row = subject.config.stepTable[p][phase.step];
        row[FieldTmain] = phase.proposedTmainSeconds;
        row[FieldTmin] = std::min(row[FieldTmin], row[FieldTmain]);
    }
    recomputeStepTimes(subject.config, p);
    return subject;
}

void attachWebster(Evaluation& evaluation, const std::optional<TimingResult>& timing, bool proposed)
{
    for (DirectionResult& r : evaluation.directions) {
        r.websterSeconds.reset();
        if (!timing)
            continue;
        for (const DirectionTiming& d : timing->directions)
            if (d.direction == r.direction)
                r.websterSeconds = proposed ? d.proposed.delaySeconds : d.current.delaySeconds;
    }
}

std::vector<std::string> evaluationColumns()
{
    return {std::string(ColumnDirection), std::string(ColumnServed), std::string(ColumnTimeLost),
            std::string(ColumnQueueMean), std::string(ColumnQueueMax), std::string(ColumnWebster)};
}

std::vector<std::string> evaluationCells(const DirectionResult& r)
{
    return {std::to_string(r.direction + 1) + (r.pedestrian ? std::string(PedestrianMark) : std::string()),
            std::to_string(r.served),
            oneDecimal(r.timeLostSeconds),
            oneDecimal(r.queueMeanMetres),
            oneDecimal(r.queueMaxMetres),
            oneDecimal(r.websterSeconds)};
}

std::string evaluationHeadline(const Evaluation& e)
{
    return formatText(EvaluationHeadline, {std::to_string(e.program + 1), std::to_string(e.minutes),
                                           std::to_string(e.warmUpSeconds), std::to_string(e.seed),
                                           e.sumoVersion.empty() ? std::string("?") : e.sumoVersion});
}

std::vector<std::string> evaluationLines(const Evaluation& e)
{
    std::vector<std::vector<std::string>> rows{evaluationColumns()};
    for (const DirectionResult& r : e.directions)
        rows.push_back(evaluationCells(r));
    // Columns as wide as their widest cell (counted in characters of UTF-8).
    auto width = [](const std::string& s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], width(row[i]));
    std::vector<std::string> lines{evaluationHeadline(e)};
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - width(row[i]), ' ');
            line += i == 0 ? row[i] + pad : "  " + pad + row[i];
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace zenod::sumo
