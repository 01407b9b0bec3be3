#include "plan_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zenod {
namespace {

constexpr float GrowFactor = 1.1f;

struct KindLook {
    int kind;
    HeadLook look;
};
constexpr std::array<KindLook, 6> HeadLooks{{
    {KindTransport, {HeadVehicleDark, "Т"}},
    {KindPedestrian, {HeadPedestrianDark, "П"}},
    {KindSectionRed, {HeadSectionDark, "СК"}},
    {KindSectionYellow, {HeadSectionDark, "СЖ"}},
    {KindSectionGreen, {HeadSectionDark, "СЗ"}},
    {KindTramLeft, {HeadTramAspect0, "Р"}},
}};

// Pictures by kind and SignalCode 0..7: -1 no entry; the second column is
// the dark picture a flashing signal alternates with (-1: steady).
struct SignalPicture {
    int lit = -1;
    int dark = -1;
};
using SignalPictures = std::array<SignalPicture, 8>;
constexpr SignalPicture steady(int picture) { return {picture, -1}; }
constexpr SignalPicture flashing(int lit, int dark) { return {lit, dark}; }
constexpr SignalPicture none{};

constexpr SignalPictures VehiclePictures{
    none,
    steady(HeadVehicleRed),
    steady(HeadVehicleYellow),
    steady(HeadVehicleGreen),
    flashing(HeadVehicleYellow, HeadVehicleDark),
    flashing(HeadVehicleGreen, HeadVehicleDark),
    steady(HeadVehicleRedYellow),
    steady(HeadVehicleDark),
};
constexpr SignalPictures PedestrianPictures{
    none, steady(HeadPedestrianRed), none, steady(HeadPedestrianGreen), none,
    flashing(HeadPedestrianGreen, HeadPedestrianDark), none, steady(HeadPedestrianDark),
};
constexpr SignalPictures SectionRedPictures{
    none, steady(HeadSectionRed), none, none, none, none, none, steady(HeadSectionDark),
};
constexpr SignalPictures SectionYellowPictures{
    none, none, steady(HeadSectionYellow), none, flashing(HeadSectionYellow, HeadSectionDark), none, none,
    steady(HeadSectionDark),
};
constexpr SignalPictures SectionGreenPictures{
    none, none, none, steady(HeadSectionGreen), none, flashing(HeadSectionGreen, HeadSectionDark), none,
    steady(HeadSectionDark),
};

const SignalPictures* signalPictures(int kind)
{
    switch (kind) {
    case KindTransport: return &VehiclePictures;
    case KindPedestrian: return &PedestrianPictures;
    case KindSectionRed: return &SectionRedPictures;
    case KindSectionYellow: return &SectionYellowPictures;
    case KindSectionGreen: return &SectionGreenPictures;
    default: return nullptr;
    }
}

}  // namespace

int roundShownSide(float side)
{
    if (!(side > 0))  // NaN too
        return 0;
    if (side >= static_cast<float>(MaxShownSide))
        return MaxShownSide;
    const float below = std::floor(side);
    const float rest = side - below;
    int rounded = static_cast<int>(below);
    if (rest > 0.5f || (rest == 0.5f && rounded % 2 != 0))
        ++rounded;
    return rounded;
}

int PlanObject::shownWidth() const { return roundShownSide(width); }
int PlanObject::shownHeight() const { return roundShownSide(height); }

std::optional<HeadLook> headLook(int kind)
{
    for (const KindLook& entry : HeadLooks)
        if (entry.kind == kind)
            return entry.look;
    return std::nullopt;
}

std::vector<int> mountableDirections(const DirectionKinds& kinds)
{
    std::vector<int> directions;
    for (int i = 0; i < DirectionCount; ++i) {
        const int kind = kinds[static_cast<std::size_t>(i)];
        if (kind == KindNone)
            break;
        if (headLook(kind))
            directions.push_back(i);
    }
    return directions;
}

int headDirectionFor(const DirectionKinds& kinds, int d)
{
    const auto kindAt = [&](int i) { return i >= 0 && i < DirectionCount ? int{kinds[static_cast<std::size_t>(i)]} : -1; };
    if (kindAt(d) == KindTramStraight && kindAt(d - 1) == KindTramLeft)
        return d - 1;
    if (kindAt(d) == KindTramRight && kindAt(d - 1) == KindTramStraight && kindAt(d - 2) == KindTramLeft)
        return d - 2;
    return d;
}

