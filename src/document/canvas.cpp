// The canvas composite.
//
// RedrawCanvas gives, pixel for pixel, what ComposeReference gives, but only
// recomposes what changed. It keeps `below`, the composite of transparent and every
// shown layer under the active one, which a stroke on the active layer leaves
// alone: a dab's rectangle is then the cached pixels with the active layer and
// the layers above it blended on top. Anything that changes the picture's stack
// (a layer shown, hidden, added, removed, its opacity, an image replaced) is
// seen by comparing the stack with the one the canvas was composed from, and
// leads to a full recomposition, as does MarkCanvasAll; another active layer
// only marks the cached lower part out of date.
//
// The full recomposition runs in bands of rows on all cores and summarises
// every shown layer's tiles on the way (tile_summary.h); the marks keep the
// summaries true. A changed rectangle is then recomposed tile by tile with
// only the layers that change that tile: an empty tile of a layer is skipped,
// and the topmost layer that covers the tile opaquely (in Normal at full
// opacity) is copied and the layers under it left out. The tiles of `below`
// out of date are rebuilt the same way when a rectangle needs them, so that
// the first dab after choosing another layer costs about what any dab costs.
//
// What the layers above the active one do to a tile is kept too, as a chain
// (tile_chain.h), made the first time a dab needs the tile and kept until one
// of those layers changes there or another layer becomes active. A dab's
// rectangle is then the active layer over `below`, in long spans, with each
// tile's chain laid over it in one pass; a tile that cannot be put as a chain
// is composed with its layers one by one.
#include "document/canvas.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "document/blend_modes.h"
#include "document/canvas_branch.h"
#include "document/canvas_stack.h"
#include "document/compose_row.h"
#include "document/dirty_rects.h"
#include "document/layer_tree.h"
#include "document/tile_chain.h"
#include "document/tile_summary.h"
#include "document/workspace.h"
#include "platform/parallel.h"

namespace colvaro {

namespace {

constexpr Color kClear = 0;            // the backdrop the canvas composes onto: transparent, as the exports
constexpr Color kWhite = 0xFFFFFFFFu;  // the backdrop of a stroke's colour sample
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::uint32_t kNoLevel = 0xFFFFFFFFu;

// One layer as the composite sees it.
struct ShownLayer {
  ImageNumber image = 0;
  const Color* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::uint32_t opacity = 0;
  int blendMode = kBlendNormal;
  friend bool operator==(const ShownLayer&, const ShownLayer&) = default;
};

// The layers that show (visible, opacity above 0, with an image), bottom first,
// and how many of them lie under the active layer.
struct Stack {
  std::vector<ShownLayer> shown;
  std::size_t split = 0;
  std::size_t active = kNone;  // the active layer's place in `shown` (kNone: it does not show)
};

// A canvas tile's chain of the layers above the active one.
struct ChainSlot {
  enum class State : std::uint8_t { kMissing, kChain, kLayers };  // kLayers: composed layer by layer
  State state = State::kMissing;
  TileChain chain;
};

// An entry as a stack with structure composes it: every field the composite reads.
struct StructureEntry {
  LayerId id = 0;
  const Color* pixels = nullptr;
  int width = 0;
  int height = 0;
  LayerKind kind = LayerKind::kPaint;
  LayerId parent = 0;
  std::int8_t visible = 1;
  std::uint8_t opacity = 255;
  int blendMode = kBlendNormal;
  std::int8_t clip = 0;
  std::int8_t maskEnabled = 1;
  std::int8_t passThrough = 0;
  Adjustment adjustment;
  friend bool operator==(const StructureEntry&, const StructureEntry&) = default;
};

// The chains kept at most take this much memory; past it they are all let go
// and made again as dabs need them.
constexpr std::size_t kChainBudgetBytes = std::size_t{192} << 20;

}  // namespace

struct CanvasCache::State {
  Image surface;                       // what the canvas control shows
  Image below;                         // transparent + shown[0 .. split)
  Stack stack;                         // the stack `below` and `surface` were composed from
  std::vector<TileSummary> summaries;  // one per shown layer
  // Per canvas tile: how many of the shown layers `below` holds there (the backdrop and
  // shown[0 .. level)), or kNoLevel where it is out of date.
  std::vector<std::uint32_t> belowLevel;
  // Per canvas tile: the chain of shown[chainFrom ..) (the layers above the active one).
  std::vector<ChainSlot> chains;
  std::size_t chainFrom = kNone;
  std::atomic<std::size_t> chainBytes = 0;
  int columns = 0;  // the canvas's tile grid
  int rows = 0;
  bool everything = true;                   // the next redraw recomposes the whole canvas
  std::map<ImageNumber, DirtyRects> marks;  // changed rectangles per layer image
  // The marks already taken into the summaries and `below`'s levels, whose
  // surface pixels are still to be composed (a single pixel of them may have
  // been, for a sample).
  DirtyRects taken;
  // Composed but not yet handed back by RedrawCanvas.
  DirtyRects unreported;
  // A stack with structure: what the surface was composed from.
  bool structured = false;
  std::vector<StructureEntry> structure;
  StackPlan plan;
  // Pixels shown in stead of one layer's own (ShowLayerAs), or none.
  LayerId standInLayer = 0;
  const Image* standIn = nullptr;
  BranchCache branch;  // what lies under the active branch and what the entries above it lay over it
  bool branchUsed = false;
};

namespace {

using Compositor = CanvasCache::State;

// The current document's.
Compositor& C() { return CurrentDocument().canvas.Get(); }

// The pixels the canvas shows for `layer`: a stand-in of the document's size, or its own.
const Image& ShownPixels(const Compositor& c, const Layer& layer) {
  const Image* in = c.standIn;
  if (in != nullptr && layer.id == c.standInLayer && in->width == layer.pixels.width &&
      in->height == layer.pixels.height && !in->pixels.empty()) {
    return *in;
  }
  return layer.pixels;
}

// The layers' pixels with a stand-in for one of them.
class ShownLayerPixels : public StackPixels {
 public:
  ShownLayerPixels(const Compositor& c, const std::vector<Layer>& layers) : c_(c), layers_(layers) {}
  const Color* Row(std::size_t index, int y, int x, int n, Color* scratch) const override {
    const Image& image = ShownPixels(c_, layers_[index]);
    if (image.pixels.empty() || y >= image.height || x >= image.width) return nullptr;
    const Color* row = image.Row(y) + x;
    if (x + n <= image.width) return row;
    const int inside = image.width - x;
    std::copy_n(row, inside, scratch);
    std::fill_n(scratch + inside, n - inside, 0u);
    return scratch;
  }

