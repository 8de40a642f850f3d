// The straightforward constant-alpha image blend: each pixel by BlendPixel or
// BlendPixelOpaque, kept as the reference the fast kernels are checked against.
#pragma once

#include "platform/blend_alpha.h"
#include "platform/image.h"

namespace colvaro {

// What BlendAlphaImage does, pixel by pixel: draws `source` with its top-left
// corner at (x, y) onto `target`, clipped to `clip`; every source alpha A (255
// for a 24-bit source) becomes floor(k * A / 255), k in 0..255. Returns the
// rectangle covered.
Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);

}  // namespace colvaro
