#include "document/layer_adjust.h"

#include <algorithm>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layer_snapshot.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "paint/alpha_keep.h"
#include "paint/coverage_blend.h"

namespace colvaro {

namespace {

// On a layer that keeps its transparency, an adjustment changes colour only
// where there is paint, and no alpha (a blur spreads none into the empty parts).
// A mask holds greys: an adjustment that tints (Colour Balance) leaves on it
// the grey of each colour, as a brush's colour is painted on it.
void KeepWhatTheLayerKeeps(LayerId id, const Image& before, Image& adjusted) {
  const Layer* layer = CurrentDocument().FindLayer(id);
  if (layer != nullptr && layer->keepAlpha == 1) KeepAlpha(adjusted, before, before.Bounds());
  if (layer != nullptr && layer->kind == LayerKind::kMask) {
    for (Color& p : adjusted.pixels) p = MaskGrey(p);
  }
}

// With a selection, the adjusted pixels are blended into the layer by its
// coverage, as a dab's change is: outside it the layer stays as it was. The
// adjustment itself is made on the whole layer, so a blur near the edge reads
// the pixels outside the selection too (the edge softens into what lies
// around it, not into nothing). Returns the rectangle that may have changed.
Rect LimitToSelection(const Image& before, Image& adjusted) {
  const Selection* s = CurrentDocument().ActiveSelection();
  if (s == nullptr || s->Width() != before.width || s->Height() != before.height) return before.Bounds();
  const Rect reach = Intersect(s->Bounds(), before.Bounds());
  for (int y = 0; y < before.height; ++y) {
    const Color* was = before.Row(y);
    Color* row = adjusted.Row(y);
    if (y < reach.y || y >= reach.y + reach.h) {
      std::copy(was, was + before.width, row);
      continue;
    }
    const std::uint8_t* cover = s->Row(y);
    std::copy(was, was + reach.x, row);
    for (int x = reach.x; x < reach.x + reach.w; ++x) row[x] = CoverageBlend(was[x], row[x], cover[x]);
    std::copy(was + reach.x + reach.w, was + before.width, row + reach.x + reach.w);
  }
  return reach;
}

}  // namespace

bool ActiveLayerAdjustable() {
  // A mask is adjusted as its owner allows (hidden or locked, it is not).
  return ActiveLayerImage() != nullptr && CurrentDocument().ActiveLayerPaintable();
}

void AdjustActiveLayer(const Adjustment& adjustment) {
  Image* layer = ActiveLayerImage();
  if (layer == nullptr) return;
  Image adjusted;
  ApplyAdjustment(adjustment, *layer, adjusted);
  KeepWhatTheLayerKeeps(CurrentDocument().activeLayer, *layer, adjusted);
  const Rect changed = LimitToSelection(*layer, adjusted);
  if (changed.Empty()) return;  // an empty selection: nothing to adjust
  const HistoryStep step;       // the whole adjustment, one undo step
  BeforeLayerChange(CurrentDocument().activeLayer, changed);
  // Written into the layer's own buffer, which the history follows.
  for (int y = changed.y; y < changed.y + changed.h; ++y) {
    std::copy(adjusted.Row(y) + changed.x, adjusted.Row(y) + changed.x + changed.w, layer->Row(y) + changed.x);
  }
  CurrentDocument().modified = true;
  MarkCanvasAll();
  RefreshCanvas();
}

LayerAdjustPreview::LayerAdjustPreview() {
  if (const Image* layer = ActiveLayerImage()) {
    original_ = *layer;
    layer_ = CurrentDocument().activeLayer;
  }
}

LayerAdjustPreview::~LayerAdjustPreview() { Cancel(); }

void LayerAdjustPreview::Show(const Adjustment& adjustment) {
  Image* layer = CurrentDocument().PixelsOf(layer_);
  if (layer == nullptr) return;
  BeforePixelsWritten(*layer, layer->Bounds());
  ApplyAdjustment(adjustment, original_, *layer);
  KeepWhatTheLayerKeeps(layer_, original_, *layer);
  LimitToSelection(original_, *layer);
  MarkCanvasAll();
  RefreshCanvas();
}

void LayerAdjustPreview::Apply(const Adjustment& adjustment) {
  if (layer_ == 0) return;
  // The layer as it was, then the operation itself on it.
  const LayerId layer = layer_;
  Cancel();
  const LayerId active = CurrentDocument().activeLayer;
  CurrentDocument().activeLayer = layer;
  AdjustActiveLayer(adjustment);
  CurrentDocument().activeLayer = active;
}

void LayerAdjustPreview::Cancel() {
  if (layer_ == 0) return;
  if (Image* layer = CurrentDocument().PixelsOf(layer_)) {
    BeforePixelsWritten(*layer, layer->Bounds());
    layer->pixels = original_.pixels;
    MarkCanvasAll();
    RefreshCanvas();
  }
  layer_ = 0;
}

}  // namespace colvaro
