#include "platform/view_turn.h"

#include <algorithm>
#include <cmath>

#include "platform/parallel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define COLVARO_TURN_AVX2 1
#endif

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

std::vector<Rect> MapRectBands(const Rect& r, const Affine& m, int band, int margin) {
  std::vector<Rect> bands;
  const Rect box = MapRectOut(r, m);
  if (box.Empty() || band <= 0) return bands;
  struct Point {
    double x, y;
  };
  const double x0 = r.x, y0 = r.y, x1 = static_cast<double>(r.x) + r.w, y1 = static_cast<double>(r.y) + r.h;
  const Point corners[4] = {
      {m.X(x0, y0), m.Y(x0, y0)}, {m.X(x1, y0), m.Y(x1, y0)}, {m.X(x1, y1), m.Y(x1, y1)}, {m.X(x0, y1), m.Y(x0, y1)}};
  const int top = box.y - margin, bottom = box.y + box.h + margin;
  for (int t = top; t < bottom; t += band) {
    const int b = std::min(bottom, t + band);
    // The turned rectangle's reach across the band grown by the margin: its
    // edges cut to the band's rows.
    const double lo = t - margin, hi = b + margin;
    double left = 1e300, right = -1e300;
    for (int i = 0; i < 4; ++i) {
      const Point p = corners[i], q = corners[(i + 1) % 4];
      double s0 = 0.0, s1 = 1.0;
      if (p.y == q.y) {
        if (p.y < lo || p.y > hi) continue;
      } else {
        s0 = (lo - p.y) / (q.y - p.y);
        s1 = (hi - p.y) / (q.y - p.y);
        if (s0 > s1) std::swap(s0, s1);
        s0 = std::max(s0, 0.0);
        s1 = std::min(s1, 1.0);
        if (s0 > s1) continue;
      }
      for (const double s : {s0, s1}) {
        const double x = p.x + (q.x - p.x) * s;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (left > right) continue;
    const int l = std::max(static_cast<int>(std::floor(left + 1e-9)), box.x) - margin;
    const int rr = std::min(static_cast<int>(std::ceil(right - 1e-9)), box.x + box.w) + margin;
    if (rr > l) bands.push_back({l, t, rr - l, b - t});
  }
  return bands;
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

// Four channels in four 16-bit lanes.
inline std::uint64_t Spread(std::uint32_t v) {
  const std::uint64_t w = v;
  return (w & 0xFFu) | ((w & 0xFF00u) << 8) | ((w & 0xFF0000u) << 16) | ((w & 0xFF000000u) << 24);
}

// The four neighbours weighed by fx, fy (in 1/256), rounded to the nearest:
// across first, each lane below 2^16 (255 * 256), then down, two lanes at a
// time in 32 bits (below 2^24). The same sum as weighing each corner by its
// area, only grouped.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t fx,
                           std::uint32_t fy) {
  const std::uint64_t top = Spread(a) * (256 - fx) + Spread(b) * fx;
  const std::uint64_t bottom = Spread(c) * (256 - fx) + Spread(d) * fx;
  constexpr std::uint64_t kLanes = 0x0000FFFF0000FFFFull;
  constexpr std::uint64_t kRound = 32768u | (std::uint64_t{32768u} << 32);
  const std::uint64_t e = (top & kLanes) * (256 - fy) + (bottom & kLanes) * fy + kRound;
  const std::uint64_t o = (top >> 16 & kLanes) * (256 - fy) + (bottom >> 16 & kLanes) * fy + kRound;
  return static_cast<std::uint32_t>((e >> 16 & 255u) | (o >> 8 & 0xFF00u) | (e >> 32 & 0xFF0000u) |
                                    (o >> 24 & 0xFF000000u));
}

inline std::uint32_t Weight(std::int64_t q) { return static_cast<std::uint32_t>((q >> (kTurnFractionBits - 8)) & 255); }

// Near an edge: the neighbours beyond it are the edge pixel.
inline std::uint32_t BilinearClamped(const PixelPlane& s, std::int64_t px, std::int64_t py) {
  const std::int64_t qx = px - kHalf, qy = py - kHalf;
  const std::int64_t ix = qx >> kTurnFractionBits, iy = qy >> kTurnFractionBits;
  const int x0 = static_cast<int>(std::clamp<std::int64_t>(ix, 0, s.width - 1));
  const int x1 = static_cast<int>(std::clamp<std::int64_t>(ix + 1, 0, s.width - 1));
  const int y0 = static_cast<int>(std::clamp<std::int64_t>(iy, 0, s.height - 1));
  const int y1 = static_cast<int>(std::clamp<std::int64_t>(iy + 1, 0, s.height - 1));
  const std::uint32_t* r0 = s.pixels + y0 * s.stride;
  const std::uint32_t* r1 = s.pixels + y1 * s.stride;
  return Blend(r0[x0], r0[x1], r1[x0], r1[x1], Weight(qx), Weight(qy));
}

inline std::uint32_t Gridded(std::uint32_t v) { return (v & 0xFF000000u) | (((v >> 1) & 0x007F7F7Fu) + 0x00404040u); }

std::int64_t FloorDiv(std::int64_t v, std::int64_t d) {
  const std::int64_t q = v / d;
  return (v % d != 0 && ((v < 0) != (d < 0))) ? q - 1 : q;
}

#if COLVARO_TURN_AVX2
// The run of smooth samples inside the picture four at a time: each pixel's
// left and right neighbours loaded together, their channels interleaved so
// that one multiply-add weighs a channel across (below 2^16), then the two
// rows weighed down in 32 bits and rounded as Blend rounds. Returns how many
// it did (a multiple of four); qx, qy are moved past them.
__attribute__((target("avx2"))) int BlendRunAvx2(const std::uint32_t* pixels, std::ptrdiff_t stride, std::int64_t& qx,
                                                 std::int64_t& qy, std::int64_t dx, std::int64_t dy, std::uint32_t* out,
                                                 int count) {
  // a0 a1 a2 a3 b0 b1 b2 b3 -> a0 b0 a1 b1 a2 b2 a3 b3 in each pair of pixels.
  const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                              7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(256), round = _mm256_set1_epi32(32768);
  const __m256i full64 = _mm256_set1_epi64x(256);
  const auto* base = reinterpret_cast<const long long*>(pixels);
  const auto* below = reinterpret_cast<const long long*>(pixels + stride);
  // The four samples' places in 64-bit lanes (all inside: none below zero), stepped four at a time.
  __m256i x = _mm256_setr_epi64x(qx, qx + dx, qx + 2 * dx, qx + 3 * dx);
  __m256i y = _mm256_setr_epi64x(qy, qy + dy, qy + 2 * dy, qy + 3 * dy);
  const __m256i stepX = _mm256_set1_epi64x(4 * dx), stepY = _mm256_set1_epi64x(4 * dy);
  const __m256i rowLength = _mm256_set1_epi64x(stride), bytes255 = _mm256_set1_epi64x(255);
  const __m256i narrow = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  int done = 0;
  for (; done + 4 <= count; done += 4) {
    const __m256i ix = _mm256_srli_epi64(x, kTurnFractionBits), iy = _mm256_srli_epi64(y, kTurnFractionBits);
    const __m128i at = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_add_epi64(_mm256_mul_epu32(iy, rowLength), ix), narrow));
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi64(x, kTurnFractionBits - 8), bytes255);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi64(y, kTurnFractionBits - 8), bytes255);
    x = _mm256_add_epi64(x, stepX);
    y = _mm256_add_epi64(y, stepY);
    const __m256i top = _mm256_shuffle_epi8(_mm256_i32gather_epi64(base, at, 4), interleave);
    const __m256i bottom = _mm256_shuffle_epi8(_mm256_i32gather_epi64(below, at, 4), interleave);
    const __m256i w =
        _mm256_permutevar8x32_epi32(_mm256_or_si256(_mm256_slli_epi64(fx, 16), _mm256_sub_epi64(full64, fx)), narrow);
    const __m256i v = _mm256_permutevar8x32_epi32(fy, narrow);
    // Pixels 0 and 2 in the low halves of the lanes, 1 and 3 in the high.
    const __m256i wLo = _mm256_permutevar8x32_epi32(w, even), wHi = _mm256_permutevar8x32_epi32(w, odd);
    const __m256i vLo = _mm256_permutevar8x32_epi32(v, even), vHi = _mm256_permutevar8x32_epi32(v, odd);
    const __m256i topLo = _mm256_madd_epi16(_mm256_unpacklo_epi8(top, zero), wLo);
    const __m256i topHi = _mm256_madd_epi16(_mm256_unpackhi_epi8(top, zero), wHi);
    const __m256i botLo = _mm256_madd_epi16(_mm256_unpacklo_epi8(bottom, zero), wLo);
    const __m256i botHi = _mm256_madd_epi16(_mm256_unpackhi_epi8(bottom, zero), wHi);
    const __m256i lo = _mm256_srli_epi32(
        _mm256_add_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(topLo, _mm256_sub_epi32(full, vLo)), _mm256_mullo_epi32(botLo, vLo)),
            round),
        16);
    const __m256i hi = _mm256_srli_epi32(
        _mm256_add_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(topHi, _mm256_sub_epi32(full, vHi)), _mm256_mullo_epi32(botHi, vHi)),
            round),
        16);
    const __m256i words = _mm256_packus_epi32(lo, hi);  // lanes: pixels 0 1 | 2 3
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const __m256i ordered = _mm256_permute4x64_epi64(bytes, 0b1000);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm256_castsi256_si128(ordered));
  }
  qx += done * dx;
  qy += done * dy;
  return done;
}
#endif