 private:
  const Compositor& c_;
  const std::vector<Layer>& layers_;
};

Stack CurrentStack() {
  const Compositor& c = C();
  Stack stack;
  bool activeSeen = false;
  for (const Layer& layer : CurrentDocument().layers) {
    const bool active = !activeSeen && layer.id == CurrentDocument().activeLayer;
    if (active) {
      activeSeen = true;
      stack.split = stack.shown.size();
    }
    if (layer.visible != 1 || layer.opacity == 0) continue;
    const Image* image = &ShownPixels(c, layer);
    // A layer without pixels is transparent: it changes nothing unless its mode clears where it is empty.
    if (image->pixels.empty() && !ChangesWhereLayerIsEmpty(ValidBlendMode(layer.blendMode))) continue;
    if (active) stack.active = stack.shown.size();
    stack.shown.push_back({layer.id, image->pixels.empty() ? nullptr : image->pixels.data(), image->width,
                           image->height, layer.opacity, ValidBlendMode(layer.blendMode)});
  }
  if (!activeSeen) stack.split = stack.shown.size();
  return stack;
}

// A layer whose opaque pixel hides everything under it: Normal at full
// opacity. (In another mode the colour under it still counts.)
bool OpaqueHidesBelow(const ShownLayer& layer) { return layer.opacity == 255 && layer.blendMode == kBlendNormal; }

// out[0 .. n) = layer row y from column x0 over under[0 .. n) (which carry
// alpha, or are opaque when `opaqueUnder`); the part of the span outside the
// layer's image shows `under` unchanged, or transparent in a mode that
// clears where the layer is empty.
void ComposeLayerSpan(const ShownLayer& layer, int y, int x0, int n, const Color* under, Color* out,
                      bool opaqueUnder = false) {
  int covered = 0;
  if (y < layer.height && x0 < layer.width && layer.pixels != nullptr) {
    covered = std::min(n, layer.width - x0);
    const Color* row = layer.pixels + static_cast<std::size_t>(y) * layer.width + x0;
    if (opaqueUnder) {
      ComposeRowMode(row, under, out, covered, layer.opacity, layer.blendMode);
    } else {
      ComposeRowModeOverPicture(row, under, out, covered, layer.opacity, layer.blendMode);
    }
  }
  if (covered < n && ChangesWhereLayerIsEmpty(layer.blendMode)) {
    std::fill(out + covered, out + n, kClear);
  } else if (under != out && covered < n) {
    std::copy(under + covered, under + n, out + covered);
  }
}

// --- The full recomposition: every row, in bands of one tile row on all cores.

// Adds row y of the layer, cut at the tile columns, to its tiles' alpha bits.
void GatherRow(const ShownLayer& layer, int y, int width, AlphaBits* bits) {
  if (y >= layer.height) return;
  const Color* row = layer.pixels + static_cast<std::size_t>(y) * layer.width;
  const int end = std::min(width, layer.width);
  for (int x = 0, column = 0; x < end; x += kSummaryTile, ++column) {
    bits[column].Add(row + x, std::min(kSummaryTile, end - x));
  }
}

// Recomposes tile row `band` of both images, and summarises each layer's
// tiles of the band on the way (when the layer has the canvas's size, so that
// the rows seen are all of its tiles).
void ComposeBand(Compositor& c, int band) {
  const std::vector<ShownLayer>& shown = c.stack.shown;
  const int width = c.surface.width;
  const int y0 = band * kSummaryTile, y1 = std::min(c.surface.height, y0 + kSummaryTile);
  std::vector<AlphaBits> bits(shown.size() * static_cast<std::size_t>(c.columns));
  std::vector<std::uint8_t> gather(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    gather[i] = shown[i].width == width && shown[i].height == c.surface.height;
  }
  for (int y = y0; y < y1; ++y) {
    Color* base = c.below.Row(y);
    std::fill_n(base, width, kClear);
    Color* out = c.surface.Row(y);
    const Color* under = base;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i < c.stack.split) {
        ComposeLayerSpan(shown[i], y, 0, width, base, base);
      } else {
        ComposeLayerSpan(shown[i], y, 0, width, under, out);
        under = out;
      }
      if (gather[i]) GatherRow(shown[i], y, width, &bits[i * c.columns]);
    }
    if (under == base) std::copy(base, base + width, out);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!gather[i]) continue;
    for (int column = 0; column < c.columns; ++column)
      c.summaries[i].Set(column, band, bits[i * c.columns + column].Kind());
  }
  std::fill_n(c.belowLevel.begin() + static_cast<std::ptrdiff_t>(band) * c.columns, c.columns,
              static_cast<std::uint32_t>(c.stack.split));
}

