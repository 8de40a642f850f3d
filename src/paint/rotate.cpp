// The dab rotation: the row engine.
#include "paint/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/random.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define COLVARO_ROTATE_AVX2 1
#endif

namespace colvaro {

namespace {

std::uint32_t ChannelOf(Color c, int ch) { return (c >> (8 * ch)) & 255u; }

}  // namespace

bool RotationFor(int width, int height, float angle, RotationGeometry& out) {
  if (width < 1 || height < 1) return false;
  RotationGeometry g;
  g.sourceWidth = width;
  g.sourceHeight = height;
  const float theta = angle * 3.1415927f / 180.0f;
  g.cosine = static_cast<float>(std::cos(static_cast<double>(theta)));
  g.sine = static_cast<float>(std::sin(static_cast<double>(theta)));
  const std::int64_t squares = std::int64_t{width} * width + std::int64_t{height} * height;
  const float diagonal = std::sqrt(static_cast<float>(squares));
  const float side = std::ceil(diagonal);
  if (!(side >= 1.0f) || side > static_cast<float>(kMaxImageSide)) return false;
  g.side = static_cast<int>(side);
  if (std::uint64_t(g.side) * std::uint64_t(g.side) * sizeof(Color) > kMaxImageBytes) return false;
  g.sourceCentreX = static_cast<float>(width - 1) / 2.0f;
  g.sourceCentreY = static_cast<float>(height - 1) / 2.0f;
  g.resultCentre = static_cast<float>(g.side - 1) / 2.0f;
  out = g;
  return true;
}

// --- The row engine -----------------------------------------------------------------

bool Rotator::Prepare(const Image& source, float angle) {
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height ||
      !RotationFor(source.width, source.height, angle, geometry_)) {
    geometry_ = {};
    alphaSpans_.clear();
    return false;
  }
  inverseCosine_ = std::fabs(geometry_.cosine) < 1e-9f ? 0.0 : 1.0 / geometry_.cosine;
  inverseMinusSine_ = std::fabs(geometry_.sine) < 1e-9f ? 0.0 : -1.0 / geometry_.sine;
  PrepareShape(source);
  // The polygon's terms for this angle: the sample of (u, v) is
  // (cx + du * c + dv * s, cy - du * s + dv * c) on the exact line.
  const double c = geometry_.cosine, s = geometry_.sine;
  for (int i = 0; i < kSlabs; ++i) {
    Slab& slab = slabs_[i];
    const double phi = 3.14159265358979323846 * i / kSlabs;
    const double nx = std::cos(phi), ny = std::sin(phi);
    slab.along = nx * c - ny * s;
    slab.inverse = slab.along == 0.0 ? 0.0 : 1.0 / slab.along;
    slab.base = nx * geometry_.sourceCentreX + ny * geometry_.sourceCentreY;
    slab.step = nx * s + ny * c;
  }
  // Every row's span once: a dab asks for them twice when its tiles are kept
  // for undo (where it reaches, then where it stamps), and from several threads.
  alphaSpans_.resize(static_cast<std::size_t>(geometry_.side));
  for (int v = 0; v < geometry_.side; ++v) alphaSpans_[static_cast<std::size_t>(v)] = ComputeAlphaSpan(v);
  return true;
}

namespace {

// The bits in which the pixels differ from colour | shape[i] << 24 (0: all equal).
Color DiffersFromScalar(const Color* pixels, const std::uint8_t* shape, Color colour, std::size_t n) {
  Color differs = 0;
  for (std::size_t i = 0; i < n; ++i) differs |= pixels[i] ^ ((Color{shape[i]} << 24) | colour);
  return differs;
}

#if COLVARO_ROTATE_AVX2
__attribute__((target("avx2"))) Color DiffersFromAvx2(const Color* pixels, const std::uint8_t* shape, Color colour,
                                                      std::size_t n) {
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(colour));
  __m256i differs = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i alphas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shape + i));
    const __m256i want0 = _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(alphas), 24), rgb);
    const __m256i want1 = _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(alphas, 8)), 24), rgb);
    differs = _mm256_or_si256(
        differs, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i)), want0));
    differs = _mm256_or_si256(
        differs, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i + 8)), want1));
  }
  return (_mm256_testz_si256(differs, differs) ? 0u : 1u) | DiffersFromScalar(pixels + i, shape + i, colour, n - i);
}
#endif