// The steps i (within [from, to)) at which lo <= v + i * d < hi: a run [first, end).
struct Run {
  std::int64_t first, end;
};

Run Within(std::int64_t v, std::int64_t d, std::int64_t lo, std::int64_t hi, Run r) {
  if (d == 0) return (v >= lo && v < hi) ? r : Run{r.first, r.first};
  std::int64_t first = 0, end = 0;
  if (d > 0) {
    first = FloorDiv(lo - v + d - 1, d);  // the least i with v + i * d >= lo
    end = FloorDiv(hi - 1 - v, d) + 1;    // one past the last with v + i * d < hi
  } else {
    first = FloorDiv(v - hi, -d) + 1;
    end = FloorDiv(v - lo, -d) + 1;
  }
  first = std::max(first, r.first);
  end = std::min(end, r.end);
  return end > first ? Run{first, end} : Run{r.first, r.first};
}

// One row: the pixels beyond the source, those near its edge (sampled with
// their neighbours clamped) and those inside (sampled straight), each run
// with a loop of its own.
void RenderRow(const PixelPlane& s, const TurnMap& t, const Rect& area, int row, std::uint32_t* out,
               std::uint32_t outside) {
  const std::int64_t y = area.y + row;
  const std::int64_t px = t.originX + area.x * t.stepXX + y * t.stepYX;
  const std::int64_t py = t.originY + area.x * t.stepXY + y * t.stepYY;
  const std::int64_t dx = t.stepXX, dy = t.stepXY;
  const Run all{0, area.w};
  const std::int64_t sw = std::int64_t{s.width} << kTurnFractionBits, sh = std::int64_t{s.height} << kTurnFractionBits;
  const Run in = s.pixels == nullptr ? Run{0, 0} : Within(py, dy, 0, sh, Within(px, dx, 0, sw, all));
  const int a = static_cast<int>(in.first), d = static_cast<int>(in.end);
  std::fill(out, out + a, outside);
  std::fill(out + d, out + area.w, outside);
  if (a == d) return;
  const std::uint32_t* pixels = s.pixels;
  const std::ptrdiff_t stride = s.stride;
  if (t.crisp) {
    std::int64_t x = px + a * dx, yy = py + a * dy;
    if (!t.grid) {
      for (int i = a; i < d; ++i, x += dx, yy += dy) {
        out[i] = pixels[(yy >> kTurnFractionBits) * stride + (x >> kTurnFractionBits)];
      }
      return;
    }
    const std::int64_t g = t.gridWidth;
    for (int i = a; i < d; ++i, x += dx, yy += dy) {
      const std::uint32_t v = pixels[(yy >> kTurnFractionBits) * stride + (x >> kTurnFractionBits)];
      out[i] = ((x & (kOne - 1)) < g || (yy & (kOne - 1)) < g) ? Gridded(v) : v;
    }
    return;
  }
  // Both neighbours inside: half a pixel in from the first edge, one and a half from the last.
  const Run inner = Within(py, dy, kHalf, sh - kOne + kHalf, Within(px, dx, kHalf, sw - kOne + kHalf, in));
  int b = static_cast<int>(inner.first), c = static_cast<int>(inner.end);
  if (b == c) b = c = d;
  for (int i = a; i < b; ++i) out[i] = BilinearClamped(s, px + i * dx, py + i * dy);
  std::int64_t qx = px + b * dx - kHalf, qy = py + b * dy - kHalf;
  if (dy == 0 && (qy & (kOne - 1)) == 0 && (dx & (kOne - 1)) == 0 && (qx & (kOne - 1)) == 0) {
    // Every sample on a pixel's centre, a whole step apart (the mirrored view at 100 %): a copy.
    const std::uint32_t* r = pixels + (qy >> kTurnFractionBits) * stride;
    std::int64_t ix = qx >> kTurnFractionBits;
    const std::int64_t step = dx >> kTurnFractionBits;
    for (int i = b; i < c; ++i, ix += step) out[i] = r[ix];
  } else if (dy == 0 && (dx == 2 * kOne || dx == -2 * kOne) && (qx & (kOne - 1)) == kHalf &&
             (qy & (kOne - 1)) == kHalf) {
    // Every sample in the middle of a 2 x 2 block, two pixels on from the last
    // (the mirrored view at 50 %): weighed half and half both ways, the mean
    // of the block, which the plain view's reduction gives, taken left to
    // right and turned round.
    const std::uint32_t* top = pixels + (qy >> kTurnFractionBits) * stride;
    const int count = c - b;
    const std::int64_t first = (qx >> kTurnFractionBits) - (dx < 0 ? 2 * std::int64_t{count - 1} : 0);
    MeanOfBlocks(top + first, top + first + stride, out + b, count);
    if (dx < 0) std::reverse(out + b, out + c);
  } else {
    int i = b;
#if COLVARO_TURN_AVX2
    // The picture's offsets in 32 bits for the wide loads.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && static_cast<std::int64_t>(s.height) * stride < (std::int64_t{1} << 31)) {
      i = BlendRunAvx2(pixels, stride, qx, qy, dx, dy, out + b, c - b) + b;
    }
#endif
    for (; i < c; ++i, qx += dx, qy += dy) {
      const std::uint32_t* p = pixels + (qy >> kTurnFractionBits) * stride + (qx >> kTurnFractionBits);
      out[i] = Blend(p[0], p[1], p[stride], p[stride + 1], Weight(qx), Weight(qy));
    }
  }
  for (int i = c; i < d; ++i) out[i] = BilinearClamped(s, px + i * dx, py + i * dy);
}

}  // namespace

