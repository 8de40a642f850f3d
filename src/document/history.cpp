#include "document/history.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "document/canvas.h"
#include "document/layer_snapshot.h"
#include "document/layer_stack_state.h"
#include "document/layer_tiles.h"
#include "document/recording.h"
#include "document/tile_pool.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

// A layer whose pixel buffer the step exchanges as a whole: one it removed
// (in `before` only), added (in `after` only) or replaced (in both, another
// buffer after it). `held` is the image of the side the document is not on:
// a removed layer's after the step, an added one's before it, a replaced
// one's other image.
struct Journey {
  LayerId layer = 0;
  bool before = false;
  bool after = false;
  std::optional<Image> held;
};

struct Step {
  LayerStackState before, after;
  std::vector<std::pair<LayerId, LayerTiles>> tiles;
  std::vector<Journey> journeys;
  std::uint32_t mergeKey = 0;
  std::uint64_t bytes = 0;
  std::uint64_t serial = 0;  // names the step in the document's recording
};

struct Touched {
  LayerId layer = 0;
  const Color* buffer = nullptr;
  LayerTiles tiles;
};

struct OpenStep {
  int depth = 0;
  bool merged = false;  // joins the newest step
  Step step;
  std::vector<std::pair<LayerId, const Color*>> buffers;  // the layers' buffers when the step began
  std::vector<Touched> touched;
  std::vector<std::pair<const Color*, Image>> replaced;  // copies by the buffer they were taken of
  std::vector<std::pair<LayerId, Image>> removed;        // the pixels of layers taken out
};

}  // namespace

struct History::State {
  std::deque<Step> steps;
  std::size_t done = 0;  // steps[0 .. done) can be undone, the rest redone
  std::uint64_t bytes = 0;
  std::uint64_t limit = std::uint64_t{1} << 30;
  std::optional<OpenStep> open;
  bool mergeOpen = false;
  std::uint64_t lastChange = 0;  // DocumentChanges() at this document's last change
  std::uint64_t begun = 0;       // DocumentsBegun() when it was last begun
};

