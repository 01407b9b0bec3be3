#pragma once
// The plan of the example project (examples/crossroads.cpp) on the bundled
// picture "crossroads_plan.png": a head on each approach of the junction
// for the directions that have one, turned to face the traffic it governs.

#include <string_view>

#include "model/bytes.h"
#include "simulator/plan_objects.h"

namespace zenod::examples {

inline constexpr std::string_view CrossroadsPlanPicture = "crossroads_plan.png";

// The heads of the example's directions, by direction index: 0 main street
// and 1 side street (vehicles), 2 pedestrians over the main street, 3 over
// the side street, 4 the tram line's TramGroup (4..6), 7 the main street's
// right-turn arrow. A direction whose kind in `kinds` has no head is left
// out (8, the push button, never has one).
PlanObjects buildCrossroadsPlan(const DirectionKinds& kinds);
// Its plan file, naming the picture in ProgramDir's "shem" folder.
Bytes crossroadsPlanFileBytes(const DirectionKinds& kinds);

}  // namespace zenod::examples
