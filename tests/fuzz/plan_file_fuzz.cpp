// Any bytes given to the plan file reader: it must neither crash nor read
// out of bounds; what it reads must be written back to the same records,
// and restoring it into a plan must give a plan that survives its own
// write and a second restore unchanged.

#include <cstdint>
#include <cstdlib>

#include "simulator/plan_file.h"

namespace {

// Every kind, the TramGroup with its two rows and some kinds no head has.
zenod::DirectionKinds mixedKinds()
{
    zenod::DirectionKinds kinds{};
    for (std::size_t d = 0; d < kinds.size(); ++d)
        kinds[d] = static_cast<std::uint8_t>(d % 14);
    return kinds;
}

bool samePlans(const zenod::PlanObjects& a, const zenod::PlanObjects& b)
{
    if (a.objects().size() != b.objects().size() || a.planPicturePath() != b.planPicturePath())
        return false;
    for (std::size_t k = 0; k < a.objects().size(); ++k) {
        const zenod::PlanObject& p = a.objects()[k];
        const zenod::PlanObject& q = b.objects()[k];
        if (p.id != q.id || p.parent != q.parent || p.x != q.x || p.y != q.y || p.angle != q.angle ||
            p.direction != q.direction || p.text != q.text || !(p.picture == q.picture) ||
            p.shownWidth() != q.shownWidth() || p.shownHeight() != q.shownHeight())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const zenod::DirectionKinds kinds = mixedKinds();
    const zenod::ByteView input(data, size);
    const zenod::PlanFileReading reading = zenod::parsePlanFile(input);
    const zenod::Bytes written = zenod::serializePlanFile(reading.contents);
    const zenod::PlanFileReading again = zenod::parsePlanFile(written);
    if (again.damage.pathLineUnended || again.damage.recordCutShort ||
        again.contents.records.size() != reading.contents.records.size() ||
        zenod::serializePlanFile(again.contents) != written)
        std::abort();

    zenod::PlanObjects plan;
    zenod::restorePlan(plan, reading.contents, kinds, "/program");
    plan.raiseObject(zenod::CursorObjectId);
    plan.refreshHeadPictures(true);
    zenod::PlanObjects restored;
    zenod::restorePlan(restored, zenod::planFileBytes(plan), kinds, "/program");
    restored.raiseObject(zenod::CursorObjectId);
    restored.refreshHeadPictures(true);
    if (!samePlans(plan, restored))
        std::abort();
    return 0;
}
