// The dab rotation: the straightforward reference and the row engine.
#include "paint/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/random.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define COLVARO_ROTATE_AVX2 1
#endif

namespace colvaro {

namespace {

std::uint32_t ChannelOf(Color c, int ch) { return (c >> (8 * ch)) & 255u; }

std::uint32_t RoundChannel(float sum) {
  return static_cast<std::uint32_t>(std::clamp(RoundHalfEven(static_cast<double>(sum)), 0, 255));
}

// The sample point of result pixel (u, v) and its bilinear weights, each a
// float stored between steps, in the order the turn defines them.
struct Sample {
  int ix = 0, iy = 0;
  float w00 = 0, w01 = 0, w10 = 0, w11 = 0;
};

Sample SampleAt(const RotationGeometry& g, int u, int v) {
  const float du = static_cast<float>(u) - g.resultCentre;
  const float dv = static_cast<float>(v) - g.resultCentre;
  const float sx = g.sourceCentreX + du * g.cosine + dv * g.sine;
  const float sy = g.sourceCentreY - du * g.sine + dv * g.cosine;
  Sample p;
  p.ix = static_cast<int>(std::floor(sx));
  p.iy = static_cast<int>(std::floor(sy));
  const float fx = sx - static_cast<float>(p.ix);
  const float fy = sy - static_cast<float>(p.iy);
  p.w00 = (1.0f - fx) * (1.0f - fy);
  p.w01 = (1.0f - fx) * fy;
  p.w10 = fx * (1.0f - fy);
  p.w11 = fx * fy;
  return p;
}

float WeightedSum(const Sample& p, float p00, float p01, float p10, float p11) {
  return p.w00 * p00 + p.w01 * p01 + p.w10 * p10 + p.w11 * p11;
}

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

bool RotateImageReference(const Image& source, float angle, Image& out) {
  RotationGeometry g;
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height ||
      !RotationFor(source.width, source.height, angle, g)) {
    return false;
  }
  const int w = source.width, h = source.height, d = g.side;
  // Both buffers zero-filled; the source read as 32-bit values, all four channels.
  std::vector<Color> from(source.pixels.begin(), source.pixels.end());
  std::vector<Color> to(static_cast<std::size_t>(d) * d, 0);
  const auto at = [&](int x, int y) -> Color {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return from[static_cast<std::size_t>(y) * w + x];
  };
  for (int v = 0; v < d; ++v) {
    for (int u = 0; u < d; ++u) {
      const Sample p = SampleAt(g, u, v);
      const Color c00 = at(p.ix, p.iy), c01 = at(p.ix, p.iy + 1);
      const Color c10 = at(p.ix + 1, p.iy), c11 = at(p.ix + 1, p.iy + 1);
      Color result = 0;
      for (int ch = 0; ch < 4; ++ch) {
        const float sum = WeightedSum(p, static_cast<float>(ChannelOf(c00, ch)), static_cast<float>(ChannelOf(c01, ch)),
                                      static_cast<float>(ChannelOf(c10, ch)), static_cast<float>(ChannelOf(c11, ch)));
        result |= RoundChannel(sum) << (8 * ch);
      }
      to[static_cast<std::size_t>(v) * d + u] = result;
    }
  }
  Image result;
  result.width = d;
  result.height = d;
  result.depth = 32;
  result.pixels = std::move(to);
  out = std::move(result);
  return true;
}

// --- The row engine -----------------------------------------------------------------

bool Rotator::Prepare(const Image& source, float angle) {
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height ||
      !RotationFor(source.width, source.height, angle, geometry_)) {
    geometry_ = {};
    return false;
  }
  const int w = source.width, h = source.height;
  paddedWidth_ = w + 2;
  const std::size_t padded = static_cast<std::size_t>(w + 2) * (h + 2);
  alpha_.assign(padded, 0.0f);
  colour_.assign(padded, 0);
  flatColour_ = source.pixels[0] & 0xFFFFFFu;
  flat_ = true;
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int y = 0; y < h; ++y) {
    const Color* row = source.Row(y);
    float* a = &alpha_[static_cast<std::size_t>(y + 1) * paddedWidth_ + 1];
    Color* c = &colour_[static_cast<std::size_t>(y + 1) * paddedWidth_ + 1];
    int rowFirst = w, rowLast = -1;
    for (int x = 0; x < w; ++x) {
      const Color p = row[x];
      c[x] = p;
      a[x] = static_cast<float>(Alpha(p));
      if ((p & 0xFFFFFFu) != flatColour_) flat_ = false;
      if (Alpha(p) != 0) {
        if (rowFirst == w) rowFirst = x;
        rowLast = x;
      }
    }
    if (rowLast >= 0) {
      x0 = std::min(x0, rowFirst);
      x1 = std::max(x1, rowLast + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
  }
  alphaX0_ = x0;
  alphaY0_ = y0;
  alphaX1_ = x1;
  alphaY1_ = y1;
  return true;
}

std::pair<int, int> Rotator::RowSpan(int v, int x0, int y0, int x1, int y1) const {
  const RotationGeometry& g = geometry_;
  if (x0 >= x1 || y0 >= y1 || g.side == 0) return {0, 0};
  // A neighbour of the sample lies in the box when sx is in [x0 - 1, x1) and sy
  // in [y0 - 1, y1). The float sample differs from the exact line below by far
  // less than a pixel, so one more pixel of margin on each side is safe.
  double lo = 0.0, hi = static_cast<double>(g.side) - 1.0;
  const double dv = static_cast<double>(v) - g.resultCentre;
  const auto narrow = [&](double slope, double offset, double low, double high) {
    // low <= offset + slope * (u - centre) <= high
    if (std::fabs(slope) < 1e-9) {
      if (offset < low || offset > high) hi = -1.0;
      return;
    }
    double a = (low - offset) / slope, b = (high - offset) / slope;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a + g.resultCentre);
    hi = std::min(hi, b + g.resultCentre);
  };
  narrow(g.cosine, g.sourceCentreX + dv * g.sine, x0 - 2.0, x1 + 1.0);
  narrow(-static_cast<double>(g.sine), g.sourceCentreY + dv * g.cosine, y0 - 2.0, y1 + 1.0);
  if (hi < lo) return {0, 0};
  const int first = std::clamp(static_cast<int>(std::floor(lo)) - 1, 0, g.side);
  const int last = std::clamp(static_cast<int>(std::floor(hi)) + 2, 0, g.side);
  return {first, std::max(first, last)};
}

