#pragma once
// What the commissioning report says, as rows of text: the facts of the
// project, the direction table, each used program's step table, the week's
// calendar, the checker's verdict and the compile size report, and for a
// project with safety tables its conflict matrix, minimum greens and the
// safety check's findings, with geometry the calculation of the intergreen
// times, and for each program with flows its timing. The PDF
// drawing (report_pdf.h) lays these out on pages; everything here is plain
// C++ and testable without Qt.

#include <optional>
#include <string>
#include <vector>

#include "model/configuration.h"
#include "model/document.h"
#include "model/safety_table.h"
#include "model/traffic_table.h"
#include "sumo/sumo_results.h"

namespace zenod {

struct ReportTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;  // each as many cells as headings
};

struct ReportProgram {
    int program = 0;      // index 0..15
    std::string heading;  // "Программа 4", "Программа 2 (ЖМ)"
    int steps = 0;        // used steps: up to the last non-empty one
    ReportTable stepTable;
};

// The safety tables of a project as the report shows them.
struct ReportSafety {
    // A row and a column for each used direction that can have right of way
    // (labelled as in the direction table); in row i, column j: IG(i, j) in
    // seconds, "×" for a conflict without one, nothing for no conflict, "—"
    // on the diagonal. The first column holds the row's label.
    ReportTable matrix;
    // The directions that have a minimum green, with it in seconds.
    ReportTable minGreens;
    // The safety check's findings, one a line, or the line saying there are none.
    std::vector<std::string> findings;
};

// The calculation of the intergreen times (for safety tables with geometry).
struct ReportIntergreens {
    std::string method;   // "Метод: …"
    std::string formula;  // the formula and the rounding
    // Every parameter of the method: its words, value, unit, and whether it
    // is the default or the project's.
    ReportTable parameters;
    // The pairs with geometry: distances, speeds and terms; then computed,
    // own, required, matrix value and the reason of a value above the computed.
    ReportTable terms;
    ReportTable results;
    // The pedestrian crossings and their least greens.
    ReportTable crossings;
    // "Без расчёта: 1 → 3, 2 → 1, …" when some conflicting pairs have no geometry.
    std::string withoutGeometry;
    // What the plan picture shows (the stop lines, points and distances).
    IntergreenGeometry geometry;
};

// A program with flows: the inputs, C₀, L and Y, and each direction's green,
// degree of saturation and delay for the program as written (the result of
// the timing, timing/signal_timing.h).
struct ReportTiming {
    int program = 0;  // index 3..15
    std::string heading;
    std::vector<std::string> lines;  // the inputs, the figures, the notes
    ReportTable directions;
    std::vector<std::string> warnings;  // the directions above the aimed degree
};

// A program evaluated in SUMO: the run (minutes, warm-up, seed, SUMO's
// version) and per direction its figures beside Webster's delay, as written
// and, when they were evaluated too, with the proposed times.
struct ReportEvaluation {
    int program = 0;  // index 3..15
    std::string heading;
    std::vector<std::string> lines;
    ReportTable directions;
};

// The report's section of an evaluation (and of the proposed times' one).
ReportEvaluation reportEvaluation(const sumo::Evaluation& evaluation, const std::optional<sumo::Evaluation>& proposed);

// What the report says about where it comes from; the caller knows them.
struct ReportSource {
    std::string projectFile;  // UTF-8 path; empty for a project never saved
    std::string date;         // as the report shows it, e.g. "21.05.2025 14:03"
};

struct ReportContent {
    std::string projectName;  // the file's name without folder and extension
    std::vector<std::string> facts;  // "Проект: …", "Файл: …", "Дата: …", channels, delays
    ReportTable directions;
    int directionRows = 0;  // used directions: the rows of every diagram
    std::vector<ReportProgram> programs;
    ReportTable calendar;  // a column a day, an entry a cell: "06:30 → 04"
    std::vector<std::string> verdict;
    std::vector<std::string> sizeReport;
    std::optional<ReportSafety> safety;  // only for a project with safety tables
    std::optional<ReportIntergreens> intergreens;  // only for safety tables with geometry
    std::vector<ReportTiming> timing;    // a program with flows each
    std::vector<ReportEvaluation> evaluations;  // the programs evaluated in SUMO (the window's, in this run)
};

// Steps of a program up to its last non-empty one (0 when it has none),
// whatever lies between; 0 for an index outside the table.
int usedStepCount(const Configuration& config, int program);
// Directions up to the last one whose kind is not 0.
int usedDirectionCount(const Configuration& config);

// The verdict is the whole check of the project as "Тест" shows it
// (verdictLines of reviewProject): the rules' errors or the safety findings
// (joined over consecutive steps), the warnings, and the line saying whether
// the safety tables were checked; the findings block a compile as the
// rules' errors do, and so does a companion file that did not read.
ReportContent buildReportContent(const Project& project, const ReportSource& source);
// The same for a Configuration and, when given, its tables and traffic (the
// traffic gives a timing section to each program with flows).
ReportContent buildReportContent(const Configuration& config, const ReportSource& source,
                                 const std::optional<SafetyTable>& safety = std::nullopt,
                                 const std::optional<TrafficTable>& traffic = std::nullopt);

// The line above an exported diagram of program index `program`: the
// project's name, the program and the date, e.g. "Проект: cross5    Программа 4    Дата: 21.05.2025 14:03".
std::string diagramHeading(const ReportSource& source, int program);

}  // namespace zenod
