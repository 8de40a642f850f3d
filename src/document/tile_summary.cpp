/*
 * Sorts the 16 x 16 tiles of an image by their alpha and remembers the answers. Kind scans a tile
 * only while its entry is unknown, and Invalidate makes entries unknown again, so it has to follow
 * every change to the pixels. The pixels are borrowed and must stay in place while tiles are being
 * asked for.
 */
#include "document/tile_summary.h"

#include <algorithm>

namespace colvaro {

namespace {

constexpr Color kAlphaBits = 0xFF000000u;

// Rounds up, so a partial tile at the edge counts: a side of 17 gives 2 tiles.
int TilesFor(int side) { return side <= 0 ? 0 : (side + kSummaryTile - 1) / kSummaryTile; }

}  // namespace

void AlphaBits::Add(const Color* pixels, int n) {
  Color a = any, b = all;
  for (int i = 0; i < n; ++i) {
    a |= pixels[i];
    b &= pixels[i];
  }
  any = a;
  all = b;
}

TileKind AlphaBits::Kind() const {
  // Tested first because an empty run leaves `any` at 0 and `all` full, which would also pass as
  // opaque.
  if ((any & kAlphaBits) == 0) return TileKind::kEmpty;
  if ((all & kAlphaBits) == kAlphaBits) return TileKind::kOpaque;
  return TileKind::kMixed;
}

TileSummary::TileSummary(const Color* pixels, int width, int height)
    : pixels_(pixels),
      width_(width),
      height_(height),
      columns_(TilesFor(width)),
      rows_(TilesFor(height)),
      kinds_(static_cast<std::size_t>(columns_) * rows_, TileKind::kUnknown) {}

TileKind TileSummary::Kind(int column, int row) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return TileKind::kEmpty;
  TileKind& kind = kinds_[static_cast<std::size_t>(row) * columns_ + column];
  if (kind == TileKind::kUnknown) {
    const Rect tile =
        Intersect({column * kSummaryTile, row * kSummaryTile, kSummaryTile, kSummaryTile}, {0, 0, width_, height_});
    kind = ScanTile(pixels_, width_, tile);
  }
  return kind;
}

void TileSummary::Invalidate(const Rect& rect) {
  const Rect r = Intersect(rect, {0, 0, width_, height_});
  if (r.Empty()) return;
  // The last tile is included: x = 15 with w = 2 touches columns 0 and 1.
  for (int row = r.y / kSummaryTile; row <= (r.y + r.h - 1) / kSummaryTile; ++row) {
    for (int column = r.x / kSummaryTile; column <= (r.x + r.w - 1) / kSummaryTile; ++column) {
      kinds_[static_cast<std::size_t>(row) * columns_ + column] = TileKind::kUnknown;
    }
  }
}

TileKind ScanTile(const Color* pixels, int width, const Rect& rect) {
  AlphaBits bits;
  for (int y = rect.y; y < rect.y + rect.h; ++y)
    bits.Add(pixels + static_cast<std::size_t>(y) * width + rect.x, rect.w);
  return bits.Kind();
}

}  // namespace colvaro
