// The document as it was at one moment, for a worker that writes a file
// while the painter goes on.
//
// Taking one copies no pixels: the snapshot reads each layer from the
// document's own buffer, and the main thread, before it changes pixels a
// snapshot still needs, keeps their old values for it, 64 x 64 tile by tile
// (BeforePixelsWritten; the undo history and the layer preview call it). A
// buffer the document lets go (a removed layer dropped by the history, an
// opened document's old layers) is taken over by the snapshot rather than
// freed. A worker reads rows through the snapshot under a lock per layer, held
// for one band of tiles at most, so the painter never waits longer than a
// band's copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

class Document;

class DocumentSnapshot {
 public:
  // The present document (main thread): size, layer records, active layer and
  // change count, the pixels by reference.
  static std::shared_ptr<DocumentSnapshot> Take();
  // The same of any open document.
  static std::shared_ptr<DocumentSnapshot> Take(const Document& doc);
  ~DocumentSnapshot();
  DocumentSnapshot(const DocumentSnapshot&) = delete;
  DocumentSnapshot& operator=(const DocumentSnapshot&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t LayerCount() const { return layers_.size(); }
  const LayerInfo& LayerRecord(std::size_t i) const { return layers_[i]->record; }
  LayerId ActiveLayer() const { return activeLayer_; }
  std::uint64_t Changes() const { return changes_; }  // DocumentChanges() when taken

  // From any thread. False when the layer had no pixels of the document's size.
  bool HasPixels(std::size_t layer) const;
  // Rows y .. y + rows - 1 of the layer as they were, into `out` (Width() a row).
  void ReadRows(std::size_t layer, int y, int rows, Color* out) const;
  // The whole layer as it was (32-bit, the document's size); false without pixels.
  bool CopyLayer(std::size_t layer, Image& out) const;
  // The layer is not read again: what was kept for it goes.
  void Release(std::size_t layer);

  // The canvas composite of the snapshot: its stack composed onto white (the
  // same pixels as the canvas shows).
  bool ComposeCanvas(Image& out) const;
  // The flattened export: its stack composed onto transparent, as
  // ComposeStackOntoReference (canvas_reference.h) composes it.
  bool Flatten(Image& out) const;

  // Main thread: the hooks' work for this snapshot.
  void Keep(const Color* buffer, const Rect& rect);
  bool Reads(const Color* buffer) const;
  void Adopt(const Color* buffer, const std::shared_ptr<Image>& pixels);

 private:
  struct Entry {
    LayerInfo record;
    const Color* buffer = nullptr;  // the pixels read, set once (none: the layer had none)
    // Under `lock`:
    std::shared_ptr<Image> adopted;              // the buffer itself once the document let it go
    std::vector<std::unique_ptr<Color[]>> kept;  // per tile: the pixels as they were
    bool released = false;
    mutable std::mutex lock;
  };
  DocumentSnapshot() = default;
  class Pixels;
  // A stack with structure composed onto `backdrop` (groups, masks, clipping,
  // adjustment layers); false, and `out` untouched, for a plain stack.
  bool ComposeStructured(Image& out, Color backdrop, int depth) const;
  void KeepTiles(Entry& e, const Rect& rect);
  void ReadRowsLocked(const Entry& e, int y, int rows, Color* out) const;

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  LayerId activeLayer_ = 0;
  std::uint64_t changes_ = 0;
  std::vector<std::unique_ptr<Entry>> layers_;
};

// Main thread, before `rect` of `image`'s pixels is written in place: every
// live snapshot that reads that buffer keeps the tiles' present values.
void BeforePixelsWritten(const Image& image, const Rect& rect);
// How many snapshots are alive (the tests and the benchmarks look).
std::size_t LiveSnapshots();

}  // namespace colvaro