// Non-zero when a pixel differs from colour | shape[i] << 24.
Color DiffersFrom(const Color* pixels, const std::uint8_t* shape, Color colour, std::size_t n) {
#if COLVARO_ROTATE_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return DiffersFromAvx2(pixels, shape, colour, n);
#endif
  return DiffersFromScalar(pixels, shape, colour, n);
}

}  // namespace

void Rotator::PrepareShape(const Image& source) {
  const int w = source.width, h = source.height;
  // The source's colour (one for all, or a padded copy) and whether its
  // alphas are those the pair plane was built from, in one pass.
  flatColour_ = source.pixels[0] & 0xFFFFFFu;
  const bool sameSize = w == shapeWidth_ && h == shapeHeight_ && shape_.size() == source.pixels.size();
  Color differs = 0, reshaped = sameSize ? 0u : 1u;
  const Color* pixels = source.pixels.data();
  const std::size_t n = source.pixels.size();
  if (sameSize && DiffersFrom(pixels, shape_.data(), flatColour_, n) == 0) {
    // The usual case in a stroke: the same brush again, one colour.
    differs = 0;
  } else if (sameSize) {
    const std::uint8_t* shape = shape_.data();
    for (std::size_t i = 0; i < n; ++i) {
      differs |= (pixels[i] ^ flatColour_) & 0xFFFFFFu;
      reshaped |= (pixels[i] >> 24) ^ shape[i];
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) differs |= (pixels[i] ^ flatColour_) & 0xFFFFFFu;
  }
  flat_ = differs == 0;
  if (!flat_) {
    colour_.assign(static_cast<std::size_t>(w + 2) * (h + 2), 0);
    for (int y = 0; y < h; ++y) {
      std::copy(source.Row(y), source.Row(y) + w, &colour_[static_cast<std::size_t>(y + 1) * (w + 2) + 1]);
    }
  }
  if (reshaped == 0) return;
  shape_.resize(n);
  for (std::size_t i = 0; i < n; ++i) shape_[i] = static_cast<std::uint8_t>(pixels[i] >> 24);
  shapeWidth_ = w;
  shapeHeight_ = h;
  // Pair (x, y) = alpha(x, y) | alpha(x, y + 1) << 8 at (y + 2) * (W + 4) +
  // (x + 2), 0 outside the source; the word at pair (ix, iy) is then the
  // quad of cell (ix, iy).
  pairWidth_ = w + 4;
  pairs_.assign(static_cast<std::size_t>(w + 4) * (h + 3), 0);
  for (int y = -1; y < h; ++y) {
    const Color* upper = y >= 0 ? source.Row(y) : nullptr;
    const Color* lower = y + 1 < h ? source.Row(y + 1) : nullptr;
    std::uint16_t* pair = &pairs_[static_cast<std::size_t>(y + 2) * pairWidth_ + 2];
    for (int x = 0; x < w; ++x) {
      const std::uint32_t top = upper != nullptr ? upper[x] >> 24 : 0u, bottom = lower != nullptr ? lower[x] >> 24 : 0u;
      pair[x] = static_cast<std::uint16_t>(top | (bottom << 8));
    }
  }
  BuildHull(source);
}