// Where the chains start: above the active layer (or, when it does not show,
// above where it would be).
std::size_t ChainFrom(const Stack& stack) { return stack.active == kNone ? stack.split : stack.active + 1; }

void ForgetChains(Compositor& c) {
  const std::size_t tiles = static_cast<std::size_t>(c.columns) * c.rows;
  if (c.chains.size() == tiles) {
    for (ChainSlot& slot : c.chains) slot = ChainSlot{};
  } else {
    c.chains = std::vector<ChainSlot>(tiles);
  }
  c.chainBytes = 0;
  c.chainFrom = ChainFrom(c.stack);
}

void ComposeEverything(Compositor& c) {
  c.summaries.clear();
  for (const ShownLayer& layer : c.stack.shown) c.summaries.emplace_back(layer.pixels, layer.width, layer.height);
  c.columns = (c.surface.width + kSummaryTile - 1) / kSummaryTile;
  c.rows = (c.surface.height + kSummaryTile - 1) / kSummaryTile;
  c.belowLevel.assign(static_cast<std::size_t>(c.columns) * c.rows, kNoLevel);
  ForgetChains(c);
  ParallelFor(c.rows, [&c](int band) { ComposeBand(c, band); });
}

// --- A changed rectangle: tile by tile, with the layers that matter there.

// A run of neighbouring tiles of one tile row that the same layers change,
// bottom first (none under the topmost one that hides everything below it,
// none empty there); `opaqueStart` tells whether the first one hides what
// lies under it. Columns x0 .. x1 of the canvas.
struct Run {
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  std::vector<std::size_t> layers;
  bool opaqueStart = false;
  bool overWhite = false;  // (the lower part) composed from the backdrop, not over what is there
};

