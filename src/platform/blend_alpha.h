// Kernels that draw a whole image with a constant alpha k by the alpha-blend
// rule (see BlendPixel and BlendPixelOpaque in image.h). Each comes twice: the
// straightforward per-pixel formula, kept as the reference, and the fast
// version the drawing pass uses, which gives the same bits for every input.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// Draws `source` with its top-left corner at (x, y) onto `target`, clipped;
// every source alpha A (255 for a 24-bit source) becomes floor(k * A / 255),
// k in 0..255. A 32-bit target gets BlendPixel, a 24-bit one BlendPixelOpaque.
// `source` must not be `target`. Returns the rectangle covered.
// Only pixels inside `clip` are drawn.
constexpr Rect kNoClip{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);
Rect BlendAlphaImage(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);
// The fast kernel without the vector instructions (what BlendAlphaImage runs
// on a machine without SSE2), kept callable everywhere so it is tested everywhere.
Rect BlendAlphaImagePortable(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);

// The exact divisions of the fast kernel, exposed for their exhaustive tests:
// the reciprocal of a blend denominator (509..65025; 0 outside) and its shift,
// and floor(x / 255) in each of the three low 16-bit lanes of a word.
std::uint32_t BlendReciprocal(std::uint32_t den);
int BlendReciprocalShift();
std::uint64_t DivideLanesBy255ForTest(std::uint64_t lanes);

}  // namespace colvaro
