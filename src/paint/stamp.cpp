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

// Row `i` of a band's scratch rows, `side` pixels wide.
Color* RowStore(int i, int side) {
  static thread_local std::vector<Color> rows;
  const std::size_t need = static_cast<std::size_t>(16) * side;
  if (rows.size() < need) rows.resize(need);
  return rows.data() + static_cast<std::size_t>(i) * side;
}

}  // namespace

Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  const int side = rotator.Side();
  const bool flat = rotator.Flat();
  const Color flatColour = rotator.FlatColour();
  static thread_local std::vector<std::uint8_t> alphas, inside;
  static thread_local std::vector<std::pair<int, int>> spans;
  static thread_local Image band;
  alphas.resize(static_cast<std::size_t>(side));
  inside.resize(static_cast<std::size_t>(side));
  // Bands of rows go to the blend together: each band is the box of its rows'
  // pixels with a stamped alpha above 0, the rest of the box passed as 0,
  // which the blend leaves alone.
  constexpr int kBandRows = 16;
  band.depth = 32;
  Rect changed;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int bandTop = v0; bandTop < v1; bandTop += kBandRows) {
    const int bandEnd = std::min(v1, bandTop + kBandRows);
    spans.assign(static_cast<std::size_t>(bandEnd - bandTop), {0, 0});
    int lo = side, hi = 0, top = bandEnd, bottom = bandTop;
    for (int v = bandTop; v < bandEnd; ++v) {
      const auto [first, last] = LayerSpan(rotator, layer, x, v);
      if (first >= last) continue;
      rotator.AlphaRow(v, first, last, alphas.data(), inside.data());
      int a = first, b = last;
      while (a < b && scaled[alphas[a - first]] == 0) ++a;
      while (a < b && scaled[alphas[b - 1 - first]] == 0) --b;
      if (a == b) continue;
      spans[v - bandTop] = {a, b};
      lo = std::min(lo, a);
      hi = std::max(hi, b);
      top = std::min(top, v);
      bottom = v + 1;
      // Keep this row's pixels for the band, in the alphas' buffer's place.
      Color* keep = RowStore(v - bandTop, side);
      for (int u = a; u < b; ++u) {
        const std::uint8_t t = alphas[u - first];
        if (scaled[t] == 0) {
          keep[u] = 0;
        } else if (flat && inside[u - first]) {
          keep[u] = flatColour | (Color{t} << 24);
        } else {
          keep[u] = rotator.Pixel(u, v, t);
        }
      }
    }
    if (lo >= hi) continue;
    band.width = hi - lo;
    band.height = bottom - top;
    band.pixels.resize(static_cast<std::size_t>(band.width) * band.height);
    for (int v = top; v < bottom; ++v) {
      Color* to = band.Row(v - top);
      const auto [a, b] = spans[v - bandTop];
      if (a >= b) {
        std::fill_n(to, band.width, 0u);
        continue;
      }
      const Color* from = RowStore(v - bandTop, side);
      std::fill(to, to + (a - lo), 0u);
      std::copy(from + a, from + b, to + (a - lo));
      std::fill(to + (b - lo), to + band.width, 0u);
    }
    changed = Unite(changed, BlendAlphaImage(layer, band, x + lo, y + top, k));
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