std::string labelText(const DirectionKinds& kinds, int d)
{
    if (d < 0 || d >= DirectionCount)
        return {};
    const int kind = kinds[static_cast<std::size_t>(d)];
    const std::optional<HeadLook> look = headLook(kind);
    if (!look)
        return {};
    std::string text = directionLabel(kinds, d);
    if (kind == KindTramLeft)
        text += "-" + directionLabel(kinds, d + 2);
    return text + look->suffix;
}

std::optional<int> headPictureFor(int kind, int state, int flashPhase)
{
    if (kind == KindTramLeft) {
        if (state >= 0 && state < TramAspectCount)
            return HeadTramAspect0 + state;
        return std::nullopt;
    }
    const SignalPictures* table = signalPictures(kind);
    if (!table || state < 0 || state >= static_cast<int>(table->size()))
        return std::nullopt;
    const SignalPicture& entry = (*table)[static_cast<std::size_t>(state)];
    if (entry.lit < 0)
        return std::nullopt;
    return entry.dark >= 0 && flashPhase != 1 ? entry.dark : entry.lit;
}

PlanObjects::PlanObjects()
{
    createObject(PlanObjectId, PlanAreaSize, PlanAreaSize);
    createObject(CursorObjectId, 1, 1);
    setObjectIntensity(CursorObjectId, 0);
}

const PlanObject* PlanObjects::find(std::int32_t id) const
{
    const auto it = std::find_if(objects_.begin(), objects_.end(), [id](const PlanObject& o) { return o.id == id; });
    return it == objects_.end() ? nullptr : &*it;
}

PlanObject* PlanObjects::findMutable(std::int32_t id)
{
    return const_cast<PlanObject*>(find(id));
}

void PlanObjects::setObjectPosition(std::int32_t id, std::int32_t x, std::int32_t y)
{
    if (PlanObject* o = findMutable(id)) {
        o->x = x;
        o->y = y;
    }
}

void PlanObjects::setObjectIntensity(std::int32_t id, std::int32_t value)
{
    if (PlanObject* o = findMutable(id))
        o->intensity = value;
}

void PlanObjects::setObjectKeyColour(std::int32_t id, std::uint32_t colour)
{
    if (PlanObject* o = findMutable(id))
        o->keyColour = colour;
}

void PlanObjects::setObjectDirection(std::int32_t id, std::uint8_t n)
{
    if (PlanObject* o = findMutable(id))
        o->direction = n;
}

std::uint8_t PlanObjects::objectDirection(std::int32_t id) const
{
    const PlanObject* o = find(id);
    return o ? o->direction : 255;
}

int PlanObjects::objectRole(std::int32_t id) const
{
    const PlanObject* o = find(id);
    if (!o)
        return -1;
    return o->parent == 0 ? 1 : 2;
}

void PlanObjects::scaleObject(std::int32_t id, int percent)
{
    if (PlanObject* o = findMutable(id)) {
        o->width = static_cast<float>(o->baseWidth) * static_cast<float>(percent) / 100.0f;
        o->height = static_cast<float>(o->baseHeight) * static_cast<float>(percent) / 100.0f;
    }
}

void PlanObjects::growObject(std::int32_t id)
{
    if (PlanObject* o = findMutable(id)) {
        o->width *= GrowFactor;
        o->height *= GrowFactor;
    }
}

void PlanObjects::shrinkObject(std::int32_t id)
{
    if (PlanObject* o = findMutable(id)) {
        o->width /= GrowFactor;
        o->height /= GrowFactor;
    }
}

void PlanObjects::raiseObject(std::int32_t id)
{
    const auto it = std::find_if(objects_.begin(), objects_.end(), [id](const PlanObject& o) { return o.id == id; });
    if (it != objects_.end())
        std::rotate(it, it + 1, objects_.end());
}

void PlanObjects::releasePicture(std::int32_t id)
{
    if (PlanObject* o = findMutable(id))
        o->picture = {PictureSource::None, 0};
}

void PlanObjects::showPicture(PlanObject& object, ObjectPicture picture)
{
    if (picture.source == PictureSource::None)
        return;
    object.surface.content = picture;
    object.surface.tinted = false;
    object.picture = picture;
}

void PlanObjects::setObjectPicture(std::int32_t id, ObjectPicture picture)
{
    if (PlanObject* o = findMutable(id))
        showPicture(*o, picture);
}