void RenderTurnedParts(const PixelPlane& source, const TurnMap& t, std::span<const TurnedPart> parts,
                       std::ptrdiff_t outStride, std::uint32_t outside) {
  // Each part's rows in pieces of a few: what a core takes at a time.
  constexpr int kBand = 16;
  struct Piece {
    const TurnedPart* part;
    int first, end;
  };
  std::vector<Piece> pieces;
  std::int64_t pixels = 0;
  for (const TurnedPart& part : parts) {
    if (part.area.Empty()) continue;
    pixels += static_cast<std::int64_t>(part.area.w) * part.area.h;
    for (int row = 0; row < part.area.h; row += kBand)
      pieces.push_back({&part, row, std::min(part.area.h, row + kBand)});
  }
  auto piece = [&](int i) {
    const Piece& p = pieces[static_cast<std::size_t>(i)];
    for (int row = p.first; row < p.end; ++row) {
      RenderRow(source, t, p.part->area, row, p.part->out + row * outStride, outside);
    }
  };
  // A core for every so many pixels: below that, waking one costs more than it saves.
  constexpr std::int64_t kPixelsACore = 48 * 1024;
  const int cores = static_cast<int>(std::min<std::int64_t>(pixels / kPixelsACore, CoreCount()));
  if (cores <= 1) {
    for (std::size_t i = 0; i < pieces.size(); ++i) piece(static_cast<int>(i));
    return;
  }
  ParallelFor(static_cast<int>(pieces.size()), piece, cores);
}

void RenderTurned(const PixelPlane& source, const TurnMap& t, const Rect& area, std::uint32_t* out,
                  std::ptrdiff_t outStride, std::uint32_t outside) {
  const TurnedPart part{area, out};
  RenderTurnedParts(source, t, {&part, 1}, outStride, outside);
}

}  // namespace colvaro
