/*
 * Keeps a document's layers readable as they stood at Take while the main thread goes on editing.
 * Take records attributes and buffer addresses and lists the snapshot in a shared registry. From
 * then on, BeforePixelsWritten has old tiles copied before a write, and OnPixelsLeaving hands over
 * buffers the document drops; both find their snapshots by buffer address. Reads take the buffer's
 * rows and lay the kept tiles over them, and the composites are built on those reads. The hooks
 * lock the registry first and a layer entry second, so code holding an entry's lock must not ask
 * for the registry's.
 */
#include "document/layer_snapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "document/blend_modes.h"
#include "document/canvas_stack.h"
#include "document/history.h"
#include "document/layer_tree.h"
#include "document/workspace.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

constexpr int kSide = 64;  // the kept tiles' side, and the rows a read takes at most under the lock

// The live snapshots. Made and unmade on the main thread, which alone calls
// the hooks; a snapshot dropped by a worker unlists itself under the lock.
struct Registry {
  std::mutex lock;
  std::vector<DocumentSnapshot*> live;
};

Registry& Snapshots() {
  static Registry registry;
  return registry;
}

// Pixels the document lets go that a snapshot still reads are kept alive,
// shared by every snapshot that reads them.
void OnPixelsLeaving(Image& leaving) {
  Registry& r = Snapshots();
  const std::lock_guard hold(r.lock);
  // The address is taken before the move, since snapshots recognise a buffer by it and `leaving`
  // no longer has it afterwards.
  const Color* buffer = leaving.pixels.data();
  std::shared_ptr<Image> kept;
  for (DocumentSnapshot* s : r.live) {
    if (!s->Reads(buffer)) continue;
    if (!kept) kept = std::make_shared<Image>(std::move(leaving));  // the same memory: reads go on
    s->Adopt(buffer, kept);
  }
  // Moving took only the pixel memory; this also clears the width and height, so the caller is
  // left with a consistent empty image.
  if (kept) leaving = Image{};
}

}  // namespace

std::shared_ptr<DocumentSnapshot> DocumentSnapshot::Take() { return Take(CurrentDocument()); }

std::shared_ptr<DocumentSnapshot> DocumentSnapshot::Take(const Document& doc) {
  std::shared_ptr<DocumentSnapshot> s(new DocumentSnapshot());
  s->width_ = doc.width;
  s->height_ = doc.height;
  // Rounded up so that a partial tile at the right edge counts: a width of 130 gives (130 + 63) /
  // 64 = 3 columns, the last one 2 pixels wide.
  s->columns_ = (s->width_ + kSide - 1) / kSide;
  s->activeLayer_ = doc.activeLayer;
  s->changes_ = DocumentChanges();
  const std::size_t tiles = static_cast<std::size_t>(s->columns_) * ((s->height_ + kSide - 1) / kSide);
  for (const Layer& layer : doc.layers) {
    auto e = std::make_unique<Entry>();
    e->record = layer;
    const Image* image = &layer.pixels;
    // Reads step through the buffer by the document's width, so only a layer of exactly that size
    // is referenced; another keeps a null buffer and HasPixels answers false.
    if (image->width == s->width_ && image->height == s->height_ &&
        image->pixels.size() == static_cast<std::size_t>(s->width_) * s->height_ && !image->pixels.empty()) {
      e->buffer = image->pixels.data();
      // One null slot a tile; null means the tile has not been written since Take and the buffer
      // still has its old values.
      e->kept.resize(tiles);
    }
    s->layers_.push_back(std::move(e));
  }
  SetPixelsLeavingHook(OnPixelsLeaving);
  Registry& r = Snapshots();
  const std::lock_guard hold(r.lock);
  r.live.push_back(s.get());
  return s;
}

// The entries are destroyed after this body, so a hook that is walking the registry finishes with
// them before they go.
DocumentSnapshot::~DocumentSnapshot() {
  Registry& r = Snapshots();
  const std::lock_guard hold(r.lock);
  std::erase(r.live, this);
}

bool DocumentSnapshot::HasPixels(std::size_t layer) const {
  const Entry& e = *layers_[layer];
  const std::lock_guard hold(e.lock);
  return e.buffer != nullptr && !e.released;
}

// The caller holds e.lock. The rows are first copied whole from the buffer, which may already hold
// newer pixels; a tile is kept before it is written, so laying the kept ones on top brings the old
// values back.
void DocumentSnapshot::ReadRowsLocked(const Entry& e, int y, int rows, Color* out) const {
  const std::size_t w = static_cast<std::size_t>(width_);
  std::memcpy(out, e.buffer + static_cast<std::size_t>(y) * w, sizeof(Color) * w * rows);
  // Kept tiles over the rows they hold.
  for (int ty = y / kSide; ty * kSide < y + rows; ++ty) {
    const int top = ty * kSide, tileRows = std::min(kSide, height_ - top);
    // The part of this tile band that was asked for: with y = 100, rows = 28 and a full band at
    // top = 64, from is 100 and to is 128, so reading starts at the tile's row 36.
    const int from = std::max(y, top), to = std::min(y + rows, top + tileRows);
    for (int tx = 0; tx < columns_; ++tx) {
      const Color* tile = e.kept[static_cast<std::size_t>(ty) * columns_ + tx].get();
      if (tile == nullptr) continue;
      const int left = tx * kSide, tw = std::min(kSide, width_ - left);
      for (int row = from; row < to; ++row) {
        // A kept tile is packed at its own width tw, not at kSide, which matters for the narrower
        // tiles of the last column.
        std::memcpy(out + static_cast<std::size_t>(row - y) * w + left, tile + static_cast<std::size_t>(row - top) * tw,
                    sizeof(Color) * tw);
      }
    }
  }
}

