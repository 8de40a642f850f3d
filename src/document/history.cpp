#include "document/history.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "app/global_state.h"
#include "document/canvas.h"
#include "document/layer_snapshot.h"
#include "document/layer_stack_state.h"
#include "document/layer_tiles.h"
#include "document/tile_pool.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

// Where one pixel buffer was before the step and where it is after it (0:
// not in the document). The step holds the image while it is on the side
// where the document has none: a removed layer's after the step, an added
// one's before it.
struct Journey {
  ImageNumber before = 0;
  ImageNumber after = 0;
  std::optional<Image> held;
};

struct Step {
  LayerStackState before, after;
  std::vector<std::pair<ImageNumber, LayerTiles>> tiles;  // by image number after the step
  std::vector<Journey> journeys;
  std::uint32_t mergeKey = 0;
  std::uint64_t bytes = 0;
};

struct Touched {
  ImageNumber image = 0;
  const Color* buffer = nullptr;
  LayerTiles tiles;
};

struct OpenStep {
  int depth = 0;
  Step step;
  std::vector<std::pair<ImageNumber, const Color*>> buffers;  // the layers' buffers when the step began
  std::vector<Touched> touched;
  std::vector<std::pair<const Color*, Image>> replaced;  // copies by the buffer they were taken of
};

struct History {
  std::deque<Step> steps;
  std::size_t done = 0;  // steps[0 .. done) can be undone, the rest redone
  std::uint64_t bytes = 0;
  std::uint64_t limit = std::uint64_t{1} << 30;
  std::optional<OpenStep> open;
  bool mergeOpen = false;
  std::uint64_t changes = 0;  // DocumentChanges()
  std::uint64_t begun = 0;    // DocumentsBegun()
};

History& H() {
  KeepTilePool();  // made first, so gone last: the steps hand their tiles back to it
  static History history;
  return history;
}

const Color* BufferOf(ImageNumber n) {
  const Image* image = GetImage(n);
  return image != nullptr && !image->pixels.empty() ? image->pixels.data() : nullptr;
}

std::vector<std::pair<ImageNumber, const Color*>> LayerBuffers(const LayerStackState& stack) {
  std::vector<std::pair<ImageNumber, const Color*>> buffers;
  for (const Layer& layer : stack.layers) {
    if (const Color* buffer = BufferOf(layer.imageNumber)) buffers.emplace_back(layer.imageNumber, buffer);
  }
  return buffers;
}

ImageNumber FindBuffer(const std::vector<std::pair<ImageNumber, const Color*>>& buffers, const Color* buffer) {
  for (const auto& [n, b] : buffers) {
    if (b == buffer) return n;
  }
  return 0;
}

std::uint64_t ImageBytes(const Image& image) { return sizeof(Image) + image.pixels.capacity() * sizeof(Color); }

std::uint64_t StepBytes(const Step& s) {
  std::uint64_t bytes = sizeof(Step) + LayerStackBytes(s.before) + LayerStackBytes(s.after);
  for (const auto& t : s.tiles) bytes += t.second.Bytes();
  for (const Journey& j : s.journeys) bytes += sizeof(Journey) + (j.held ? ImageBytes(*j.held) : 0);
  return bytes;
}

// Takes the image holding `buffer` out of the store, from the numbers the
// step knew; nothing when it is gone.
std::optional<Image> TakeBuffer(OpenStep& open, const Color* buffer) {
  for (auto& [b, copy] : open.replaced) {
    if (b == buffer) return std::move(copy);
  }
  auto take = [&](ImageNumber n) -> std::optional<Image> {
    if (BufferOf(n) != buffer) return std::nullopt;
    std::optional<Image> image(std::move(*GetImage(n)));
    FreeImage(n);
    return image;
  };
  for (const auto& b : open.buffers) {
    if (auto image = take(b.first)) return image;
  }
  for (const Touched& t : open.touched) {
    if (auto image = take(t.image)) return image;
  }
  return std::nullopt;
}

// A buffer announced as replaced counts as gone even when the new image
// happens to get the same memory.
bool Replaced(const OpenStep& open, const Color* buffer) {
  return std::ranges::any_of(open.replaced, [&](const auto& r) { return r.first == buffer; });
}

