/*
 * Keeps the old pixels of the tiles an edit touches, so that they can be swapped back. Touch must
 * run before the pixels are written; it copies each tile once and widens its touched box on later
 * calls. Seal ends the collecting and drops tiles whose pixels came out equal. Exchange then swaps
 * the kept tiles with the image, and a second call undoes the first.
 */
#include "document/layer_tiles.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace colvaro {

namespace {

// Rows of a tile lie a layer's width apart: the memory is asked for this many
// rows ahead, so that the waits for it overlap.
constexpr int kAhead = 6;

void Prefetch(const Color* row, int pixels) {
  const auto* bytes = reinterpret_cast<const char*>(row);
  for (std::size_t at = 0; at < sizeof(Color) * pixels; at += 64) __builtin_prefetch(bytes + at);
}

// The kept copy is not read again soon: it goes past the cache.
void CopyRow(Color* out, const Color* in, int pixels) {
  int i = 0;
  // The streaming store needs a 16-byte aligned target; without one the whole row goes through
  // memcpy. With 10 aligned pixels, two rounds stream 8 and memcpy copies the last 2.
  if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0) {
    for (; i + 4 <= pixels; i += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    }
  }
  if (i < pixels) std::memcpy(out + i, in + i, sizeof(Color) * (pixels - i));
}

}  // namespace

// A negative size becomes 0, which leaves slot_ empty and makes Touch do nothing.
LayerTiles::LayerTiles(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kTileSide - 1) / kTileSide),
      rows_((height_ + kTileSide - 1) / kTileSide),
      slot_(static_cast<std::size_t>(columns_) * rows_, 0) {}

LayerTiles::~LayerTiles() {
  for (Tile& tile : tiles_) ReturnTileBuffer(std::move(tile.pixels));
}

Rect LayerTiles::TileRect(std::int32_t index) const {
  const int x = (index % columns_) * kTileSide, y = (index / columns_) * kTileSide;
  return {x, y, std::min(kTileSide, width_ - x), std::min(kTileSide, height_ - y)};
}

void LayerTiles::Touch(const Image& image, const Rect& rect) {
  if (slot_.empty() || image.width != width_ || image.height != height_) return;
  const Rect r = Intersect(rect, image.Bounds());
  if (r.Empty()) return;
  const int c0 = r.x / kTileSide, c1 = (r.x + r.w - 1) / kTileSide;
  const int r0 = r.y / kTileSide, r1 = (r.y + r.h - 1) / kTileSide;
  for (int row = r0; row <= r1; ++row) {
    const int y0 = row * kTileSide, h = std::min(kTileSide, height_ - y0);
    // The touched box is relative to the tile, with right and bottom exclusive. They can equal
    // kTileSide, which therefore has to fit in 8 bits.
    const auto top = static_cast<std::uint8_t>(std::max(r.y, y0) - y0);
    const auto bottom = static_cast<std::uint8_t>(std::min(r.y + r.h, y0 + h) - y0);
    const std::size_t first = tiles_.size();
    for (int column = c0; column <= c1; ++column) {
      const int x0 = column * kTileSide;
      const auto left = static_cast<std::uint8_t>(std::max(r.x, x0) - x0);
      const auto right = static_cast<std::uint8_t>(std::min(r.x + r.w, x0 + kTileSide) - x0);
      std::int32_t& slot = slot_[static_cast<std::size_t>(row) * columns_ + column];
      // The tile already holds its pixels from before the first change, so only the box grows;
      // copying again would store edited values.
      if (slot != 0) {
        Tile& tile = tiles_[slot - 1];
        tile.left = std::min(tile.left, left);
        tile.top = std::min(tile.top, top);
        tile.right = std::max(tile.right, right);
        tile.bottom = std::max(tile.bottom, bottom);
        continue;
      }
      tiles_.push_back({row * columns_ + column, left, top, right, bottom, nullptr});
      // The size after the push is the tile's position plus one, which leaves 0 to mean that no
      // tile is kept.
      slot = static_cast<std::int32_t>(tiles_.size());
    }
    const std::size_t count = tiles_.size() - first;
    if (count == 0) continue;
    std::array<TileBuffer, 64> taken;  // a band never has more new tiles than this at once
    // Buffers are taken in groups of at most 64: 150 new tiles would take 64, 64 and 22.
    for (std::size_t done = 0; done < count; done += taken.size()) {
      const std::size_t n = std::min(taken.size(), count - done);
      TakeTileBuffers({taken.data(), n});
      for (std::size_t i = 0; i < n; ++i) tiles_[first + done + i].pixels = std::move(taken[i]);
    }
    // The whole tile is copied, not just the touched box, because a later Touch may widen the box
    // and Exchange swaps full tiles.
    for (std::size_t i = first; i < tiles_.size(); ++i) {
      Tile& tile = tiles_[i];
      const int x = (tile.index % columns_) * kTileSide, w = std::min(kTileSide, width_ - x);
      Color* out = tile.pixels.get();
      for (int y = y0; y < y0 + h; ++y, out += w) {
        if (y + kAhead < y0 + h) Prefetch(image.Row(y + kAhead) + x, w);
        CopyRow(out, image.Row(y) + x, w);
      }
    }
  }
  // Streaming stores are weakly ordered; the fence puts them before any store that follows.
  _mm_sfence();
}

