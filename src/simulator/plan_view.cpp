#include "plan_view.h"

#include <QFont>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/plans.h"
#include "files/file_io.h"
#include "views/pictures/pictures.h"
#include "views/pictures/png_decode.h"
#include "views/layout_font.h"

namespace zenod {

static_assert(static_cast<int>(HeadVehicleDark) == static_cast<int>(VehicleDark) &&
                  static_cast<int>(HeadSectionGreen) == static_cast<int>(SectionGreen) &&
                  static_cast<int>(HeadTramAspect0) == static_cast<int>(TramAspect0) &&
                  static_cast<int>(HeadPictureCount) == static_cast<int>(SimulatorObjectCount),
              "the plan's head pictures follow the simulator's picture set");

namespace {

// A plan picture file larger than this is not read.
constexpr std::size_t MaxPlanPictureBytes = std::size_t{64} << 20;

constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(ByteView bytes)
{
    return bytes.size() >= PngSignature.size() && std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin());
}

QImage decodePicture(ByteView bytes)
{
    if (isPng(bytes)) {
        const PngDecodeResult decoded = decodePng(bytes);
        if (!decoded.ok())
            return {};
        const QImage view(decoded.image.rgba.data(), decoded.image.width, decoded.image.height,
                          decoded.image.width * 4, QImage::Format_RGBA8888);
        return view.convertToFormat(QImage::Format_ARGB32);
    }
    QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

QColor keyColourOf(std::uint32_t key)
{
    return QColor(static_cast<int>(key & 0xFF), static_cast<int>((key >> 8) & 0xFF),
                  static_cast<int>((key >> 16) & 0xFF));
}

// The picture with every pixel of the key colour transparent.
QImage keyed(const QImage& picture, std::uint32_t key)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = keyColourOf(key).rgb() & 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == transparent && qAlpha(line[x]) == 255)
                line[x] = 0;
    }
    return image;
}

}  // namespace

std::span<const BundledPlanPicture> bundledPlanPictures()
{
    static const std::vector<BundledPlanPicture> pictures = [] {
        std::vector<BundledPlanPicture> out;
        for (const assets::EmbeddedFile& file : assets::planPictures())
            out.push_back({file.name, file.bytes});
        return out;
    }();
    return pictures;
}

QImage labelImage(const std::string& text, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(layoutFontFamily());
    font.setPointSize(std::max(1, h / 2));
    // A longer label (a tram group's "6.1-8.1Р") is set smaller, never cut.
    const QString shown = QString::fromStdString(text);
    while (font.pointSize() > 5 && QFontMetrics(font).horizontalAdvance(shown) > w)
        font.setPointSize(font.pointSize() - 1);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    return image;
}

PlanView::PlanView(const Pictures& pictures) : pictures_(pictures) {}

bool PlanView::loadPlanPicture(PlanObjects& plan, const std::filesystem::path& path)
{
    const FileContents file = readWholeFile(path, MaxPlanPictureBytes);
    if (file.status != FileReadStatus::Ok) {
        plan.setPlanPicture(path, false);
        return false;
    }
    return loadPlanPicture(plan, path, file.bytes);
}

bool PlanView::loadPlanPicture(PlanObjects& plan, const std::filesystem::path& path, ByteView bytes)
{
    QImage image = decodePicture(bytes);
    if (image.isNull()) {
        plan.setPlanPicture(path, false);
        return false;
    }
    planPicture_ = std::move(image);
    ++planGeneration_;
    plan.setPlanPicture(path, true);
    return true;
}

PlanRestore PlanView::openPlan(PlanObjects& plan, ByteView planFile, const DirectionKinds& kinds,
                               const std::filesystem::path& programDir)
{
    installBundledPlanPictures(programDir, bundledPlanPictures());
    PlanRestore restored = restorePlan(plan, planFile, kinds, programDir);
    plan.raiseObject(CursorObjectId);
    plan.refreshHeadPictures(true);
    if (restored.picturePath.empty())
        return restored;
    const PlanPictureLocation location =
        findPlanPicture(programDir, utf8Of(restored.picturePath.filename()), bundledPlanPictures());
    if (!location.path.empty())
        loadPlanPicture(plan, restored.picturePath);
    else if (!location.bundled.empty())
        loadPlanPicture(plan, restored.picturePath, location.bundled);
    return restored;
}