void DocumentSnapshot::ReadRows(std::size_t layer, int y, int rows, Color* out) const {
  const Entry& e = *layers_[layer];
  for (int at = y; at < y + rows;) {
    // Cut at tile borders: 100 rows from y = 50 are read as 14, 64 and 22, and the painter can get
    // the lock in between.
    const int n = std::min(y + rows, (at / kSide + 1) * kSide) - at;  // one band of tiles a lock
    const std::lock_guard hold(e.lock);
    // After a Release halfway through, the remaining rows of `out` stay as the caller left them.
    if (e.buffer == nullptr || e.released) return;
    ReadRowsLocked(e, at, n, out + static_cast<std::size_t>(at - y) * width_);
    at += n;
  }
}

bool DocumentSnapshot::CopyLayer(std::size_t layer, Image& out) const {
  if (!HasPixels(layer) || !MakeImage(out, width_, height_, 32)) return false;
  ReadRows(layer, 0, height_, out.pixels.data());
  return true;
}

void DocumentSnapshot::Release(std::size_t layer) {
  Entry& e = *layers_[layer];
  // Declared outside the locked block so that the tiles and the adopted image are destroyed after
  // the lock is given up.
  std::vector<std::unique_ptr<Color[]>> kept;
  std::shared_ptr<Image> adopted;
  {
    const std::lock_guard hold(e.lock);
    e.released = true;
    kept = std::move(e.kept);
    adopted = std::move(e.adopted);
  }  // freed outside the lock
}

// The snapshot's layers as the composite of a stack with structure reads them.
class DocumentSnapshot::Pixels : public StackPixels {
 public:
  explicit Pixels(const DocumentSnapshot& s) : s_(s) {}
  const Color* Row(std::size_t index, int y, int x, int n, Color* scratch) const override {
    if (!s_.HasPixels(index)) return nullptr;
    // ReadRows delivers full-width rows only, so a whole row goes straight into `scratch` and a
    // part of one passes through a buffer of the thread's own.
    if (x == 0 && n == s_.width_) {
      s_.ReadRows(index, y, 1, scratch);
      return scratch;
    }
    static thread_local std::vector<Color> row;
    row.resize(static_cast<std::size_t>(s_.width_));
    s_.ReadRows(index, y, 1, row.data());
    std::copy_n(row.data() + x, n, scratch);
    return scratch;
  }

 private:
  const DocumentSnapshot& s_;
};

bool DocumentSnapshot::ComposeStructured(Image& out, Color backdrop, int depth) const {
  std::vector<Layer> layers;
  // The plan is made from the attributes alone, so the images stay empty; the pixels come through
  // Pixels during the composite.
  for (const auto& entry : layers_) layers.push_back(Layer{entry->record, Image{}});
  if (!StackHasStructure(layers)) return false;
  ComposeStackImage(MakeStackPlan(layers), Pixels(*this), {0, 0, width_, height_}, backdrop, out);
  if (depth == 24)
    for (Color& p : out.pixels) p |= 0xFF000000u;
  out.depth = depth;
  return true;
}

bool DocumentSnapshot::ComposeCanvas(Image& out) const {
  if (ComposeStructured(out, RGBA(255, 255, 255, 255), 24)) return !out.pixels.empty();
  if (!MakeImage(out, width_, height_, 24)) return false;
  std::fill(out.pixels.begin(), out.pixels.end(), RGBA(255, 255, 255, 255));
  const int bands = (height_ + kSide - 1) / kSide;
  // Each band writes only its own rows of `out`, so bands can run side by side. They start on tile
  // borders, so one ReadRows call needs a single lock.
  ParallelFor(bands, [&](int band) {
    const int y = band * kSide, rows = std::min(kSide, height_ - y);
    std::vector<Color> source(static_cast<std::size_t>(width_) * rows);
    // Index 0 is the bottom of the stack, so each layer is laid over the result of those below it.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
      const LayerInfo& layer = layers_[i]->record;
      if (layer.visible != 1 || layer.opacity == 0 || !HasPixels(i)) continue;
      ReadRows(i, y, rows, source.data());
      for (int r = 0; r < rows; ++r) {
        Color* row = out.Row(y + r);
        ComposeRowModeOverPicture(source.data() + static_cast<std::size_t>(r) * width_, row, row, width_, layer.opacity,
                                  ValidBlendMode(layer.blendMode));
      }
    }
    // An operator may have left pixels translucent: the 24-bit picture takes them as opaque.
    for (int r = 0; r < rows; ++r) {
      Color* row = out.Row(y + r);
      for (int x = 0; x < width_; ++x) row[x] |= 0xFF000000u;
    }
  });
  return true;
}

