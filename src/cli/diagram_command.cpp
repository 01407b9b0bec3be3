// zenod-cli diagram PROJECT.ptm --program N OUT: the whole time diagram of
// program N (1..16) as PNG, SVG or PDF, by OUT's extension.

#include <QDateTime>
#include <QFileInfo>

#include "command_line.h"
#include "project_io.h"
#include "report/diagram_export.h"
#include "report/report_texts.h"
#include "subcommand.h"
#include "views/pictures/pictures.h"

namespace zenod::cli {

namespace {

// The program index of a 1-based number text; nothing when it is not 1..16.
std::optional<int> programIndex(const QString& number)
{
    bool ok = false;
    const int shown = number.toInt(&ok);
    if (!ok || shown < 1 || shown > ProgramCount)
        return std::nullopt;
    return shown - 1;
}

}  // namespace

bool loadPictures(Pictures& pictures, Prompter& prompter)
{
    const std::string error = pictures.load();
    if (error.empty())
        return true;
    prompter.tell(std::string(ErrorTitle), error, MessageIcon::Error);
    return false;
}

int runDiagram(const QStringList& arguments, Output& output)
{
    // The formats this build writes: the Windows build has no SVG.
    const bool svg = svgExportAvailable();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the whole time diagram of one program of a project file, every used step and direction, "
                       "as the configurator's step grid shows it, into a %1 file chosen by OUT's extension.\n"
                       "Exit code: 0 written, 1 the program has no step, 2 a file cannot be read or written, or a "
                       "wrong program number or extension.")
            .arg(svg ? QStringLiteral("PNG, SVG or PDF") : QStringLiteral("PNG or PDF")));
    parser.addPositionalArgument("project", "The project file (.ptm).", "PROJECT.ptm");
    parser.addPositionalArgument("out", svg ? QStringLiteral("The picture to write (.png, .svg or .pdf).")
                                            : QStringLiteral("The picture to write (.png or .pdf)."),
                                 "OUT");
    const QCommandLineOption program("program", "The program, 1 to 16, as the configurator numbers them.", "N");
    parser.addOption(program);
    if (const auto stop = parseSubcommand(parser, "diagram", arguments, 2, output))
        return *stop;

    const auto index = programIndex(parser.value(program));
    if (!index) {
        output.prompter().tell(std::string(ErrorTitle), std::string(ProgramNumberText), MessageIcon::Error);
        return ExitFileError;
    }
    const QString out = parser.positionalArguments().at(1);
    if (const auto format = diagramFormatOf(out); !format || (*format == DiagramFormat::Svg && !svgExportAvailable())) {
        output.prompter().show(
            *diagramExportMessage(format ? DiagramExport::SvgUnavailable : DiagramExport::UnknownFormat, out));
        return ExitFileError;
    }
    const auto loaded = loadProject(parser.positionalArguments().at(0), output.prompter());
    if (!loaded)
        return ExitFileError;
    Pictures pictures;
    if (!loadPictures(pictures, output.prompter()))
        return ExitFileError;
    const QString project = parser.positionalArguments().at(0);
    const ReportSource source{QFileInfo(project).absoluteFilePath().toStdString(),
                              QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString()};
    const DiagramExport status = exportDiagram(loaded->config, *index, pictures, out, source);
    if (const auto message = diagramExportMessage(status, out)) {
        output.prompter().show(*message);
        return status == DiagramExport::EmptyProgram ? ExitFailed : ExitFileError;
    }
    return ExitOk;
}

}  // namespace zenod::cli
