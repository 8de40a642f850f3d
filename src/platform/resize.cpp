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
// - Every channel, alpha included, is filtered on its own (colours are not
//   premultiplied).
//
// Exactness and determinism: the weights of each output column and row are
// computed once in double precision and turned into 14-bit fixed-point integers
// whose sum is exactly 1 << 14; everything after that is integer arithmetic, so
// every build gives the same pixels. The horizontal pass keeps its sums
// unrounded (scaled by 1 << 14); the vertical pass rounds once at the end
// (halves up) and clamps to 0..255.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace colvaro {

namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;

double Mitchell(double x) {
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

// The taps of one output pixel: source pixels first .. first + count - 1.
struct Taps {
  int first = 0;
  int count = 0;
  int offset = 0;  // into AxisWeights::weights
};

struct AxisWeights {
  std::vector<Taps> taps;
  std::vector<std::int32_t> weights;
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
      w[std::clamp(j, 0, sourceSize - 1) - first] += Mitchell((j - centre) / widen);
    }
    double sum = 0.0;
    for (double v : w) sum += v;
    Taps& t = axis.taps[i];
    t.first = first;
    t.count = last - first + 1;
    t.offset = static_cast<int>(axis.weights.size());
    std::int32_t total = 0;
    int largest = 0;
    for (int j = 0; j < t.count; ++j) {
      const auto q = static_cast<std::int32_t>(std::lround(w[j] / sum * kWeightOne));
      axis.weights.push_back(q);
      total += q;
      if (q > axis.weights[t.offset + largest]) largest = j;
    }
    axis.weights[t.offset + largest] += kWeightOne - total;
  }
  return axis;
}

bool SizeAllowed(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         std::uint64_t(width) * std::uint64_t(height) * sizeof(Color) <= kMaxImageBytes;
}

std::uint32_t ClampChannel(std::int64_t v) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 255)); }

}  // namespace

bool ResizeImageData(const Image& source, Image& out, int width, int height) {
  if (!SizeAllowed(width, height) || source.width < 1 || source.height < 1 ||
      source.pixels.size() != static_cast<std::size_t>(source.width) * source.height) {
    return false;
  }
  if (width == source.width && height == source.height) {
    out = source;
    return true;
  }
  const int sw = source.width, sh = source.height;

  // Horizontal pass: source rows to `width` columns, four channels each, sums
  // scaled by kWeightOne.
  std::vector<std::int32_t> mid(static_cast<std::size_t>(width) * sh * 4);
  if (width == sw) {
    for (int y = 0; y < sh; ++y) {
      const Color* row = source.Row(y);
      std::int32_t* m = &mid[static_cast<std::size_t>(y) * width * 4];
      for (int x = 0; x < width; ++x) {
        const Color c = row[x];
        for (int ch = 0; ch < 4; ++ch) m[x * 4 + ch] = static_cast<std::int32_t>((c >> (8 * ch)) & 255u) << kWeightBits;
      }
    }
  } else {
    const AxisWeights h = ComputeWeights(sw, width);
    for (int y = 0; y < sh; ++y) {
      const Color* row = source.Row(y);
      std::int32_t* m = &mid[static_cast<std::size_t>(y) * width * 4];
      for (int x = 0; x < width; ++x) {
        const Taps& t = h.taps[x];
        const std::int32_t* w = &h.weights[t.offset];
        std::int32_t acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < t.count; ++j) {
          const Color c = row[t.first + j];
          for (int ch = 0; ch < 4; ++ch) acc[ch] += w[j] * static_cast<std::int32_t>((c >> (8 * ch)) & 255u);
        }
        for (int ch = 0; ch < 4; ++ch) m[x * 4 + ch] = acc[ch];
      }
    }
  }

  Image result;
  result.width = width;
  result.height = height;
  result.depth = source.depth;
  result.pixels.resize(static_cast<std::size_t>(width) * height);
  const Color forced = source.depth == 24 ? 0xFF000000u : 0u;

  // Vertical pass: rows of `mid` to `height` rows, rounded once and clamped.
  std::vector<std::int64_t> acc(static_cast<std::size_t>(width) * 4);
  if (height == sh) {
    constexpr std::int32_t kHalf = kWeightOne / 2;
    for (int y = 0; y < height; ++y) {
      const std::int32_t* m = &mid[static_cast<std::size_t>(y) * width * 4];
      Color* row = result.Row(y);
      for (int x = 0; x < width; ++x) {
        Color c = 0;
        for (int ch = 0; ch < 4; ++ch) c |= ClampChannel((m[x * 4 + ch] + kHalf) >> kWeightBits) << (8 * ch);
        row[x] = c | forced;
      }
    }
  } else {
    const AxisWeights v = ComputeWeights(sh, height);
    constexpr std::int64_t kHalf = std::int64_t{1} << (2 * kWeightBits - 1);
    for (int y = 0; y < height; ++y) {
      const Taps& t = v.taps[y];
      std::fill(acc.begin(), acc.end(), 0);
      for (int j = 0; j < t.count; ++j) {
        const std::int64_t w = v.weights[t.offset + j];
        const std::int32_t* m = &mid[static_cast<std::size_t>(t.first + j) * width * 4];
        for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += w * m[i];
      }
      Color* row = result.Row(y);
      for (int x = 0; x < width; ++x) {
        Color c = 0;
        for (int ch = 0; ch < 4; ++ch) c |= ClampChannel((acc[x * 4 + ch] + kHalf) >> (2 * kWeightBits)) << (8 * ch);
        row[x] = c | forced;
      }
    }
  }
  out = std::move(result);
  return true;
}

}  // namespace colvaro