std::int32_t PlanObjects::nextFreeId() const
{
    std::array<bool, HighestObjectId + 1> taken{};
    for (const PlanObject& o : objects_)
        if (o.id >= 1 && o.id <= HighestObjectId)
            taken[static_cast<std::size_t>(o.id)] = true;
    for (std::int32_t id = 1; id <= HighestObjectId; ++id)
        if (!taken[static_cast<std::size_t>(id)])
            return id;
    return 0;
}

void PlanObjects::createObject(std::int32_t id, int w, int h)
{
    PlanObject o;
    o.id = id;
    o.width = static_cast<float>(w);
    o.height = static_cast<float>(h);
    o.baseWidth = w;
    o.baseHeight = h;
    objects_.push_back(std::move(o));
}

void PlanObjects::createLabel(std::int32_t id, std::int32_t parent, int w, int h, std::string text)
{
    createObject(id, w, h);
    PlanObject& label = objects_.back();
    label.parent = parent;
    label.text = std::move(text);
    showPicture(label, {PictureSource::Label, 0});
}

void PlanObjects::deleteObject(std::int32_t id)
{
    const auto it = std::find_if(objects_.begin(), objects_.end(), [id](const PlanObject& o) { return o.id == id; });
    if (it != objects_.end())
        objects_.erase(it);
}

void PlanObjects::deleteAllObjects()
{
    objects_.clear();
    lastHover_ = NoObject;
}

void PlanObjects::rotateObject(std::int32_t id, std::int32_t delta)
{
    if (PlanObject* o = findMutable(id))
        o->angle = static_cast<std::int32_t>((std::int64_t{o->angle} + delta) % 360);
}

void PlanObjects::highlightObject(std::int32_t id)
{
    PlanObject* o = findMutable(id);
    if (!o || o->highlighted)
        return;
    o->surface.tinted = true;
    o->highlighted = 1;
}

void PlanObjects::clearHighlights()
{
    for (PlanObject& o : objects_)
        if (o.highlighted) {
            o.highlighted = 0;
            showPicture(o, o.picture);
        }
}

void PlanObjects::endHover()
{
    clearHighlights();
    lastHover_ = NoObject;
}

std::int32_t PlanObjects::hitTest() const
{
    const PlanObject* cursor = find(CursorObjectId);
    if (!cursor)
        return NoObject;
    const std::int64_t cx = cursor->x, cy = cursor->y;
    std::int32_t hit = NoObject;
    for (const PlanObject& o : objects_) {
        if (o.id == CursorObjectId || o.id == PlanObjectId)
            continue;
        const std::int64_t x = o.x, y = o.y;
        if (x <= cx && cx < x + o.shownWidth() && y <= cy && cy < y + o.shownHeight())
            hit = o.id;
    }
    return hit;
}

void PlanObjects::hoverUpdate()
{
    const std::int32_t h = hitTest();
    if (h != lastHover_) {
        clearHighlights();
        highlightObject(h);
    }
    lastHover_ = h;
    if (h == NoObject)
        return;
    for (PlanObject& o : objects_)
        if (o.parent == h && !o.highlighted) {
            o.surface.tinted = true;
            o.highlighted = 1;
        }
}

void PlanObjects::dragHighlighted(std::int32_t mx, std::int32_t my)
{
    const std::int64_t dx = std::int64_t{mx} - lastX_, dy = std::int64_t{my} - lastY_;
    for (PlanObject& o : objects_)
        if (o.highlighted) {
            o.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.x + dx, INT32_MIN, INT32_MAX));
            o.y = static_cast<std::int32_t>(std::clamp<std::int64_t>(o.y + dy, INT32_MIN, INT32_MAX));
        }
    trackMouse(mx, my);
}

void PlanObjects::trackMouse(std::int32_t mx, std::int32_t my)
{
    lastX_ = mx;
    lastY_ = my;
}

void PlanObjects::setDirectionState(std::uint8_t direction, std::uint8_t kind, std::uint8_t state)
{
    for (PlanObject& o : objects_)
        if (o.direction == direction) {
            o.kind = kind;
            o.state = state;
        }
}

void PlanObjects::refreshHeadPictures(bool stopped)
{
    flashPhase_ = 1 - flashPhase_;
    for (PlanObject& o : objects_) {
        if (o.kind < 1 || o.kind > 9)
            continue;
        const int state = stopped ? (o.kind == KindTramLeft ? 0 : SignalDark) : o.state;
        if (const std::optional<int> picture = headPictureFor(o.kind, state, flashPhase_))
            showPicture(o, ObjectPicture::ofHead(*picture));
    }
}

