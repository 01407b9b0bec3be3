/*
 * Draws a program's whole diagram, with a heading above it in exported files, and saves it as PNG,
 * SVG or PDF. exportDiagram leads the way: it picks the format from the path, rules out what
 * cannot be exported, has diagramFile build the complete file in memory and only then writes it.
 * PNG is encoded from a QImage, while SVG and PDF are painted straight onto their Qt paint
 * devices. All three go through drawHeadedDiagram and so through drawDiagram, which keeps their
 * contents alike. An empty byte array means failure throughout.
 */
#include "diagram_export.h"

#include <QBuffer>
#include <QSysInfo>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#ifdef ZENOD_HAVE_SVG
#include <QSvgGenerator>
#endif
#include <png.h>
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
// At this resolution a diagram pixel is 0.75 points, so the page limit is reached at 19200 pixels.
constexpr int ScreenDotsPerInch = 96;
// The largest diagram is 20224 x 2178 pixels of flat tiles, whose rows
// mostly repeat the row above: with the "up" filter alone and zlib's fast
// level it is written in half the time Qt's writer needs (which tries every
// filter on every row), and the file is smaller too.
constexpr int PngCompressionLevel = 1;

QString text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

constexpr int HeadingMargin = 8;
constexpr int HeadingPixelSize = 15;

// Used both to measure the heading and to draw it; with different fonts the measured width would
// not fit the text.
QFont headingFont()
{
    QFont font = gridFont();
    font.setPixelSize(HeadingPixelSize);
    font.setBold(true);
    return font;
}

// The exported diagram with its heading above it.
struct HeadedDiagram {
    DiagramPart part;
    QString heading;

    // As wide as the diagram, or as the heading when that is wider.
    QSize size() const
    {
        // The margins on both sides match the rectangle drawHeadedDiagram leaves for the text. A
        // heading 300 pixels wide needs 316, so above a 200-pixel diagram it sets the width.
        const int headingWidth = QFontMetrics(headingFont()).horizontalAdvance(heading) + 2 * HeadingMargin;
        return {std::max(part.size.width(), headingWidth), part.size.height() + DiagramHeadingHeight};
    }
};

HeadedDiagram headedDiagram(const Configuration& config, int program, const ReportSource& source)
{
    return {wholeDiagram(config, program), QString::fromStdString(diagramHeading(source, program))};
}

