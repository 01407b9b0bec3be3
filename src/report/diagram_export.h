#pragma once
// A program's whole time diagram, every used step and every used direction,
// drawn as the step grid draws it, saved as PNG, SVG or PDF by the file's
// extension.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "model/configuration.h"
#include "model/prompter.h"
#include "report/report_content.h"
#include "views/time_diagram.h"

namespace zenod {

class Pictures;

enum class DiagramFormat { Png, Svg, Pdf };

// Whether this build writes SVG (the Windows build has no Qt Svg).
bool svgExportAvailable();

// By the path's extension, in any case; nothing for another one.
std::optional<DiagramFormat> diagramFormatOf(const QString& path);

// The part of the diagram of program index `program` that holds every used
// step (up to the last non-empty one) and every used direction (up to the
// last whose kind is not 0).
DiagramPart wholeDiagram(const Configuration& config, int program);

// Draws `part` of the diagram onto `painter` at its origin, with the call
// rows and the step times as the window would show them; `config` stays
// as it is.
void drawDiagram(QPainter& painter, const Configuration& config, const DiagramPart& part, const Pictures& pictures);

// The diagram alone, as the window draws it.
QImage diagramPicture(const Configuration& config, int program, const Pictures& pictures);

// An exported diagram carries a band above it with its heading
// (diagramHeading): the project, the program and the date.
inline constexpr int DiagramHeadingHeight = 28;
// The exported picture: the heading's band, the diagram below it.
QImage headedDiagramPicture(const Configuration& config, int program, const Pictures& pictures,
                            const ReportSource& source);
// The file's bytes in the given format, with the heading.
QByteArray diagramFile(const Configuration& config, int program, const Pictures& pictures, DiagramFormat format,
                       const ReportSource& source);

enum class DiagramExport {
    Written,
    UnknownFormat,  // the path's extension is none of .png, .svg, .pdf
    SvgUnavailable, // .svg in a build without an SVG writer (Windows)
    EmptyProgram,   // the program has no step
    WriteFailed,
};

// Writes the file (atomically: a failed write leaves an existing file as it
// was), headed by the project and date of `source`.
DiagramExport exportDiagram(const Configuration& config, int program, const Pictures& pictures, const QString& path,
                            const ReportSource& source);

// What the user is told when the export did not write the file; nothing
// when it did.
std::optional<Message> diagramExportMessage(DiagramExport status, const QString& path);

// Writes bytes to a file atomically; false when they could not be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace zenod
