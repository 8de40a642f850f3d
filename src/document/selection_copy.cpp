#include "document/selection_copy.h"

#include <algorithm>

#include "document/blend_modes.h"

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
      to[x] = (from[x] & 0xFFFFFFu) | (((alpha + 127u) / 255u) << 24);
    }
  }
  return out;
}

Image MergedPixels(const Document& doc, const Selection* s) {
  Image merged;
  if (!MakeImage(merged, doc.width, doc.height, 32)) return {};
  std::fill(merged.pixels.begin(), merged.pixels.end(), Color{0});
  for (const Layer& layer : doc.layers) {
    if (layer.visible != 1 || layer.opacity == 0) continue;
    if (layer.pixels.width != merged.width || layer.pixels.height != merged.height) continue;
    BlendLayerOverPicture(merged, layer.pixels, layer.blendMode, layer.opacity);
  }
  if (s == nullptr) return merged;
  return SelectedPixels(merged, *s);
}

}  // namespace colvaro
