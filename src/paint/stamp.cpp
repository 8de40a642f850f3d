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

}  // namespace

Rect StampRotated(Image& layer, const Rotator& rotator, int x, int y, int k) {
  const std::array<std::uint8_t, 256> scaled = ScaledAlphas(k);
  const int side = rotator.Side();
  static thread_local std::vector<std::uint8_t> alphas;
  static thread_local Image row;
  alphas.resize(static_cast<std::size_t>(side));
  row.height = 1;
  row.depth = 32;
  Rect changed;
  const int v0 = std::max(0, -y), v1 = std::min(side, layer.height - y);
  for (int v = v0; v < v1; ++v) {
    const auto [first, last] = LayerSpan(rotator, layer, x, v);
    if (first >= last) continue;
    rotator.AlphaRow(v, first, last, alphas.data());
    // Only the stretch from the first to the last pixel with a stamped alpha
    // above 0 goes to the blend; inside it, pixels with none are passed as 0,
    // which the blend leaves alone.
    int lo = first;
    while (lo < last && scaled[alphas[lo - first]] == 0) ++lo;
    if (lo == last) continue;
    int hi = last;
    while (scaled[alphas[hi - 1 - first]] == 0) --hi;
    row.width = hi - lo;
    row.pixels.resize(static_cast<std::size_t>(row.width));
    for (int u = lo; u < hi; ++u) {
      const std::uint8_t t = alphas[u - first];
      row.pixels[u - lo] = scaled[t] == 0 ? 0 : rotator.Pixel(u, v, t);
    }
    changed = Unite(changed, BlendAlphaImage(layer, row, x + lo, y + v, k));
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