void Rotator::BuildHull(const Image& source) {
  // Only the first and the last non-zero pixel of each row can be extreme in
  // a direction. A point within one pixel of pixel p differs from it by at
  // most |nx| + |ny| along n; the float samples differ from the exact line by
  // far less than the half pixel added.
  const int w = source.width, h = source.height;
  double nx[kSlabs], ny[kSlabs];
  for (int i = 0; i < kSlabs; ++i) {
    const double phi = 3.14159265358979323846 * i / kSlabs;
    nx[i] = std::cos(phi);
    ny[i] = std::sin(phi);
    slabs_[i].low = std::numeric_limits<double>::infinity();
    slabs_[i].high = -std::numeric_limits<double>::infinity();
  }
  hull_ = false;
  for (int y = 0; y < h; ++y) {
    const Color* row = source.Row(y);
    int first = 0, last = w - 1;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    while ((row[last] >> 24) == 0) --last;
    hull_ = true;
    for (int i = 0; i < kSlabs; ++i) {
      for (const int x : {first, last}) {
        const double along = nx[i] * x + ny[i] * y;
        slabs_[i].low = std::min(slabs_[i].low, along);
        slabs_[i].high = std::max(slabs_[i].high, along);
      }
    }
  }
  for (int i = 0; i < kSlabs; ++i) {
    const double margin = std::fabs(nx[i]) + std::fabs(ny[i]) + 0.5;
    slabs_[i].low -= margin;
    slabs_[i].high += margin;
  }
}

bool Rotator::HullInterval(int v, double& uLow, double& uHigh) const {
  const double dv = static_cast<double>(v) - geometry_.resultCentre;
  double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
  for (const Slab& slab : slabs_) {
    // low <= base + step * dv + along * du <= high
    const double at = slab.base + slab.step * dv;
    if (slab.inverse == 0.0) {
      if (at < slab.low || at > slab.high) return false;
      continue;
    }
    const double a = (slab.low - at) * slab.inverse, b = (slab.high - at) * slab.inverse;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
  }
  uLow = lo + geometry_.resultCentre;
  uHigh = hi + geometry_.resultCentre;
  return uLow <= uHigh;
}

bool Rotator::LineInterval(int v, double xLow, double xHigh, double yLow, double yHigh, double& uLow,
                           double& uHigh) const {
  // The exact line through the samples of row v:
  // sx = cx + (u - centre) * c + dv * s, sy = cy - (u - centre) * s + dv * c.
  const RotationGeometry& g = geometry_;
  const double dv = static_cast<double>(v) - g.resultCentre;
  uLow = 0.0;
  uHigh = static_cast<double>(g.side) - 1.0;
  const auto narrow = [&](double slope, double inverse, double offset, double low, double high) {
    if (inverse == 0.0) {  // the coordinate does not move along the row
      if (offset < low || offset > high) uHigh = -1.0;
      return;
    }
    double a = (low - offset) * inverse, b = (high - offset) * inverse;
    if (slope < 0) std::swap(a, b);
    uLow = std::max(uLow, a + g.resultCentre);
    uHigh = std::min(uHigh, b + g.resultCentre);
  };
  narrow(g.cosine, inverseCosine_, g.sourceCentreX + dv * g.sine, xLow, xHigh);
  narrow(-static_cast<double>(g.sine), inverseMinusSine_, g.sourceCentreY + dv * g.cosine, yLow, yHigh);
  return uLow <= uHigh;
}

std::pair<int, int> Rotator::RowSpan(int v, int x0, int y0, int x1, int y1) const {
  if (x0 >= x1 || y0 >= y1 || geometry_.side == 0) return {0, 0};
  // A neighbour of the sample lies in the box when sx is in [x0 - 1, x1) and sy
  // in [y0 - 1, y1). The float sample differs from the exact line by far less
  // than a pixel, so one more pixel of margin on each side is safe.
  double lo = 0, hi = 0;
  if (!LineInterval(v, x0 - 2.0, x1 + 1.0, y0 - 2.0, y1 + 1.0, lo, hi)) return {0, 0};
  const int first = std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, geometry_.side);
  const int last = std::clamp(static_cast<int>(std::floor(hi)) + 2, 0, geometry_.side);
  return {first, std::max(first, last)};
}

