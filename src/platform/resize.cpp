// Smooth resize with the separable Mitchell-Netravali cubic (B = C = 1/3).
//
// Conventions:
// - Pixel centres: output pixel i of an axis samples the source at
//   (i + 0.5) * scale - 0.5, scale = source size / output size.
// - The kernel has radius 2; when shrinking (scale > 1) it is widened by the
//   scale, so it spans 2 * scale source pixels on each side and still sums to 1.
// - Edges are clamped: a tap that falls outside the source takes the weight to
//   the nearest edge pixel. The weights of each output pixel are then
//   normalised, so a constant image stays exactly constant.
// - An axis whose size does not change is passed through untouched (resizing
//   to the present size is an exact copy).
// - ResizeImageData filters every channel, alpha included, on its own (colours
//   are not premultiplied). ResizePictureData weights colour by alpha: it
//   filters red x alpha, green x alpha, blue x alpha (exact whole numbers up to
//   255 x 255) and alpha, then divides each colour sum by the alpha sum; a
//   pixel whose alpha rounds to 0 is transparent black. A 24-bit image has no
//   alpha to weight by and is filtered as ResizeImageData does.
//
// Determinism: the weights of each output column and row are computed once in
// double precision and stored as single-precision floats; both passes then
// run in single precision in a fixed order (no fused multiply-add, no
// reassociation), so every build gives the same pixels. The horizontal pass
// keeps its sums unrounded; the vertical pass clamps each sum to 0..255 and
// rounds it to the nearest whole number, halves to even, once (a weighted
// colour: its quotient by the alpha sum, in single precision, clamped and
// rounded the same way).
#include "platform/resize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/lru_cache.h"
#include "platform/parallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace colvaro {

double MitchellWeight(double x) {
  constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12.0 - 9.0 * B - 6.0 * C) * x * x * x + (-18.0 + 12.0 * B + 6.0 * C) * x * x + (6.0 - 2.0 * B)) / 6.0;
  }
  if (x < 2.0) {
    return ((-B - 6.0 * C) * x * x * x + (6.0 * B + 30.0 * C) * x * x + (-12.0 * B - 48.0 * C) * x +
            (8.0 * B + 24.0 * C)) /
           6.0;
  }
  return 0.0;
}

