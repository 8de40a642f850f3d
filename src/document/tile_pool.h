// Buffers for the undo history's tiles (kTilePixels pixels each), handed out
// ready to write: a helper thread keeps a stock of them whose memory the
// system has already mapped and cleared, so that a dab that reaches untouched
// parts of a layer does not wait for fresh pages on the painter's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/image.h"

namespace colvaro {

constexpr std::size_t kTilePixels = 64 * 64;
using TileBuffer = std::unique_ptr<Color[]>;

TileBuffer TakeTileBuffer();
// Fills every buffer of `out` at one visit to the stock.
void TakeTileBuffers(std::span<TileBuffer> out);
// A buffer no longer needed goes back to the stock (or is freed when the stock is full).
void ReturnTileBuffer(TileBuffer buffer);
// The same for each of `buffers` (left empty), at one visit.
void ReturnTileBuffers(std::span<TileBuffer> buffers);
// Makes sure the stock outlives whatever returns buffers to it at exit.
void KeepTilePool();

}  // namespace colvaro