std::pair<int, int> Rotator::InsideSpan(int v) const {
  // All four neighbours lie in the source when sx is in [0, W - 1) and sy in
  // [0, H - 1); half a pixel inside those bounds the float sample is surely there.
  const int w = geometry_.sourceWidth, h = geometry_.sourceHeight;
  double lo = 0, hi = 0;
  if (w < 2 || h < 2 || !LineInterval(v, 0.5, w - 1.5, 0.5, h - 1.5, lo, hi)) return {0, 0};
  const int first = std::clamp(static_cast<int>(std::ceil(lo)), 0, geometry_.side);
  const int last = std::clamp(static_cast<int>(std::floor(hi)) + 1, 0, geometry_.side);
  return {first, std::max(first, last)};
}

std::pair<int, int> Rotator::AlphaSpan(int v) const {
  if (v < 0 || static_cast<std::size_t>(v) >= alphaSpans_.size()) return {0, 0};
  return alphaSpans_[static_cast<std::size_t>(v)];
}

std::pair<int, int> Rotator::ComputeAlphaSpan(int v) const {
  // The polygon's slabs across x and y are the box of the non-zero alpha
  // with less margin than RowSpan takes, so the polygon alone bounds the row.
  if (!hull_ || geometry_.side == 0) return {0, 0};
  double lo = 0, hi = 0;
  if (!HullInterval(v, lo, hi) || lo > geometry_.side || hi < 0) return {0, 0};
  const int first = std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, geometry_.side);
  const int last = std::clamp(static_cast<int>(std::floor(hi)) + 2, 0, geometry_.side);
  return {first, std::max(first, last)};
}

std::pair<int, int> Rotator::SourceSpan(int v) const {
  return RowSpan(v, 0, 0, geometry_.sourceWidth, geometry_.sourceHeight);
}

namespace {

struct RowArgs {
  const std::uint16_t* pairs;
  int pairWidth;
  int width, height;
  RotationGeometry g;
};

float Byte(std::uint32_t q, int i) { return static_cast<float>((q >> (8 * i)) & 255u); }

// One result alpha from the pair plane, scalar.
std::uint8_t AlphaAt(const RowArgs& r, int u, int v) {
  const RotationSample p = SampleAt(r.g, u, v);
  if (p.ix < -1 || p.ix > r.width - 1 || p.iy < -1 || p.iy > r.height - 1) return 0;
  std::uint32_t q = 0;
  std::memcpy(&q, r.pairs + static_cast<std::ptrdiff_t>(p.iy + 2) * r.pairWidth + (p.ix + 2), sizeof q);
  return static_cast<std::uint8_t>(RoundChannel(WeightedSum(p, Byte(q, 0), Byte(q, 1), Byte(q, 2), Byte(q, 3))));
}

void AlphaRowScalar(const RowArgs& r, int v, int first, int last, std::uint8_t* out) {
  for (int u = first; u < last; ++u) out[u - first] = AlphaAt(r, u, v);
}

#if COLVARO_ROTATE_AVX2
// The constants of one row for the vector path.
struct VectorRow {
  __m256 half, cosine, sine, cx, cy, vdvs, vdvc, one, lowCell, highX, highY;
  __m256i qw, byteMask, byte1, byte2, pick, join;
  const int* base;  // cell (0, 0)
};

__attribute__((target("avx2"))) VectorRow MakeVectorRow(const RowArgs& r, int v) {
  const RotationGeometry& g = r.g;
  const float dv = static_cast<float>(v) - g.resultCentre;
  const float dvs = dv * g.sine;
  const float dvc = dv * g.cosine;
  VectorRow k;
  k.half = _mm256_set1_ps(g.resultCentre);
  k.cosine = _mm256_set1_ps(g.cosine);
  k.sine = _mm256_set1_ps(g.sine);
  k.cx = _mm256_set1_ps(g.sourceCentreX);
  k.cy = _mm256_set1_ps(g.sourceCentreY);
  k.vdvs = _mm256_set1_ps(dvs);
  k.vdvc = _mm256_set1_ps(dvc);
  k.one = _mm256_set1_ps(1.0f);
  k.lowCell = _mm256_set1_ps(-2.0f);
  k.highX = _mm256_set1_ps(static_cast<float>(r.width));
  k.highY = _mm256_set1_ps(static_cast<float>(r.height));
  k.qw = _mm256_set1_epi32(r.pairWidth);
  k.byteMask = _mm256_set1_epi32(255);
  // Byte 1 and byte 2 of each 32-bit lane moved to its low byte.
  k.byte1 = _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 5, -1, -1, -1,
                             9, -1, -1, -1, 13, -1, -1, -1);
  k.byte2 = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1, -1, -1, 6, -1, -1, -1,
                             10, -1, -1, -1, 14, -1, -1, -1);
  // Bytes 0, 4, 8, 12 of each 128-bit half: the low byte of each 32-bit lane;
  // then the two halves' first words side by side.
  k.pick = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1, -1, -1, -1,
                            -1, -1, -1, -1, -1, -1, -1, -1);
  k.join = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
  k.base = reinterpret_cast<const int*>(r.pairs + 2 * r.pairWidth + 2);
  return k;
}