std::optional<std::int32_t> PlanObjects::mountHead(const DirectionKinds& kinds, int i, std::int32_t x,
                                                   std::int32_t y)
{
    if (i < 0 || i >= DirectionCount)
        return std::nullopt;
    const int kind = kinds[static_cast<std::size_t>(i)];
    const std::optional<HeadLook> look = headLook(kind);
    const std::int32_t head = nextFreeId();
    // The label takes the next free id after the head's.
    if (!look || head == 0 || head >= CursorObjectId)
        return std::nullopt;
    createObject(head, HeadSide, HeadSide);
    const std::int32_t label = nextFreeId();
    if (label == 0 || label >= CursorObjectId) {
        deleteObject(head);
        return std::nullopt;
    }
    setObjectPicture(head, ObjectPicture::ofHead(look->firstPicture));
    setObjectKeyColour(head, WhiteKeyColour);
    setObjectDirection(head, static_cast<std::uint8_t>(i + 1));
    createLabel(label, head, LabelWidth, LabelHeight, labelText(kinds, i));
    setObjectKeyColour(label, WhiteKeyColour);
    setObjectPosition(head, x, y);
    setObjectPosition(label, static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + LabelOffsetX, INT32_MAX)),
                      y);
    return head;
}

void PlanObjects::unmountHead(std::int32_t id)
{
    // Every head, the plan and the cursor have parent 0: id 0 would take
    // them all, and the plan and the cursor are never unmounted.
    if (id <= 0 || id == PlanObjectId || id == CursorObjectId)
        return;
    for (;;) {
        const auto it =
            std::find_if(objects_.begin(), objects_.end(), [id](const PlanObject& o) { return o.parent == id; });
        if (it == objects_.end())
            break;
        objects_.erase(it);
    }
    deleteObject(id);
}

std::vector<int> PlanObjects::directionsWithoutHead(const DirectionKinds& kinds) const
{
    std::vector<int> missing;
    for (const int i : mountableDirections(kinds)) {
        const bool mounted = std::any_of(objects_.begin(), objects_.end(),
                                         [i](const PlanObject& o) { return o.isHead() && o.direction == i + 1; });
        if (!mounted)
            missing.push_back(i);
    }
    return missing;
}

std::vector<std::int32_t> PlanObjects::placeMissingHeads(const DirectionKinds& kinds)
{
    constexpr int PlaceCount = PlacedHeadsPerRow * PlacedHeadsRows;
    const auto placeAt = [](int place) {
        return std::pair{PlacedHeadsLeft + place % PlacedHeadsPerRow * PlacedHeadsPitchX,
                         PlacedHeadsTop + place / PlacedHeadsPerRow * PlacedHeadsPitchY};
    };
    // A place is covered when a head or a label, as shown, reaches into it.
    const auto covered = [this](int x, int y) {
        return std::any_of(objects_.begin(), objects_.end(), [x, y](const PlanObject& o) {
            if (!o.isHead() && !o.isLabel())
                return false;
            const std::int64_t left = o.x, top = o.y;
            return left < x + PlacedHeadWidth && x < left + o.shownWidth() && top < y + HeadSide &&
                   y < top + o.shownHeight();
        });
    };
    std::vector<std::int32_t> placed;
    int next = 0;  // the next place to try; from PlaceCount on, places are reused
    for (const int i : directionsWithoutHead(kinds)) {
        while (next < PlaceCount && covered(placeAt(next).first, placeAt(next).second))
            ++next;
        const auto [x, y] = placeAt(next % PlaceCount);
        ++next;
        const std::optional<std::int32_t> head = mountHead(kinds, i, x, y);
        if (!head)
            break;  // no ids left
        placed.push_back(*head);
    }
    return placed;
}

bool PlanObjects::isBlank() const
{
    const PlanObject* plan = find(PlanObjectId);
    // What the plan shows: a picture that failed to load leaves the last one shown.
    const bool picture = plan && plan->surface.content.source == PictureSource::PlanPicture;
    return !picture && std::none_of(objects_.begin(), objects_.end(), [](const PlanObject& o) { return o.isHead(); });
}

void PlanObjects::setPlanPicture(const std::filesystem::path& path, bool loaded)
{
    planPicturePath_ = path;
    releasePicture(PlanObjectId);
    if (loaded)
        setObjectPicture(PlanObjectId, {PictureSource::PlanPicture, 0});
}

}  // namespace zenod