// The layers of shown[from .. to) that change tile (column, row) (`tile`, on
// the canvas). The active layer is always taken as mixed: its summary would
// only be worked out again after every dab; a layer whose mode clears where
// it is empty changes every tile, its empty ones too.
void LayersOfTile(Compositor& c, std::size_t from, std::size_t to, int column, int row, const Rect& tile, Run& run) {
  run.layers.clear();
  run.opaqueStart = false;
  for (std::size_t i = to; i-- > from;) {
    const bool everywhere = i == c.stack.active || ChangesWhereLayerIsEmpty(c.stack.shown[i].blendMode);
    const TileKind kind = everywhere ? TileKind::kMixed : c.summaries[i].Kind(column, row);
    if (kind == TileKind::kEmpty) continue;
    run.layers.push_back(i);
    const ShownLayer& layer = c.stack.shown[i];
    if (kind == TileKind::kOpaque && OpaqueHidesBelow(layer) && tile.x + tile.w <= layer.width &&
        tile.y + tile.h <= layer.height) {
      run.opaqueStart = true;
      break;
    }
  }
  std::reverse(run.layers.begin(), run.layers.end());
}

// Adds the tile's span to the last run when the same layers change it, else
// starts a new run.
void AddToRuns(std::vector<Run>& runs, Run& tile) {
  if (!runs.empty() && runs.back().x1 == tile.x0 && runs.back().y0 == tile.y0 && runs.back().y1 == tile.y1 &&
      runs.back().opaqueStart == tile.opaqueStart && runs.back().overWhite == tile.overWhite &&
      runs.back().layers == tile.layers) {
    runs.back().x1 = tile.x1;
    return;
  }
  runs.push_back(tile);
}

// Composes rows y0 .. y1 of the runs (each within its own rows) over the
// `under` rows into the `out` rows; a run that starts opaque copies its first
// layer's pixels instead, one over the backdrop starts from it.
void ComposeRuns(const Compositor& c, const std::vector<Run>& runs, int y0, int y1, const Image& under, Image& out) {
  const std::vector<ShownLayer>& shown = c.stack.shown;
  for (int y = y0; y < y1; ++y) {
    for (const Run& run : runs) {
      if (y < run.y0 || y >= run.y1) continue;
      const int n = run.x1 - run.x0;
      if (run.overWhite && !run.opaqueStart) std::fill_n(out.Row(y) + run.x0, n, kClear);
      Color* o = out.Row(y) + run.x0;
      const Color* u = under.Row(y) + run.x0;
      std::size_t k = 0;
      if (run.opaqueStart) {
        const ShownLayer& top = shown[run.layers[0]];
        const Color* p = top.pixels + static_cast<std::size_t>(y) * top.width + run.x0;
        std::copy(p, p + n, o);  // opaque over anything: the pixel itself
        u = o;
        k = 1;
      } else if (&under == &out && run.layers.empty()) {
        continue;
      }
      for (; k < run.layers.size(); ++k) {
        ComposeLayerSpan(shown[run.layers[k]], y, run.x0, n, u, o);
        u = o;
      }
      if (u != o) std::copy(u, u + n, o);
    }
  }
}

// The chain of tile (column, row) (`r` on the canvas) of the layers above the
// active one, made when missing; nullptr where the tile is composed layer by
// layer (or no layer lies above the active one).
const TileChain* ChainOf(Compositor& c, int column, int row, const Rect& r, Run& scratch) {
  if (c.chainFrom >= c.stack.shown.size()) return nullptr;
  ChainSlot& slot = c.chains[static_cast<std::size_t>(row) * c.columns + column];
  if (slot.state == ChainSlot::State::kMissing) {
    LayersOfTile(c, c.chainFrom, c.stack.shown.size(), column, row, r, scratch);
    static thread_local std::vector<ChainLayer> layers;
    layers.clear();
    for (const std::size_t i : scratch.layers) {
      const ShownLayer& l = c.stack.shown[i];
      layers.push_back({l.pixels, l.width, l.height, l.opacity, l.blendMode});
    }
    if (BuildTileChain(layers, r, slot.chain)) {
      slot.state = ChainSlot::State::kChain;
      c.chainBytes += slot.chain.Bytes();
    } else {
      slot.state = ChainSlot::State::kLayers;
    }
  }
  return slot.state == ChainSlot::State::kChain ? &slot.chain : nullptr;
}

// A tile's part of a changed row laid with its chain: columns x0 .. x1 of the
// canvas, from (column, row) of the chain's tile.
struct Chained {
  int x0 = 0;
  int x1 = 0;
  int column = 0;
  int row = 0;
  const TileChain* chain = nullptr;
};