std::pair<int, int> Rotator::AlphaSpan(int v) const { return RowSpan(v, alphaX0_, alphaY0_, alphaX1_, alphaY1_); }

std::pair<int, int> Rotator::SourceSpan(int v) const {
  return RowSpan(v, 0, 0, geometry_.sourceWidth, geometry_.sourceHeight);
}

namespace {

struct RowArgs {
  const float* alpha;
  int paddedWidth;
  int width, height;
  RotationGeometry g;
};

// One result alpha from the padded plane, scalar.
std::uint8_t AlphaAt(const RowArgs& r, int u, int v) {
  const Sample p = SampleAt(r.g, u, v);
  if (p.ix < -1 || p.ix > r.width - 1 || p.iy < -1 || p.iy > r.height - 1) return 0;
  const float* q = r.alpha + static_cast<std::ptrdiff_t>(p.iy + 1) * r.paddedWidth + (p.ix + 1);
  const float sum = WeightedSum(p, q[0], q[r.paddedWidth], q[1], q[r.paddedWidth + 1]);
  return static_cast<std::uint8_t>(RoundChannel(sum));
}

void AlphaRowScalar(const RowArgs& r, int v, int first, int last, std::uint8_t* out) {
  for (int u = first; u < last; ++u) out[u - first] = AlphaAt(r, u, v);
}

#if COLVARO_ROTATE_AVX2
// Eight samples at a time: the same float operations in the same order, lane
// by lane (no fused multiply-add), floor and round-to-nearest-even as in the
// scalar path.
__attribute__((target("avx2"))) void AlphaRowAvx2(const RowArgs& r, int v, int first, int last, std::uint8_t* out) {
  const RotationGeometry& g = r.g;
  const float dv = static_cast<float>(v) - g.resultCentre;
  const float dvs = dv * g.sine;
  const float dvc = dv * g.cosine;
  const __m256 half = _mm256_set1_ps(g.resultCentre);
  const __m256 cosine = _mm256_set1_ps(g.cosine), sine = _mm256_set1_ps(g.sine);
  const __m256 cx = _mm256_set1_ps(g.sourceCentreX), cy = _mm256_set1_ps(g.sourceCentreY);
  const __m256 vdvs = _mm256_set1_ps(dvs), vdvc = _mm256_set1_ps(dvc);
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i minusTwo = _mm256_set1_epi32(-2);
  const __m256i width = _mm256_set1_epi32(r.width), height = _mm256_set1_epi32(r.height);
  const __m256i oneI = _mm256_set1_epi32(1), pw = _mm256_set1_epi32(r.paddedWidth);
  const float* base = r.alpha;
  const float* below = r.alpha + r.paddedWidth;
  alignas(32) std::int32_t result[8];
  int u = first;
  for (; u + 8 <= last; u += 8) {
    const __m256 uf = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(u), lanes));
    const __m256 du = _mm256_sub_ps(uf, half);
    const __m256 sx = _mm256_add_ps(_mm256_add_ps(cx, _mm256_mul_ps(du, cosine)), vdvs);
    const __m256 sy = _mm256_add_ps(_mm256_sub_ps(cy, _mm256_mul_ps(du, sine)), vdvc);
    const __m256 flx = _mm256_floor_ps(sx), fly = _mm256_floor_ps(sy);
    const __m256i ix = _mm256_cvttps_epi32(flx), iy = _mm256_cvttps_epi32(fly);
    const __m256 fx = _mm256_sub_ps(sx, _mm256_cvtepi32_ps(ix));
    const __m256 fy = _mm256_sub_ps(sy, _mm256_cvtepi32_ps(iy));
    const __m256i valid =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(ix, minusTwo), _mm256_cmpgt_epi32(width, ix)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(iy, minusTwo), _mm256_cmpgt_epi32(height, iy)));
    if (_mm256_testz_si256(valid, valid)) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(result), _mm256_setzero_si256());
    } else {
      const __m256i index = _mm256_and_si256(
          _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(iy, oneI), pw), _mm256_add_epi32(ix, oneI)), valid);
      const __m256 p00 = _mm256_i32gather_ps(base, index, 4);
      const __m256 p10 = _mm256_i32gather_ps(base + 1, index, 4);
      const __m256 p01 = _mm256_i32gather_ps(below, index, 4);
      const __m256 p11 = _mm256_i32gather_ps(below + 1, index, 4);
      const __m256 ofx = _mm256_sub_ps(one, fx), ofy = _mm256_sub_ps(one, fy);
      const __m256 w00 = _mm256_mul_ps(ofx, ofy), w01 = _mm256_mul_ps(ofx, fy);
      const __m256 w10 = _mm256_mul_ps(fx, ofy), w11 = _mm256_mul_ps(fx, fy);
      __m256 sum = _mm256_add_ps(_mm256_mul_ps(w00, p00), _mm256_mul_ps(w01, p01));
      sum = _mm256_add_ps(sum, _mm256_mul_ps(w10, p10));
      sum = _mm256_add_ps(sum, _mm256_mul_ps(w11, p11));
      __m256i rounded = _mm256_cvtps_epi32(sum);
      rounded = _mm256_min_epi32(_mm256_max_epi32(rounded, _mm256_setzero_si256()), _mm256_set1_epi32(255));
      _mm256_store_si256(reinterpret_cast<__m256i*>(result), _mm256_and_si256(rounded, valid));
    }
    for (int i = 0; i < 8; ++i) out[u - first + i] = static_cast<std::uint8_t>(result[i]);
  }
  for (; u < last; ++u) out[u - first] = AlphaAt(r, u, v);
}