// Compares only the touched box, so a write outside the rectangles given to Touch goes unnoticed.
// The box is never empty, which keeps the middle row inside it: top 10 and bottom 20 give 15.
bool LayerTiles::Unchanged(const Tile& tile, const Image& image) const {
  const Rect t = TileRect(tile.index);
  const int w = tile.right - tile.left;
  const auto same = [&](int y) {
    return std::memcmp(tile.pixels.get() + static_cast<std::size_t>(y) * t.w + tile.left,
                       image.Row(t.y + y) + t.x + tile.left, sizeof(Color) * w) == 0;
  };
  // The middle of what was touched first: a tile that changed has most often changed there.
  const int middle = (tile.top + tile.bottom) / 2;
  if (!same(middle)) return false;
  for (int y = tile.top; y < tile.bottom; ++y) {
    if (y != middle && !same(y)) return false;
  }
  return true;
}

void LayerTiles::Seal(const Image& image) {
  // With slot_ empty, a later Touch returns at once, so the tile positions may shift below.
  slot_ = {};
  if (image.width != width_ || image.height != height_) return;
  std::vector<TileBuffer> unchanged;
  // The middle rows of the tiles a few places on are asked for while one is compared.
  const auto ask = [&](const Tile& tile) {
    const Rect t = TileRect(tile.index);
    const int middle = (tile.top + tile.bottom) / 2, w = tile.right - tile.left;
    Prefetch(tile.pixels.get() + static_cast<std::size_t>(middle) * t.w + tile.left, w);
    Prefetch(image.Row(t.y + middle) + t.x + tile.left, w);
  };
  constexpr std::size_t kTilesAhead = 8;
  for (std::size_t i = 0; i < std::min(kTilesAhead, tiles_.size()); ++i) ask(tiles_[i]);
  std::size_t next = kTilesAhead;
  // Tiles are tested in order and survivors move only towards the front, so the one at `next`,
  // eight places on, is still where it was.
  std::erase_if(tiles_, [&](Tile& tile) {
    if (next < tiles_.size()) ask(tiles_[next]);
    ++next;
    if (!Unchanged(tile, image)) return false;
    unchanged.push_back(std::move(tile.pixels));
    return true;
  });
  ReturnTileBuffers(unchanged);
  tiles_.shrink_to_fit();
}

void LayerTiles::Exchange(Image& image) {
  if (image.width != width_ || image.height != height_) return;
  for (Tile& tile : tiles_) {
    const Rect t = TileRect(tile.index);
    Color* kept = tile.pixels.get();
    // Kept rows are packed at the tile's own width, while the image's rows lie a layer's width
    // apart.
    for (int y = t.y; y < t.y + t.h; ++y, kept += t.w) std::swap_ranges(kept, kept + t.w, image.Row(y) + t.x);
  }
}

Rect LayerTiles::Covered() const {
  Rect covered;
  for (const Tile& tile : tiles_) covered = Unite(covered, TileRect(tile.index));
  return covered;
}

std::size_t LayerTiles::Bytes() const {
  std::size_t bytes = sizeof(*this) + slot_.capacity() * sizeof(std::int32_t) + tiles_.capacity() * sizeof(Tile);
  // Every tile counts as a full kTilePixels, including the smaller ones at the right and bottom
  // edges.
  return bytes + tiles_.size() * kTilePixels * sizeof(Color);
}

}  // namespace colvaro
