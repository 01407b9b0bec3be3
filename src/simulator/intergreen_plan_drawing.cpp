#include "intergreen_plan_drawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdio>

#include "plan_file.h"
#include "plan_objects.h"
#include "plan_view.h"

namespace zenod {

namespace {

const QColor StopLineColour{255, 215, 0};
const QColor ClearingColour{230, 40, 40};
const QColor EnteringColour{40, 140, 255};
const QColor PointColour{255, 0, 255};
constexpr int StopLineHalf = 10;
constexpr double ScaleBarMetres = 10;

QPointF toQt(PlanPoint point) { return {point.x, point.y}; }

QString metresText(const char* name, double metres)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s %.1f м", name, metres);
    return QString::fromUtf8(text);
}

void drawTag(QPainter& painter, QPointF at, const QString& label, const QColor& frame)
{
    const QFontMetrics metrics(painter.font());
    QRectF box(at, QSizeF(metrics.horizontalAdvance(label) + 6, metrics.height() + 2));
    box.moveCenter(at);
    painter.setPen(frame);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
}

void drawPair(QPainter& painter, const IntergreenMarks::Pair& pair, bool allDistances,
              const std::array<std::uint8_t, DirectionCount>& kinds)
{
    const auto distance = [&](std::optional<PlanPoint> from, const QColor& colour, const char* name, double metres) {
        if (!from)
            return;
        painter.setPen(QPen(colour, pair.selected ? 3 : 1.5));
        painter.drawLine(toQt(*from), toQt(pair.point));
        if (pair.selected)
            drawTag(painter, (toQt(*from) + toQt(pair.point)) / 2, metresText(name, metres), colour);
    };
    if (pair.selected || allDistances) {
        distance(pair.clearingLine, ClearingColour, "s_r", pair.clearingMetres);
        distance(pair.enteringLine, EnteringColour, "s_e", pair.enteringMetres);
    }
    if (pair.selected) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(PointColour);
        painter.drawEllipse(toQt(pair.point), 7, 7);
    } else {
        painter.setPen(QPen(PointColour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(toQt(pair.point), 4, 4);
    }
    if (allDistances)
        drawTag(painter, toQt(pair.point) + QPointF(0, 12),
                QString::fromStdString(directionLabel(kinds, pair.from) + "→" + directionLabel(kinds, pair.to)),
                PointColour);
}

void drawScaleBar(QPainter& painter, double scaleMetresPerPixel)
{
    if (scaleMetresPerPixel <= 0)
        return;
    const double pixels = ScaleBarMetres / scaleMetresPerPixel;
    if (pixels < 4 || pixels > PlanAreaSize - 20)
        return;
    const QPointF from(10, PlanAreaSize - 14), to(10 + pixels, PlanAreaSize - 14);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
    drawTag(painter, QPointF(10 + pixels / 2, PlanAreaSize - 30), QStringLiteral("10 м"), Qt::black);
}

}  // namespace

IntergreenMarks intergreenMarks(const IntergreenGeometry& geometry, const std::vector<std::pair<int, int>>& pairs,
                                std::optional<std::pair<int, int>> selected)
{
    IntergreenMarks marks;
    marks.scaleMetresPerPixel = geometry.scaleMetresPerPixel;
    for (const auto& [d, entry] : geometry.directions)
        if (entry.stopLine)
            marks.stopLines.push_back({d, *entry.stopLine});
    const auto stopLineOf = [&](int d) -> std::optional<PlanPoint> {
        const auto found = geometry.directions.find(d);
        return found == geometry.directions.end() ? std::nullopt : found->second.stopLine;
    };
    for (const auto& [key, pair] : geometry.pairs) {
        if (!pair.point || (!pairs.empty() && std::find(pairs.begin(), pairs.end(), key) == pairs.end()))
            continue;
        marks.pairs.push_back({key.first, key.second, *pair.point, stopLineOf(key.first), stopLineOf(key.second),
                               pair.clearingMetres, pair.enteringMetres, selected && *selected == key});
    }
    std::stable_partition(marks.pairs.begin(), marks.pairs.end(), [](const auto& pair) { return !pair.selected; });
    return marks;
}

QImage intergreenPlanBackground(const Pictures& pictures, ByteView planFile, const DirectionKinds& kinds,
                                const std::filesystem::path& programDir, const QString& noPlan)
{
    QImage frame(PlanAreaSize, PlanAreaSize, QImage::Format_RGB32);
    if (planFile.empty()) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.setPen(Qt::black);
        painter.drawText(frame.rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, noPlan);
        return frame;
    }
    PlanObjects plan;
    PlanView view(pictures);
    if (!programDir.empty()) {
        view.openPlan(plan, planFile, kinds, programDir);
    } else {
        const PlanRestore restored = restorePlan(plan, planFile, kinds, programDir);
        plan.raiseObject(CursorObjectId);
        plan.refreshHeadPictures(true);
        const std::u8string name = restored.picturePath.filename().u8string();
        for (const BundledPlanPicture& bundled : bundledPlanPictures())
            if (!name.empty() && bundled.name == std::string_view(reinterpret_cast<const char*>(name.data()), name.size()))
                view.loadPlanPicture(plan, restored.picturePath, bundled.bytes);
    }
    frame.fill(QColor(0, 0, 125));
    QPainter painter(&frame);
    view.drawPlan(painter, plan);
    return frame;
}

void drawIntergreenMarks(QPainter& painter, const IntergreenMarks& marks)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const IntergreenMarks::Pair& pair : marks.pairs)
        drawPair(painter, pair, marks.allDistances, marks.kinds);
    for (const IntergreenMarks::StopLine& line : marks.stopLines) {
        const QPointF at = toQt(line.point);
        painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(at - QPointF(StopLineHalf, 0), at + QPointF(StopLineHalf, 0));
        painter.setPen(QPen(StopLineColour, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(at - QPointF(StopLineHalf - 1, 0), at + QPointF(StopLineHalf - 1, 0));
        drawTag(painter, at - QPointF(0, 13),
                QStringLiteral("№") + QString::fromStdString(directionLabel(marks.kinds, line.direction)), StopLineColour);
    }
    drawScaleBar(painter, marks.scaleMetresPerPixel);
    if (marks.scaleStart) {
        painter.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        if (marks.pointer)
            painter.drawLine(toQt(*marks.scaleStart), toQt(*marks.pointer));
        painter.drawEllipse(toQt(*marks.scaleStart), 4, 4);
    }
    if (!marks.hint.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRect(QRectF(0, 0, PlanAreaSize, 22));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(6, 0, PlanAreaSize - 12, 22), Qt::AlignVCenter | Qt::AlignLeft, marks.hint);
    }
    painter.restore();
}

}  // namespace zenod
