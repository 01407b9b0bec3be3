#include "shell/export_area.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "project/project_texts.h"
#include "report/diagram_export.h"
#include "report/report_pdf.h"
#include "report/report_texts.h"
#include "shell/shell_texts.h"
#include "views/pictures/pictures.h"

namespace zenod {

using shelltext::qt;

QString suggestedExportFile(const std::string& projectFile, const QString& tail, const QString& unnamed)
{
    if (projectFile.empty())
        return unnamed;
    const QFileInfo project(QString::fromStdString(projectFile));
    return project.dir().filePath(project.completeBaseName() + tail);
}

ExportArea::ExportArea(const Document& document, Prompter& prompter, ProjectFileDialogs& fileDialogs,
                       const Pictures& pictures)
    : document_(document), prompter_(prompter), fileDialogs_(fileDialogs), pictures_(pictures)
{
}

std::optional<QString> ExportArea::chooseExportFile(const FileDialogRequest& request, const QString& defaultSuffix)
{
    for (;;) {
        std::optional<QString> chosen = fileDialogs_.chooseFileToSave(request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        if (QFileInfo(*chosen).suffix().isEmpty())
            *chosen += u'.' + defaultSuffix;
        const QString question = QFileInfo(*chosen).fileName() + qt(OverwriteQuestionTail);
        if (!QFileInfo::exists(*chosen) ||
            prompter_.ask(std::string(OverwriteTitle), question.toStdString(), MessageIcon::Question,
                          MessageButtons::YesNo) == Answer::Yes)
            return chosen;
    }
}

ReportSource ExportArea::reportSource() const
{
    return {document_.currentFile, QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString()};
}

void ExportArea::exportDiagram()
{
    const int program = document_.context.currentProgram;
    const QString number = QString::number(program + 1);
    const QString extension = qt(shelltext::DiagramExportExtension);
    const FileDialogRequest request{
        qt(ExportDiagramTitle),
        suggestedExportFile(document_.currentFile, u'_' + number + u'.' + extension,
                            qt(shelltext::UnnamedDiagramStem) + number + u'.' + extension),
        qt(ExportDiagramFilterName), qt(ExportDiagramFilterPattern)};
    const std::optional<QString> file = chooseExportFile(request, extension);
    if (!file)
        return;
    const DiagramExport status = zenod::exportDiagram(document_.project.config, program, pictures_, *file, reportSource());
    if (const auto message = diagramExportMessage(status, *file))
        prompter_.show(*message);
}

void ExportArea::writeReport()
{
    const QString extension = qt(shelltext::ReportExtension);
    const FileDialogRequest request{
        qt(ReportDialogTitle), suggestedExportFile(document_.currentFile, u'.' + extension, qt(shelltext::UnnamedReportFile)),
        qt(ReportFilterName), qt(ReportFilterPattern)};
    std::optional<QString> file = chooseExportFile(request, extension);
    if (!file)
        return;
    if (!zenod::writeReport(document_.project, reportSource(), pictures_, *file,
                            evaluations_ ? evaluations_() : std::vector<ReportEvaluation>{}))
        prompter_.show({std::string(ErrorTitle), std::string(WriteErrorText) + file->toStdString(), MessageIcon::Error});
}

}  // namespace zenod
