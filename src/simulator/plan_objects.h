#pragma once
// The plan of the simulator: the plan picture, the cursor and the signal
// heads with their labels that the user places on it, in one ordered list
// (PlanObjects). Each head stands for one direction (or one TramGroup) and
// shows that direction's signal as a head picture; the list order is the
// drawing order and decides hit tests. Plain C++: what a surface shows is
// kept as plain data (ObjectPicture, size, angle, key colour, intensity,
// highlight) and the Qt layer (plan_view.h) draws it.
//
// The simulator window:
//   open:    PlanObjects plan;                       // the plan and the cursor
//            restorePlan(plan, bytes, kinds, dir);   // plan_file.h
//            plan.raiseObject(CursorObjectId); plan.refreshHeadPictures(true);
//   mouse:   plan.setObjectPosition(CursorObjectId, x, y); then hoverUpdate(),
//            dragHighlighted(x, y) or trackMouse(x, y), hitTest(), the wheel
//   engine:  setDirectionState(direction, kind, state); refreshHeadPictures(false)
//   frame:   drawPlan (plan_view.h)
//   close:   planFileBytes(plan) (plan_file.h) into the plan file

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zenod {

inline constexpr std::int32_t PlanObjectId = 1000;   // the plan picture, always first
inline constexpr std::int32_t CursorObjectId = 999;  // the invisible 1 x 1 object under the mouse
inline constexpr std::int32_t NoObject = -1;         // what hitTest gives over empty space
inline constexpr std::int32_t HighestObjectId = 1000;

inline constexpr int PlanAreaSize = 500;  // the drawing area and the plan picture, pixels
inline constexpr int HeadSide = 50;
inline constexpr int LabelWidth = 40;
inline constexpr int LabelHeight = 20;
inline constexpr int LabelOffsetX = 55;      // a label stands this far right of its head
inline constexpr int LabelFontPoints = LabelHeight / 2;

// A displayed side is never larger than this many pixels, however often an
// object is grown or whatever size a plan file brings.
inline constexpr int MaxShownSide = 4000;

// The key colour as stored: the bytes red, green, blue, 0 of a little-endian
// 32-bit number. White stands for transparent on every object.
inline constexpr std::uint32_t WhiteKeyColour = 0x00FFFFFF;
inline constexpr int FullIntensity = 255;

// The heads' pictures, in the order of the simulator's picture set
// (SimulatorObject in views/pictures/pictures.h).
enum HeadPicture : int {
    HeadVehicleDark, HeadVehicleRed, HeadVehicleYellow, HeadVehicleGreen, HeadVehicleRedYellow,
    HeadPedestrianDark, HeadPedestrianRed, HeadPedestrianGreen,
    HeadSectionDark, HeadSectionRed, HeadSectionYellow, HeadSectionGreen,
    HeadTramAspect0,  // HeadTramAspect0 + n is tram aspect n, 0..8
    HeadPictureCount = HeadTramAspect0 + 9
};
inline constexpr int TramAspectCount = 9;

// What a picture handle names.
enum class PictureSource : std::uint8_t {
    None,         // no picture (the plan's, once released)
    BlankTile,    // the shared blank tile every new object starts with
    Head,         // a shared head picture: ObjectPicture::head
    Label,        // the label's own picture: its text in black on white
    PlanPicture,  // the plan picture last loaded
};

struct ObjectPicture {
    PictureSource source = PictureSource::BlankTile;
    int head = 0;  // a HeadPicture when source is Head, else 0

    static ObjectPicture ofHead(int head) { return {PictureSource::Head, head}; }
    bool operator==(const ObjectPicture&) const = default;
};

// The object's drawable surface: what has been drawn into it and whether
// the blue highlight box lies over it (the key colour is then not applied,
// so the whole box shows tinted).
struct Surface {
    ObjectPicture content{PictureSource::None, 0};  // None: nothing drawn yet (drawn as nothing)
    bool tinted = false;

    bool operator==(const Surface&) const = default;
};

struct PlanObject {
    std::int32_t id = 0;
    std::int32_t parent = 0;  // a label's head; 0 for every other object
    Surface surface;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float width = 0;  // displayed size (the zoom)
    float height = 0;
    std::int32_t baseWidth = 0;
    std::int32_t baseHeight = 0;
    std::int32_t angle = 0;  // degrees clockwise, -359 .. 359
    std::uint32_t keyColour = WhiteKeyColour;
    std::int32_t intensity = FullIntensity;
    std::uint8_t highlighted = 0;
    ObjectPicture picture;  // the picture last drawn into the surface
    std::uint32_t reserved = 0;
    std::uint8_t direction = 0;  // a head's direction 1..63; 0 otherwise
    std::uint8_t kind = 0;       // a head's DirectionKind as last reported
    std::uint8_t state = 0;      // a head's SignalCode or tram aspect as last reported
    std::string text;            // a label's text, UTF-8; empty otherwise

    // The displayed size in whole pixels: rounded to the nearest, ties to
    // even, within 0 .. MaxShownSide (a size that is not a number shows as 0).
    int shownWidth() const;
    int shownHeight() const;
    bool isHead() const { return direction != 0; }
    bool isLabel() const { return parent != 0; }
};

// A float size to whole pixels: nearest, ties to even, kept within
// 0 .. MaxShownSide; NaN gives 0.
int roundShownSide(float side);

using DirectionKinds = std::array<std::uint8_t, DirectionCount>;

// The look of a head of one DirectionKind when mounted or loaded.
struct HeadLook {
    int firstPicture;    // a HeadPicture
    const char* suffix;  // of the label, UTF-8
};
// Kinds 1, 2, 4, 5, 6 and 7 (a TramGroup's first direction); none for
// any other kind, which cannot be mounted.
std::optional<HeadLook> headLook(int kind);
// A head's label text for direction index d: the direction as the
// direction table labels it and the suffix; for a TramGroup the range of
// its rows ("5.1-7.1"). Empty for kinds that cannot be mounted.
std::string labelText(const DirectionKinds& kinds, int d);

// The directions a head can be mounted for, as indices 0..62: from the
// first direction up to the first empty row, those whose kind has a head
// look (a TramGroup by its first direction).
std::vector<int> mountableDirections(const DirectionKinds& kinds);
// The direction (index) whose head shows direction index d: a TramGroup's
// straight and right rows are shown by the head of its first row; any other
// direction by its own.
int headDirectionFor(const DirectionKinds& kinds, int d);

// Where "Расставить светофоры" puts the heads: places of a head with its
// label, in rows along the top of the drawing area, left to right, inside
// the frame in which the mouse can take hold of them.
inline constexpr int PlacedHeadsLeft = 10;
inline constexpr int PlacedHeadsTop = 10;
inline constexpr int PlacedHeadWidth = LabelOffsetX + LabelWidth;  // a head and its label
inline constexpr int PlacedHeadsPitchX = PlacedHeadWidth + 1;
inline constexpr int PlacedHeadsPitchY = HeadSide + 5;
inline constexpr int PlacedHeadsPerRow = 5;
inline constexpr int PlacedHeadsRows = 8;

// The picture a head shows for its kind and state in a flash phase, as a
// HeadPicture; nothing when the table has no entry (the head keeps its
// picture). Kind 7 takes a tram aspect 0..8 as its state.
std::optional<int> headPictureFor(int kind, int state, int flashPhase);

class PlanObjects {
public:
    // The plan object (1000, 500 x 500) and the cursor (999, 1 x 1,
    // intensity 0), in that order.
    PlanObjects();

    std::span<const PlanObject> objects() const { return objects_; }
    // The object with this id; null when there is none.
    const PlanObject* find(std::int32_t id) const;

    // Mechanical operations on one object; each does nothing when there is
    // no object of that id.
    void setObjectPosition(std::int32_t id, std::int32_t x, std::int32_t y);
    void setObjectIntensity(std::int32_t id, std::int32_t value);
    void setObjectKeyColour(std::int32_t id, std::uint32_t colour);
    void setObjectDirection(std::int32_t id, std::uint8_t n);
    // 255 when there is no such object.
    std::uint8_t objectDirection(std::int32_t id) const;
    // 1 for heads, the plan and the cursor (parent 0), 2 for a label, -1 when
    // there is no such object.
    int objectRole(std::int32_t id) const;
    void scaleObject(std::int32_t id, int percent);
    void growObject(std::int32_t id);
    void shrinkObject(std::int32_t id);
    void raiseObject(std::int32_t id);
    void releasePicture(std::int32_t id);
    // Draws the picture into the surface (the tint goes); None changes nothing.
    void setObjectPicture(std::int32_t id, ObjectPicture picture);

    // The lowest id 1..1000 no object holds; 0 when all are taken.
    std::int32_t nextFreeId() const;
    // Appends an object with a w x h surface and the standard values.
    void createObject(std::int32_t id, int w, int h);
    // Appends a label of its head `parent` showing `text` (UTF-8).
    void createLabel(std::int32_t id, std::int32_t parent, int w, int h, std::string text);
    void deleteObject(std::int32_t id);
    void deleteAllObjects();
    // Turns by delta degrees; angle keeps the remainder of division by 360
    // with the sign of the sum.
    void rotateObject(std::int32_t id, std::int32_t delta);
    void highlightObject(std::int32_t id);
    void clearHighlights();

    // The id of the last object (plan and cursor aside) whose displayed box
    // holds the cursor object's position; NoObject when none does.
    std::int32_t hitTest() const;
    // Highlights the object under the cursor and its labels.
    void hoverUpdate();
    // The mouse no longer hovers (the simulation runs): no highlight, and the
    // next hoverUpdate highlights whatever is then under the cursor.
    void endHover();
    // Moves every highlighted object by the mouse's way since the last
    // position, then keeps (mx, my) as the last position.
    void dragHighlighted(std::int32_t mx, std::int32_t my);
    // The last position, kept in every pass that does not drag.
    void trackMouse(std::int32_t mx, std::int32_t my);

    // The engine's report for one direction; pictures change at the next
    // refreshHeadPictures.
    void setDirectionState(std::uint8_t direction, std::uint8_t kind, std::uint8_t state);
    // Toggles FlashPhase and gives every head its picture; stopped: dark.
    void refreshHeadPictures(bool stopped);
    int flashPhase() const { return flashPhase_; }

    // Puts a head of direction index i (0..62) with its label at (x, y) and
    // returns the head's id; nothing (and no change) when the direction's
    // kind cannot be mounted, i is outside the table, or there are no two
    // free ids left.
    std::optional<std::int32_t> mountHead(const DirectionKinds& kinds, int i, std::int32_t x, std::int32_t y);
    // Removes the head and its labels.
    void unmountHead(std::int32_t id);
    // "Расставить светофоры": a head for every mountable direction that has
    // none, in direction order, each on the first place along the top that
    // no head or label covers (when every place is covered, on the places
    // again from the first). Returns the new heads' ids; none when every
    // direction has its head.
    std::vector<std::int32_t> placeMissingHeads(const DirectionKinds& kinds);
    // The mountable directions that have no head yet.
    std::vector<int> directionsWithoutHead(const DirectionKinds& kinds) const;
    // True while there is nothing to see on the plan: no plan picture shown
    // and no head mounted.
    bool isBlank() const;

    // The plan picture: its path is remembered for the plan file; when it
    // was loaded the plan object shows it, else the plan keeps showing what
    // it showed, its picture released.
    void setPlanPicture(const std::filesystem::path& path, bool loaded);
    // Only the path, for the plan file (a picture that is missing keeps its name).
    void setPlanPicturePath(const std::filesystem::path& path) { planPicturePath_ = path; }
    const std::filesystem::path& planPicturePath() const { return planPicturePath_; }

private:
    PlanObject* findMutable(std::int32_t id);
    void showPicture(PlanObject& object, ObjectPicture picture);

    std::vector<PlanObject> objects_;
    int flashPhase_ = 0;
    std::int32_t lastHover_ = NoObject;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    std::filesystem::path planPicturePath_;
};

}  // namespace zenod