void FollowBuffers(OpenStep& open) {
  Step& s = open.step;
  const auto after = LayerBuffers(s.after);
  for (const auto& [n, buffer] : open.buffers) {
    const ImageNumber now = Replaced(open, buffer) ? 0 : FindBuffer(after, buffer);
    if (now == n) continue;
    Journey j{n, now, std::nullopt};
    if (now == 0) j.held = TakeBuffer(open, buffer);
    s.journeys.push_back(std::move(j));
  }
  for (const auto& [n, buffer] : after) {
    if (FindBuffer(open.buffers, buffer) == 0 || Replaced(open, buffer)) s.journeys.push_back({0, n, std::nullopt});
  }
}

// The touched tiles, by the number their buffer has after the step. Tiles of
// a removed layer go back into the image the step keeps; tiles of a buffer
// the step added are not needed (the whole image goes and comes back).
void PlaceTiles(OpenStep& open) {
  Step& s = open.step;
  const auto after = LayerBuffers(s.after);
  for (Touched& t : open.touched) {
    ImageNumber now = BufferOf(t.image) == t.buffer ? t.image : FindBuffer(after, t.buffer);
    const bool added = std::ranges::any_of(
        s.journeys, [&](const Journey& j) { return j.before == 0 && j.after != 0 && BufferOf(j.after) == t.buffer; });
    if (added) continue;
    if (now != 0) {
      t.tiles.Seal(*GetImage(now));
      if (!t.tiles.Empty()) s.tiles.emplace_back(now, std::move(t.tiles));
      continue;
    }
    for (Journey& j : s.journeys) {
      if (j.after == 0 && j.held && !j.held->pixels.empty() && j.held->pixels.data() == t.buffer) {
        t.tiles.Exchange(*j.held);
      }
    }
  }
}

// Moves the buffers the step followed to the numbers of the other side.
void MoveBuffers(Step& s, bool toBefore) {
  std::vector<std::optional<Image>> taken(s.journeys.size());
  for (std::size_t i = 0; i < s.journeys.size(); ++i) {
    const ImageNumber from = toBefore ? s.journeys[i].after : s.journeys[i].before;
    if (from == 0) continue;
    if (Image* image = GetImage(from)) {
      taken[i] = std::move(*image);
      FreeImage(from);
    }
  }
  for (std::size_t i = 0; i < s.journeys.size(); ++i) {
    Journey& j = s.journeys[i];
    const ImageNumber to = toBefore ? j.before : j.after;
    if (to == 0) {
      j.held = std::move(taken[i]);
    } else if (taken[i] || j.held) {
      PutImage(to, taken[i] ? std::move(*taken[i]) : std::move(*j.held));
      j.held.reset();
    }
  }
}

void ExchangeTiles(Step& s) {
  for (auto& [n, tiles] : s.tiles) {
    if (Image* image = GetImage(n)) {
      tiles.ForEachTile([&](const Rect& tile) { BeforePixelsWritten(*image, tile); });
      tiles.Exchange(*image);
    }
  }
}

// A step about to be dropped: the layers' buffers it holds leave the document for good.
void LetGo(Step& s) {
  for (Journey& j : s.journeys) {
    if (j.held) PixelsLeaving(*j.held);
  }
}

void MarkWhatChanged(const Step& s) {
  if (!s.journeys.empty() || !SamePicture(s.before, s.after)) {
    MarkCanvasAll();
    return;
  }
  for (const auto& [n, tiles] : s.tiles) {
    if (n == CurrentDocument().activeLayerImage) {
      MarkCanvasDirty(tiles.Covered());
    } else {
      MarkCanvasAll();
    }
  }
}

void Trim() {
  History& h = H();
  while (h.bytes > h.limit && !h.steps.empty()) {
    if (h.done > 0) {
      h.bytes -= h.steps.front().bytes;
      LetGo(h.steps.front());
      h.steps.pop_front();
      --h.done;
    } else {
      h.bytes -= h.steps.back().bytes;
      LetGo(h.steps.back());
      h.steps.pop_back();
    }
  }
}

void DropRedoSteps() {
  History& h = H();
  while (h.steps.size() > h.done) {
    h.bytes -= h.steps.back().bytes;
    LetGo(h.steps.back());
    h.steps.pop_back();
  }
}

void Apply(Step& s, bool toBefore) {
  if (toBefore) {
    ExchangeTiles(s);
    MoveBuffers(s, true);
    RestoreLayerStack(s.before);
  } else {
    MoveBuffers(s, false);
    ExchangeTiles(s);
    RestoreLayerStack(s.after);
  }
  History& h = H();
  h.bytes -= s.bytes;
  s.bytes = StepBytes(s);
  h.bytes += s.bytes;
  h.mergeOpen = false;
  ++h.changes;
  CurrentDocument().modified = true;
  MarkWhatChanged(s);
}