// The chain's planes laid over `rows` rows of n canvas pixels from `out`: in
// one pass where those are opaque (the layers' formula there is the opaque
// canvas's), else plane after plane by BlendPixel, as the layers one after
// another would lay them over a picture with alpha.
void LayChain(const TileChain& chain, int row, int column, Color* out, std::size_t stride, int n, int rows) {
  const auto opaqueRow = [n](const Color* o) {
    Color all = 0xFF000000u;
    for (int i = 0; i < n; ++i) all &= o[i];
    return all == 0xFF000000u;
  };
  bool opaque = true;
  for (int r = 0; r < rows && opaque; ++r) opaque = opaqueRow(out + r * stride);
  if (opaque) {
    ComposeStack(chain.Row(row) + column, chain.PlaneStride(), chain.RowStride(), chain.depth, out, stride, n, rows);
    return;
  }
  for (int r = 0; r < rows; ++r) {
    Color* o = out + r * stride;
    const Color* planes = chain.Row(row + r) + column;
    if (opaqueRow(o)) {
      ComposeStack(planes, chain.PlaneStride(), chain.RowStride(), chain.depth, o, stride, n, 1);
      continue;
    }
    for (int p = 0; p < chain.depth; ++p) {
      const Color* plane = planes + p * chain.PlaneStride();
      for (int i = 0; i < n; ++i) o[i] = BlendPixel(plane[i], Alpha(plane[i]), o[i]);
    }
  }
}

// Brings tile row `row` of `area` of the surface up to date, bringing first
// the tiles of `below` it needs to the present split. A tile that holds
// fewer layers gets the ones missing composed over it; one that holds more, or
// is out of date, is composed again from the backdrop: whole when the area covers at
// least half of it (across and down), else just the part the area needs (the
// tile stays out of date), so that a single dab after another layer became
// active costs about what any dab costs.
void ComposeChangedRow(Compositor& c, const Rect& area, int row) {
  const Rect bounds = c.surface.Bounds();
  const auto split = static_cast<std::uint32_t>(c.stack.split);
  // Each thread's own scratch, kept from one tile row to the next.
  static thread_local std::vector<Run> lower, upper;
  static thread_local std::vector<Chained> chained;
  static thread_local Run tile;
  lower.clear();
  upper.clear();
  chained.clear();
  const Rect band = Intersect({0, row * kSummaryTile, bounds.w, kSummaryTile}, bounds);
  const int y0 = std::max(band.y, area.y), y1 = std::min(band.y + band.h, area.y + area.h);
  const bool wholeRows = 2 * (y1 - y0) >= band.h;
  for (int column = area.x / kSummaryTile; column <= (area.x + area.w - 1) / kSummaryTile; ++column) {
    const Rect r = Intersect({column * kSummaryTile, band.y, kSummaryTile, band.h}, bounds);
    const int x0 = std::max(r.x, area.x), x1 = std::min(r.x + r.w, area.x + area.w);
    std::uint32_t& level = c.belowLevel[static_cast<std::size_t>(row) * c.columns + column];
    if (level != split) {
      if (level < split) {  // the layers missing, over what the tile holds
        LayersOfTile(c, level, split, column, row, r, tile);
        tile.overWhite = false;
        tile.x0 = r.x;
        tile.x1 = r.x + r.w;
        tile.y0 = band.y;
        tile.y1 = band.y + band.h;
        level = split;
      } else {
        const bool wholeColumns = 2 * (x1 - x0) >= r.w;
        const bool whole = wholeRows && wholeColumns;
        LayersOfTile(c, 0, split, column, row, r, tile);
        tile.overWhite = true;
        tile.x0 = wholeColumns ? r.x : x0;
        tile.x1 = wholeColumns ? r.x + r.w : x1;
        tile.y0 = wholeRows ? band.y : y0;
        tile.y1 = wholeRows ? band.y + band.h : y1;
        level = whole ? split : kNoLevel;
      }
      if (tile.overWhite || !tile.layers.empty()) AddToRuns(lower, tile);
    }
    const TileChain* chain = ChainOf(c, column, row, r, tile);
    if (chain != nullptr) {
      // The active layer over `below` (unless the chain hides it), then the chain over that.
      tile.layers.clear();
      tile.opaqueStart = false;
      if (c.stack.active != kNone) tile.layers.push_back(c.stack.active);
      if (chain->depth > 0) chained.push_back({x0, x1, x0 - r.x, y0 - band.y, chain});
    } else {
      LayersOfTile(c, split, c.stack.shown.size(), column, row, r, tile);
    }
    tile.overWhite = false;
    tile.x0 = x0;
    tile.x1 = x1;
    tile.y0 = y0;
    tile.y1 = y1;
    if (chain == nullptr || !chain->hides) AddToRuns(upper, tile);
  }
  if (!lower.empty()) ComposeRuns(c, lower, band.y, band.y + band.h, c.below, c.below);
  ComposeRuns(c, upper, y0, y1, c.below, c.surface);
  const auto stride = static_cast<std::size_t>(c.surface.width);
  for (const Chained& t : chained) {
    LayChain(*t.chain, t.row, t.column, c.surface.Row(y0) + t.x0, stride, t.x1 - t.x0, y1 - y0);
  }
}

