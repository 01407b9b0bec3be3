#pragma once
// The commissioning report as an A4 PDF: the rows of report_content.h laid
// out on pages, every used program's whole time diagram drawn as the step
// grid draws it, and "Страница N из M" at the foot of every page. All text
// is real text of the PDF, so it can be searched and copied.

#include <QByteArray>
#include <QString>

#include "model/configuration.h"
#include "model/document.h"
#include "report_content.h"

namespace zenod {

class Pictures;

struct ReportDocument {
    QByteArray pdf;
    int pages = 0;
};

// `plan`: the project's plan file, drawn under the intergreen calculation's
// marks when the content has that section.
ReportDocument renderReport(const ReportContent& content, const Configuration& config, const Pictures& pictures,
                            ByteView plan = {});

// Builds and writes the report of a project (its Configuration and, when
// it has them, its safety tables) to `path` (atomically). False when the
// file could not be written.
bool writeReport(const Project& project, const ReportSource& source, const Pictures& pictures, const QString& path,
                 const std::vector<ReportEvaluation>& evaluations = {});

}  // namespace zenod
