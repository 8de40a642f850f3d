// Constant-alpha image blends: the reference and the fast kernel.
#include "platform/blend_alpha.h"

#include <algorithm>

namespace colvaro {

Color BlendPixel(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  if (a == 0) return target;
  const std::uint32_t ad = Alpha(target);
  if (ad == 0) return (source & 0xFFFFFFu) | (a << 24);
  const std::uint32_t wd = ad * (255 - a);
  const std::uint32_t ws = a * 255;
  const std::uint32_t den = ws + wd;
  const std::uint32_t r = (Red(source) * ws + Red(target) * wd) / den;
  const std::uint32_t g = (Green(source) * ws + Green(target) * wd) / den;
  const std::uint32_t b = (Blue(source) * ws + Blue(target) * wd) / den;
  return RGBA(r, g, b, den / 255);
}

Color BlendPixelOpaque(Color source, std::uint32_t a, Color target) {
  a = std::min<std::uint32_t>(a, 255);
  const std::uint32_t r = (Red(source) * a + Red(target) * (255 - a)) / 255;
  const std::uint32_t g = (Green(source) * a + Green(target) * (255 - a)) / 255;
  const std::uint32_t b = (Blue(source) * a + Blue(target) * (255 - a)) / 255;
  return RGB(r, g, b) | (target & 0xFF000000u);
}

Rect BlendAlphaImageReference(Image& target, const Image& source, int x, int y, int k) {
  k = std::clamp(k, 0, 255);
  const Rect area = Intersect({x, y, source.width, source.height}, target.Bounds());
  const bool opaqueSource = source.depth == 24;
  const bool opaqueTarget = target.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    const Color* from = source.Row(ty - y);
    Color* to = target.Row(ty);
    for (int tx = area.x; tx < area.x + area.w; ++tx) {
      const Color s = from[tx - x];
      const std::uint32_t alpha = opaqueSource ? 255 : Alpha(s);
      const std::uint32_t a = static_cast<std::uint32_t>(k) * alpha / 255;
      to[tx] = opaqueTarget ? BlendPixelOpaque(s, a, to[tx]) : BlendPixel(s, a, to[tx]);
    }
  }
  return area;
}

Rect BlendAlphaImage(Image& target, const Image& source, int x, int y, int k) {
  return BlendAlphaImageReference(target, source, x, y, k);
}

}  // namespace colvaro