// Eight samples at the columns uf (whole numbers as floats): the same float
// operations in the same order as the scalar path, lane by lane (no fused
// multiply-add), floor and round-to-nearest-even alike. The alphas come back
// in the low eight bytes.
__attribute__((target("avx2"))) inline __m128i Block8(const VectorRow& k, __m256 uf) {
  const __m256 du = _mm256_sub_ps(uf, k.half);
  const __m256 sx = _mm256_add_ps(_mm256_add_ps(k.cx, _mm256_mul_ps(du, k.cosine)), k.vdvs);
  const __m256 sy = _mm256_add_ps(_mm256_sub_ps(k.cy, _mm256_mul_ps(du, k.sine)), k.vdvc);
  // floor(sx) is the float of ix exactly.
  const __m256 flx = _mm256_floor_ps(sx), fly = _mm256_floor_ps(sy);
  const __m256 fx = _mm256_sub_ps(sx, flx);
  const __m256 fy = _mm256_sub_ps(sy, fly);
  // A cell beyond the plane is replaced by the nearest border cell, which is
  // 0 like the cell it stands for (all of whose neighbours lie outside).
  const __m256i ix = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(flx, k.lowCell), k.highX));
  const __m256i iy = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(fly, k.lowCell), k.highY));
  const __m256i q = _mm256_i32gather_epi32(k.base, _mm256_add_epi32(_mm256_mullo_epi32(iy, k.qw), ix), 2);
  // Eight samples whose neighbours are all 0 (a hole in the brush): alpha 0.
  if (_mm256_testz_si256(q, q)) return _mm_setzero_si128();
  const __m256 p00 = _mm256_cvtepi32_ps(_mm256_and_si256(q, k.byteMask));
  const __m256 p01 = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(q, k.byte1));
  const __m256 p10 = _mm256_cvtepi32_ps(_mm256_shuffle_epi8(q, k.byte2));
  const __m256 p11 = _mm256_cvtepi32_ps(_mm256_srli_epi32(q, 24));
  const __m256 ofx = _mm256_sub_ps(k.one, fx), ofy = _mm256_sub_ps(k.one, fy);
  const __m256 w00 = _mm256_mul_ps(ofx, ofy), w01 = _mm256_mul_ps(ofx, fy);
  const __m256 w10 = _mm256_mul_ps(fx, ofy), w11 = _mm256_mul_ps(fx, fy);
  __m256 sum = _mm256_add_ps(_mm256_mul_ps(w00, p00), _mm256_mul_ps(w01, p01));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(w10, p10));
  sum = _mm256_add_ps(sum, _mm256_mul_ps(w11, p11));
  // The weights are at least 0 and their float sum stays below 1 + 2^-20, so
  // the sum lies in 0 .. 255.001 and rounds into 0 .. 255.
  const __m256i alpha = _mm256_cvtps_epi32(sum);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(alpha, k.pick), k.join));
}