namespace {

// The taps of one output pixel: source pixels first .. first + count - 1.
struct Taps {
  int first = 0;
  int count = 0;
  int offset = 0;  // into AxisWeights::weights
};

struct AxisWeights {
  std::vector<Taps> taps;
  std::vector<float> weights;
  // A bound on the relative error of this axis's pass on a constant row:
  // the pass gives c (1 + e) with |e| <= constantError (see KeepsConstants).
  double constantError = 0.0;
};

AxisWeights ComputeWeights(int sourceSize, int outSize) {
  AxisWeights axis;
  axis.taps.resize(outSize);
  const double scale = static_cast<double>(sourceSize) / outSize;
  const double widen = std::max(1.0, scale);
  const double support = 2.0 * widen;
  std::vector<double> w;
  for (int i = 0; i < outSize; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int lo = static_cast<int>(std::ceil(centre - support));
    const int hi = static_cast<int>(std::floor(centre + support));
    const int first = std::clamp(lo, 0, sourceSize - 1);
    const int last = std::clamp(hi, 0, sourceSize - 1);
    w.assign(last - first + 1, 0.0);
    for (int j = lo; j <= hi; ++j) {
      w[std::clamp(j, 0, sourceSize - 1) - first] += MitchellWeight((j - centre) / widen);
    }
    double sum = 0.0;
    for (double v : w) sum += v;
    Taps& t = axis.taps[i];
    t.first = first;
    t.count = last - first + 1;
    t.offset = static_cast<int>(axis.weights.size());
    for (int j = 0; j < t.count; ++j) axis.weights.push_back(static_cast<float>(w[j] / sum));
    // The pass sums count products in single precision from 0: each value
    // carries at most (count + 1) unit roundoffs of the sum of the weights'
    // magnitudes (the classic bound gamma_n = n u / (1 - n u)), besides the
    // distance of the stored weights' own sum from 1 (summed in double
    // precision, its own error far below the margin added).
    double stored = 0.0, magnitude = 0.0;
    for (int j = 0; j < t.count; ++j) {
      stored += axis.weights[t.offset + j];
      magnitude += std::fabs(axis.weights[t.offset + j]);
    }
    const double nu = (t.count + 1) * std::ldexp(1.0, -24);
    axis.constantError = std::max(axis.constantError, std::fabs(stored - 1.0) + nu / (1.0 - nu) * magnitude + 1e-12);
  }
  return axis;
}

// The weights of each pair of sizes are kept, the least recently used let go
// past a few megabytes.
using WeightsPointer = std::shared_ptr<const AxisWeights>;
constexpr std::size_t kWeightsBudget = std::size_t{8} << 20;

WeightsPointer KeptWeights(int sourceSize, int outSize) {
  static std::mutex mutex;
  static LruCache<std::pair<int, int>, WeightsPointer> kept(kWeightsBudget);
  {
    const std::lock_guard lock(mutex);
    if (const WeightsPointer* found = kept.Find({sourceSize, outSize})) return *found;
  }
  auto made = std::make_shared<const AxisWeights>(ComputeWeights(sourceSize, outSize));
  const std::size_t cost = made->taps.size() * sizeof(Taps) + made->weights.size() * sizeof(float);
  const std::lock_guard lock(mutex);
  kept.Put({sourceSize, outSize}, made, cost);
  return made;
}

// Work of at least this many output values (per pass) is shared among the cores.
constexpr std::size_t kParallelValues = std::size_t{1} << 17;

// Runs rows(first, last) over 0..count in pieces of `per`, on all cores when
// `values` (the pass's output values) is large.
// `threads` as ParallelFor has them (0: all).
template <typename Rows>
void ForRows(int count, int per, std::size_t values, const Rows& rows, int threads = 0) {
  const int pieces = (count + per - 1) / per;
  const auto piece = [&](int i) { rows(i * per, std::min(count, (i + 1) * per)); };
  if (values < kParallelValues || pieces < 2 || threads == 1) {
    for (int i = 0; i < pieces; ++i) piece(i);
  } else {
    ParallelFor(pieces, piece, threads);
  }
}

bool SizeAllowed(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         std::uint64_t(width) * std::uint64_t(height) * sizeof(Color) <= kMaxImageBytes;
}

// A filtered value clamped to 0..255 and rounded to the nearest, halves to
// even, as every conversion of a floating value to an integer is (nearbyint in
// the default rounding mode, as _mm_cvtps_epi32 does below).
std::uint32_t ToChannel(float v) { return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 255.0f))); }

// One output pixel of the horizontal pass: the weighted sum of `count` source
// pixels (four floats each), taken in tap order from 0.
void FilterPixel(const float* w, const float* p, int count, float* out) {
#if defined(__SSE2__)
  __m128 acc = _mm_setzero_ps();
  for (int j = 0; j < count; ++j) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(w[j]), _mm_loadu_ps(p + j * 4)));
  _mm_storeu_ps(out, acc);
#else
  float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int j = 0; j < count; ++j) {
    for (int ch = 0; ch < 4; ++ch) acc[ch] += w[j] * p[j * 4 + ch];
  }
  for (int ch = 0; ch < 4; ++ch) out[ch] = acc[ch];
#endif
}

// One output row of the vertical pass: value i is the weighted sum of value i
// of `count` consecutive rows of `n` values, taken in tap order from 0.
void FilterRow(const float* w, const float* rows, std::size_t n, int count, float* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= n; i += 8) {
    __m128 a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps();
    for (int j = 0; j < count; ++j) {
      const __m128 wj = _mm_set1_ps(w[j]);
      const float* r = rows + j * n + i;
      a0 = _mm_add_ps(a0, _mm_mul_ps(wj, _mm_loadu_ps(r)));
      a1 = _mm_add_ps(a1, _mm_mul_ps(wj, _mm_loadu_ps(r + 4)));
    }
    _mm_storeu_ps(out + i, a0);
    _mm_storeu_ps(out + i + 4, a1);
  }
#endif
  for (; i < n; ++i) {
    float acc = 0.0f;
    for (int j = 0; j < count; ++j) acc += w[j] * rows[j * n + i];
    out[i] = acc;
  }
}

