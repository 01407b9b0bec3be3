#pragma once
// An evaluation beside Webster's: the program to run (as written, or with
// the times the signal timing proposes), Webster's delay of each direction
// for the same times, and the results as lines of a table.

#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "sumo_results.h"
#include "timing/signal_timing.h"

namespace zenod::sumo {

struct EvaluationSubject {
    Configuration config;                // the program to run in it
    std::optional<TimingResult> timing;  // Webster's figures for the program, when it has flows
};

// Program p (0..15) of the project, with the proposed times put into its
// Phase steps when `proposed` (and the signal timing has them).
EvaluationSubject evaluationSubject(const Project& project, int p, bool proposed);

// Webster's delay (current or proposed times) beside each direction's
// results; none for a direction without a flow or overloaded (x >= 1).
void attachWebster(Evaluation& evaluation, const std::optional<TimingResult>& timing, bool proposed);

// The results as a table of text lines: a head line with the program,
// seed, minutes and SUMO's version, the column names, a line per direction.
std::vector<std::string> evaluationLines(const Evaluation& evaluation);

// The column names of the results table (window, report and text alike).
std::vector<std::string> evaluationColumns();
// One direction's cells, in the order of evaluationColumns.
std::vector<std::string> evaluationCells(const DirectionResult& result);
// "Программа 4: 60 мин после разгона 2 цикла (136 с), зерно 42, SUMO 1.15.0".
std::string evaluationHeadline(const Evaluation& evaluation);

}  // namespace zenod::sumo