// A changed area this large is composed a tile row a thread; a smaller one
// would spend about as much on waking threads as it saves.
constexpr std::int64_t kParallelComposePixels = 256 * 1024;
constexpr int kComposeThreads = 8;

void ComposeChanged(Compositor& c, const Rect& area) {
  const int first = area.y / kSummaryTile, last = (area.y + area.h - 1) / kSummaryTile;
  const auto row = [&c, &area, first](int i) { ComposeChangedRow(c, area, first + i); };
  if (std::int64_t{area.w} * area.h >= kParallelComposePixels && last > first) {
    ParallelFor(last - first + 1, row, kComposeThreads);
    return;
  }
  for (int i = 0; i <= last - first; ++i) row(i);
}

// A change of shown[index] in `r`: the tiles of `below` that hold that layer
// are out of date.
void InvalidateBelow(Compositor& c, const Rect& r, std::size_t index) {
  if (r.Empty()) return;
  for (int row = r.y / kSummaryTile; row <= (r.y + r.h - 1) / kSummaryTile; ++row) {
    for (int column = r.x / kSummaryTile; column <= (r.x + r.w - 1) / kSummaryTile; ++column) {
      std::uint32_t& level = c.belowLevel[static_cast<std::size_t>(row) * c.columns + column];
      if (level != kNoLevel && level > index) level = kNoLevel;
    }
  }
}

// A change of a layer above the active one in `r`: its chains are made again.
void InvalidateChains(Compositor& c, const Rect& r) {
  if (r.Empty()) return;
  for (int row = r.y / kSummaryTile; row <= (r.y + r.h - 1) / kSummaryTile; ++row) {
    for (int column = r.x / kSummaryTile; column <= (r.x + r.w - 1) / kSummaryTile; ++column) {
      ChainSlot& slot = c.chains[static_cast<std::size_t>(row) * c.columns + column];
      if (slot.state == ChainSlot::State::kChain) c.chainBytes -= slot.chain.Bytes();
      slot = ChainSlot{};
    }
  }
}

}  // namespace

CanvasCache::CanvasCache() : state_(std::make_unique<State>()) {}
CanvasCache::~CanvasCache() = default;
CanvasCache::CanvasCache(const CanvasCache&) : CanvasCache() {}
CanvasCache::CanvasCache(CanvasCache&& other) noexcept : state_(std::move(other.state_)) {
  other.state_ = std::make_unique<State>();
}
CanvasCache& CanvasCache::operator=(const CanvasCache&) {
  AllOutOfDate();
  return *this;
}
CanvasCache& CanvasCache::operator=(CanvasCache&&) noexcept {
  AllOutOfDate();
  return *this;
}

void CanvasCache::AllOutOfDate() {
  state_->everything = true;
  state_->marks.clear();
}

Image& CanvasSurface() { return C().surface; }

void ResetCanvasSurface(int width, int height) {
  Compositor& c = C();
  if (!MakeImage(c.surface, width, height, 32)) c.surface = Image{};
  std::fill(c.surface.pixels.begin(), c.surface.pixels.end(), kClear);
  c.everything = true;
  c.marks.clear();
  c.taken.Clear();
  c.unreported.Clear();
}

void MarkCanvasDirty(const Rect& documentRect) { MarkCanvasDirty(documentRect, CurrentDocument().activeLayer); }

void MarkCanvasDirty(const Rect& documentRect, ImageNumber layer) {
  if (documentRect.Empty()) return;
  C().marks[layer].Add(documentRect);
}

void MarkCanvasAll() { C().everything = true; }

void ShowLayerAs(Document& doc, LayerId layer, const Image* pixels) {
  Compositor& c = doc.canvas.Get();
  if (c.standInLayer == layer && c.standIn == pixels) return;
  c.standInLayer = pixels != nullptr ? layer : 0;
  c.standIn = pixels;
  c.everything = true;
}

