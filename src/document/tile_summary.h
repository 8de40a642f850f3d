// What a layer holds, tile by tile: nothing at all, only opaque pixels, or a
// mix. The canvas composite skips a layer's empty tiles (a transparent pixel
// changes nothing in any blend mode) and starts a tile at the topmost layer
// that covers it opaquely.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace colvaro {

constexpr int kSummaryTile = 16;  // the side of a summarised tile, on the grid from the image's corner

enum class TileKind : std::uint8_t { kUnknown, kEmpty, kOpaque, kMixed };

// The alpha bits of a run of pixels gathered: any set, all set.
struct AlphaBits {
  Color any = 0;
  Color all = 0xFFFFFFFFu;
  void Add(const Color* pixels, int n);
  TileKind Kind() const;  // of everything added (nothing added: empty)
};

class TileSummary {
 public:
  TileSummary() = default;
  // For an image's pixels (width x height, row after row); every tile unknown.
  TileSummary(const Color* pixels, int width, int height);

  bool Describes(const Color* pixels, int width, int height) const {
    return pixels == pixels_ && width == width_ && height == height_;
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // The kind of the tile at (column, row), worked out from the pixels the
  // first time it is asked for after a change; a tile past the image is empty.
  TileKind Kind(int column, int row);
  // What a pass over the tile's pixels found (the full recomposition's).
  void Set(int column, int row, TileKind kind) { kinds_[static_cast<std::size_t>(row) * columns_ + column] = kind; }
  // The tiles that meet `rect` are worked out again when next asked for.
  void Invalidate(const Rect& rect);

 private:
  const Color* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TileKind> kinds_;
};

// The kind of `rect` (inside the image) of an image's pixels, the straightforward way.
TileKind ScanTile(const Color* pixels, int width, const Rect& rect);

}  // namespace colvaro
