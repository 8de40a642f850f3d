// What the adjustments' fast passes and their straightforward twins share: the
// Saturation formula, the preparation of the result, and the weighed values
// the Blur and the Pixelisation work on. Kept inline so that the fast passes
// lose nothing by sharing them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "document/adjustments.h"
#include "platform/image.h"

namespace colvaro::adjust {

// floor(a / b) for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Saturation: with l = floor((30 r + 59 g + 11 b + 50) / 100) the pixel's
// lightness, each channel c becomes l + floor((c - l) * (100 + s) / 100).
inline Color Saturate(int s, Color p) {
  const int amount = 100 + std::clamp(s, -100, 100);
  const int r = static_cast<int>(Red(p)), g = static_cast<int>(Green(p)), b = static_cast<int>(Blue(p));
  const int l = (30 * r + 59 * g + 11 * b + 50) / 100;
  const auto one = [l, amount](int c) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(l + FloorDiv(static_cast<std::int64_t>(c - l) * amount, 100), 0, 255));
  };
  return RGB(one(r), one(g), one(b)) | (p & 0xFF000000u);
}

// Saturate over a row, in whole numbers of 32 bits that vector lanes hold:
// the divisions by 100 are by 4 (a shift) and then by 25, as x * 41944 >> 20,
// exact for every x below 25600 (the excess x * 0.96 / 2^20 stays under the
// 1/25 a quotient is away from the next one); the quotient of a difference
// is taken with 51000 added, a multiple of 100 that keeps it positive.
// (Made for the processor's widest lanes too, taken when it has them.)
void SaturateRow(int s, const Color* in, Color* out, int n);

// The adjustments that go channel by channel through AdjustChannel.
inline bool ChannelWise(AdjustmentKind kind) {
  return kind == AdjustmentKind::kLevel || kind == AdjustmentKind::kLightContrast ||
         kind == AdjustmentKind::kColorBalance || kind == AdjustmentKind::kNegative;
}

// Gives `out` the size and depth of `in`; false when there is nothing to do
// (`in` is empty, or `in` and `out` are the same image).
inline bool Prepare(const Image& in, Image& out) {
  if (&in == &out) return false;
  if (out.width != in.width || out.height != in.height || out.depth != in.depth ||
      out.pixels.size() != in.pixels.size()) {
    out.width = in.width;
    out.height = in.height;
    out.depth = in.depth;
    out.pixels.assign(in.pixels.size(), 0);
  }
  return !in.pixels.empty();
}

// The radius b of the Blur's three box filters.
inline int BoxRadius(int radius) { return (std::clamp(radius, 0, kMaxBlurRadius) + 2) / 3; }

// One row of the Blur's planes: per pixel P red, P green, P blue (alpha * c) and A = 257 * alpha.
inline void WeighRow(const Color* row, int w, std::uint16_t* v) {
  for (int x = 0; x < w; ++x) {
    const Color p = row[x];
    const std::uint32_t a = Alpha(p);
    v[4 * x] = static_cast<std::uint16_t>(a * Red(p));
    v[4 * x + 1] = static_cast<std::uint16_t>(a * Green(p));
    v[4 * x + 2] = static_cast<std::uint16_t>(a * Blue(p));
    v[4 * x + 3] = static_cast<std::uint16_t>(257 * a);
  }
}

// A Pixelisation block's sums, and one pixel's part of them.
struct Sums {
  std::int64_t v[4];  // alpha * red, alpha * green, alpha * blue, alpha
};

inline Sums Weighted(Color p) {
  const std::int64_t a = Alpha(p);
  return {{a * Red(p), a * Green(p), a * Blue(p), a}};
}

// The block's colour round(P / A) with the pixel's own alpha; where A = 0 the pixel stays as it was.
inline Color FromSums(const Sums& s, Color original) {
  const std::int64_t a = s.v[3];
  if (a == 0) return original;
  const auto c = [a](std::int64_t p) {
    return static_cast<std::uint32_t>(std::min<std::int64_t>(255, (2 * p + a) / (2 * a)));
  };
  return RGB(c(s.v[0]), c(s.v[1]), c(s.v[2])) | (original & 0xFF000000u);
}

}  // namespace colvaro::adjust
