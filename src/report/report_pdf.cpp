#include "report_pdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <numeric>

#include "diagram_export.h"
#include "views/layout_font.h"
#include "project/project_texts.h"
#include "report_texts.h"
#include "simulator/intergreen_plan_drawing.h"

namespace zenod {

namespace {

// Everything is laid out in points: the writer draws at 72 dots per inch.
constexpr int PointsPerInch = 72;
constexpr double MarginLeft = 42;
constexpr double MarginRight = 42;
constexpr double MarginTop = 40;
constexpr double MarginBottom = 52;
constexpr double FooterFromBottom = 30;
constexpr double CellPadding = 3;
constexpr double SectionGap = 14;
// A diagram pixel on paper: a 63 x 33 tile is 10 x 5.2 mm, the grid's
// 11-pixel text 5 points.
constexpr double DiagramScale = 0.45;
// A diagram part is not started with fewer direction rows than this when
// more are to come.
constexpr int FewestDiagramRows = 4;
constexpr double TablePoints = 8.5;
// The week's seven columns hold "01:00 → 02(ЖМ)" whole at this size.
constexpr double CalendarPoints = 7.5;
// The conflict matrix: a column holds "255" or "12.3" (a tram row's label)
// whole at this size, 25 directions to the page's width.
constexpr double MatrixPoints = 6.5;
constexpr double MatrixLabelWidth = 36;
constexpr double MatrixCellWidth = 19;

const QColor HeadingFill{225, 225, 225};
const QColor RuleColour{120, 120, 120};

QString text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }
QString text(const std::string& t) { return QString::fromStdString(t); }

QFont reportFont(double points, bool bold = false)
{
    QFont font(layoutFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

using PageOp = std::function<void(QPainter&)>;

// The pages of the report as drawing operations, laid out top to bottom;
// the foot of each page is drawn once the page count is known.
class Layout {
public:
    explicit Layout(QPaintDevice& device) : device_(device), width_(device.width()), height_(device.height())
    {
        newPage();
    }

    double left() const { return MarginLeft; }
    double width() const { return width_ - MarginLeft - MarginRight; }
    double room() const { return bottom() - y_; }
    int pageCount() const { return int(pages_.size()); }
    const std::vector<std::vector<PageOp>>& pages() const { return pages_; }
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }

    void newPage()
    {
        pages_.emplace_back();
        y_ = MarginTop;
    }
    // Starts a new page unless `height` fits below.
    void keep(double height)
    {
        if (height > room() && y_ > MarginTop)
            newPage();
    }
    void skip(double height) { y_ += height; }
    void add(PageOp op) { pages_.back().push_back(std::move(op)); }
    // Something `height` tall drawn at the left margin below what is there.
    void place(double height, std::function<void(QPainter&, QPointF)> draw)
    {
        keep(height);
        const QPointF at(left(), y_);
        add([draw = std::move(draw), at](QPainter& p) { draw(p, at); });
        y_ += height;
    }

    // One line of text; wider than the page, it goes on over the next lines,
    // broken at spaces (a single word wider than the page is cut with "…").
    void line(const QString& line, const QFont& font, const QColor& colour = Qt::black)
    {
        const QFontMetricsF m = metrics(font);
        const double height = m.height() * 1.25;
        for (const QString& piece : brokenAtSpaces(line, m, width())) {
            keep(height);
            const QRectF box(left(), y_, width(), height);
            const QString shown = m.elidedText(piece, Qt::ElideRight, box.width());
            add([=](QPainter& p) {
                p.setFont(font);
                p.setPen(colour);
                p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
            });
            y_ += height;
        }
    }

    static QStringList brokenAtSpaces(const QString& text, const QFontMetricsF& m, double room)
    {
        QStringList pieces;
        QString rest = text;
        while (m.horizontalAdvance(rest) > room) {
            qsizetype cut = -1;
            for (qsizetype at = rest.indexOf(u' '); at > 0; at = rest.indexOf(u' ', at + 1)) {
                if (m.horizontalAdvance(rest.left(at)) > room)
                    break;
                cut = at;
            }
            if (cut <= 0)
                break;  // no space to break at: the piece is cut
            pieces << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        }
        pieces << rest;
        return pieces;
    }

    void heading(const QString& title, double keepBelow)
    {
        const QFont font = reportFont(13, true);
        const double height = metrics(font).height() * 1.4;
        keep(height + keepBelow);
        line(title, font);
    }

    // A table with its headings repeated on every page it runs over.
    // What must fit below a table's heading: the whole table when it fits on
    // a page (it is kept on one), else its headings and two rows.
    double tableStart(const ReportTable& table, double fontPoints = TablePoints) const
    {
        const double rowHeight = metrics(reportFont(fontPoints)).height() + 2 * CellPadding;
        const double whole = rowHeight * double(table.rows.size() + 1);
        return whole <= bottom() - MarginTop ? whole : 3 * rowHeight;
    }

    void table(const ReportTable& table, std::vector<double> widths = {}, double fontPoints = TablePoints)
    {
        const QFont body = reportFont(fontPoints);
        const QFont bold = reportFont(fontPoints, true);
        const double rowHeight = metrics(body).height() + 2 * CellPadding;
        if (widths.empty())
            widths = naturalWidths(table, body, bold);
        keep(tableStart(table, fontPoints));
        auto drawRow = [&](const std::vector<std::string>& cells, bool isHeading) {
            const QFont& font = isHeading ? bold : body;
            const QFontMetricsF m = metrics(font);
            double x = left();
            std::vector<std::pair<QRectF, QString>> boxes;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                const QRectF box(x, y_, widths[i], rowHeight);
                const QString cell = i < cells.size() ? text(cells[i]) : QString();
                boxes.emplace_back(box, m.elidedText(cell, Qt::ElideRight, widths[i] - 2 * CellPadding));
                x += widths[i];
            }
            add([=](QPainter& p) {
                p.setFont(font);
                for (const auto& [box, shown] : boxes) {
                    if (isHeading)
                        p.fillRect(box, HeadingFill);
                    p.setPen(QPen(RuleColour, 0.5));
                    p.drawRect(box);
                    p.setPen(Qt::black);
                    p.drawText(box.adjusted(CellPadding, 0, -CellPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
                }
            });
            y_ += rowHeight;
        };
        drawRow(table.headings, true);
        for (const auto& row : table.rows) {
            if (rowHeight > room()) {
                newPage();
                drawRow(table.headings, true);
            }
            drawRow(row, false);
        }
    }

private:
    double bottom() const { return height_ - MarginBottom; }

    std::vector<double> naturalWidths(const ReportTable& table, const QFont& body, const QFont& bold) const
    {
        std::vector<double> widths;
        for (const auto& heading : table.headings)
            widths.push_back(metrics(bold).horizontalAdvance(text(heading)) + 2 * CellPadding + 6);
        const QFontMetricsF m = metrics(body);
        for (const auto& row : table.rows)
            for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
                widths[i] = std::max(widths[i], m.horizontalAdvance(text(row[i])) + 2 * CellPadding + 6);
        const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
        if (total > width())
            for (double& w : widths)
                w *= width() / total;
        return widths;
    }

    QPaintDevice& device_;
    double width_;
    double height_;
    double y_ = MarginTop;
    std::vector<std::vector<PageOp>> pages_;
};

QString rangeText(int first, int count)
{
    return QString::number(first + 1) + text(ReportRangeDash) + QString::number(first + count);
}

// The program's whole diagram in parts that fit the page: as many steps
// as the width holds, as many directions as the room left on the page.
void layOutDiagram(Layout& layout, const Configuration& config, const Pictures& pictures, int program, int steps,
                   int directions)
{
    const double widthPx = layout.width() / DiagramScale;
    const int stepsPerPart = std::max(1, int((widthPx - 1) / diagram::CellWidth) - 1);
    const QFont captionFont = reportFont(8);
    const double captionHeight = layout.metrics(captionFont).height() * 1.25;
    const double headerPx = diagramPartSize(0, 0).height();
    for (int firstStep = 0; firstStep < steps; firstStep += stepsPerPart) {
        const int columns = std::min(stepsPerPart, steps - firstStep);
        int firstDirection = 0;
        do {
            const int left = directions - firstDirection;
            auto rowsThatFit = [&] {
                const double px = (layout.room() - captionHeight) / DiagramScale - headerPx;
                return px < 0 ? -1 : std::min(int(px / diagram::CellHeight), left);
            };
            if (rowsThatFit() < std::min(left, FewestDiagramRows))
                layout.newPage();
            const int rows = std::max(rowsThatFit(), 0);
            if (steps > stepsPerPart || firstDirection > 0 || rows < left)
                layout.line(text(ReportStepsPart) + rangeText(firstStep, columns) + text(ReportDirectionsPart) +
                                (rows > 0 ? rangeText(firstDirection, rows) : text(ReportNothing)),
                            captionFont, RuleColour);
            const DiagramPart part{program, firstStep, columns, firstDirection, rows, diagramPartSize(columns, rows)};
            layout.place(part.size.height() * DiagramScale + 6, [&config, &pictures, part](QPainter& p, QPointF at) {
                p.save();
                p.translate(at);
                p.scale(DiagramScale, DiagramScale);
                drawDiagram(p, config, part, pictures);
                p.restore();
            });
            firstDirection += std::max(rows, 1);
        } while (firstDirection < directions);
    }
}

// The matrix in parts of as many columns as the page's width holds, each
// with every row.
void layOutMatrix(Layout& layout, const ReportTable& matrix)
{
    const int columns = int(matrix.headings.size()) - 1;
    const int perPart = std::max(1, int((layout.width() - MatrixLabelWidth) / MatrixCellWidth));
    for (int first = 0; first < columns; first += perPart) {
        const int count = std::min(perPart, columns - first);
        ReportTable part;
        auto pick = [&](const std::vector<std::string>& cells) {
            std::vector<std::string> picked{cells.front()};
            picked.insert(picked.end(), cells.begin() + 1 + first, cells.begin() + 1 + first + count);
            return picked;
        };
        part.headings = pick(matrix.headings);
        for (const auto& row : matrix.rows)
            part.rows.push_back(pick(row));
        if (columns > perPart) {
            layout.skip(first > 0 ? SectionGap / 2 : 0);
            layout.line(text(ReportMatrixColumnsPart) + text(part.headings[1]) + text(ReportRangeDash) +
                            text(part.headings.back()),
                        reportFont(8), RuleColour);
        }
        std::vector<double> widths{MatrixLabelWidth};
        widths.resize(std::size_t(count) + 1, MatrixCellWidth);
        layout.table(part, widths, MatrixPoints);
    }
}

void layOutSafety(Layout& layout, const ReportSafety& safety)
{
    layout.skip(SectionGap);
    layout.heading(text(ReportSafetyHeading), layout.tableStart(safety.matrix, MatrixPoints));
    if (safety.matrix.rows.empty()) {
        layout.line(text(ReportNoSafetyDirections), reportFont(10));
    } else {
        layOutMatrix(layout, safety.matrix);
        for (auto legend : ReportMatrixLegend)
            layout.line(text(legend), reportFont(8), RuleColour);
    }
    layout.skip(SectionGap);
    layout.heading(text(ReportMinGreenHeading), layout.tableStart(safety.minGreens));
    if (safety.minGreens.rows.empty())
        layout.line(text(ReportNoMinGreens), reportFont(10));
    else
        layout.table(safety.minGreens);
    layout.skip(SectionGap);
    layout.heading(text(ReportSafetyCheckHeading), 30);
    for (const auto& finding : safety.findings)
        layout.line(text(finding), reportFont(9));
}

void layOutTiming(Layout& layout, const ReportTiming& timing)
{
    layout.skip(SectionGap);
    layout.heading(text(timing.heading), layout.tableStart(timing.directions));
    for (const auto& line : timing.lines)
        layout.line(text(line), reportFont(10));
    layout.skip(4);
    if (timing.directions.rows.empty())
        layout.line(text(ReportTimingNoDirections), reportFont(10));
    else
        layout.table(timing.directions);
    for (const auto& warning : timing.warnings)
        layout.line(text(warning), reportFont(9));
}

// The plan of the calculation at this width on paper.
constexpr double PlanPoints = 320;
constexpr double IntergreenPoints = 7;

void layOutIntergreens(Layout& layout, const ReportIntergreens& calculation, const QImage& plan)
{
    layout.skip(SectionGap);
    layout.heading(text(ReportIntergreenHeading), 60);
    layout.line(text(calculation.method), reportFont(10));
    layout.line(text(calculation.formula), reportFont(9));
    layout.skip(SectionGap / 2);
    layout.heading(text(ReportParametersHeading), layout.tableStart(calculation.parameters, IntergreenPoints));
    layout.table(calculation.parameters, {}, IntergreenPoints);
    layout.skip(SectionGap / 2);
    layout.heading(text(ReportTermsHeading), layout.tableStart(calculation.terms, IntergreenPoints));
    if (calculation.terms.rows.empty()) {
        layout.line(text(ReportNoCalculatedPairs), reportFont(10));
    } else {
        layout.table(calculation.terms, {}, IntergreenPoints);
        layout.skip(SectionGap / 2);
        layout.heading(text(ReportResultsHeading), layout.tableStart(calculation.results, IntergreenPoints));
        layout.table(calculation.results, {}, IntergreenPoints);
    }
    if (!calculation.withoutGeometry.empty())
        layout.line(text(calculation.withoutGeometry), reportFont(8), RuleColour);
    if (!calculation.crossings.rows.empty()) {
        layout.skip(SectionGap / 2);
        layout.heading(text(ReportCrossingsHeading), layout.tableStart(calculation.crossings, IntergreenPoints));
        layout.table(calculation.crossings, {}, IntergreenPoints);
    }
    layout.skip(SectionGap / 2);
    layout.heading(text(ReportPlanHeading), PlanPoints);
    if (plan.isNull()) {
        layout.line(text(ReportNoPlan), reportFont(10));
        return;
    }
    layout.place(PlanPoints, [plan](QPainter& p, QPointF at) {
        p.drawImage(QRectF(at, QSizeF(PlanPoints, PlanPoints)), plan);
    });
}

// The calculation's plan with every pair's point and distances, drawn at
// twice the screen's pixels so that it stays sharp on paper.
QImage intergreenPlanImage(const ReportIntergreens& calculation, const Configuration& config, const Pictures& pictures,
                           ByteView planFile)
{
    if (planFile.empty())
        return {};
    const QImage background = intergreenPlanBackground(pictures, planFile, config.directionKind, {}, {});
    QImage image(background.size() * 2, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(2, 2);
    painter.drawImage(0, 0, background);
    IntergreenMarks marks = intergreenMarks(calculation.geometry, {}, std::nullopt);
    marks.kinds = config.directionKind;
    marks.allDistances = true;
    drawIntergreenMarks(painter, marks);
    return image;
}

void layOutEvaluation(Layout& layout, const ReportEvaluation& evaluation)
{
    layout.skip(SectionGap);
    layout.heading(text(evaluation.heading), layout.tableStart(evaluation.directions));
    for (const auto& line : evaluation.lines)
        layout.line(text(line), reportFont(10));
    layout.skip(4);
    layout.table(evaluation.directions);
}

void layOutReport(Layout& layout, const ReportContent& content, const Configuration& config, const Pictures& pictures,
                  ByteView plan)
{
    layout.line(text(ReportTitle), reportFont(16, true));
    layout.skip(4);
    for (const auto& fact : content.facts)
        layout.line(text(fact), reportFont(10));

    auto lines = [&](std::string_view heading, const std::vector<std::string>& rows) {
        layout.skip(SectionGap);
        layout.heading(text(heading), 30);
        for (const auto& row : rows)
            layout.line(text(row), reportFont(10));
    };
    lines(ReportVerdictHeading, content.verdict);
    lines(ReportSizeHeading, content.sizeReport);

    layout.skip(SectionGap);
    layout.heading(text(ReportDirectionsHeading), layout.tableStart(content.directions));
    if (content.directions.rows.empty())
        layout.line(text(ReportNoDirections), reportFont(10));
    else
        layout.table(content.directions);

    layout.skip(SectionGap);
    layout.heading(text(ReportCalendarHeading), layout.tableStart(content.calendar, CalendarPoints));
    if (content.calendar.rows.empty())
        layout.line(text(ReportNoEntries), reportFont(10));
    else
        layout.table(content.calendar, std::vector<double>(DayCount, layout.width() / DayCount), CalendarPoints);

    if (content.safety)
        layOutSafety(layout, *content.safety);
    if (content.intergreens)
        layOutIntergreens(layout, *content.intergreens, intergreenPlanImage(*content.intergreens, config, pictures, plan));
    for (const ReportTiming& timing : content.timing)
        layOutTiming(layout, timing);
    for (const ReportEvaluation& evaluation : content.evaluations)
        layOutEvaluation(layout, evaluation);

    if (content.programs.empty()) {
        layout.skip(SectionGap);
        layout.line(text(ReportNoPrograms), reportFont(10));
    }
    const double diagramStart =
        diagramPartSize(0, std::min(content.directionRows, FewestDiagramRows)).height() * DiagramScale + 24;
    for (const ReportProgram& program : content.programs) {
        layout.skip(SectionGap);
        layout.heading(text(program.heading), diagramStart);
        layout.skip(4);
        layOutDiagram(layout, config, pictures, program.program, program.steps, content.directionRows);
        layout.skip(SectionGap / 2);
        layout.table(program.stepTable);
    }
}

void drawFoot(QPainter& painter, const QRectF& page, const ReportContent& content, int number, int count)
{
    const QFont font = reportFont(8);
    painter.setFont(font);
    painter.setPen(RuleColour);
    const QRectF foot(MarginLeft, page.height() - FooterFromBottom, page.width() - MarginLeft - MarginRight, 12);
    painter.drawLine(QPointF(foot.left(), foot.top() - 3), QPointF(foot.right(), foot.top() - 3));
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, text(ReportTitle) + text(ReportTitleSeparator) +
                                                                 text(content.projectName));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                     text(ReportPageWord) + QString::number(number) + text(ReportPageOf) + QString::number(count));
}

}  // namespace

ReportDocument renderReport(const ReportContent& content, const Configuration& config, const Pictures& pictures,
                            ByteView plan)
{
    ReportDocument document;
    QBuffer buffer(&document.pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(text(ReportTitle) + text(ReportTitleSeparator) + text(content.projectName));
    writer.setCreator(text(ProgramTitle));

    Layout layout(writer);
    layOutReport(layout, content, config, pictures, plan);
    document.pages = layout.pageCount();

    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0, 0, writer.width(), writer.height());
    for (int i = 0; i < document.pages; ++i) {
        if (i > 0)
            writer.newPage();
        for (const auto& op : layout.pages()[std::size_t(i)])
            op(painter);
        drawFoot(painter, page, content, i + 1, document.pages);
    }
    painter.end();
    return document;
}

bool writeReport(const Project& project, const ReportSource& source, const Pictures& pictures, const QString& path,
                 const std::vector<ReportEvaluation>& evaluations)
{
    ReportContent content = buildReportContent(project, source);
    content.evaluations = evaluations;
    const ReportDocument document = renderReport(content, project.config, pictures, project.plan);
    return !document.pdf.isEmpty() && writeWholeFile(path, document.pdf);
}

}  // namespace zenod