// Four filtered values a pixel to `width` colours.
void StoreRow(const float* values, int width, Color* row) {
  int x = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
  auto bytes = [&](const float* v) { return _mm_cvtps_epi32(_mm_max_ps(_mm_min_ps(_mm_loadu_ps(v), top), zero)); };
  for (; x + 4 <= width; x += 4) {
    const float* v = values + x * 4;
    const __m128i lo = _mm_packs_epi32(bytes(v), bytes(v + 4));
    const __m128i hi = _mm_packs_epi32(bytes(v + 8), bytes(v + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < width; ++x) {
    Color c = 0;
    for (int ch = 0; ch < 4; ++ch) c |= ToChannel(values[x * 4 + ch]) << (8 * ch);
    row[x] = c;
  }
}

// The same for sums of colour weighted by alpha: alpha as above, each colour
// the quotient of its sum by the alpha sum.
void StoreWeightedRow(const float* values, int width, Color* row) {
  for (int x = 0; x < width; ++x) {
    const float* v = values + x * 4;
    const std::uint32_t alpha = ToChannel(v[3]);
    Color c = 0;
    if (alpha != 0) {
      for (int ch = 0; ch < 3; ++ch) c |= ToChannel(v[ch] / v[3]) << (8 * ch);
      c |= alpha << 24;
    }
    row[x] = c;
  }
}

bool Resize(const Image& source, Image& out, int width, int height, bool weighted) {
  if (!SizeAllowed(width, height) || source.width < 1 || source.height < 1 ||
      source.pixels.size() != static_cast<std::size_t>(source.width) * source.height) {
    return false;
  }
  if (width == source.width && height == source.height) {
    out = source;
    return true;
  }
  const int sw = source.width, sh = source.height;

  // The source as floats, four channels a pixel (colour times alpha when weighted).
  weighted = weighted && source.depth != 24;
  std::vector<float> planes(static_cast<std::size_t>(sw) * sh * 4);
  for (std::size_t i = 0; i < source.pixels.size(); ++i) {
    const Color c = source.pixels[i];
    const std::uint32_t alpha = c >> 24;
    for (int ch = 0; ch < 4; ++ch) {
      const std::uint32_t value = (c >> (8 * ch)) & 255u;
      planes[i * 4 + ch] = static_cast<float>(weighted && ch < 3 ? value * alpha : value);
    }
  }

  // Horizontal pass: source rows to `width` columns.
  std::vector<float> mid;
  if (width == sw) {
    mid = std::move(planes);
  } else {
    mid.resize(static_cast<std::size_t>(width) * sh * 4);
    const WeightsPointer kept = KeptWeights(sw, width);
    const AxisWeights& h = *kept;
    ForRows(sh, 16, mid.size(), [&](int from, int to) {
      for (int y = from; y < to; ++y) {
        const float* row = &planes[static_cast<std::size_t>(y) * sw * 4];
        float* m = &mid[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
          const Taps& t = h.taps[x];
          const float* w = &h.weights[t.offset];
          const float* p = row + static_cast<std::size_t>(t.first) * 4;
          FilterPixel(w, p, t.count, m + x * 4);
        }
      }
    });
  }

  Image result;
  result.width = width;
  result.height = height;
  result.depth = source.depth;
  result.pixels.resize(static_cast<std::size_t>(width) * height);
  const Color forced = source.depth == 24 ? 0xFF000000u : 0u;
  auto store = [&](int y, const float* values) {
    Color* row = result.Row(y);
    if (weighted) {
      StoreWeightedRow(values, width, row);
    } else {
      StoreRow(values, width, row);
    }
    if (forced != 0) {
      for (int x = 0; x < width; ++x) row[x] |= forced;
    }
  };

  // Vertical pass: rows of `mid` to `height` rows.
  const std::size_t rowValues = static_cast<std::size_t>(width) * 4;
  if (height == sh) {
    for (int y = 0; y < height; ++y) store(y, &mid[y * rowValues]);
  } else {
    const WeightsPointer kept = KeptWeights(sh, height);
    const AxisWeights& v = *kept;
    ForRows(height, 16, rowValues * height, [&](int from, int to) {
      std::vector<float> acc(rowValues);
      for (int y = from; y < to; ++y) {
        const Taps& t = v.taps[y];
        FilterRow(&v.weights[t.offset], &mid[t.first * rowValues], rowValues, t.count, acc.data());
        store(y, acc.data());
      }
    });
  }
  out = std::move(result);
  return true;
}

// --- One channel: the alphas alone -------------------------------------------------
//
// The same sums as Resize makes for the alpha channel, in the same order, with
// eight values a step: in the horizontal pass eight rows at a time (their
// source values interleaved so that one tap of the eight is one load), in the
// vertical pass eight columns at a time. Single-precision lanes add and
// multiply as the scalar and four-wide code do, so every value is the same.

using Lanes = float __attribute__((vector_size(32)));

constexpr int kLanes = 8;

// (Vectors go by reference: passed by value they would cross calls
// differently with and without the wider registers.)
[[gnu::always_inline]] inline void LoadLanes(Lanes& v, const float* p) { std::memcpy(&v, p, sizeof v); }

// Clamped to 0..255 and rounded to the nearest, halves to even (adding and
// taking away 1.5 x 2^23 rounds a value of this range in the default mode).
[[gnu::always_inline]] inline void StoreBytes(const Lanes& sums, std::uint8_t* out, int n) {
  const Lanes zero = {}, top = zero + 255.0f, magic = zero + 12582912.0f;
  Lanes v = sums < zero ? zero : sums;
  v = v > top ? top : v;
  v = (v + magic) - magic;
  for (int i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(v[i]);
}

// Rows from..to of the horizontal pass: `mid` (sh x width) from the alphas.
[[gnu::always_inline]] inline void AlphaRowsAcross(const std::uint8_t* alpha, int sw, const AxisWeights& h, int width,
                                                   int from, int to, float* mid) {
  std::vector<float> interleaved(static_cast<std::size_t>(sw) * kLanes);
  for (int y0 = from; y0 < to; y0 += kLanes) {
    const int rows = std::min(kLanes, to - y0);
    for (int l = 0; l < kLanes; ++l) {
      const std::uint8_t* row = alpha + static_cast<std::size_t>(y0 + std::min(l, rows - 1)) * sw;
      for (int k = 0; k < sw; ++k) interleaved[static_cast<std::size_t>(k) * kLanes + l] = row[k];
    }
    for (int x = 0; x < width; ++x) {
      const Taps& t = h.taps[x];
      const float* w = &h.weights[t.offset];
      const float* p = &interleaved[static_cast<std::size_t>(t.first) * kLanes];
      Lanes acc = {}, value;
      for (int j = 0; j < t.count; ++j) {
        LoadLanes(value, p + j * kLanes);
        acc = acc + w[j] * value;
      }
      for (int l = 0; l < rows; ++l) mid[static_cast<std::size_t>(y0 + l) * width + x] = acc[l];
    }
  }
}

// Output rows from..to of the vertical pass.
[[gnu::always_inline]] inline void AlphaRowsDown(const float* mid, const AxisWeights& v, int width, int from, int to,
                                                 std::uint8_t* out) {
  for (int y = from; y < to; ++y) {
    const Taps& t = v.taps[y];
    const float* w = &v.weights[t.offset];
    const float* rows = mid + static_cast<std::size_t>(t.first) * width;
    std::uint8_t* row = out + static_cast<std::size_t>(y) * width;
    int x = 0;
    for (; x + kLanes <= width; x += kLanes) {
      Lanes acc = {}, value;
      for (int j = 0; j < t.count; ++j) {
        LoadLanes(value, rows + static_cast<std::size_t>(j) * width + x);
        acc = acc + w[j] * value;
      }
      StoreBytes(acc, row + x, kLanes);
    }
    if (x < width) {
      float tail[kLanes] = {};
      for (int j = 0; j < t.count; ++j) {
        for (int i = x; i < width; ++i) tail[i - x] += w[j] * rows[static_cast<std::size_t>(j) * width + i];
      }
      Lanes sums;
      LoadLanes(sums, tail);
      StoreBytes(sums, row + x, width - x);
    }
  }
}

// The rows of the unchanged axis, clamped and rounded.
[[gnu::always_inline]] inline void AlphaRowsKept(const float* mid, int width, int from, int to, std::uint8_t* out) {
  const std::size_t first = static_cast<std::size_t>(from) * width, last = static_cast<std::size_t>(to) * width;
  std::size_t i = first;
  Lanes sums;
  for (; i + kLanes <= last; i += kLanes) {
    LoadLanes(sums, mid + i);
    StoreBytes(sums, out + i, kLanes);
  }
  if (i < last) {
    float tail[kLanes] = {};
    std::copy(mid + i, mid + last, tail);
    LoadLanes(sums, tail);
    StoreBytes(sums, out + i, static_cast<int>(last - i));
  }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void AlphaRowsAcrossAvx2(const std::uint8_t* alpha, int sw, const AxisWeights& h,
                                                         int width, int from, int to, float* mid) {
  AlphaRowsAcross(alpha, sw, h, width, from, to, mid);
}
__attribute__((target("avx2"))) void AlphaRowsDownAvx2(const float* mid, const AxisWeights& v, int width, int from,
                                                       int to, std::uint8_t* out) {
  AlphaRowsDown(mid, v, width, from, to, out);
}
bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#else
bool HasAvx2() { return false; }
#endif

void AlphaAcross(const std::uint8_t* alpha, int sw, const AxisWeights& h, int width, int from, int to, float* mid) {
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx2()) return AlphaRowsAcrossAvx2(alpha, sw, h, width, from, to, mid);
#endif
  AlphaRowsAcross(alpha, sw, h, width, from, to, mid);
}

void AlphaDown(const float* mid, const AxisWeights& v, int width, int from, int to, std::uint8_t* out) {
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx2()) return AlphaRowsDownAvx2(mid, v, width, from, to, out);
#endif
  AlphaRowsDown(mid, v, width, from, to, out);
}

bool ResizeAlphaPlane(const std::uint8_t* alpha, int sw, int sh, int width, int height, std::vector<std::uint8_t>& out,
                      int threads) {
  if (!SizeAllowed(width, height) || sw < 1 || sh < 1) return false;
  if (width == sw && height == sh) {
    out.assign(alpha, alpha + static_cast<std::size_t>(sw) * sh);
    return true;
  }
  // The horizontal pass (or the alphas as they are) ...
  std::vector<float> mid(static_cast<std::size_t>(width) * sh);
  if (width == sw) {
    std::copy(alpha, alpha + mid.size(), mid.begin());
  } else {
    const WeightsPointer h = KeptWeights(sw, width);
    ForRows(
        sh, 4 * kLanes, mid.size(), [&](int from, int to) { AlphaAcross(alpha, sw, *h, width, from, to, mid.data()); },
        threads);
  }
  // ... then the vertical one.
  std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * height);
  if (height == sh) {
    ForRows(
        height, 32, result.size(), [&](int from, int to) { AlphaRowsKept(mid.data(), width, from, to, result.data()); },
        threads);
  } else {
    const WeightsPointer v = KeptWeights(sh, height);
    ForRows(
        height, 16, result.size(), [&](int from, int to) { AlphaDown(mid.data(), *v, width, from, to, result.data()); },
        threads);
  }
  out = std::move(result);
  return true;
}

}  // namespace

