// The turned view as its definition reads: each output pixel's centre mapped
// on its own, each channel weighed on its own.
#include <algorithm>

#include "platform/view_turn.h"

namespace colvaro {

namespace {

// Fills an area of output pixels in a plain double loop, each passing through the same steps: find
// its fixed-point source position, give `outside` if that misses the source, else take one pixel
// (crisp) or blend four (smooth). Nothing carries over between pixels, so a result depends only on
// the source, the map and the pixel's own coordinates.
constexpr std::int64_t kOne = std::int64_t{1} << kTurnFractionBits;

std::uint32_t Channel(std::uint32_t v, int k) { return (v >> (8 * k)) & 255u; }

std::uint32_t At(const PixelPlane& s, std::int64_t x, std::int64_t y) {
  x = std::clamp<std::int64_t>(x, 0, s.width - 1);
  y = std::clamp<std::int64_t>(y, 0, s.height - 1);
  return s.pixels[y * s.stride + x];
}

// Plain division rounds towards zero, which would put -1 / 65536 in source pixel 0; here it gives
// -1, so the point counts as outside.
std::int64_t FloorDiv(std::int64_t v, std::int64_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

std::uint32_t PixelAt(const PixelPlane& s, const TurnMap& t, std::int64_t X, std::int64_t Y, std::uint32_t outside) {
  const std::int64_t px = t.originX + X * t.stepXX + Y * t.stepYX;
  const std::int64_t py = t.originY + X * t.stepXY + Y * t.stepYY;
  const std::int64_t sx = FloorDiv(px, kOne), sy = FloorDiv(py, kOne);
  if (s.pixels == nullptr || sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return outside;
  if (t.crisp) {
    const std::uint32_t v = At(s, sx, sy);
    const bool onLine = px - sx * kOne < t.gridWidth || py - sy * kOne < t.gridWidth;
    if (!t.grid || !onLine) return v;
    std::uint32_t out = v & 0xFF000000u;
    for (int k = 0; k < 3; ++k) out |= (Channel(v, k) / 2 + 64) << (8 * k);
    return out;
  }
  // Half a pixel back: the pixel centres are the samples.
  const std::int64_t qx = px - kOne / 2, qy = py - kOne / 2;
  const std::int64_t ix = FloorDiv(qx, kOne), iy = FloorDiv(qy, kOne);
  // Keeps the top 8 fraction bits, 0 to 255. For px = 16384, qx is -16384, ix is -1 and fx is
  // 49152 / 256 = 192.
  const std::uint32_t fx = static_cast<std::uint32_t>((qx - ix * kOne) / (kOne / 256));
  const std::uint32_t fy = static_cast<std::uint32_t>((qy - iy * kOne) / (kOne / 256));
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    // The four weights add up to 65536, so the sum stays within 255 * 65536 and fits 32 bits.
    const std::uint32_t sum =
        Channel(At(s, ix, iy), k) * (256 - fx) * (256 - fy) + Channel(At(s, ix + 1, iy), k) * fx * (256 - fy) +
        Channel(At(s, ix, iy + 1), k) * (256 - fx) * fy + Channel(At(s, ix + 1, iy + 1), k) * fx * fy;
    out |= ((sum + 32768) / 65536) << (8 * k);
  }
  return out;
}

}  // namespace

void RenderTurnedReference(const PixelPlane& source, const TurnMap& map, const Rect& area, std::uint32_t* out,
                           std::ptrdiff_t outStride, std::uint32_t outside) {
  for (int row = 0; row < area.h; ++row) {
    // The map takes whole-view coordinates, while `out` starts at the area's corner.
    for (int i = 0; i < area.w; ++i) out[row * outStride + i] = PixelAt(source, map, area.x + i, area.y + row, outside);
  }
}

}  // namespace colvaro