namespace {

// What every document's history shares: the counts of the run and the cap a
// new history starts with.
struct Run {
  std::uint64_t changes = 0;  // DocumentChanges()
  std::uint64_t begun = 0;    // DocumentsBegun()
  std::uint64_t defaultLimit = std::uint64_t{1} << 30;
  std::uint64_t serials = 0;  // the last step's serial
};

Run& R() {
  static Run run;
  return run;
}

const Color* BufferOf(const Image* image) {
  return image != nullptr && !image->pixels.empty() ? image->pixels.data() : nullptr;
}

std::vector<std::pair<LayerId, const Color*>> LayerBuffers(const Document& doc) {
  std::vector<std::pair<LayerId, const Color*>> buffers;
  for (const Layer& layer : doc.layers) buffers.emplace_back(layer.id, BufferOf(&layer.pixels));
  return buffers;
}

std::uint64_t ImageBytes(const Image& image) { return sizeof(Image) + image.pixels.capacity() * sizeof(Color); }

std::uint64_t StepBytes(const Step& s) {
  std::uint64_t bytes = sizeof(Step) + LayerStackBytes(s.before) + LayerStackBytes(s.after);
  for (const auto& t : s.tiles) bytes += t.second.Bytes();
  for (const Journey& j : s.journeys) bytes += sizeof(Journey) + (j.held ? ImageBytes(*j.held) : 0);
  // A selection the step replaced is kept by it (the steps in between share the same one).
  if (s.before.selection != s.after.selection && s.before.selection) bytes += s.before.selection->Bytes();
  return bytes;
}

// The image as the step found it of a buffer it saw go: a copy taken when it
// was announced as replaced, or the pixels of a layer taken out.
std::optional<Image> TakeBuffer(OpenStep& open, LayerId id, const Color* buffer) {
  for (auto& [b, copy] : open.replaced) {
    if (b == buffer) return std::move(copy);
  }
  for (auto& [n, pixels] : open.removed) {
    if (n == id && BufferOf(&pixels) == buffer) return std::move(pixels);
  }
  return std::nullopt;
}

// A buffer announced as replaced counts as gone even when the new image
// happens to get the same memory.
bool Replaced(const OpenStep& open, const Color* buffer) {
  return std::ranges::any_of(open.replaced, [&](const auto& r) { return r.first == buffer; });
}

void FollowBuffers(Document& doc, OpenStep& open) {
  Step& s = open.step;
  for (const auto& [id, buffer] : open.buffers) {
    const Image* now = doc.PixelsOf(id);
    if (now == nullptr) {
      s.journeys.push_back({id, true, false, TakeBuffer(open, id, buffer)});
    } else if (BufferOf(now) != buffer || (buffer != nullptr && Replaced(open, buffer))) {
      s.journeys.push_back({id, true, true, TakeBuffer(open, id, buffer)});
    }
  }
  for (const Layer& layer : doc.layers) {
    const bool known = std::ranges::any_of(open.buffers, [&](const auto& b) { return b.first == layer.id; });
    if (!known) s.journeys.push_back({layer.id, false, true, std::nullopt});
  }
}

// The touched tiles, by their layer. Tiles of a removed layer go back into
// the image the step keeps; tiles of a buffer the step added or replaced are
// not needed (the whole image goes and comes back).
void PlaceTiles(Document& doc, OpenStep& open) {
  Step& s = open.step;
  for (Touched& t : open.touched) {
    Image* now = doc.PixelsOf(t.layer);
    if (now != nullptr && BufferOf(now) == t.buffer) {
      const bool exchanged = std::ranges::any_of(s.journeys, [&](const Journey& j) { return j.layer == t.layer; });
      if (exchanged) continue;
      t.tiles.Seal(*now);
      if (!t.tiles.Empty()) s.tiles.emplace_back(t.layer, std::move(t.tiles));
      continue;
    }
    for (Journey& j : s.journeys) {
      if (j.layer == t.layer && !j.after && j.held && BufferOf(&*j.held) == t.buffer) t.tiles.Exchange(*j.held);
    }
  }
}

// The document's layers become those of `target`, each with its own pixels:
// a layer that stays keeps its buffer, the buffers the step exchanges trade
// places with what it holds.
void SwitchLayers(Document& doc, Step& s, bool toBefore) {
  const LayerStackState& target = toBefore ? s.before : s.after;
  std::vector<Layer> old = std::move(doc.layers);
  doc.layers.clear();
  auto current = [&old](LayerId id) -> Layer* {
    for (Layer& layer : old) {
      if (layer.id == id) return &layer;
    }
    return nullptr;
  };
  for (Journey& j : s.journeys) {
    const bool leaving = toBefore ? j.after : j.before;
    const bool coming = toBefore ? j.before : j.after;
    Layer* layer = current(j.layer);
    if (leaving && coming) {
      if (layer != nullptr && j.held) std::swap(layer->pixels, *j.held);
    } else if (leaving && layer != nullptr) {
      j.held = std::move(layer->pixels);
    }
  }
  for (const LayerInfo& info : target.layers) {
    Layer layer;
    static_cast<LayerInfo&>(layer) = info;
    if (Layer* was = current(info.id)) {
      layer.pixels = std::move(was->pixels);
    } else {
      for (Journey& j : s.journeys) {
        if (j.layer == info.id && j.held) {
          layer.pixels = std::move(*j.held);
          j.held.reset();
        }
      }
    }
    doc.layers.push_back(std::move(layer));
  }
  doc.activeLayer = target.activeLayer;
  doc.selection = target.selection;
  doc.width = target.docWidth;
  doc.height = target.docHeight;
}

void ExchangeTiles(Document& doc, Step& s) {
  for (auto& [id, tiles] : s.tiles) {
    if (Image* image = doc.PixelsOf(id)) {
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

void MarkWhatChanged(const Document& doc, const Step& s) {
  if (!s.journeys.empty() || !SamePicture(s.before, s.after)) {
    MarkCanvasAll();
    return;
  }
  for (const auto& [id, tiles] : s.tiles) {
    if (id == doc.activeLayer) {
      MarkCanvasDirty(tiles.Covered());
    } else {
      MarkCanvasAll();
    }
  }
}

void Trim(History::State& h) {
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

void DropRedoSteps(History::State& h) {
  while (h.steps.size() > h.done) {
    h.bytes -= h.steps.back().bytes;
    LetGo(h.steps.back());
    h.steps.pop_back();
  }
}

void Apply(Document& doc, Step& s, bool toBefore) {
  if (toBefore) {
    ExchangeTiles(doc, s);
    SwitchLayers(doc, s, true);
  } else {
    SwitchLayers(doc, s, false);
    ExchangeTiles(doc, s);
  }
  History::State& h = doc.history.Get();
  h.bytes -= s.bytes;
  s.bytes = StepBytes(s);
  h.bytes += s.bytes;
  h.mergeOpen = false;
  h.lastChange = ++R().changes;
  doc.modified = true;
  MarkWhatChanged(doc, s);
}

// What applying `s` toward one side did, for the recording: the stack when it
// changed, the tiles exchanged and the layers whose whole image came.
StepEffect EffectOf(const Step& s, bool toBefore, bool merged) {
  StepEffect effect;
  effect.serial = s.serial;
  effect.merged = merged;
  if (!SameLayerStack(s.before, s.after)) effect.stack = toBefore ? &s.before : &s.after;
  for (const auto& [id, tiles] : s.tiles) {
    LayerPixelsChange change{id, false, {}};
    tiles.ForEachTile([&](const Rect& tile) { change.tiles.push_back(tile); });
    effect.pixels.push_back(std::move(change));
  }
  for (const Journey& j : s.journeys) {
    if (toBefore ? j.before : j.after) effect.pixels.push_back({j.layer, true, {}});
  }
  return effect;
}

bool CanMerge(const History::State& h, std::uint32_t key) {
  if (key == 0 || !h.mergeOpen || h.done == 0 || h.done != h.steps.size()) return false;
  const Step& last = h.steps.back();
  return last.mergeKey == key && last.tiles.empty() && last.journeys.empty();
}

}  // namespace

HistoryStep::HistoryStep(std::uint32_t mergeKey) : HistoryStep(CurrentDocument(), mergeKey) {}

History::History() : state_(std::make_unique<State>()) {
  KeepTilePool();  // made first, so gone last: the steps hand their tiles back to it
  state_->limit = R().defaultLimit;
}
History::~History() = default;
History::History(const History& other) : History() { state_->limit = other.state_->limit; }
History& History::operator=(const History& other) {
  if (this != &other) {
    auto fresh = std::make_unique<State>();
    fresh->limit = other.state_->limit;
    for (Step& step : state_->steps) LetGo(step);
    state_ = std::move(fresh);
  }
  return *this;
}
History::History(History&& other) noexcept : state_(std::move(other.state_)) {
  other.state_ = std::make_unique<State>();
}
History& History::operator=(History&& other) noexcept {
  if (this != &other) {
    for (Step& step : state_->steps) LetGo(step);
    std::swap(state_, other.state_);
  }
  return *this;
}

void BeginStep(Document& doc, std::uint32_t mergeKey) {
  History::State& h = doc.history.Get();
  if (h.open) {
    ++h.open->depth;
    return;
  }
  RecordChangeBegins(doc);
  OpenStep& open = h.open.emplace();
  open.depth = 1;
  if (CanMerge(h, mergeKey)) {
    h.bytes -= h.steps.back().bytes;
    open.step = std::move(h.steps.back());
    open.merged = true;
    h.steps.pop_back();
    --h.done;
  } else {
    open.step.before = CaptureLayerStack(doc);
    open.step.mergeKey = mergeKey;
    open.step.serial = ++R().serials;
  }
  open.buffers = LayerBuffers(doc);
}

void BeforeLayerChange(Document& doc, LayerId layer, const Rect& rect) {
  const Image* pixels = doc.PixelsOf(layer);
  if (pixels != nullptr) BeforePixelsWritten(*pixels, rect);  // a file being written keeps them as they are
  History::State& h = doc.history.Get();
  if (!h.open) return;
  if (pixels == nullptr || pixels->pixels.empty()) return;
  const Color* buffer = pixels->pixels.data();
  auto& touched = h.open->touched;
  auto it = std::ranges::find_if(touched, [&](const Touched& t) {
    return t.layer == layer && t.buffer == buffer && t.tiles.Width() == pixels->width &&
           t.tiles.Height() == pixels->height;
  });
  if (it == touched.end()) {
    touched.push_back({layer, buffer, LayerTiles(pixels->width, pixels->height)});
    it = touched.end() - 1;
  }
  it->tiles.Touch(*pixels, rect);
}

void BeforeLayerReplaced(Document& doc, LayerId layer) {
  History::State& h = doc.history.Get();
  if (!h.open) return;
  const Image* pixels = doc.PixelsOf(layer);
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

void LayerRemoved(Document& doc, LayerId layer, Image&& pixels) {
  History::State& h = doc.history.Get();
  if (!h.open) {
    PixelsLeaving(pixels);
    return;
  }
  h.open->removed.emplace_back(layer, std::move(pixels));
}

void CommitStep(Document& doc) {
  History::State& h = doc.history.Get();
  if (!h.open || --h.open->depth > 0) return;
  OpenStep open = std::move(*h.open);
  h.open.reset();
  Step& s = open.step;
  s.after = CaptureLayerStack(doc);
  FollowBuffers(doc, open);
  PlaceTiles(doc, open);
  for (auto& [id, pixels] : open.removed) {
    if (!pixels.pixels.empty()) PixelsLeaving(pixels);  // not kept by the step: gone for good
  }
  if (s.tiles.empty() && s.journeys.empty() && SameLayerStack(s.before, s.after)) {
    h.mergeOpen = false;  // nothing changed: no step
    return;
  }
  h.lastChange = ++R().changes;
  DropRedoSteps(h);
  s.bytes = StepBytes(s);
  h.bytes += s.bytes;
  const bool merged = open.merged;
  h.mergeOpen = s.mergeKey != 0;
  h.steps.push_back(std::move(s));
  h.done = h.steps.size();
  RecordStepEffect(doc, RecordKind::kCommit, EffectOf(h.steps.back(), false, merged));
  Trim(h);
}

std::uint64_t OpenStepSerial(const Document& doc) {
  const History::State& h = doc.history.Get();
  return h.open ? h.open->step.serial : 0;
}

bool StepOpen(const Document& doc) { return doc.history.Get().open.has_value(); }

void EndStepMerging(Document& doc) { doc.history.Get().mergeOpen = false; }

bool UndoStep(Document& doc) {
  History::State& h = doc.history.Get();
  if (h.open || h.done == 0) return false;
  RecordChangeBegins(doc);
  --h.done;
  Apply(doc, h.steps[h.done], true);
  RecordStepEffect(doc, RecordKind::kUndo, EffectOf(h.steps[h.done], true, false));
  Trim(h);
  return true;
}

bool RedoStep(Document& doc) {
  History::State& h = doc.history.Get();
  if (h.open || h.done == h.steps.size()) return false;
  RecordChangeBegins(doc);
  Apply(doc, h.steps[h.done], false);
  RecordStepEffect(doc, RecordKind::kRedo, EffectOf(h.steps[h.done], false, false));
  ++h.done;
  Trim(h);
  return true;
}

bool CanUndo(const Document& doc) { return doc.history.Get().done > 0; }
bool CanRedo(const Document& doc) { return doc.history.Get().done < doc.history.Get().steps.size(); }

void ClearHistory(Document& doc) {
  History::State& h = doc.history.Get();
  for (Step& s : h.steps) LetGo(s);
  h.steps.clear();
  h.done = 0;
  h.bytes = 0;
  h.open.reset();
  h.mergeOpen = false;
  h.begun = ++R().begun;
}

void SetHistoryLimit(Document& doc, std::uint64_t bytes) {
  History::State& h = doc.history.Get();
  h.limit = bytes;
  Trim(h);
}

std::uint64_t HistoryLimit(const Document& doc) { return doc.history.Get().limit; }
std::uint64_t HistoryBytes(const Document& doc) { return doc.history.Get().bytes; }
std::size_t UndoCount(const Document& doc) { return doc.history.Get().done; }
std::size_t RedoCount(const Document& doc) { return doc.history.Get().steps.size() - doc.history.Get().done; }

// The current document's.
void BeginStep(std::uint32_t mergeKey) { BeginStep(CurrentDocument(), mergeKey); }
void BeforeLayerChange(LayerId layer, const Rect& rect) { BeforeLayerChange(CurrentDocument(), layer, rect); }
void BeforeLayerReplaced(LayerId layer) { BeforeLayerReplaced(CurrentDocument(), layer); }
void LayerRemoved(LayerId layer, Image&& pixels) { LayerRemoved(CurrentDocument(), layer, std::move(pixels)); }
void CommitStep() { CommitStep(CurrentDocument()); }
bool StepOpen() { return StepOpen(CurrentDocument()); }
void EndStepMerging() { EndStepMerging(CurrentDocument()); }
bool UndoStep() { return UndoStep(CurrentDocument()); }
bool RedoStep() { return RedoStep(CurrentDocument()); }
bool CanUndo() { return CanUndo(CurrentDocument()); }
bool CanRedo() { return CanRedo(CurrentDocument()); }
void ClearHistory() { ClearHistory(CurrentDocument()); }
void SetHistoryLimit(std::uint64_t bytes) {
  R().defaultLimit = bytes;
  SetHistoryLimit(CurrentDocument(), bytes);
}
std::uint64_t HistoryLimit() { return HistoryLimit(CurrentDocument()); }
std::uint64_t HistoryBytes() { return HistoryBytes(CurrentDocument()); }
std::size_t UndoCount() { return UndoCount(CurrentDocument()); }
std::size_t RedoCount() { return RedoCount(CurrentDocument()); }
std::uint64_t DocumentChanges() { return R().changes; }
std::uint64_t DocumentsBegun() { return R().begun; }
std::uint64_t LastChangeOf(const Document& doc) { return doc.history.Get().lastChange; }
std::uint64_t BegunOf(const Document& doc) { return doc.history.Get().begun; }

}  // namespace colvaro