void drawHeadedDiagram(QPainter& painter, const Configuration& config, const HeadedDiagram& headed,
                       const Pictures& pictures)
{
    const QSize size = headed.size();
    // Covers the whole area, including the strip to the right of the diagram when the heading is
    // wider. It also gives a new QImage its first defined pixels.
    painter.fillRect(QRect(0, 0, size.width(), size.height()), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(headingFont());
    painter.drawText(QRect(HeadingMargin, 0, size.width() - 2 * HeadingMargin, DiagramHeadingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, headed.heading);
    painter.save();
    // Moves the origin below the heading, so drawDiagram can draw from 0, 0 as it does without
    // one; restore then undoes the shift.
    painter.translate(0, DiagramHeadingHeight);
    drawDiagram(painter, config, headed.part, pictures);
    painter.restore();
}

// libpng's write callback: the pointer handed to png_set_write_fn is the QByteArray that collects
// the file.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// An empty function rather than a null pointer, for which libpng would install its own stdio flush
// and take the QByteArray for a FILE.
void flushNothing(png_structp) {}

// An 8-bit RGB PNG; empty when libpng fails.
QByteArray pngBytes(const QImage& picture)
{
    // Rows go to libpng as they lie in memory (0xffRRGGBB words: B, G, R, X
    // bytes on a little-endian machine), which drops the filler byte itself.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures: if png itself is null, the destroy call has nothing to free.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports an error by jumping back here with a nonzero value, so any failure in the
    // calls below ends in this branch, which frees both structures and drops the partial bytes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Each row is stored as its difference from the row above, so a repeated row becomes zeros,
    // which compress well even at the fast level.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, PngCompressionLevel);
    png_write_info(png, info);
    // The header describes the three-byte pixels of the file; these settings describe the
    // four-byte pixels in memory. The word 0xff102030 lies as 30 20 10 ff on a little-endian
    // machine, so the colours are swapped and the last byte dropped. On a big-endian one it lies
    // as ff 10 20 30, and only the first byte has to go.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

QByteArray svgBytes(const Configuration& config, const HeadedDiagram& headed, const Pictures& pictures)
{
#ifndef ZENOD_HAVE_SVG
    (void)config, (void)headed, (void)pictures;
    // Without the SVG module there is nothing to write; exportDiagram answers SvgUnavailable
    // before it gets this far.
    return {};
#else
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(headed.size());
    // The view box equals the size, so one drawing unit is one diagram pixel.
    generator.setViewBox(QRect(QPoint(0, 0), headed.size()));
    generator.setTitle(text(ReportProgramHeading) + QString::fromStdString(programName(headed.part.program)));
    QPainter painter(&generator);
    drawHeadedDiagram(painter, config, headed, pictures);
    // Ending the painter makes the generator finish the document, which must happen before bytes
    // is returned.
    painter.end();
    return bytes;
#endif
}

QByteArray pdfBytes(const Configuration& config, const HeadedDiagram& headed, const Pictures& pictures)
{
    const int program = headed.part.program;
    const QSize size = headed.size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int longest = std::max(size.width(), size.height());
    // The smallest whole resolution that keeps the longer side within the limit, but at least 96.
    // For 20224 pixels, 20224 * 72 / 14400 is 101.12, so 102 is used and the page is about 14276
    // points wide; at 96 it would be 15168.
    const int resolution =
        std::max(ScreenDotsPerInch, int(std::ceil(longest * 72.0 / LargestPdfSidePoints)));
    writer.setResolution(resolution);
    const QSizeF points(size.width() * 72.0 / resolution, size.height() * 72.0 / resolution);
    // ExactMatch keeps Qt from replacing the size with a similar standard one, and Portrait keeps
    // width and height as given even for a wide page. With no margins, page and diagram share
    // their origin.
    writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(text(ReportProgramHeading) + QString::fromStdString(programName(program)));
    writer.setCreator(text(ProgramTitle));
    // Starting the painter opens the first page, so resolution and layout have to be set before
    // this.
    QPainter painter(&writer);
    // Without this hint Qt may store pictures in a PDF with lossy JPEG compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    drawHeadedDiagram(painter, config, headed, pictures);
    // The end of the PDF is written here, so bytes is complete only after this call.
    painter.end();
    return bytes;
}

}  // namespace

bool svgExportAvailable()
{
#ifdef ZENOD_HAVE_SVG
    return true;
#else
    return false;
#endif
}

std::optional<DiagramFormat> diagramFormatOf(const QString& path)
{
    // Only the part after the last dot counts, in either case: "plan.1.PDF" is a PDF, and a name
    // without a dot has no format.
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
    // The two calls below change the Configuration they are given, so they work on a copy and the
    // caller's stays as it was.
    Configuration config = shown;
    normaliseCallRows(config);
    // The index is checked because it selects the program whose times are recomputed; for any
    // other number that step is skipped.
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

QImage headedDiagramPicture(const Configuration& config, int program, const Pictures& pictures,
                            const ReportSource& source)
{
    const HeadedDiagram headed = headedDiagram(config, program, source);
    QImage image(headed.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    drawHeadedDiagram(painter, config, headed, pictures);
    return image;
}

QByteArray diagramFile(const Configuration& config, int program, const Pictures& pictures, DiagramFormat format,
                       const ReportSource& source)
{
    switch (format) {
    case DiagramFormat::Png: return pngBytes(headedDiagramPicture(config, program, pictures, source));
    case DiagramFormat::Svg: return svgBytes(config, headedDiagram(config, program, source), pictures);
    case DiagramFormat::Pdf: return pdfBytes(config, headedDiagram(config, program, source), pictures);
    }
    // Reached only by a value outside the enum; exportDiagram treats the empty result as a failed
    // write.
    return {};
}

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // The view borrows the array's memory without copying, so bytes must stay unchanged until the
    // write returns.
    const ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    return writeFileAtomically(pathOf(path), view) == FileWriteStatus::Ok;
}

DiagramExport exportDiagram(const Configuration& config, int program, const Pictures& pictures, const QString& path,
                            const ReportSource& source)
{
    // The checks run before any drawing and their order decides the answer: an empty program with
    // the path "a.txt" gives UnknownFormat, not EmptyProgram.
    const auto format = diagramFormatOf(path);
    if (!format)
        return DiagramExport::UnknownFormat;
    if (*format == DiagramFormat::Svg && !svgExportAvailable())
        return DiagramExport::SvgUnavailable;
    if (usedStepCount(config, program) == 0)
        return DiagramExport::EmptyProgram;
    // The file is built completely before the path is touched, so a failed encoding leaves an
    // existing file there as it was.
    const QByteArray bytes = diagramFile(config, program, pictures, *format, source);
    if (bytes.isEmpty() || !writeWholeFile(path, bytes))
        return DiagramExport::WriteFailed;
    return DiagramExport::Written;
}

// Success has no message. Refusals made before writing are warnings; a failed write is an error
// and names the path.
std::optional<Message> diagramExportMessage(DiagramExport status, const QString& path)
{
    switch (status) {
    case DiagramExport::Written: return std::nullopt;
    case DiagramExport::UnknownFormat:
        return Message{std::string(WarningTitle), std::string(DiagramFormatText), MessageIcon::Warning};
    case DiagramExport::SvgUnavailable:
        return Message{std::string(WarningTitle), std::string(SvgUnavailableText), MessageIcon::Warning};
    case DiagramExport::EmptyProgram:
        return Message{std::string(WarningTitle), std::string(EmptyProgramDiagramText), MessageIcon::Warning};
    case DiagramExport::WriteFailed: break;
    }
    return Message{std::string(ErrorTitle), std::string(WriteErrorText) + path.toStdString(), MessageIcon::Error};
}

}  // namespace zenod
