#include "document/selection_copy.h"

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

}  // namespace colvaro