namespace {

// Nothing to compose into: what was marked is gone with the pixels (and
// nothing is left waiting to be shown). Returns false.
bool ForgetMarks(Compositor& c) {
  c.marks.clear();
  c.taken.Clear();
  c.unreported.Clear();
  return false;
}

// Gives the surface the document's size and takes the marks into the
// summaries and `below`'s levels; a change of the stack (or a mark on the
// whole canvas) recomposes everything at once. False when the canvas has no
// pixels.
bool TakeMarks(Compositor& c) {
  const int width = CurrentDocument().width, height = CurrentDocument().height;
  if (c.surface.width != width || c.surface.height != height || c.surface.depth != 32) {
    ResetCanvasSurface(width, height);
  }
  if (c.surface.pixels.empty()) return ForgetMarks(c);
  const Rect bounds = c.surface.Bounds();

  Stack stack = CurrentStack();
  const bool sized = c.below.width == width && c.below.height == height;
  if (c.everything || !sized || stack.shown != c.stack.shown) {
    if (!sized && !MakeImage(c.below, width, height, 32)) return ForgetMarks(c);
    c.stack = std::move(stack);
    ComposeEverything(c);
    c.everything = false;
    c.marks.clear();
    c.taken.Clear();
    c.unreported.Clear();
    c.unreported.Add(bounds);
    return true;
  }
  if (stack.split != c.stack.split) {
    // Another layer became active: the picture is the same, only the cached
    // lower part moves; its tiles are brought to the new split as dabs need them.
    c.stack.split = stack.split;
  }
  c.stack.active = stack.active;
  if (ChainFrom(c.stack) != c.chainFrom || c.chainBytes > kChainBudgetBytes) ForgetChains(c);
  const auto& shown = c.stack.shown;
  for (const auto& [image, rects] : c.marks) {
    const auto it =
        std::find_if(shown.begin(), shown.end(), [id = image](const ShownLayer& l) { return l.image == id; });
    if (it == shown.end()) continue;  // a layer that does not show changes nothing
    const std::size_t index = static_cast<std::size_t>(it - shown.begin());
    for (const Rect& rect : rects.Parts()) {
      c.summaries[index].Invalidate(rect);
      const Rect r = Intersect(rect, bounds);
      if (r.Empty()) continue;
      InvalidateBelow(c, r, index);
      if (index >= c.chainFrom) InvalidateChains(c, r);
      c.taken.Add(r);
    }
  }
  c.marks.clear();
  return true;
}

// --- A stack with structure.

std::vector<StructureEntry> CurrentStructure() {
  const Compositor& c = C();
  std::vector<StructureEntry> entries;
  for (const Layer& l : CurrentDocument().layers) {
    const Image& shown = ShownPixels(c, l);
    entries.push_back({l.id, shown.pixels.empty() ? nullptr : shown.pixels.data(), shown.width, shown.height, l.kind,
                       l.parent, l.visible, l.opacity, ValidBlendMode(l.blendMode), l.clip, l.maskEnabled,
                       l.passThrough, l.adjustment});
  }
  return entries;
}

// Recomposes `area` of the surface, in bands of rows on all cores when it is large.
// (The whole surface is composed straight from the plan: the kept tiles are made as dabs need them.)
void ComposeStructuredArea(Compositor& c, const Rect& area, bool useWholePlan = false) {
  const Rect bounds = c.surface.Bounds();
  const ShownLayerPixels pixels(c, CurrentDocument().layers);
  const auto stride = static_cast<std::size_t>(c.surface.width);
  constexpr int kBand = 32;
  const int bands = (area.h + kBand - 1) / kBand;
  const std::vector<Layer>& layers = CurrentDocument().layers;
  // A layer shown by a stand-in (a transform's preview) is composed from the plan as it is shown.
  const bool kept = c.branchUsed && !useWholePlan && c.standIn == nullptr;
  if (kept) c.branch.Prepare(layers, area);
  const auto band = [&](int i) {
    const Rect rows{area.x, area.y + i * kBand, area.w, std::min(kBand, area.h - i * kBand)};
    if (kept) {
      c.branch.Compose(layers, rows, c.surface.Row(rows.y) + rows.x, stride);
    } else {
      ComposeStackArea(c.plan, pixels, rows, bounds, kClear, c.surface.Row(rows.y) + rows.x, stride);
    }
  };
  // Every entry is composed again there: worth the threads from a far smaller area than a plain dab's.
  if (std::int64_t{area.w} * area.h >= kParallelComposePixels / 8 && bands > 1) {
    ParallelFor(bands, band, kComposeThreads);
    return;
  }
  for (int i = 0; i < bands; ++i) band(i);
}

// The kept branch for the active entry (none when no entry is active).
void UseBranch(Compositor& c) {
  const std::vector<Layer>& layers = CurrentDocument().layers;
  const std::size_t active = IndexOfLayer(layers, CurrentDocument().activeLayer);
  c.branchUsed = active < layers.size() && c.branch.Use(layers, c.plan, active, kClear, c.surface.Bounds());
}

// TakeMarks for a stack with structure: another stack (or a mark of
// everything) recomposes the whole surface, the marks go to `taken`.
bool TakeStructuredMarks(Compositor& c) {
  const int width = CurrentDocument().width, height = CurrentDocument().height;
  if (c.surface.width != width || c.surface.height != height || c.surface.depth != 32) {
    ResetCanvasSurface(width, height);
  }
  if (c.surface.pixels.empty()) return ForgetMarks(c);
  const Rect bounds = c.surface.Bounds();
  std::vector<StructureEntry> structure = CurrentStructure();
  if (!c.structured || c.everything || structure != c.structure) {
    c.structured = true;
    c.structure = std::move(structure);
    c.plan = MakeStackPlan(CurrentDocument().layers);
    c.everything = false;
    c.branch.Reset();
    UseBranch(c);
    ComposeStructuredArea(c, bounds, true);
    c.marks.clear();
    c.taken.Clear();
    c.unreported.Clear();
    c.unreported.Add(bounds);
    return true;
  }
  UseBranch(c);
  const std::vector<Layer>& layers = CurrentDocument().layers;
  for (const auto& [image, rects] : c.marks) {
    const std::size_t index = IndexOfLayer(layers, image);
    for (const Rect& rect : rects.Parts()) {
      const Rect changed = ChangedArea(c.plan, rect, bounds);
      if (index < layers.size()) c.branch.Changed(layers, index, changed);
      c.taken.Add(changed);
    }
  }
  c.marks.clear();
  return true;
}

// Leaving the stacks with structure: the plain composite's caches were not kept meanwhile.
void LeaveStructure(Compositor& c) {
  if (!c.structured) return;
  c.structured = false;
  c.structure.clear();
  c.plan = StackPlan{};
  c.branch.Reset();
  c.branchUsed = false;
  c.everything = true;
}

bool Structured() { return StackHasStructure(CurrentDocument().layers); }

}  // namespace

