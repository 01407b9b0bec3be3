#include "crossroads_plan.h"

#include <array>
#include <string>

#include "simulator/plan_file.h"

namespace zenod::examples {
namespace {

// The numbers of the picture (assets/generator/plan.cpp): the main street
// runs east-west between y 185 and 315 with the tram line between 230 and
// 270, the side street north-south between x 210 and 290; the crossings
// lie west and east of the junction (x 165, 305) and north and south of it
// (y 140, 330). A head's face points up at angle 0, so a head turned -90
// faces the traffic coming from the west.
struct Placement {
    int direction;  // index
    int x, y;       // the head's top-left corner
    int angle;
    int labelX, labelY;
};

enum Approach : int { FacingNorth = 0, FacingEast = 90, FacingSouth = 180, FacingWest = -90 };

constexpr std::array<Placement, 12> Placements{{
    // Vehicles: the head on the right-hand corner of each approach.
    {0, 100, 322, FacingWest, 55, 337},    // main street eastbound, from the west
    {0, 350, 128, FacingEast, 405, 143},   // main street westbound, from the east
    {1, 150, 78, FacingNorth, 105, 93},    // side street southbound, from the north
    {1, 300, 372, FacingSouth, 355, 387},  // side street northbound, from the south
    // The right-turn arrow beside each main-street head.
    {7, 100, 377, FacingWest, 55, 392},
    {7, 350, 73, FacingEast, 405, 88},
    // Pedestrians: over the main street at the far ends of both crossings,
    // over the side street likewise.
    {2, 150, 322, FacingNorth, 155, 377},
    {2, 300, 128, FacingSouth, 305, 105},
    {3, 148, 131, FacingEast, 103, 146},
    {3, 300, 320, FacingWest, 355, 335},
    // The tram line, over its bed before each crossing.
    {4, 100, 225, FacingWest, 45, 240},
    {4, 350, 225, FacingEast, 405, 240},
}};

}  // namespace

PlanObjects buildCrossroadsPlan(const DirectionKinds& kinds)
{
    PlanObjects plan;
    plan.setPlanPicturePath(std::string(PlanPictureFolder) + "\\" + std::string(CrossroadsPlanPicture));
    for (const Placement& place : Placements) {
        const std::optional<std::int32_t> head = plan.mountHead(kinds, place.direction, place.x, place.y);
        if (!head)
            continue;
        plan.rotateObject(*head, place.angle);
        // The label is the object mounted right after its head.
        plan.setObjectPosition(plan.objects().back().id, place.labelX, place.labelY);
    }
    plan.refreshHeadPictures(true);
    return plan;
}

Bytes crossroadsPlanFileBytes(const DirectionKinds& kinds)
{
    return planFileBytes(buildCrossroadsPlan(kinds));
}

}  // namespace zenod::examples
