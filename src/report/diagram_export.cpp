#include "diagram_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "files/file_io.h"
#include "files/qt_path.h"
#include "project/project_texts.h"
#include "model/calendar_text.h"
#include "report_content.h"
#include "report_texts.h"
#include "views/grid_drawing.h"

namespace zenod {

namespace {

// PDF readers take pages up to 200 inches a side; a wider diagram is drawn
// at a finer resolution instead.
constexpr double LargestPdfSidePoints = 14400;
constexpr int ScreenDotsPerInch = 96;

QString text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(const Configuration& config, const DiagramPart& part, const Pictures& pictures, int program)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(part.size);
    generator.setViewBox(QRect(QPoint(0, 0), part.size));
    generator.setTitle(text(ReportProgramHeading) + QString::fromStdString(programName(program)));
    QPainter painter(&generator);
    drawDiagram(painter, config, part, pictures);
    painter.end();
    return bytes;
}

QByteArray pdfBytes(const Configuration& config, const DiagramPart& part, const Pictures& pictures, int program)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int longest = std::max(part.size.width(), part.size.height());
    const int resolution =
        std::max(ScreenDotsPerInch, int(std::ceil(longest * 72.0 / LargestPdfSidePoints)));
    writer.setResolution(resolution);
    const QSizeF points(part.size.width() * 72.0 / resolution, part.size.height() * 72.0 / resolution);
    writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(text(ReportProgramHeading) + QString::fromStdString(programName(program)));
    writer.setCreator(text(ProgramTitle));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    drawDiagram(painter, config, part, pictures);
    painter.end();
    return bytes;
}

}  // namespace

std::optional<DiagramFormat> diagramFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return DiagramFormat::Png;
    if (suffix == QLatin1String("svg"))
        return DiagramFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return DiagramFormat::Pdf;
    return std::nullopt;
}

DiagramPart wholeDiagram(const Configuration& config, int program)
{
    const int steps = usedStepCount(config, program);
    const int directions = usedDirectionCount(config);
    return {program, 0, steps, 0, directions, diagramPartSize(steps, directions)};
}

void drawDiagram(QPainter& painter, const Configuration& shown, const DiagramPart& part, const Pictures& pictures)
{
    Configuration config = shown;
    normaliseCallRows(config);
    if (part.program >= 0 && part.program < ProgramCount)
        recomputeStepTimes(config, part.program);
    const CanvasText canvasText(gridFont());
    diagram::drawPart(painter, pictures, canvasText, config, part);
}

QImage diagramPicture(const Configuration& config, int program, const Pictures& pictures)
{
    const DiagramPart part = wholeDiagram(config, program);
    QImage image(part.size, QImage::Format_RGB32);
    QPainter painter(&image);
    drawDiagram(painter, config, part, pictures);
    return image;
}

QByteArray diagramFile(const Configuration& config, int program, const Pictures& pictures, DiagramFormat format)
{
    switch (format) {
    case DiagramFormat::Png: return pngBytes(diagramPicture(config, program, pictures));
    case DiagramFormat::Svg: return svgBytes(config, wholeDiagram(config, program), pictures, program);
    case DiagramFormat::Pdf: return pdfBytes(config, wholeDiagram(config, program), pictures, program);
    }
    return {};
}

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    return writeFileAtomically(pathOf(path), view) == FileWriteStatus::Ok;
}

DiagramExport exportDiagram(const Configuration& config, int program, const Pictures& pictures, const QString& path)
{
    const auto format = diagramFormatOf(path);
    if (!format)
        return DiagramExport::UnknownFormat;
    if (usedStepCount(config, program) == 0)
        return DiagramExport::EmptyProgram;
    const QByteArray bytes = diagramFile(config, program, pictures, *format);
    if (bytes.isEmpty() || !writeWholeFile(path, bytes))
        return DiagramExport::WriteFailed;
    return DiagramExport::Written;
}

std::optional<Message> diagramExportMessage(DiagramExport status, const QString& path)
{
    switch (status) {
    case DiagramExport::Written: return std::nullopt;
    case DiagramExport::UnknownFormat:
        return Message{std::string(WarningTitle), std::string(DiagramFormatText), MessageIcon::Warning};
    case DiagramExport::EmptyProgram:
        return Message{std::string(WarningTitle), std::string(EmptyProgramDiagramText), MessageIcon::Warning};
    case DiagramExport::WriteFailed: break;
    }
    return Message{std::string(ErrorTitle), std::string(WriteErrorText) + path.toStdString(), MessageIcon::Error};
}

}  // namespace zenod
