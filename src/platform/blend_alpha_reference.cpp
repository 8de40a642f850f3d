// The constant-alpha image blend, pixel by pixel by its formula.
#include "platform/blend_alpha_reference.h"

#include <algorithm>

namespace colvaro {

// Clips the placed source to the target and to `clip` first, so the loops need no bounds checks,
// then blends each remaining pixel with its reduced alpha.
Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  k = std::clamp(k, 0, 255);
  const Rect area = Intersect(Intersect({x, y, source.width, source.height}, target.Bounds()), clip);
  const bool opaqueSource = source.depth == 24;
  const bool opaqueTarget = target.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y);
    Color* to = target.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const Color s = from[tx - x];
      const std::uint32_t alpha = opaqueSource ? 255 : Alpha(s);
      // Integer division gives the floor: k = 128 with alpha 200 makes 25600 / 255 = 100.
      const std::uint32_t a = static_cast<std::uint32_t>(k) * alpha / 255;
      to[tx] = opaqueTarget ? BlendPixelOpaque(s, a, to[tx]) : BlendPixel(s, a, to[tx]);
    }
  }
  return area;
}

}  // namespace colvaro
