// Kernels that draw a whole image with a constant alpha k by the alpha-blend
// rule (see BlendPixel and BlendPixelOpaque in image.h). Each comes twice: the
// straightforward per-pixel formula, kept as the reference, and the fast
// version the drawing pass uses, which gives the same bits for every input.
#pragma once

#include "platform/image.h"

namespace colvaro {

// Draws `source` with its top-left corner at (x, y) onto `target`, clipped;
// every source alpha A (255 for a 24-bit source) becomes floor(k * A / 255),
// k in 0..255. A 32-bit target gets BlendPixel, a 24-bit one BlendPixelOpaque.
// `source` must not be `target`. Returns the rectangle covered.
Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k);
Rect BlendAlphaImage(Image& target, const Image& source, int x, int y, int k);

}  // namespace colvaro
