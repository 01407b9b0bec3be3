#pragma once
// The configurator's embedded pictures, decoded once at start-up, with
// typed access by the codes the views draw: signal codes, direction kinds,
// cells and monitor modes. Every accessor taking a code returns a valid
// picture for any value (a fallback for codes without their own picture),
// except the simulator's and the tool icons, which return a null image for
// an unknown index.

#include <QIcon>
#include <QImage>
#include <QList>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "assets/catalogue.h"

namespace zenod {

enum class ToolIcon { ZoomIn, ZoomOut, Save };

// The simulator's head pictures, in this order (PlanObject pictures).
enum SimulatorObject : int {
    VehicleDark, VehicleRed, VehicleYellow, VehicleGreen, VehicleRedYellow,
    PedestrianDark, PedestrianRed, PedestrianGreen,
    SectionDark, SectionRed, SectionYellow, SectionGreen,
    TramAspect0,  // TramAspect0 + n is tram aspect n, 0..8
    SimulatorObjectCount = TramAspect0 + assets::TramAspectCount
};

enum class SimulatorButton {
    StartUp, StartDown, PauseUp, PauseDown, Stop,
    Tvp1Idle, Tvp1Active, Tvp2Idle, Tvp2Active,
    Forward, Back
};

// The direction kinds of the direction-kind dialog's buttons, in button
// order (index 0..7): transport, pedestrian, tram group, the three
// sections, ТВП1, ТВП2.
inline constexpr std::array<int, 8> KindButtonKinds{1, 2, 7, 4, 5, 6, 12, 13};

// The configurator's icon, every size it is drawn at; an empty icon when
// none of them decodes.
QIcon programIcon();

class Pictures {
public:
    // Where the PNG bytes of a picture come from, by file name; an empty
    // span means the picture is missing.
    using Source = std::function<std::span<const std::uint8_t>(std::string_view file)>;

    // Empty until loaded: every picture is a null image.
    Pictures() = default;

    // Decodes every picture embedded in the program. Returns an error text
    // naming the first picture that is missing, cannot be decoded or has
    // another size than listed; empty on success. On failure the pictures
    // stay as they were.
    std::string load();
    std::string load(const Source& source);
    bool loaded() const { return !logo().isNull(); }

    // Step-grid tile for a cell value: a SignalCode 0..9 (8 = outside the
    // table); any other value gives the grey outside tile.
    const QImage& signalTile(int value) const;
    const QImage& blankTile() const { return signalTile(0); }
    // The blank header cell (turquoise with the tile frame) and the blank
    // label drawn left of the direction table's header row.
    const QImage& headerTile() const;
    const QImage& headerLabel() const { return directionLabel(0); }
    // Direction label by DirectionKind; 10 is the grey label of rows beyond
    // the table; kinds without a picture give the blank label.
    const QImage& directionLabel(int kind) const;

    // Direction table: header lamp of cell 0..6 (others: the outside cell),
    // monitor-mode cell 0..2 (3 and anything else: dark grey), and the
    // cell of rows beyond the table.
    const QImage& lampPicture(int cell) const;
    const QImage& monitorCell(int mode) const;
    const QImage& outsideCell() const;

    // Button picture of the direction-kind dialog, index 0..7 in the order of
    // KindButtonKinds; another index gives the blank tile.
    const QImage& kindButton(int index) const;

    // The twelve frames of the exchange dialog's animation, in order.
    const QList<QImage>& exchangeFrames() const { return exchangeFrames_; }
    const QImage& logo() const;
    const QImage& toolIcon(ToolIcon icon) const;
    // Null image for an index outside SimulatorObject.
    const QImage& simulatorObject(int index) const;
    // Tram aspect 0..8; a null image for any other.
    const QImage& tramAspect(int aspect) const;
    const QImage& simulatorButton(SimulatorButton button) const;

    // The grid's cell size, taken from the blank tile (63 x 33).
    QSize cellSize() const { return blankTile().size(); }

    // Any picture by its catalogue entry.
    const QImage& picture(assets::PictureId id) const { return images_[static_cast<std::size_t>(id)]; }

private:
    // Picture first + index of a run of count pictures; a null image outside it.
    const QImage& member(assets::PictureId first, int index, int count) const;

    std::array<QImage, assets::PictureCount> images_;
    QList<QImage> exchangeFrames_;
};

}  // namespace zenod
