// zenod-cli report PROJECT.ptm OUT.pdf: the commissioning report of a
// project as an A4 PDF.

#include <QDateTime>
#include <QFileInfo>

#include "command_line.h"
#include "project/project_texts.h"
#include "project_io.h"
#include "report/report_pdf.h"
#include "report/report_texts.h"
#include "subcommand.h"
#include "views/pictures/pictures.h"

namespace zenod::cli {

// The output name is checked first, then the project and the pictures are loaded, and writeReport
// comes last, so an earlier failure leaves an existing report untouched.
int runReport(const QStringList& arguments, Output& output)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes the commissioning report of a project file as an A4 PDF: the project's facts, the direction "
        "table, every used program's time diagram and step table, the weekly calendar, the checker's verdict "
        "and the compile size report; for a project with safety tables also the conflict matrix, the minimum "
        "greens and the safety check's findings.\n"
        "Exit code: 0 written, 2 a file cannot be read or written, or OUT does not end in .pdf.");
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    parser.addPositionalArgument("out", "The report to write.", "OUT.pdf");
    if (const auto stop = parseSubcommand(parser, "report", arguments, 2, output))
        return *stop;

    const QString project = parser.positionalArguments().at(0);
    const QString out = parser.positionalArguments().at(1);
    // A PDF under another name would be taken for something else.
    if (QFileInfo(out).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
        // suffix() looks only behind the last dot and case is ignored, so plan.v2.PDF passes,
        // while a name without a dot ends here. It is told as a warning but still ends the run
        // with exit code 2.
        output.prompter().tell(std::string(WarningTitle), std::string(ReportFormatText), MessageIcon::Warning);
        return ExitFileError;
    }
    const auto loaded = loadProject(project, output.prompter());
    if (!loaded)
        return ExitFileError;
    Pictures pictures;
    // loadPictures has already told the user when it returns false.
    if (!loadPictures(pictures, output.prompter()))
        return ExitFileError;
    const ReportSource source{QFileInfo(project).absoluteFilePath().toStdString(),
                              QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString()};
    // The whole project is passed, not just its Configuration, because the safety tables add
    // sections to the report. When the companion file did not read, loadProject has warned and
    // removed them, so the report is still written, without those sections.
    if (!writeReport(*loaded, source, pictures, out)) {
        tellFileError(output.prompter(), WriteErrorText, out);
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace zenod::cli
