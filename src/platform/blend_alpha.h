// Kernels that draw a whole image with a constant alpha k by the alpha-blend
// rule (see BlendPixel and BlendPixelOpaque in image.h): the fast versions the
// drawing pass uses, which give the same bits for every input as the
// straightforward per-pixel formula (blend_alpha_reference.h).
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
Rect BlendAlphaImage(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);
// The fast kernel without the vector instructions (what BlendAlphaImage runs
// on a machine without SSE2), kept callable everywhere so it is tested everywhere.
Rect BlendAlphaImagePortable(Image& target, const Image& source, int x, int y, int k, const Rect& clip = kNoClip);

// The implementations of the fast kernel: the best one the processor has, or
// one named (for the tests, which check each against the reference, and the
// benchmarks). A named one the processor lacks runs the portable code.
enum class BlendIsa { kBest, kPortable, kSse2, kAvx2 };
bool BlendIsaAvailable(BlendIsa isa);
Rect BlendAlphaImageWith(BlendIsa isa, Image& target, const Image& source, int x, int y, int k,
                         const Rect& clip = kNoClip);

// The fast kernel of one draw with constant alpha k, row by row, for callers
// that make the source rows themselves (the turned stamps): what
// BlendAlphaImage does to one row, with the reduced alphas floor(k * A / 255)
// tabled once for all the rows.
class ConstantAlphaBlend {
 public:
  explicit ConstantAlphaBlend(int k, BlendIsa isa = BlendIsa::kBest);
  int K() const { return k_; }
  // floor(k * A / 255), A in 0..255.
  std::uint32_t Reduced(std::uint32_t A) const { return alphas_[A & 255u]; }
  // n pixels: `from` (32-bit, or 24-bit when opaqueSource) over `to` (32-bit,
  // or 24-bit when opaqueTarget).
  void Row(Color* to, const Color* from, int n, bool opaqueTarget, bool opaqueSource = false) const;
  // n pixels of a 32-bit source of one colour: source pixel i is
  // (colour & 0xFFFFFF) | alpha[i] << 24.
  void FlatRow(Color* to, const std::uint8_t* alpha, Color colour, int n, bool opaqueTarget) const;

 private:
  int k_ = 0;
  BlendIsa isa_ = BlendIsa::kPortable;
  std::uint8_t alphas_[256] = {};
};

// The exact divisions of the fast kernel, exposed for their exhaustive tests:
// the reciprocal of a blend denominator (509..65025; 0 outside) and its shift,
// and floor(x / 255) in each of the three low 16-bit lanes of a word.
std::uint32_t BlendReciprocal(std::uint32_t den);
int BlendReciprocalShift();
std::uint64_t DivideLanesBy255ForTest(std::uint64_t lanes);

}  // namespace colvaro