bool ResizeImageData(const Image& source, Image& out, int width, int height) {
  try {
    return Resize(source, out, width, height, false);
  } catch (const std::bad_alloc&) {
    return false;  // the passes' buffers did not fit in memory
  }
}

bool ResizePictureData(const Image& source, Image& out, int width, int height) {
  try {
    return Resize(source, out, width, height, true);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ResizeAlphaData(const std::uint8_t* alpha, int sourceWidth, int sourceHeight, int width, int height,
                     std::vector<std::uint8_t>& out, int threads) {
  try {
    return ResizeAlphaPlane(alpha, sourceWidth, sourceHeight, width, height, out, threads);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ResizeKeepsConstants(int sourceWidth, int sourceHeight, int width, int height) {
  if (sourceWidth < 1 || sourceHeight < 1 || !SizeAllowed(width, height)) return false;
  try {
    const double eh = width == sourceWidth ? 0.0 : KeptWeights(sourceWidth, width)->constantError;
    const double ev = height == sourceHeight ? 0.0 : KeptWeights(sourceHeight, height)->constantError;
    // The vertical pass on values c (1 + eh) gives c (1 + eh) (1 + ev): off c
    // by less than half for every c up to 255, it rounds to c.
    return 255.0 * ((1.0 + eh) * ev + eh) < 0.5;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace colvaro