__attribute__((target("avx2"))) inline void StoreBytes(std::uint8_t* to, __m128i bytes, int count) {
  if (count >= 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), bytes);
    return;
  }
  const auto packed = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
  for (int i = 0; i < count; ++i) to[i] = static_cast<std::uint8_t>(packed >> (8 * i));
}

__attribute__((target("avx2"))) void AlphaRowAvx2(const RowArgs& r, int v, int first, int last, std::uint8_t* out) {
  const VectorRow k = MakeVectorRow(r, v);
  // Two blocks of eight at a time, for the processor to overlap; the last
  // block may reach past `last`: its extra lanes are computed (harmlessly,
  // their reads are masked like any other) and not stored.
  // The column numbers count in floats, exact as whole numbers below 2^24.
  int u = first;
  __m256 uf = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(first)), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256 eight = _mm256_set1_ps(8.0f), sixteen = _mm256_set1_ps(16.0f);
  for (; u + 8 < last; u += 16) {
    const __m128i a0 = Block8(k, uf), a1 = Block8(k, _mm256_add_ps(uf, eight));
    StoreBytes(out + (u - first), a0, 8);
    StoreBytes(out + (u + 8 - first), a1, last - u - 8);
    uf = _mm256_add_ps(uf, sixteen);
  }
  if (u < last) StoreBytes(out + (u - first), Block8(k, uf), last - u);
}

// Sixteen samples a block with the 512-bit instructions: the eight-lane block
// above lane for lane, the same operations in the same order. (The compiler's
// headers leave the unused merge operand of these intrinsics undefined on
// purpose, which its flow analysis takes for an uninitialised value.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
struct WideRow {
  __m512 half, cosine, sine, cx, cy, vdvs, vdvc, one, lowCell, highX, highY;
  __m512i qw, byteMask, byte1, byte2;
  const int* base;  // cell (0, 0)
};