bool CanMerge(std::uint32_t key) {
  const History& h = H();
  if (key == 0 || !h.mergeOpen || h.done == 0 || h.done != h.steps.size()) return false;
  const Step& last = h.steps.back();
  return last.mergeKey == key && last.tiles.empty() && last.journeys.empty();
}

}  // namespace

void BeginStep(std::uint32_t mergeKey) {
  History& h = H();
  if (h.open) {
    ++h.open->depth;
    return;
  }
  OpenStep& open = h.open.emplace();
  open.depth = 1;
  if (CanMerge(mergeKey)) {
    h.bytes -= h.steps.back().bytes;
    open.step = std::move(h.steps.back());
    h.steps.pop_back();
    --h.done;
  } else {
    open.step.before = CaptureLayerStack();
    open.step.mergeKey = mergeKey;
  }
  open.buffers = LayerBuffers(CaptureLayerStack());
}

void BeforeLayerChange(ImageNumber image, const Rect& rect) {
  const Image* pixels = GetImage(image);
  if (pixels != nullptr) BeforePixelsWritten(*pixels, rect);  // a file being written keeps them as they are
  History& h = H();
  if (!h.open) return;
  if (pixels == nullptr || pixels->pixels.empty()) return;
  const Color* buffer = pixels->pixels.data();
  auto& touched = h.open->touched;
  auto it = std::ranges::find_if(touched, [&](const Touched& t) {
    return t.image == image && t.buffer == buffer && t.tiles.Width() == pixels->width &&
           t.tiles.Height() == pixels->height;
  });
  if (it == touched.end()) {
    touched.push_back({image, buffer, LayerTiles(pixels->width, pixels->height)});
    it = touched.end() - 1;
  }
  it->tiles.Touch(*pixels, rect);
}

void BeforeLayerReplaced(ImageNumber image) {
  History& h = H();
  if (!h.open) return;
  const Image* pixels = GetImage(image);
  if (pixels == nullptr || pixels->pixels.empty()) return;
  const Color* buffer = pixels->pixels.data();
  OpenStep& open = *h.open;
  if (Replaced(open, buffer)) return;
  Image copy = *pixels;
  // Pixels already changed in this step go back into the copy: it is the image as the step found it.
  std::erase_if(open.touched, [&](Touched& t) {
    if (t.buffer != buffer) return false;
    t.tiles.Exchange(copy);
    return true;
  });
  open.replaced.emplace_back(buffer, std::move(copy));
}

void CommitStep() {
  History& h = H();
  if (!h.open || --h.open->depth > 0) return;
  OpenStep open = std::move(*h.open);
  h.open.reset();
  Step& s = open.step;
  s.after = CaptureLayerStack();
  FollowBuffers(open);
  PlaceTiles(open);
  if (s.tiles.empty() && s.journeys.empty() && SameLayerStack(s.before, s.after)) {
    h.mergeOpen = false;  // nothing changed: no step
    return;
  }
  ++h.changes;
  DropRedoSteps();
  s.bytes = StepBytes(s);
  h.bytes += s.bytes;
  h.mergeOpen = s.mergeKey != 0;
  h.steps.push_back(std::move(s));
  h.done = h.steps.size();
  Trim();
}

bool StepOpen() { return H().open.has_value(); }

void EndStepMerging() { H().mergeOpen = false; }

bool UndoStep() {
  History& h = H();
  if (h.open || h.done == 0) return false;
  --h.done;
  Apply(h.steps[h.done], true);
  Trim();
  return true;
}

bool RedoStep() {
  History& h = H();
  if (h.open || h.done == h.steps.size()) return false;
  Apply(h.steps[h.done], false);
  ++h.done;
  Trim();
  return true;
}

bool CanUndo() { return H().done > 0; }
bool CanRedo() { return H().done < H().steps.size(); }

void ClearHistory() {
  History& h = H();
  for (Step& s : h.steps) LetGo(s);
  h.steps.clear();
  h.done = 0;
  h.bytes = 0;
  h.open.reset();
  h.mergeOpen = false;
  ++h.begun;
}

void SetHistoryLimit(std::uint64_t bytes) {
  H().limit = bytes;
  Trim();
}

std::uint64_t HistoryLimit() { return H().limit; }
std::uint64_t HistoryBytes() { return H().bytes; }
std::size_t UndoCount() { return H().done; }
std::size_t RedoCount() { return H().steps.size() - H().done; }
std::uint64_t DocumentChanges() { return H().changes; }
std::uint64_t DocumentsBegun() { return H().begun; }

}  // namespace colvaro
