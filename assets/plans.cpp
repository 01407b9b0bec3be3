#include "assets/plans.h"

namespace zenod::assets {

// Both defined in the source generated from assets/plans/ at build time.
extern const EmbeddedFile PlanTable[];
extern const std::size_t PlanTableSize;

std::span<const EmbeddedFile> planPictures()
{
    return {PlanTable, PlanTableSize};
}

}  // namespace zenod::assets
