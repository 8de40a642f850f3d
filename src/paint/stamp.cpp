// Turned stamps, row by row.
#include "paint/stamp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

std::array<std::uint8_t, 256> ScaledAlphas(int k) {
  std::array<std::uint8_t, 256> table{};
  const auto kk = static_cast<std::uint32_t>(std::clamp(k, 0, 255));
  for (std::uint32_t a = 0; a < 256; ++a) table[a] = static_cast<std::uint8_t>(kk * a / 255);
  return table;
}

// The columns [first, last) of row v that lie on the layer and where the
// turned brush can be non-zero.
std::pair<int, int> LayerSpan(const Rotator& rotator, const Image& layer, int x, int v) {
  auto [first, last] = rotator.AlphaSpan(v);
  first = std::max(first, -x);
  last = std::min(last, layer.width - x);
  return {first, std::max(first, last)};
}

// A <- A - floor(k * t[i] / 255), or 0 below, for n pixels. floor(x / 255)
// is (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255 (a loop the compiler
// turns into vector code).
void EraseRun(Color* __restrict to, const std::uint8_t* __restrict t, int n, std::uint32_t k) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t product = k * t[i];
    const std::uint32_t s = (product + 1 + (product >> 8)) >> 8;
    const std::uint32_t a = to[i] >> 24;
    to[i] = (to[i] & 0xFFFFFFu) | ((a > s ? a - s : 0u) << 24);
  }
}

}  // namespace

Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const ConstantAlphaBlend blend(k);
  // The smallest turned alpha that stamps: floor(k * t / 255) > 0.
  int least = 256;
  for (int t = 255; t >= 0 && blend.Reduced(static_cast<std::uint32_t>(t)) != 0; --t) least = t;
  if (least > 255) return {};
  const int side = rotator.Side();
  const bool flat = rotator.Flat(), opaque = layer.depth == 24;
  const Color flatColour = rotator.FlatColour();
  // One row at a time: its turned alphas, then the blend of the part of it
  // that stamps, while both are at hand.
  static thread_local std::vector<std::uint8_t> alphas;
  static thread_local std::vector<Color> colours;
  alphas.resize(static_cast<std::size_t>(side));
  colours.resize(static_cast<std::size_t>(side));
  int lo = side, hi = 0, top = side, bottom = 0;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int v = v0; v < v1; ++v) {
    const auto [first, last] = LayerSpan(rotator, layer, x, v);
    if (first >= last) continue;
    rotator.AlphaRow(v, first, last, alphas.data());
    const std::uint8_t* t = alphas.data();  // pixel u at t[u - first]
    int a = first, b = last;
    while (a < b && t[a - first] < least) ++a;
    while (a < b && t[b - 1 - first] < least) --b;
    if (a == b) continue;
    Color* to = layer.Row(y + v) + x + a;  // pixel u at to[u - a]
    // The full samples of [u0, u1), blended.
    const auto full = [&](int u0, int u1) {
      for (int u = u0; u < u1; ++u) {
        const std::uint32_t alpha = t[u - first];
        colours[u - u0] = alpha < static_cast<std::uint32_t>(least) ? 0u : rotator.Pixel(u, v, alpha);
      }
      blend.Row(to + (u0 - a), colours.data(), u1 - u0, opaque);
    };
    if (flat) {
      // Where all four neighbours surely lie in the source the colour is the
      // source's; elsewhere the full sample.
      const auto [inFirst, inLast] = rotator.InsideSpan(v);
      const int stop = std::clamp(inFirst, a, b), end = std::clamp(inLast, stop, b);
      full(a, stop);
      blend.FlatRow(to + (stop - a), t + (stop - first), flatColour, end - stop, opaque);
      full(end, b);
    } else {
      full(a, b);
    }
    lo = std::min(lo, a);
    hi = std::max(hi, b);
    top = std::min(top, v);
    bottom = v + 1;
  }
  if (lo >= hi) return {};
  return {x + lo, y + top, hi - lo, bottom - top};
}

Rect EraseRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  // The smallest turned alpha that erases: floor(k * t / 255) > 0.
  int least = 256;
  for (int t = 255; t >= 0 && scaled[t] != 0; --t) least = t;
  if (least > 255) return {};
  const int side = rotator.Side();
  static thread_local std::vector<std::uint8_t> alphas;
  alphas.resize(static_cast<std::size_t>(side));
  int lo = side, hi = 0, top = side, bottom = 0;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int v = v0; v < v1; ++v) {
    const auto [first, last] = LayerSpan(rotator, layer, x, v);
    if (first >= last) continue;
    rotator.AlphaRow(v, first, last, alphas.data());
    const std::uint8_t* t = alphas.data();  // pixel u at t[u - first]
    int a = first, b = last;
    while (a < b && t[a - first] < least) ++a;
    while (a < b && t[b - 1 - first] < least) --b;
    if (a == b) continue;
    EraseRun(layer.Row(y + v) + x + a, t + (a - first), b - a, static_cast<std::uint32_t>(std::clamp(k, 0, 255)));
    lo = std::min(lo, a);
    hi = std::max(hi, b);
    top = std::min(top, v);
    bottom = v + 1;
  }
  if (lo >= hi) return {};
  return {x + lo, y + top, hi - lo, bottom - top};
}

}  // namespace colvaro
