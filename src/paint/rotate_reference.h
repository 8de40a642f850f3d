// The straightforward turn of a brush image, each result pixel sampled on its
// own, kept as the reference the row engine of rotate.h is checked against.
#pragma once

#include "paint/rotate.h"
#include "platform/image.h"

namespace colvaro {

// The turn of rotate.h computed pixel by pixel over the whole square.
bool RotateImageReference(const Image& source, float angle, Image& out);

}  // namespace colvaro