DirtyRects RedrawCanvasParts() {
  Compositor& c = C();
  if (Structured()) {
    if (!TakeStructuredMarks(c)) return {};
    for (const Rect& r : c.taken.Parts()) ComposeStructuredArea(c, r);
    DirtyRects changed = std::move(c.unreported);
    changed.Add(c.taken);
    c.taken.Clear();
    c.unreported.Clear();
    return changed;
  }
  LeaveStructure(c);
  if (!TakeMarks(c)) return {};
  for (const Rect& r : c.taken.Parts()) ComposeChanged(c, r);
  DirtyRects changed = std::move(c.unreported);
  changed.Add(c.taken);
  c.taken.Clear();
  c.unreported.Clear();
  return changed;
}

Rect RedrawCanvas() { return RedrawCanvasParts().Bounds(); }

// The sample is the stack composed onto white at that one pixel, from the
// layers as they are now: what the marks changed there is in it, the surface
// is left for the next RedrawCanvas.
bool CanvasPixel(int x, int y, Color& colour) {
  Compositor& c = C();
  if (Structured()) {
    if (!c.marks.empty() && !TakeStructuredMarks(c)) return false;
    if (x < 0 || y < 0 || x >= c.surface.width || y >= c.surface.height) return false;
    Color pixel = kWhite;
    ComposeStackArea(MakeStackPlan(CurrentDocument().layers), LayerVectorPixels(CurrentDocument().layers), {x, y, 1, 1},
                     c.surface.Bounds(), kWhite, &pixel, 1);
    colour = pixel | 0xFF000000u;
    return true;
  }
  LeaveStructure(c);
  if (!c.marks.empty() && !TakeMarks(c)) return false;
  if (x < 0 || y < 0 || x >= c.surface.width || y >= c.surface.height) return false;
  // From the stack as it is now: the one the surface was last composed from
  // may name buffers a new document or a replaced image has let go.
  Color pixel = kWhite;
  for (const ShownLayer& layer : CurrentStack().shown) ComposeLayerSpan(layer, y, x, 1, &pixel, &pixel);
  colour = pixel | 0xFF000000u;
  return true;
}

bool CanvasChangesWaiting() {
  const Compositor& c = C();
  return !c.marks.empty() || !c.taken.Empty() || !c.unreported.Empty();
}

}  // namespace colvaro