bool DocumentSnapshot::Flatten(Image& out) const {
  if (ComposeStructured(out, 0u, 32)) return !out.pixels.empty();
  if (!MakeImage(out, width_, height_, 32)) return false;
  std::fill(out.pixels.begin(), out.pixels.end(), RGBA(0, 0, 0, 0));
  const int bands = (height_ + kSide - 1) / kSide;
  ParallelFor(bands, [&](int band) {
    const int y = band * kSide, rows = std::min(kSide, height_ - y);
    // The band as a picture of its own: the blend is pixel by pixel.
    Image picture, source;
    picture.width = source.width = width_;
    picture.height = source.height = rows;
    // Starts from the transparent rows of `out`; the blended band is copied back once all layers
    // are in.
    picture.pixels.assign(out.Row(y), out.Row(y) + static_cast<std::size_t>(width_) * rows);
    source.pixels.resize(picture.pixels.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
      const LayerInfo& layer = layers_[i]->record;
      if (layer.visible != 1 || layer.opacity == 0 || !HasPixels(i)) continue;
      ReadRows(i, y, rows, source.pixels.data());
      BlendLayerOverPicture(picture, source, layer.blendMode, layer.opacity);
    }
    std::copy(picture.pixels.begin(), picture.pixels.end(), out.Row(y));
  });
  return true;
}

// The caller holds e.lock and has not yet written `rect`. Whole tiles are kept even for a small
// change: x = 60 with a width of 10 touches columns 0 and 1.
void DocumentSnapshot::KeepTiles(Entry& e, const Rect& rect) {
  const Rect r = Intersect(rect, {0, 0, width_, height_});
  if (r.Empty()) return;
  for (int ty = r.y / kSide; ty <= (r.y + r.h - 1) / kSide; ++ty) {
    for (int tx = r.x / kSide; tx <= (r.x + r.w - 1) / kSide; ++tx) {
      auto& tile = e.kept[static_cast<std::size_t>(ty) * columns_ + tx];
      // The first copy holds the values from Take; a second one would replace them with pixels
      // painted since.
      if (tile) continue;
      const int left = tx * kSide, top = ty * kSide;
      const int tw = std::min(kSide, width_ - left), th = std::min(kSide, height_ - top);
      tile = std::make_unique_for_overwrite<Color[]>(static_cast<std::size_t>(tw) * th);
      for (int row = 0; row < th; ++row) {
        std::memcpy(tile.get() + static_cast<std::size_t>(row) * tw,
                    e.buffer + static_cast<std::size_t>(top + row) * width_ + left, sizeof(Color) * tw);
      }
    }
  }
}

void DocumentSnapshot::Keep(const Color* buffer, const Rect& rect) {
  for (auto& entry : layers_) {
    Entry& e = *entry;
    // The address is set in Take before the snapshot is listed and does not change afterwards, so
    // it can be compared without the entry's lock.
    if (e.buffer != buffer || buffer == nullptr) continue;
    const std::lock_guard hold(e.lock);
    // An adopted buffer has left the document and needs no tiles. A released entry has given up
    // its tile slots, and its old address may by now belong to another buffer.
    if (!e.released && !e.adopted) KeepTiles(e, rect);
  }
}

bool DocumentSnapshot::Reads(const Color* buffer) const {
  for (const auto& entry : layers_) {
    const Entry& e = *entry;
    if (e.buffer != buffer || buffer == nullptr) continue;
    const std::lock_guard hold(e.lock);
    if (!e.released && !e.adopted) return true;
  }
  return false;
}

// Owning the image keeps its memory at the address in e.buffer, so readers go on without noticing
// the change of owner.
void DocumentSnapshot::Adopt(const Color* buffer, const std::shared_ptr<Image>& pixels) {
  for (auto& entry : layers_) {
    Entry& e = *entry;
    if (e.buffer != buffer || buffer == nullptr) continue;
    const std::lock_guard hold(e.lock);
    if (!e.released && !e.adopted) e.adopted = pixels;
  }
}

// Has to run before the first pixel is written, as the tiles are copied from the buffer as it is
// now.
void BeforePixelsWritten(const Image& image, const Rect& rect) {
  if (image.pixels.empty()) return;
  Registry& r = Snapshots();
  const std::lock_guard hold(r.lock);
  for (DocumentSnapshot* s : r.live) s->Keep(image.pixels.data(), rect);
}

std::size_t LiveSnapshots() {
  Registry& r = Snapshots();
  const std::lock_guard hold(r.lock);
  return r.live.size();
}

}  // namespace colvaro
