// zenod-assetgen OUTPUT_DIR [--sheet FILE]
// zenod-assetgen --plans OUTPUT_DIR
// zenod-assetgen --icons OUTPUT_DIR
// Draws every picture of the catalogue and writes it as OUTPUT_DIR/<file>.
// With --sheet it also writes one overview picture of all of them,
// enlarged, for a look at the whole set. With --plans it writes the plan
// pictures of intersections instead; with --icons the desktop icon at
// every installed size, as zenod-configurator-<size>.png.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <iterator>
#include <vector>

#include "artwork.h"
#include "paint.h"

using namespace zenod;

namespace {

// Starts with empty slots and lets each group fill in its own. A slot that no group fills stays
// empty, which main() reports when the catalogue asks for it.
artwork::Painters allPainters()
{
    artwork::Painters painters;
    artwork::addGridPictures(painters);
    artwork::addHeadPictures(painters);
    artwork::addSimulatorPictures(painters);
    artwork::addExchangePictures(painters);
    artwork::addLogo(painters);
    return painters;
}

QImage forSaving(const QImage& drawn)
{
    // Brings every picture to one of two 32-bit formats before it is saved; those without an alpha
    // channel are stored without one.
    return drawn.convertToFormat(drawn.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Small pictures are shown four times their size, the rest twice.
int zoom(const QImage& image)
{
    return image.height() <= 33 ? 4 : 2;
}

// Works in two passes, because the height of the sheet is known only once all pictures have been
// placed.
QImage contactSheet(const std::vector<std::pair<QString, QImage>>& pictures)
{
    constexpr int SheetWidth = 1500;
    constexpr int Gap = 12;
    constexpr int CaptionHeight = 14;
    // Lay the pictures out in rows, each at twice its size.
    struct Place {
        QPoint at;
        int index;
    };
    std::vector<Place> places;
    int x = Gap, y = Gap, rowHeight = 0;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const QSize size = pictures[i].second.size() * zoom(pictures[i].second);
        // At least 150 pixels are kept for the caption: a 33 x 33 cell is shown 132 wide and would
        // otherwise leave less room for its file name.
        const int cellWidth = qMax(size.width(), 150);
        // Starts a new row below the tallest picture of the current one and its caption. Pictures
        // keep their order, so a row may end with free space.
        if (x + cellWidth > SheetWidth) {
            x = Gap;
            y += rowHeight + CaptionHeight + Gap;
            rowHeight = 0;
        }
        places.push_back({QPoint(x, y), i});
        x += cellWidth + Gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    // Here y is still the top of the last row, so that row's height, its caption and a closing gap
    // are added.
    QImage sheet(SheetWidth, y + rowHeight + CaptionHeight + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 205));
    QPainter p(&sheet);
    p.setFont(artwork::arial(11, false));
    for (const Place& place : places) {
        const auto& [name, image] = pictures[place.index];
        // Must use the same zoom as the layout pass, or the pictures would overrun their places.
        // The checkerboard squares are cut to this rectangle, as its sides need not be multiples
        // of 8.
        const QRect target(place.at, image.size() * zoom(image));
        // A checkerboard shows transparent parts.
        for (int cy = target.top(); cy < target.bottom(); cy += 8)
            for (int cx = target.left(); cx < target.right(); cx += 8)
                p.fillRect(QRect(cx, cy, 8, 8).intersected(target),
                           ((cx - target.left()) / 8 + (cy - target.top()) / 8) % 2 ? QColor(230, 230, 230)
                                                                                    : QColor(250, 250, 250));
        p.drawImage(target, image);
        p.setPen(Qt::black);
        // The point is the baseline of the text, which lies in the strip the layout reserved below
        // each picture.
        p.drawText(QPoint(target.left(), target.bottom() + CaptionHeight), name);
    }
    return sheet;
}

int writePlans(const QDir& out)
{
    artwork::PlanPainters plans;
    artwork::addPlanPictures(plans);
    for (const artwork::PlanPainter& plan : plans) {
        const QString file = QString::fromStdString(plan.file);
        // Stops at the first file that cannot be written; those saved before it stay in the
        // folder.
        if (!forSaving(plan.paint()).save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(out.filePath(file)));
            return 1;
        }
    }
    std::printf("%zu plan pictures written to %s\n", plans.size(), qPrintable(out.path()));
    return 0;
}

int writeIcons(const QDir& out)
{
    for (const int size : artwork::IconSizes) {
        const QString file = QStringLiteral("zenod-configurator-%1.png").arg(size);
        // Each size is drawn anew instead of scaled from a large one, since appIcon() chooses its
        // details by size.
        if (!forSaving(artwork::appIcon(size)).save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(out.filePath(file)));
            return 1;
        }
    }
    std::printf("%zu icons written to %s\n", std::size(artwork::IconSizes), qPrintable(out.path()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object exists, because Qt picks its platform plugin
    // while constructing it. The offscreen plugin lets the tool run in a build without a display;
    // a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window is opened: Qt's fonts, and so all text in the pictures, depend on
    // it.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && (args[1] == QLatin1String("--plans") || args[1] == QLatin1String("--icons"))) {
        const QDir folder(args[2]);
        if (!QDir().mkpath(folder.path())) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
            return 1;
        }
        // These two modes end here and never touch the catalogue, so they work even while some of
        // its pictures have no painter.
        return args[1] == QLatin1String("--plans") ? writePlans(folder) : writeIcons(folder);
    }
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: zenod-assetgen OUTPUT_DIR [--sheet FILE] | --plans OUTPUT_DIR | --icons OUTPUT_DIR\n");
        // Wrong usage returns 2, a failure while drawing or writing returns 1, so a build script
        // can tell them apart.
        return 2;
    }
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    const artwork::Painters painters = allPainters();
    std::vector<std::pair<QString, QImage>> drawn;
    for (const assets::PictureEntry& entry : assets::Catalogue) {
        // The length is passed along, so the name need not end in a zero.
        const QString file = QString::fromUtf8(entry.file.data(), static_cast<qsizetype>(entry.file.size()));
        const auto& paint = painters[static_cast<std::size_t>(entry.id)];
        // Calling an empty std::function would throw; this names the catalogue entry that lacks a
        // painter instead.
        if (!paint) {
            std::fprintf(stderr, "%s: nothing draws this picture\n", qPrintable(file));
            return 1;
        }
        const QImage image = forSaving(paint());
        // The sizes in the catalogue are held to what is really drawn: a mismatch fails the run
        // before this picture is saved.
        if (image.size() != QSize(entry.width, entry.height)) {
            std::fprintf(stderr, "%s: drawn %dx%d, listed %dx%d\n", qPrintable(file), image.width(),
                         image.height(), entry.width, entry.height);
            return 1;
        }
        if (!image.save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(out.filePath(file)));
            return 1;
        }
        // QImage shares its pixels between copies, so keeping every picture for the sheet costs
        // little extra. The order is that of the catalogue.
        drawn.emplace_back(file, image);
    }
    std::printf("%zu pictures written to %s\n", drawn.size(), qPrintable(out.path()));

    // With two arguments the test stops at the count, and no sheet is laid out or drawn.
    if (args.size() == 4 && !contactSheet(drawn).save(args[3], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
