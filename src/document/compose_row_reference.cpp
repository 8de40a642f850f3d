// The canvas row kernel's formula, pixel by pixel.
#include "document/compose_row_reference.h"

#include "document/compose_row.h"

namespace colvaro {

Color ComposePixelReference(Color layer, Color canvas, std::uint32_t k) {
  return BlendPixelOpaque(layer, EffectiveAlpha(k, Alpha(layer)), canvas);
}

void ComposeRowReference(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k) {
  for (int i = 0; i < n; ++i) out[i] = ComposePixelReference(layer[i], under[i], k);
}

}  // namespace colvaro
