#include "document/tile_chain.h"

#include <algorithm>
#include <array>

#include "document/blend_modes.h"
#include "document/compose_row.h"

namespace colvaro {

namespace {

constexpr int kTilePixels = kSummaryTile * kSummaryTile;
constexpr Color kAlphaBits = 0xFF000000u;
constexpr Color kColourBits = 0x00FFFFFFu;

// Each thread's scratch: the planes by pixel, and how many each pixel has
// (kOne: one, an opaque colour that no layer under it shows through).
struct Scratch {
  std::array<std::array<Color, kTilePixels>, kMaxChainDepth> planes;
  std::array<std::uint8_t, kTilePixels> count;
  std::array<std::uint8_t, kTilePixels> opaque;
};

}  // namespace

bool BuildTileChain(std::span<const ChainLayer> layers, const Rect& tile, TileChain& chain) {
  static thread_local Scratch scratch;
  Scratch& s = scratch;
  s.count.fill(0);
  s.opaque.fill(0);
  for (const ChainLayer& layer : layers) {
    // An operator weighs the layer and what is under it by both alphas: no plane of its own can stand for it.
    if (IsCompositeOperator(layer.blendMode)) return false;
    const int rows = std::min(tile.y + tile.h, layer.height) - tile.y;
    const int columns = std::min(tile.x + tile.w, layer.width) - tile.x;
    const bool normal = layer.blendMode == kBlendNormal;
    for (int r = 0; r < rows; ++r) {
      const Color* row = layer.pixels + static_cast<std::size_t>(tile.y + r) * layer.width + tile.x;
      for (int x = 0; x < columns; ++x) {
        const Color pixel = row[x];
        const std::uint32_t a = EffectiveAlpha(layer.opacity, pixel >> 24);
        if (a == 0) continue;  // changes nothing in any mode
        const int i = r * kSummaryTile + x;
        Color& bottom = s.planes[0][i];
        if (s.opaque[i] != 0) {
          // One colour from here up whatever is under it: the layer laid over it as the canvas would.
          ComposeRowMode(&pixel, &bottom, &bottom, 1, layer.opacity, layer.blendMode);
        } else if (normal && a == 255) {
          bottom = (pixel & kColourBits) | kAlphaBits;
          s.opaque[i] = 1;
          s.count[i] = 1;
        } else if (normal && s.count[i] < kMaxChainDepth) {
          s.planes[s.count[i]++][i] = (pixel & kColourBits) | (a << 24);
        } else {
          return false;
        }
      }
    }
  }
  int depth = 0;
  bool hides = true;
  for (int r = 0; r < tile.h; ++r) {
    for (int x = 0; x < tile.w; ++x) {
      depth = std::max<int>(depth, s.count[r * kSummaryTile + x]);
      hides = hides && s.opaque[r * kSummaryTile + x] != 0;
    }
  }
  chain.depth = depth;
  chain.hides = hides;
  chain.planes.reset();
  if (depth == 0) return true;
  chain.planes = std::make_unique_for_overwrite<Color[]>(static_cast<std::size_t>(tile.h) * depth * kSummaryTile);
  Color* out = chain.planes.get();
  for (int r = 0; r < tile.h; ++r) {
    for (int p = 0; p < depth; ++p, out += kSummaryTile) {
      for (int x = 0; x < kSummaryTile; ++x) {
        const int i = r * kSummaryTile + x;
        out[x] = x < tile.w && p < s.count[i] ? s.planes[p][i] : 0;
      }
    }
  }
  return true;
}

}  // namespace colvaro