__attribute__((target("avx512f,avx512bw,avx512vl"))) WideRow MakeWideRow(const RowArgs& r, int v) {
  const RotationGeometry& g = r.g;
  const float dv = static_cast<float>(v) - g.resultCentre;
  const float dvs = dv * g.sine;
  const float dvc = dv * g.cosine;
  WideRow k;
  k.half = _mm512_set1_ps(g.resultCentre);
  k.cosine = _mm512_set1_ps(g.cosine);
  k.sine = _mm512_set1_ps(g.sine);
  k.cx = _mm512_set1_ps(g.sourceCentreX);
  k.cy = _mm512_set1_ps(g.sourceCentreY);
  k.vdvs = _mm512_set1_ps(dvs);
  k.vdvc = _mm512_set1_ps(dvc);
  k.one = _mm512_set1_ps(1.0f);
  k.lowCell = _mm512_set1_ps(-2.0f);
  k.highX = _mm512_set1_ps(static_cast<float>(r.width));
  k.highY = _mm512_set1_ps(static_cast<float>(r.height));
  k.qw = _mm512_set1_epi32(r.pairWidth);
  k.byteMask = _mm512_set1_epi32(255);
  k.byte1 = _mm512_set1_epi32(255 << 8);
  k.byte2 = _mm512_set1_epi32(255 << 16);
  k.base = reinterpret_cast<const int*>(r.pairs + 2 * r.pairWidth + 2);
  return k;
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) inline __m128i Block16(const WideRow& k, __m512 uf) {
  const __m512 du = _mm512_sub_ps(uf, k.half);
  const __m512 sx = _mm512_add_ps(_mm512_add_ps(k.cx, _mm512_mul_ps(du, k.cosine)), k.vdvs);
  const __m512 sy = _mm512_add_ps(_mm512_sub_ps(k.cy, _mm512_mul_ps(du, k.sine)), k.vdvc);
  constexpr __mmask16 kAll = 0xFFFF;
  const __m512 flx = _mm512_mask_roundscale_ps(sx, kAll, sx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m512 fly = _mm512_mask_roundscale_ps(sy, kAll, sy, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  const __m512 fx = _mm512_sub_ps(sx, flx);
  const __m512 fy = _mm512_sub_ps(sy, fly);
  const __m512i ix = _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(flx, k.lowCell), k.highX));
  const __m512i iy = _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(fly, k.lowCell), k.highY));
  const __m512i q = _mm512_i32gather_epi32(_mm512_add_epi32(_mm512_mullo_epi32(iy, k.qw), ix), k.base, 2);
  if (_mm512_test_epi32_mask(q, q) == 0) return _mm_setzero_si128();
  const __m512 p00 = _mm512_cvtepi32_ps(_mm512_and_si512(q, k.byteMask));
  const __m512 p01 = _mm512_cvtepi32_ps(_mm512_srli_epi32(_mm512_and_si512(q, k.byte1), 8));
  const __m512 p10 = _mm512_cvtepi32_ps(_mm512_srli_epi32(_mm512_and_si512(q, k.byte2), 16));
  const __m512 p11 = _mm512_cvtepi32_ps(_mm512_srli_epi32(q, 24));
  const __m512 ofx = _mm512_sub_ps(k.one, fx), ofy = _mm512_sub_ps(k.one, fy);
  const __m512 w00 = _mm512_mul_ps(ofx, ofy), w01 = _mm512_mul_ps(ofx, fy);
  const __m512 w10 = _mm512_mul_ps(fx, ofy), w11 = _mm512_mul_ps(fx, fy);
  __m512 sum = _mm512_add_ps(_mm512_mul_ps(w00, p00), _mm512_mul_ps(w01, p01));
  sum = _mm512_add_ps(sum, _mm512_mul_ps(w10, p10));
  sum = _mm512_add_ps(sum, _mm512_mul_ps(w11, p11));
  // Rounded to the nearest, halves to even, as the eight-lane block does.
  return _mm512_cvtepi32_epi8(_mm512_cvt_roundps_epi32(sum, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void AlphaRowAvx512(const RowArgs& r, int v, int first, int last,
                                                                         std::uint8_t* out) {
  const WideRow k = MakeWideRow(r, v);
  int u = first;
  __m512 uf = _mm512_add_ps(_mm512_set1_ps(static_cast<float>(first)),
                            _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  const __m512 sixteen = _mm512_set1_ps(16.0f), step = _mm512_set1_ps(32.0f);
  for (; u + 32 <= last; u += 32) {
    const __m128i a0 = Block16(k, uf), a1 = Block16(k, _mm512_add_ps(uf, sixteen));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (u - first)), a0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (u + 16 - first)), a1);
    uf = _mm512_add_ps(uf, step);
  }
  for (; u < last; u += 16) {
    const int count = std::min(16, last - u);
    _mm_mask_storeu_epi8(out + (u - first), static_cast<__mmask16>((1u << count) - 1u), Block16(k, uf));
    uf = _mm512_add_ps(uf, sixteen);
  }
}
#pragma GCC diagnostic pop
#endif

RotationKernel& WantedKernel() {
  static RotationKernel wanted = RotationKernel::kBest;
  return wanted;
}

bool KernelAvailable(RotationKernel kernel) {
#if COLVARO_ROTATE_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512 =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  if (kernel == RotationKernel::kAvx2) return avx2;
  if (kernel == RotationKernel::kAvx512) return avx512;
#endif
  return kernel == RotationKernel::kScalar || kernel == RotationKernel::kBest;
}

