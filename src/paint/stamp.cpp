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

// to[i] = the colour with alpha t[i] where t[i] stamps, else 0 (a loop the
// compiler turns into vector code).
void FlatRun(Color* to, const std::uint8_t* t, int n, Color colour, std::uint32_t least) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = t[i];
    to[i] = a >= least ? colour | (a << 24) : 0u;
  }
}

}  // namespace

Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  // The smallest turned alpha that stamps: floor(k * t / 255) > 0.
  int least = 256;
  for (int t = 255; t >= 0 && scaled[t] != 0; --t) least = t;
  const int side = rotator.Side();
  const bool flat = rotator.Flat();
  const Color flatColour = rotator.FlatColour();
  // Bands of rows go to the blend together: each band is the box of its rows'
  // pixels with a stamped alpha above 0, the rest of the box passed as 0,
  // which the blend leaves alone.
  constexpr int kBandRows = 16;
  struct RowPart {
    int first = 0;     // the alphas are of [first, ...)
    int a = 0, b = 0;  // the pixels that stamp lie in [a, b)
  };
  static thread_local std::vector<std::uint8_t> alphas;
  static thread_local Image band;
  alphas.resize(static_cast<std::size_t>(kBandRows) * side);
  band.depth = 32;
  RowPart parts[kBandRows];
  Rect changed;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int bandTop = v0; bandTop < v1; bandTop += kBandRows) {
    const int rows = std::min(v1 - bandTop, kBandRows);
    int lo = side, hi = 0, top = rows, bottom = 0;
    for (int i = 0; i < rows; ++i) {
      const int v = bandTop + i;
      RowPart& part = parts[i];
      part = {};
      const auto [first, last] = LayerSpan(rotator, layer, x, v);
      if (first >= last) continue;
      std::uint8_t* t = &alphas[static_cast<std::size_t>(i) * side];
      rotator.AlphaRow(v, first, last, t);
      int a = first, b = last;
      while (a < b && t[a - first] < least) ++a;
      while (a < b && t[b - 1 - first] < least) --b;
      if (a == b) continue;
      part = {first, a, b};
      lo = std::min(lo, a);
      hi = std::max(hi, b);
      top = std::min(top, i);
      bottom = i + 1;
    }
    if (lo >= hi) continue;
    band.width = hi - lo;
    band.height = bottom - top;
    band.pixels.resize(static_cast<std::size_t>(band.width) * band.height);
    for (int i = top; i < bottom; ++i) {
      Color* to = band.Row(i - top);  // pixel u at to[u - lo]
      const RowPart& part = parts[i];
      if (part.a >= part.b) {
        std::fill_n(to, band.width, 0u);
        continue;
      }
      std::fill(to, to + (part.a - lo), 0u);
      std::fill(to + (part.b - lo), to + band.width, 0u);
      const std::uint8_t* t = &alphas[static_cast<std::size_t>(i) * side];  // pixel u at t[u - first]
      const int v = bandTop + i, f = part.first;
      const auto full = [&](int u) { return t[u - f] < least ? 0u : rotator.Pixel(u, v, t[u - f]); };
      int u = part.a;
      if (flat) {
        // Where all four neighbours surely lie in the source the colour is the
        // source's; elsewhere the full sample.
        const auto [inFirst, inLast] = rotator.InsideSpan(v);
        const int stop = std::clamp(inFirst, part.a, part.b), end = std::clamp(inLast, stop, part.b);
        for (; u < stop; ++u) to[u - lo] = full(u);
        FlatRun(to + (u - lo), t + (u - f), end - u, flatColour, static_cast<std::uint32_t>(least));
        u = end;
      }
      for (; u < part.b; ++u) to[u - lo] = full(u);
    }
    changed = Unite(changed, BlendAlphaImage(layer, band, x + lo, y + bandTop + top, k));
  }
  return changed;
}

Rect EraseRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  const int side = rotator.Side();
  static thread_local std::vector<std::uint8_t> alphas;
  alphas.resize(static_cast<std::size_t>(side));
  Rect changed;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int v = v0; v < v1; ++v) {
    const auto [first, last] = LayerSpan(rotator, layer, x, v);
    if (first >= last) continue;
    rotator.AlphaRow(v, first, last, alphas.data());
    Color* to = layer.Row(y + v);
    int lo = last, hi = first;
    for (int u = first; u < last; ++u) {
      const std::uint32_t s = scaled[alphas[u - first]];
      if (s == 0) continue;
      Color& pixel = to[x + u];
      const std::uint32_t a = Alpha(pixel);
      pixel = (pixel & 0xFFFFFFu) | ((a > s ? a - s : 0u) << 24);
      lo = std::min(lo, u);
      hi = u + 1;
    }
    if (lo < hi) changed = Unite(changed, {x + lo, y + v, hi - lo, 1});
  }
  return changed;
}

}  // namespace colvaro
