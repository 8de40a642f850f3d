#include "platform/view_turn.h"

#include <algorithm>
#include <cmath>

#include "platform/parallel.h"

namespace colvaro {

Affine Affine::Inverse() const {
  const double det = xx * yy - xy * yx;
  if (det == 0.0) return {};
  Affine r;
  r.xx = yy / det;
  r.xy = -xy / det;
  r.yx = -yx / det;
  r.yy = xx / det;
  r.x0 = -(r.xx * x0 + r.xy * y0);
  r.y0 = -(r.yx * x0 + r.yy * y0);
  return r;
}

Affine Affine::After(const Affine& f) const {
  Affine r;
  r.xx = xx * f.xx + xy * f.yx;
  r.xy = xx * f.xy + xy * f.yy;
  r.yx = yx * f.xx + yy * f.yx;
  r.yy = yx * f.xy + yy * f.yy;
  r.x0 = xx * f.x0 + xy * f.y0 + x0;
  r.y0 = yx * f.x0 + yy * f.y0 + y0;
  return r;
}

Rect MapRectOut(const Rect& r, const Affine& m) {
  if (r.Empty()) return {};
  const double xs[] = {static_cast<double>(r.x), static_cast<double>(r.x + r.w)};
  const double ys[] = {static_cast<double>(r.y), static_cast<double>(r.y + r.h)};
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const double x : xs) {
    for (const double y : ys) {
      left = std::min(left, m.X(x, y));
      right = std::max(right, m.X(x, y));
      top = std::min(top, m.Y(x, y));
      bottom = std::max(bottom, m.Y(x, y));
    }
  }
  // Rounding of the map's own arithmetic never loses a pixel's edge.
  const int l = static_cast<int>(std::floor(left + 1e-9)), t = static_cast<int>(std::floor(top + 1e-9));
  const int rr = static_cast<int>(std::ceil(right - 1e-9)), b = static_cast<int>(std::ceil(bottom - 1e-9));
  return {l, t, std::max(rr - l, 0), std::max(b - t, 0)};
}

namespace {

std::int64_t Fixed(double v) { return std::llround(std::ldexp(v, kTurnFractionBits)); }

}  // namespace

TurnMap MakeTurnMap(const Affine& m, bool crisp, bool grid) {
  TurnMap t;
  t.originX = Fixed(m.X(0.5, 0.5));
  t.originY = Fixed(m.Y(0.5, 0.5));
  t.stepXX = Fixed(m.xx);
  t.stepXY = Fixed(m.yx);
  t.stepYX = Fixed(m.xy);
  t.stepYY = Fixed(m.yy);
  t.crisp = crisp;
  t.grid = crisp && grid;
  // One output pixel's reach in the source, across the lines.
  t.gridWidth = Fixed(std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy)));
  return t;
}

namespace {

constexpr std::int64_t kOne = std::int64_t{1} << kTurnFractionBits;
constexpr std::int64_t kHalf = kOne / 2;

inline std::uint32_t Bilinear(const PixelPlane& s, std::int64_t px, std::int64_t py) {
  const std::int64_t qx = px - kHalf, qy = py - kHalf;
  const std::int64_t ix = qx >> kTurnFractionBits, iy = qy >> kTurnFractionBits;
  const std::uint32_t fx = static_cast<std::uint32_t>((qx >> (kTurnFractionBits - 8)) & 255);
  const std::uint32_t fy = static_cast<std::uint32_t>((qy >> (kTurnFractionBits - 8)) & 255);
  const int x0 = static_cast<int>(std::clamp<std::int64_t>(ix, 0, s.width - 1));
  const int x1 = static_cast<int>(std::clamp<std::int64_t>(ix + 1, 0, s.width - 1));
  const int y0 = static_cast<int>(std::clamp<std::int64_t>(iy, 0, s.height - 1));
  const int y1 = static_cast<int>(std::clamp<std::int64_t>(iy + 1, 0, s.height - 1));
  const std::uint32_t* r0 = s.pixels + y0 * s.stride;
  const std::uint32_t* r1 = s.pixels + y1 * s.stride;
  const std::uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
  const std::uint32_t wa = (256 - fx) * (256 - fy), wb = fx * (256 - fy), wc = (256 - fx) * fy, wd = fx * fy;
  // Two channels at a time, each in a 32-bit half: a weighted sum is below 2^24.
  auto even = [](std::uint32_t v) { return std::uint64_t{v & 255u} | (std::uint64_t{v >> 16 & 255u} << 32); };
  auto odd = [](std::uint32_t v) { return std::uint64_t{v >> 8 & 255u} | (std::uint64_t{v >> 24} << 32); };
  constexpr std::uint64_t kRound = 32768u | (std::uint64_t{32768u} << 32);
  const std::uint64_t e = even(a) * wa + even(b) * wb + even(c) * wc + even(d) * wd + kRound;
  const std::uint64_t o = odd(a) * wa + odd(b) * wb + odd(c) * wc + odd(d) * wd + kRound;
  return static_cast<std::uint32_t>((e >> 16 & 255u) | (o >> 8 & 0xFF00u) | (e >> 32 & 0xFF0000u) |
                                    (o >> 24 & 0xFF000000u));
}

inline std::uint32_t Gridded(std::uint32_t v) { return (v & 0xFF000000u) | (((v >> 1) & 0x007F7F7Fu) + 0x00404040u); }

inline bool Inside(const PixelPlane& s, std::int64_t px, std::int64_t py) {
  return px >= 0 && py >= 0 && (px >> kTurnFractionBits) < s.width && (py >> kTurnFractionBits) < s.height;
}

inline std::uint32_t Sample(const PixelPlane& s, const TurnMap& t, std::int64_t px, std::int64_t py,
                            std::uint32_t outside) {
  if (s.pixels == nullptr || !Inside(s, px, py)) return outside;
  if (!t.crisp) return Bilinear(s, px, py);
  const std::uint32_t v =
      s.pixels[(py >> kTurnFractionBits) * s.stride + static_cast<std::ptrdiff_t>(px >> kTurnFractionBits)];
  if (t.grid && ((px & (kOne - 1)) < t.gridWidth || (py & (kOne - 1)) < t.gridWidth)) return Gridded(v);
  return v;
}

void RenderRow(const PixelPlane& source, const TurnMap& t, const Rect& area, int row, std::uint32_t* out,
               std::uint32_t outside) {
  const std::int64_t y = area.y + row;
  std::int64_t px = t.originX + area.x * t.stepXX + y * t.stepYX;
  std::int64_t py = t.originY + area.x * t.stepXY + y * t.stepYY;
  for (int i = 0; i < area.w; ++i) {
    out[i] = Sample(source, t, px, py, outside);
    px += t.stepXX;
    py += t.stepXY;
  }
}

}  // namespace

void RenderTurned(const PixelPlane& source, const TurnMap& t, const Rect& area, std::uint32_t* out,
                  std::ptrdiff_t outStride, std::uint32_t outside) {
  if (area.Empty()) return;
  constexpr int kBand = 16;
  const int bands = (area.h + kBand - 1) / kBand;
  auto band = [&](int b) {
    const int end = std::min(area.h, (b + 1) * kBand);
    for (int row = b * kBand; row < end; ++row) RenderRow(source, t, area, row, out + row * outStride, outside);
  };
  if (static_cast<std::int64_t>(area.w) * area.h < 64 * 1024) {
    for (int b = 0; b < bands; ++b) band(b);
    return;
  }
  ParallelFor(bands, band);
}

}  // namespace colvaro