QImage PlanView::contentImage(const PlanObject& object) const
{
    const ObjectPicture& content = object.surface.content;
    switch (content.source) {
    case PictureSource::BlankTile: return pictures_.blankTile();
    case PictureSource::Head: return pictures_.simulatorObject(content.head);
    case PictureSource::Label: {
        auto [it, added] = labelImages_.try_emplace(object.text);
        if (added)
            it->second = labelImage(object.text, LabelWidth, LabelHeight);
        return it->second;
    }
    case PictureSource::PlanPicture: return planPicture_;
    case PictureSource::None: break;
    }
    return {};
}

QImage PlanView::surfaceImage(const PlanObject& object) const
{
    const QSize base(std::clamp(object.baseWidth, 1, MaxShownSide), std::clamp(object.baseHeight, 1, MaxShownSide));
    const QImage content = contentImage(object);
    if (!object.surface.tinted) {
        if (content.isNull())
            return {};
        return keyed(content.scaled(base, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), object.keyColour);
    }
    // The blue box over the whole surface, its background included.
    QImage surface(base, QImage::Format_ARGB32);
    surface.fill(Qt::white);
    QPainter p(&surface);
    if (!content.isNull())
        p.drawImage(QRect(QPoint(0, 0), base), content);
    p.setOpacity(HighlightOpacity / 255.0);
    p.fillRect(surface.rect(), QColor::fromRgb(HighlightBlue));
    return surface;
}

void PlanView::drawPlan(QPainter& painter, const PlanObjects& plan) const
{
    for (const PlanObject& object : plan.objects()) {
        const int w = object.shownWidth();
        const int h = object.shownHeight();
        if (w == 0 || h == 0 || object.intensity <= 0)
            continue;
        const QImage surface = cachedSurface(object);
        if (surface.isNull())
            continue;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::min(object.intensity, FullIntensity) / 255.0);
        painter.translate(object.x + w / 2.0, object.y + h / 2.0);
        painter.rotate(object.angle);
        painter.drawImage(QRectF(-w / 2.0, -h / 2.0, w, h), surface);
        painter.restore();
    }
}

QImage PlanView::cachedSurface(const PlanObject& object) const
{
    const SurfaceKey key{object.surface.content.source,
                         object.surface.content.head,
                         object.surface.tinted,
                         object.keyColour,
                         object.baseWidth,
                         object.baseHeight,
                         object.surface.content.source == PictureSource::Label ? object.text : std::string{},
                         object.surface.content.source == PictureSource::PlanPicture ? planGeneration_ : 0};
    auto it = surfaces_.find(key);
    if (it == surfaces_.end()) {
        // Old plan pictures and labels of removed heads go with the rest.
        if (surfaces_.size() >= MaxCachedSurfaces)
            surfaces_.clear();
        it = surfaces_.emplace(key, surfaceImage(object)).first;
    }
    return it->second;
}

void drawHeadOutlines(QPainter& painter, const PlanObjects& plan, const DirectionKinds& kinds,
                      const std::vector<int>& directions)
{
    std::vector<int> heads;  // 1-based, as the heads hold them
    for (const int d : directions)
        heads.push_back(headDirectionFor(kinds, d) + 1);
    for (const PlanObject& object : plan.objects()) {
        if (!object.isHead() || std::find(heads.begin(), heads.end(), object.direction) == heads.end())
            continue;
        const int w = object.shownWidth();
        const int h = object.shownHeight();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor::fromRgb(ViolationOutline), ViolationOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.translate(object.x + w / 2.0, object.y + h / 2.0);
        painter.rotate(object.angle);
        constexpr double Out = ViolationOutlineMargin;
        painter.drawRect(QRectF(-w / 2.0 - Out, -h / 2.0 - Out, w + 2 * Out, h + 2 * Out));
        painter.restore();
    }
}

}  // namespace zenod
