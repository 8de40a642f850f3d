// What a run of layers does to one canvas tile, pixel by pixel, kept so that
// a dab under many layers need not compose them all again.
//
// Laid over the canvas, a layer pixel in Normal changes the colour D under it
// into floor((S * a + D * (255 - a)) / 255) with its effective alpha a: the
// same as the pixel S with alpha a at full opacity. Such steps do not merge
// into one in whole numbers, but at each pixel only the layers that are not
// transparent there count, and where one of them is opaque (in Normal at full
// opacity) whatever lies under it is hidden: from there up the pixel is one
// colour, worked out once, in any mode. So the chain keeps per pixel the
// layers that count, bottom first, as effective-alpha pixels: plane p holds
// each pixel's p-th one (transparent where it has fewer). ComposeStack lays
// the planes over what is under the layers and gives, bit for bit, what the
// layers one after another give.
//
// A tile where a layer of another mode lies over a translucent part of the
// chain cannot be put so (its result depends on the colour under it); nor
// one with a compositing operator, nor one deeper than kMaxChainDepth.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "document/tile_summary.h"
#include "platform/image.h"

namespace colvaro {

constexpr int kMaxChainDepth = 16;

// One layer as the chain sees it: its pixels (width x height, row after row),
// opacity 1..255 and blend mode.
struct ChainLayer {
  const Color* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::uint32_t opacity = 255;
  int blendMode = 0;
};

struct TileChain {
  int depth = 0;       // planes; 0: the layers change nothing in the tile
  bool hides = false;  // every pixel is opaque from some layer up: nothing under the layers shows
  // [row][plane][column] over the tile's rows, kSummaryTile columns each.
  std::unique_ptr<Color[]> planes;

  std::size_t PlaneStride() const { return kSummaryTile; }
  std::size_t RowStride() const { return static_cast<std::size_t>(depth) * kSummaryTile; }
  const Color* Row(int row) const { return planes.get() + row * RowStride(); }
  std::size_t Bytes() const { return static_cast<std::size_t>(depth) * kSummaryTile * kSummaryTile * sizeof(Color); }
};

// The chain of `layers` (bottom first) over `tile` (at most kSummaryTile
// square, on the canvas); the parts of the tile outside a layer's image are
// transparent in it. False when the tile cannot be put as a chain.
bool BuildTileChain(std::span<const ChainLayer> layers, const Rect& tile, TileChain& chain);

}  // namespace colvaro
