#include "document/layer_adjust.h"

#include <algorithm>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layer_snapshot.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/alpha_keep.h"

namespace colvaro {

namespace {

// On a layer that keeps its transparency, an adjustment changes colour only
// where there is paint, and no alpha (a blur spreads none into the empty parts).
void KeepAlphaOf(LayerId id, const Image& before, Image& adjusted) {
  const Layer* layer = CurrentDocument().FindLayer(id);
  if (layer != nullptr && layer->keepAlpha == 1) KeepAlpha(adjusted, before, before.Bounds());
}

}  // namespace

bool ActiveLayerAdjustable() {
  const Layer* layer = ActiveLayer();
  return layer != nullptr && ActiveLayerImage() != nullptr && layer->visible == 1 && layer->locked == 0;
}

void AdjustActiveLayer(const Adjustment& adjustment) {
  Image* layer = ActiveLayerImage();
  if (layer == nullptr) return;
  Image adjusted;
  ApplyAdjustment(adjustment, *layer, adjusted);
  KeepAlphaOf(CurrentDocument().activeLayer, *layer, adjusted);
  const HistoryStep step;  // the whole adjustment, one undo step
  BeforeLayerChange(CurrentDocument().activeLayer, layer->Bounds());
  // Written into the layer's own buffer, which the history follows.
  std::copy(adjusted.pixels.begin(), adjusted.pixels.end(), layer->pixels.begin());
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
  KeepAlphaOf(layer_, original_, *layer);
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
