#include "document/layer_merge.h"

#include <algorithm>
#include <new>
#include <utility>

#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_limits.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

bool HasPixels(const Layer& layer) { return !layer.pixels.pixels.empty(); }

// The layer at `index` taken out of the stack, its pixels handed to the step.
void RemoveLayerAt(Document& doc, std::size_t index) {
  const auto at = doc.layers.begin() + static_cast<std::ptrdiff_t>(index);
  LayerRemoved(at->id, std::move(at->pixels));
  doc.layers.erase(at);
}

}  // namespace

bool DuplicateLayer() try {
  Document& doc = CurrentDocument();
  const std::size_t from = doc.ActiveIndex();
  if (from == doc.layers.size() || !HasPixels(doc.layers[from])) return false;
  if (!CheckNewLayer().Fits()) return false;
  Layer copy = doc.layers[from];  // the pixels first: a copy that cannot have them is not made
  copy.id = doc.NewLayerId();
  copy.name = CutLayerName(copy.name + " copy");
  HistoryStep step;
  doc.activeLayer = copy.id;
  doc.layers.insert(doc.layers.begin() + static_cast<std::ptrdiff_t>(from + 1), std::move(copy));
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
} catch (const std::bad_alloc&) {
  return false;  // nothing was changed yet
}

bool MergeLayerDown() {
  Document& doc = CurrentDocument();
  const std::size_t top = doc.ActiveIndex();
  if (top == doc.layers.size() || top == 0) return false;
  Layer& upper = doc.layers[top];
  Layer& lower = doc.layers[top - 1];
  if (upper.locked == 1 || lower.locked == 1 || !HasPixels(upper) || !HasPixels(lower)) return false;
  HistoryStep step;
  if (upper.visible == 1 && upper.opacity > 0) {
    BeforeLayerChange(lower.id, lower.pixels.Bounds());
    BlendLayerOverPicture(lower.pixels, upper.pixels, upper.blendMode, upper.opacity);
  }
  doc.activeLayer = lower.id;
  RemoveLayerAt(doc, top);
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

bool FlattenImage() {
  Document& doc = CurrentDocument();
  if (doc.layers.empty() || !HasPixels(doc.layers[0])) return false;
  HistoryStep step;
  Layer& bottom = doc.layers[0];
  BeforeLayerChange(bottom.id, bottom.pixels.Bounds());
  const Layer kept = bottom;  // its own pixels and attributes, composed like the others
  std::fill(bottom.pixels.pixels.begin(), bottom.pixels.pixels.end(), RGBA(0, 0, 0, 0));
  for (std::size_t i = 0; i < doc.layers.size(); ++i) {
    const Layer& layer = i == 0 ? kept : doc.layers[i];
    if (layer.visible != 1 || layer.opacity == 0 || !HasPixels(layer)) continue;
    BlendLayerOverPicture(bottom.pixels, layer.pixels, layer.blendMode, layer.opacity);
  }
  while (doc.layers.size() > 1) RemoveLayerAt(doc, doc.layers.size() - 1);
  bottom.blendMode = kBlendNormal;
  bottom.opacity = 255;
  bottom.visible = 1;
  bottom.locked = 0;
  bottom.keepAlpha = 0;
  bottom.otherCompositeOp.clear();
  doc.activeLayer = bottom.id;
  doc.modified = true;
  NotifyLayersChanged();
  Recompose();
  return true;
}

}  // namespace colvaro
