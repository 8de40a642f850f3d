// The eraser filters and their direct loops.
#include "paint/eraser_filters.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "paint/eraser_reference.h"

namespace colvaro {

namespace {

constexpr Color kColourBits = 0x00FFFFFFu;

// floor(k * A / 255) for every A, one k.
std::array<std::uint8_t, 256> ScaledAlphas(std::uint32_t k) {
  // Turns a division per pixel into a lookup. k must not exceed 255, or entries would no longer
  // fit a byte; k = 200 maps alpha 128 to 100.
  std::array<std::uint8_t, 256> table{};
  for (std::uint32_t a = 0; a < 256; ++a) table[a] = static_cast<std::uint8_t>(k * a / 255);
  return table;
}

}  // namespace

Color AlphaMultiplyFilter(int, int, Color source, Color target) {
  return (target & kColourBits) | ((Alpha(source) * Alpha(target) / 255) << 24);
}

Color AlphaSubtractFilter(int, int, Color source, Color target) {
  const std::uint32_t s = Alpha(source), a = Alpha(target);
  // Compared before subtracting, since the unsigned difference would wrap: 30 less 50 has to give
  // 0.
  return (target & kColourBits) | ((a > s ? a - s : 0u) << 24);
}

Rect EraseCircle(Image& layer, int cx, int cy, int r, std::uint32_t keep) {
  // The loop below writes 32-bit pixels and expects a radius of at least 1; everything else takes
  // the drawing pass.
  if (layer.depth != 32 || r < 1) return EraseCircleReference(layer, cx, cy, r, keep);
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(std::min<std::uint32_t>(keep, 255));
  // The rows of the midpoint fill: on row dy the pixels with
  // dx * dx + dy * dy < r * r + r, each once.
  const long long limit = static_cast<long long>(r) * r + r;
  // The half-width only shrinks as dy grows, so it carries over from row to row. Radius 2 has
  // limit 6 and half-widths 2, 2 and 1 for dy 0, 1 and 2.
  long long half = r;
  Rect touched;
  for (long long dy = 0; dy <= r; ++dy) {
    while (half >= 0 && half * half + dy * dy >= limit) --half;
    if (half < 0) break;
    const long long x0 = std::max<long long>(cx - half, 0);
    const long long x1 = std::min<long long>(cx + half, layer.width - 1);
    // This row pair lies wholly left or right of the layer, but a later one is still tried.
    if (x0 > x1) continue;
    for (const long long y : {cy - dy, cy + dy}) {
      if (y >= 0 && y < layer.height) {
        Color* row = layer.Row(static_cast<int>(y));
        for (long long x = x0; x <= x1; ++x) row[x] = (row[x] & kColourBits) | (Color{scaled[Alpha(row[x])]} << 24);
        touched = Unite(touched, {static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1 - x0 + 1), 1});
      }
      // The middle row is its own mirror; without this its alpha would be scaled twice.
      if (dy == 0) break;
    }
  }
  return touched;
}

Rect EraseImage(Image& layer, const Image& stamp, int x, int y, int k) {
  // With the layer as its own stamp, the loop could read alphas it had already lowered.
  if (layer.depth != 32 || &layer == &stamp) return EraseImageReference(layer, stamp, x, y, k);
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(static_cast<std::uint32_t>(std::clamp(k, 0, 255)));
  const Rect area = Intersect({x, y, stamp.width, stamp.height}, layer.Bounds());
  const bool opaque = stamp.depth == 24;
  for (int ty = area.y; ty < area.y + area.h; ++ty) {
    // The clipped area keeps both offsets inside the stamp: at x = -3 each row starts from stamp
    // column 3.
    const Color* from = stamp.Row(ty - y) + (area.x - x);
    Color* to = layer.Row(ty) + area.x;
    for (int i = 0; i < area.w; ++i) {
      // A 24-bit stamp counts as opaque whatever its top byte holds.
      const std::uint32_t s = scaled[opaque ? 255 : Alpha(from[i])];
      const std::uint32_t a = Alpha(to[i]);
      to[i] = (to[i] & kColourBits) | ((a > s ? a - s : 0u) << 24);
    }
  }
  return area;
}

}  // namespace colvaro
