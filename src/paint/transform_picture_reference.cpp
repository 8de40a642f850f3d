/*
 * Resamples a picture under an affine map pixel by pixel, in scalar code on the calling thread.
 * The inverse, the result rectangle and the widening come from the same helpers as
 * TransformPicture, so both agree on where the result lies. For each result pixel the centre is
 * mapped back to the source, then either one pixel is copied or a kernel is built for each axis
 * and the weighted taps are summed row by row. The order and precision of these sums decide the
 * last bit of the result, so they must stay in step with RowSum and AddScaled.
 */
#include "paint/transform_picture_reference.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/transform_picture_internal.h"

namespace colvaro {

namespace {

// Every tap of one axis: the first source pixel and the normalised weights.
struct AxisKernel {
  // This may be negative or far past the source, so it stays a double until a tap is known to lie
  // inside.
  double first = 0.0;
  std::vector<float> weights;
};

// Unlike AxisTaps, this keeps the taps outside the source: coordinate 0.5 with widen 1 gives first
// = -2 and five weights, for pixels -2 to 2. The caller skips those outside, after they have
// counted in the sum.
AxisKernel KernelAt(double coordinate, double widen) {
  const double centre = coordinate - 0.5;
  AxisKernel k;
  k.first = std::ceil(centre - 2.0 * widen);
  const double last = std::floor(centre + 2.0 * widen);
  std::vector<double> w;
  double sum = 0.0;
  for (double i = k.first; i <= last; i += 1.0) {
    w.push_back(transform_internal::Mitchell((i - centre) / widen));
    sum += w.back();
  }
  for (double v : w) k.weights.push_back(static_cast<float>(v / sum));
  return k;
}

std::uint32_t Channel(float v) { return static_cast<std::uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace

PlacedPicture TransformPictureReference(const Image& source, const Affine& t, const std::optional<Rect>& clip) {
  if (source.width < 1 || source.height < 1) return {};
  const std::optional<Affine> inverse = InverseOf(t);
  const std::optional<Rect> r = transform_internal::ResultRect(source.width, source.height, t, clip);
  if (!inverse || !r) return {};
  PlacedPicture result;
  result.x = r->x;
  result.y = r->y;
  result.picture.width = r->w;
  result.picture.height = r->h;
  result.picture.pixels.assign(static_cast<std::size_t>(r->w) * r->h, 0u);
  const auto pixel = [&](long i, long j) -> Color {
    if (i < 0 || j < 0 || i >= source.width || j >= source.height) return 0;
    const Color c = source.At(static_cast<int>(i), static_cast<int>(j));
    return source.depth == 24 ? (c | 0xFF000000u) : c;
  };
  const transform_internal::Widening widen = transform_internal::WideningOf(*inverse);
  const bool whole = MovesWholePixels(t);
  for (int y = 0; y < r->h; ++y) {
    for (int x = 0; x < r->w; ++x) {
      const AffinePoint s = Map(*inverse, {r->x + x + 0.5, r->y + y + 0.5});
      Color& out = result.picture.pixels[static_cast<std::size_t>(y) * r->w + x];
      if (whole) {
        out = pixel(static_cast<long>(std::floor(s.x)), static_cast<long>(std::floor(s.y)));
        continue;
      }
      const AxisKernel ku = KernelAt(s.x, widen.u), kv = KernelAt(s.y, widen.v);
      float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t j = 0; j < kv.weights.size(); ++j) {
        float row[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i < ku.weights.size(); ++i) {
          const double si = ku.first + static_cast<double>(i), sj = kv.first + static_cast<double>(j);
          // Skipping the tap equals adding a transparent pixel, and testing the doubles first
          // keeps the casts to long in range.
          if (si < 0 || sj < 0 || si >= source.width || sj >= source.height) continue;
          const Color c = pixel(static_cast<long>(si), static_cast<long>(sj));
          const std::uint32_t a = Alpha(c);
          row[0] += ku.weights[i] * static_cast<float>(Red(c) * a);
          row[1] += ku.weights[i] * static_cast<float>(Green(c) * a);
          row[2] += ku.weights[i] * static_cast<float>(Blue(c) * a);
          row[3] += ku.weights[i] * static_cast<float>(a);
        }
        for (int ch = 0; ch < 4; ++ch) sums[ch] += kv.weights[j] * row[ch];
      }
      // A nonzero rounded alpha means sums[3] is above 0.5, so the divisions below never meet
      // zero.
      const std::uint32_t alpha = Channel(sums[3]);
      out = alpha == 0
                ? 0u
                : RGBA(Channel(sums[0] / sums[3]), Channel(sums[1] / sums[3]), Channel(sums[2] / sums[3]), alpha);
    }
  }
  return result;
}

}  // namespace colvaro
