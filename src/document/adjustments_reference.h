// The colour adjustments done the straightforward way, each pixel from its
// formula: the twin ApplyAdjustment is checked against bit for bit.
#pragma once

#include "document/adjustments.h"
#include "platform/image.h"

namespace colvaro {

// The bits ApplyAdjustment gives, computed plainly. `in` and `out` must be different images.
void ApplyAdjustmentReference(const Adjustment& adjustment, const Image& in, Image& out);

}  // namespace colvaro
