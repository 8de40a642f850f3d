// What an undo step keeps of one layer's pixels: the 64 x 64 tiles a change
// touched, each copied the first time the change touches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/tile_pool.h"
#include "platform/image.h"

namespace colvaro {

constexpr int kTileSide = 64;

class LayerTiles {
 public:
  // For an image of this size; every tile is still untouched.
  LayerTiles(int width, int height);
  ~LayerTiles();  // the tiles' buffers go back to the pool
  LayerTiles(LayerTiles&&) = default;
  LayerTiles& operator=(LayerTiles&&) = default;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Copies from `image` (of this size) every tile of `rect` not copied yet,
  // a band of tiles at a time, row by row across the band.
  void Touch(const Image& image, const Rect& rect);
  // Lets go of the tiles `image` still holds unchanged and of the first-touch
  // index: no tile can be touched after it. Only the part of a tile that the
  // touches covered is compared: nothing else of it may have been written.
  void Seal(const Image& image);
  // Swaps the kept tiles with the image's (of this size): the image gets back
  // what was kept and the tiles keep what it held, so a second exchange undoes
  // the first.
  void Exchange(Image& image);

  // Calls `visit` with the rectangle of every kept tile.
  template <typename Visit>
  void ForEachTile(Visit&& visit) const {
    for (const Tile& tile : tiles_) visit(TileRect(tile.index));
  }

  bool Empty() const { return tiles_.empty(); }
  std::size_t TileCount() const { return tiles_.size(); }
  // The union of the kept tiles.
  Rect Covered() const;
  std::size_t Bytes() const;

 private:
  struct Tile {
    std::int32_t index = 0;
    // What the touches covered, in the tile's own coordinates, until Seal.
    std::uint8_t left = 0, top = 0, right = 0, bottom = 0;
    TileBuffer pixels;  // the tile's rows one after another
  };
  Rect TileRect(std::int32_t index) const;
  bool Unchanged(const Tile& tile, const Image& image) const;

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::int32_t> slot_;  // per tile while the change goes on: 1 + its place in tiles_, 0 untouched
  std::vector<Tile> tiles_;
};

}  // namespace colvaro