#endif

bool& VectorRotationWanted() {
  static bool wanted = true;
  return wanted;
}

bool VectorRotation() {
#if COLVARO_ROTATE_AVX2
  static const bool has = __builtin_cpu_supports("avx2");
  return has && VectorRotationWanted();
#else
  return false;
#endif
}

}  // namespace

void UseVectorRotation(bool on) { VectorRotationWanted() = on; }

void Rotator::AlphaRow(int v, int first, int last, std::uint8_t* out) const {
  if (first >= last) return;
  const RowArgs args{alpha_.data(), paddedWidth_, geometry_.sourceWidth, geometry_.sourceHeight, geometry_};
#if COLVARO_ROTATE_AVX2
  if (VectorRotation()) {
    AlphaRowAvx2(args, v, first, last, out);
    return;
  }
#endif
  AlphaRowScalar(args, v, first, last, out);
}

Color Rotator::Pixel(int u, int v, std::uint32_t alpha) const {
  const int w = geometry_.sourceWidth, h = geometry_.sourceHeight;
  const Sample p = SampleAt(geometry_, u, v);
  if (p.ix < -1 || p.ix > w - 1 || p.iy < -1 || p.iy > h - 1) return 0;
  // Four neighbours of one colour C inside the source: the weights sum to 1
  // within a few units of 2^-24, so the sum is C within 2^-10 and rounds to C.
  if (flat_ && p.ix >= 0 && p.ix <= w - 2 && p.iy >= 0 && p.iy <= h - 2) return flatColour_ | (alpha << 24);
  const Color* q = colour_.data() + static_cast<std::ptrdiff_t>(p.iy + 1) * paddedWidth_ + (p.ix + 1);
  const Color c00 = q[0], c01 = q[paddedWidth_], c10 = q[1], c11 = q[paddedWidth_ + 1];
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
