/*
 * Decodes the embedded PNG pictures into an array indexed by catalogue id and hands out references
 * into it. Accessors reach a picture in two ways: through a table from a code to an id, with a
 * fallback for unknown codes, or by adding an index to the first id of a consecutive run, with a
 * null image outside it. The references point into the Pictures object, so they must not outlive
 * it, and a later successful load changes what they show.
 */
#include "pictures.h"

#include <QPixmap>

#include "assets/embedded.h"
#include "assets/icons.h"
#include "png_decode.h"

namespace zenod {
namespace {

using assets::PictureId;

// Pictures by code; the last entry of each table is the fallback for codes
// outside it.
constexpr std::array<PictureId, 10> TileByValue{
    PictureId::TileBlank,          PictureId::TileRed,           PictureId::TileYellow,
    PictureId::TileGreen,          PictureId::TileYellowFlashing, PictureId::TileGreenFlashing,
    PictureId::TileRedYellow,      PictureId::TileDark,          PictureId::TileGrey,
    PictureId::TilePink,
};
// The same grey tile as entry 8, so a value outside 0..9 looks like a cell outside the table.
constexpr PictureId TileFallback = PictureId::TileGrey;

// The position of an entry is its direction kind, so the order must not change. Entry 10 is the
// label for rows beyond the table; 11 has no picture of its own and shows the blank one.
constexpr std::array<PictureId, 14> LabelByKind{
    PictureId::LabelBlank,        PictureId::LabelTransport,     PictureId::LabelPedestrian,
    PictureId::LabelTramSignal,   PictureId::LabelSectionRed,    PictureId::LabelSectionYellow,
    PictureId::LabelSectionGreen, PictureId::LabelTramLeft,      PictureId::LabelTramStraight,
    PictureId::LabelTramRight,    PictureId::LabelOutside,       PictureId::LabelBlank,
    PictureId::LabelTvp1,     PictureId::LabelTvp2,
};
constexpr PictureId LabelFallback = PictureId::LabelBlank;

constexpr std::array<PictureId, 7> LampByCell{
    PictureId::LampRed,           PictureId::LampYellow,          PictureId::LampGreen,
    PictureId::LampTramUpperLeft, PictureId::LampTramUpperMiddle, PictureId::LampTramUpperRight,
    PictureId::LampTramLower,
};
constexpr PictureId LampFallback = PictureId::CellOutside;

constexpr std::array<PictureId, 4> MonitorByMode{
    PictureId::MonitorOff, PictureId::MonitorVoltage, PictureId::MonitorCurrent, PictureId::MonitorGreyed,
};
constexpr PictureId MonitorFallback = PictureId::MonitorGreyed;

// Follows the button order of KindButtonKinds, not the kind codes: index 2 is the tram button,
// whose kind is 7.
constexpr std::array<PictureId, 8> KindButtons{
    PictureId::KindButtonTransport,   PictureId::KindButtonPedestrian,   PictureId::KindButtonTram,
    PictureId::KindButtonSectionRed,  PictureId::KindButtonSectionYellow, PictureId::KindButtonSectionGreen,
    PictureId::KindButtonTvp1,    PictureId::KindButtonTvp2,
};
constexpr PictureId KindButtonFallback = PictureId::TileBlank;

// The sign is tested before the cast, since a negative code would become a huge index. With
// TileByValue, 9 gives the pink tile, while 10 and -1 give the fallback.
template <std::size_t N>
PictureId lookup(const std::array<PictureId, N>& table, int code, PictureId fallback)
{
    return code >= 0 && static_cast<std::size_t>(code) < N ? table[static_cast<std::size_t>(code)] : fallback;
}

// member() relies on ids that follow each other without gaps. This compares the length of the run
// with the enum's count, which is 12 heads plus the tram aspects. Two entries swapped inside the
// run would still pass, so their order has to be kept by hand.
static_assert(static_cast<int>(PictureId::TramAspect8) - static_cast<int>(PictureId::VehicleDark) + 1 ==
                  SimulatorObjectCount,
              "simulator objects must be consecutive in the catalogue");
// Back is the last enumerator, so the distance from the first button id to the last must equal its
// value, 10.
static_assert(static_cast<int>(PictureId::ButtonBack) - static_cast<int>(PictureId::ButtonStartUp) ==
                  static_cast<int>(SimulatorButton::Back),
              "simulator buttons must be consecutive in the catalogue");
static_assert(static_cast<int>(PictureId::ToolSave) - static_cast<int>(PictureId::ToolZoomIn) ==
                  static_cast<int>(ToolIcon::Save),
              "tool icons must be consecutive in the catalogue");

// Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4. One value below 255
// is enough to make the picture keep its alpha channel.
bool opaque(const RgbaImage& image)
{
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0xFF)
            return false;
    return true;
}

QImage toQImage(const RgbaImage& image)
{
    // view borrows the decoder's buffer without copying it. Converting to another format allocates
    // new pixels, so the result stays valid after the RgbaImage is gone.
    const QImage view(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    return view.convertToFormat(opaque(image) ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

std::string describe(const assets::PictureEntry& entry, const std::string& problem)
{
    return "picture " + std::string(entry.file) + ": " + problem;
}

}  // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const assets::EmbeddedFile& file : assets::iconPictures()) {
        const PngDecodeResult decoded = decodePng(file.bytes);
        // A size that fails to decode is skipped, and the icon is built from the others.
        if (decoded.ok())
            icon.addPixmap(QPixmap::fromImage(toQImage(decoded.image)));
    }
    return icon;
}

std::string Pictures::load()
{
    return load([](std::string_view file) { return assets::embeddedPicture(file); });
}

// Collects the pictures in a local array and returns at the first problem, so a failed load leaves
// both images_ and exchangeFrames_ untouched. The bytes from source are read before the next
// picture is asked for, so they need not stay valid longer than that.
std::string Pictures::load(const Source& source)
{
    std::array<QImage, assets::PictureCount> images;
    for (const assets::PictureEntry& entry : assets::Catalogue) {
        const std::span<const std::uint8_t> bytes = source(entry.file);
        if (bytes.empty())
            return describe(entry, "missing");
        const PngDecodeResult decoded = decodePng(bytes);
        if (!decoded.ok())
            return describe(entry, decoded.error);
        // A 64x33 file listed as 63x33 is refused with both sizes in the error text, because the
        // grids place their pictures at fixed cell steps.
        if (decoded.image.width != entry.width || decoded.image.height != entry.height)
            return describe(entry, "size " + std::to_string(decoded.image.width) + "x" +
                                      std::to_string(decoded.image.height) + ", expected " +
                                      std::to_string(entry.width) + "x" + std::to_string(entry.height));
        images[static_cast<std::size_t>(entry.id)] = toQImage(decoded.image);
    }
    images_ = std::move(images);
    // picture() reads images_, so the frames can be gathered only after the new images are in
    // place. Clearing first keeps a repeated load from appending the frames twice.
    exchangeFrames_.clear();
    for (int frame = 0; frame < assets::ExchangeFrameCount; ++frame)
        exchangeFrames_.append(picture(assets::offset(PictureId::Exchange00, frame)));
    return {};
}

const QImage& Pictures::signalTile(int value) const
{
    return picture(lookup(TileByValue, value, TileFallback));
}

const QImage& Pictures::headerTile() const
{
    return picture(PictureId::TileHeader);
}

const QImage& Pictures::directionLabel(int kind) const
{
    return picture(lookup(LabelByKind, kind, LabelFallback));
}

const QImage& Pictures::lampPicture(int cell) const
{
    return picture(lookup(LampByCell, cell, LampFallback));
}

const QImage& Pictures::monitorCell(int mode) const
{
    return picture(lookup(MonitorByMode, mode, MonitorFallback));
}

const QImage& Pictures::outsideCell() const
{
    return picture(PictureId::CellOutside);
}

const QImage& Pictures::kindButton(int index) const
{
    return picture(lookup(KindButtons, index, KindButtonFallback));
}

const QImage& Pictures::logo() const
{
    return picture(PictureId::Logo);
}

// The static null image gives an index outside the run something lasting to refer to. For
// simulator objects, 20 is 12 + 8 and gives tram aspect 8, while 21 gives the null image.
const QImage& Pictures::member(PictureId first, int index, int count) const
{
    static const QImage none;
    return index >= 0 && index < count ? picture(assets::offset(first, index)) : none;
}

const QImage& Pictures::toolIcon(ToolIcon icon) const
{
    // Save is the last enumerator, so its value plus one is the number of tool icons, 3; an icon
    // added after it would need this bound changed.
    return member(PictureId::ToolZoomIn, static_cast<int>(icon), static_cast<int>(ToolIcon::Save) + 1);
}

const QImage& Pictures::simulatorObject(int index) const
{
    return member(PictureId::VehicleDark, index, SimulatorObjectCount);
}

const QImage& Pictures::tramAspect(int aspect) const
{
    return member(PictureId::TramAspect0, aspect, assets::TramAspectCount);
}

const QImage& Pictures::simulatorButton(SimulatorButton button) const
{
    return member(PictureId::ButtonStartUp, static_cast<int>(button), static_cast<int>(SimulatorButton::Back) + 1);
}

}  // namespace zenod
