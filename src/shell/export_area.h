#pragma once
// "Экспорт диаграммы…" and "Отчёт…": the save dialog with the name it
// suggests beside the project, the question before replacing a file, and
// the file written.

#include <QString>
#include <functional>
#include <vector>
#include <optional>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/prompter.h"
#include "report/report_content.h"

namespace zenod {

class Pictures;

// Beside the project file, named after it with `tail`; a project never
// saved suggests `unnamed` in the working folder.
QString suggestedExportFile(const std::string& projectFile, const QString& tail, const QString& unnamed);

class ExportArea {
public:
    ExportArea(const Document& document, Prompter& prompter, ProjectFileDialogs& fileDialogs, const Pictures& pictures);

    // "Экспорт диаграммы…": the shown program's whole time diagram as a PNG,
    // SVG or PDF file, by the chosen file's extension.
    void exportDiagram();
    // "Отчёт…": the commissioning report of the project as an A4 PDF, with
    // the programs evaluated in SUMO in this run, when `evaluations` is set.
    void writeReport();
    void setEvaluations(std::function<std::vector<ReportEvaluation>()> evaluations) { evaluations_ = std::move(evaluations); }

    // The file an export writes: the chosen name, with `defaultSuffix` when
    // it has none, after the overwrite question (answering No asks for a
    // name again); nothing when the user cancelled.
    std::optional<QString> chooseExportFile(const FileDialogRequest& request, const QString& defaultSuffix);

private:
    // The open project and the present date and time.
    ReportSource reportSource() const;
    const Document& document_;
    Prompter& prompter_;
    ProjectFileDialogs& fileDialogs_;
    const Pictures& pictures_;
    std::function<std::vector<ReportEvaluation>()> evaluations_;
};

}  // namespace zenod
