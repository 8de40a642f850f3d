/*
 * Holds the pixels a change overwrites and swaps them with the image's for undo and redo. Touch
 * has to run before the pixels are written and Seal when the change is complete; Exchange can run
 * repeatedly. An image of another size is not read or written, because tile indices fit only the
 * size given at construction.
 */
#include "document/layer_tiles.h"

#include <algorithm>
#include <cstring>

namespace colvaro {

// Rounded up so a partial edge tile counts: width 100 gives (100 + 63) / 64 = 2 columns.
LayerTiles::LayerTiles(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kTileSide - 1) / kTileSide),
      rows_((height_ + kTileSide - 1) / kTileSide),
      touched_(static_cast<std::size_t>(columns_) * rows_, 0) {}

LayerTiles::~LayerTiles() {
  for (Tile& tile : tiles_) ReturnTileBuffer(std::move(tile.pixels));
}

// Indices run row by row. At width 100, index 1 starts at x = 64 and is min(64, 36) = 36 wide.
Rect LayerTiles::TileRect(std::int32_t index) const {
  const int x = (index % columns_) * kTileSide, y = (index / columns_) * kTileSide;
  return {x, y, std::min(kTileSide, width_ - x), std::min(kTileSide, height_ - y)};
}

void LayerTiles::Touch(const Image& image, const Rect& rect) {
  if (touched_.empty() || image.width != width_ || image.height != height_) return;
  const Rect r = Intersect(rect, image.Bounds());
  if (r.Empty()) return;
  // Taken from the last pixel inside: x 60 with width 4 ends at 63 / 64 = 0, so column 1 is not
  // copied.
  const int c0 = r.x / kTileSide, c1 = (r.x + r.w - 1) / kTileSide;
  const int r0 = r.y / kTileSide, r1 = (r.y + r.h - 1) / kTileSide;
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      const std::int32_t index = row * columns_ + column;
      // A second copy would hold pixels this change has already written, and undo would bring
      // those back.
      if (touched_[index] != 0) continue;
      touched_[index] = 1;
      const Rect t = TileRect(index);
      Tile tile{index, TakeTileBuffer()};
      Color* out = tile.pixels.get();
      // Rows are packed t.w apart, also in narrower edge tiles; Seal and Exchange walk them the
      // same way.
      for (int y = t.y; y < t.y + t.h; ++y, out += t.w) std::memcpy(out, image.Row(y) + t.x, sizeof(Color) * t.w);
      tiles_.push_back(std::move(tile));
    }
  }
}

void LayerTiles::Seal(const Image& image) {
  touched_ = {};
  if (image.width != width_ || image.height != height_) return;
  std::erase_if(tiles_, [&](Tile& tile) {
    const Rect t = TileRect(tile.index);
    const Color* kept = tile.pixels.get();
    for (int y = t.y; y < t.y + t.h; ++y, kept += t.w) {
      // One differing row is enough to keep the tile.
      if (std::memcmp(kept, image.Row(y) + t.x, sizeof(Color) * t.w) != 0) return false;
    }
    ReturnTileBuffer(std::move(tile.pixels));
    return true;
  });
  tiles_.shrink_to_fit();
}

void LayerTiles::Exchange(Image& image) {
  if (image.width != width_ || image.height != height_) return;
  for (Tile& tile : tiles_) {
    const Rect t = TileRect(tile.index);
    Color* kept = tile.pixels.get();
    for (int y = t.y; y < t.y + t.h; ++y, kept += t.w) std::swap_ranges(kept, kept + t.w, image.Row(y) + t.x);
  }
}

Rect LayerTiles::Covered() const {
  Rect covered;
  for (const Tile& tile : tiles_) covered = Unite(covered, TileRect(tile.index));
  return covered;
}

std::size_t LayerTiles::Bytes() const {
  std::size_t bytes = sizeof(*this) + touched_.capacity() + tiles_.capacity() * sizeof(Tile);
  // An edge tile counts as a full buffer, however little of it is used.
  return bytes + tiles_.size() * kTilePixels * sizeof(Color);
}

}  // namespace colvaro
