/*
 * Cuts a selection's bounds out of a layer, or out of the composed stack by the same routine, with
 * coverage scaled into alpha; failure shows as an empty image.
 */
#include "document/selection_copy.h"

#include <algorithm>

#include "document/canvas_stack.h"

namespace colvaro {

Image SelectedPixels(const Image& layer, const Selection& s) {
  Image out;
  if (s.Width() != layer.width || s.Height() != layer.height) return out;
  const Rect b = s.Bounds();
  if (b.Empty() || !MakeImage(out, b.w, b.h, 32)) return out;
  for (int y = 0; y < b.h; ++y) {
    const Color* from = layer.Row(b.y + y) + b.x;
    const std::uint8_t* cover = s.Row(b.y + y) + b.x;
    Color* to = out.Row(y);
    for (int x = 0; x < b.w; ++x) {
      const unsigned alpha = (from[x] >> 24) * cover[x];
      // Adding 127 rounds to nearest: alpha 128 at coverage 128 gives 16511 / 255 = 64. The colour
      // bits pass through unscaled.
      to[x] = (from[x] & 0xFFFFFFu) | (((alpha + 127u) / 255u) << 24);
    }
  }
  return out;
}

Image MergedPixels(const Document& doc, const Selection* s) {
  // The stack as the canvas and the exports compose it, from transparent.
  Image merged;
  ComposeStackImage(MakeStackPlan(doc.layers), LayerVectorPixels(doc.layers), {0, 0, doc.width, doc.height}, 0u,
                    merged);
  if (merged.pixels.empty() || s == nullptr) return merged;
  return SelectedPixels(merged, *s);
}

}  // namespace colvaro