// The kernel that runs: the one asked for when the processor has it; the
// best one (the widest) else.
RotationKernel RunningKernel() {
  const RotationKernel wanted = WantedKernel();
  if (wanted != RotationKernel::kBest && KernelAvailable(wanted)) return wanted;
  if (wanted == RotationKernel::kScalar) return wanted;
  // The wide blocks pay where the processor runs 512-bit operations at full
  // width; asked for by name (tests, benchmarks) they run anywhere they can.
  if (KernelAvailable(RotationKernel::kAvx512)) return RotationKernel::kAvx512;
  if (KernelAvailable(RotationKernel::kAvx2)) return RotationKernel::kAvx2;
  return RotationKernel::kScalar;
}

}  // namespace

void UseVectorRotation(bool on) { WantedKernel() = on ? RotationKernel::kBest : RotationKernel::kScalar; }
void UseRotationKernel(RotationKernel kernel) { WantedKernel() = kernel; }
bool RotationKernelAvailable(RotationKernel kernel) { return KernelAvailable(kernel); }

void Rotator::AlphaRow(int v, int first, int last, std::uint8_t* out) const {
  if (first >= last) return;
  const RowArgs args{pairs_.data(), pairWidth_, geometry_.sourceWidth, geometry_.sourceHeight, geometry_};
#if COLVARO_ROTATE_AVX2
  switch (RunningKernel()) {
    case RotationKernel::kAvx512:
      AlphaRowAvx512(args, v, first, last, out);
      return;
    case RotationKernel::kAvx2:
      AlphaRowAvx2(args, v, first, last, out);
      return;
    default:
      break;
  }
#endif
  AlphaRowScalar(args, v, first, last, out);
}

Color Rotator::Pixel(int u, int v, std::uint32_t alpha) const {
  const int w = geometry_.sourceWidth, h = geometry_.sourceHeight;
  const RotationSample p = SampleAt(geometry_, u, v);
  if (p.ix < -1 || p.ix > w - 1 || p.iy < -1 || p.iy > h - 1) return 0;
  Color c00, c01, c10, c11;
  if (flat_) {
    // Four neighbours of one colour C inside the source: the weights sum to 1
    // within a few units of 2^-24, so the sum is C within 2^-10 and rounds to C.
    const bool left = p.ix >= 0, right = p.ix <= w - 2, top = p.iy >= 0, bottom = p.iy <= h - 2;
    if (left && right && top && bottom) return flatColour_ | (alpha << 24);
    c00 = left && top ? flatColour_ : 0;
    c01 = left && bottom ? flatColour_ : 0;
    c10 = right && top ? flatColour_ : 0;
    c11 = right && bottom ? flatColour_ : 0;
  } else {
    const int stride = w + 2;
    const Color* q = colour_.data() + static_cast<std::ptrdiff_t>(p.iy + 1) * stride + (p.ix + 1);
    c00 = q[0];
    c01 = q[stride];
    c10 = q[1];
    c11 = q[stride + 1];
  }
  Color result = alpha << 24;
  for (int ch = 0; ch < 3; ++ch) {
    const float sum = WeightedSum(p, static_cast<float>(ChannelOf(c00, ch)), static_cast<float>(ChannelOf(c01, ch)),
                                  static_cast<float>(ChannelOf(c10, ch)), static_cast<float>(ChannelOf(c11, ch)));
    result |= RoundChannel(sum) << (8 * ch);
  }
  return result;
}

bool RotateImage(const Image& source, float angle, Image& out) {
  Rotator rotator;
  if (!rotator.Prepare(source, angle)) return false;
  const int d = rotator.Side();
  Image result;
  result.width = d;
  result.height = d;
  result.depth = 32;
  result.pixels.assign(static_cast<std::size_t>(d) * d, 0);
  std::vector<std::uint8_t> alphas(static_cast<std::size_t>(d));
  for (int v = 0; v < d; ++v) {
    const auto [first, last] = rotator.SourceSpan(v);
    rotator.AlphaRow(v, first, last, alphas.data());
    Color* row = result.Row(v);
    for (int u = first; u < last; ++u) row[u] = rotator.Pixel(u, v, alphas[u - first]);
  }
  out = std::move(result);
  return true;
}

}  // namespace colvaro
