/*
 * Carries one adjustment layer through a dialog: Create or Edit opens an undo step and remembers
 * the state to return to, Show tries settings on the live document, and Apply or Cancel closes the
 * step through Finish. The edit holds the layer's id rather than a pointer and looks it up in the
 * current document when needed; an id of 0 means there is nothing left to edit. An edit dropped
 * while still open is cancelled by its destructor.
 */
#include "document/adjustment_layers.h"

#include <utility>

#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/document_observer.h"
#include "document/history.h"
#include "document/layer_tree.h"
#include "document/workspace.h"

namespace colvaro {

namespace {

void Recompose() {
  MarkCanvasAll();
  RefreshCanvas();
}

Layer* LayerOf(LayerId id) { return CurrentDocument().FindLayer(id); }

}  // namespace

const char* AdjustmentLayerName(AdjustmentKind kind) {
  switch (kind) {
    case AdjustmentKind::kLevel:
      return "Level";
    case AdjustmentKind::kLightContrast:
      return "Light / contrast";
    case AdjustmentKind::kSaturation:
      return "Saturation";
    case AdjustmentKind::kColorBalance:
      return "Color balance";
    case AdjustmentKind::kBlur:
      return "Blur";
    case AdjustmentKind::kNegative:
      return "Negative";
    case AdjustmentKind::kPixelise:
      return "Pixelisation";
  }
  return "Adjustment";
}

AdjustmentLayerEdit AdjustmentLayerEdit::Create(const Adjustment& adjustment, LimitCheck* limit) {
  AdjustmentLayerEdit edit;
  Document& doc = CurrentDocument();
  // The count of entries is what limits it: it has no pixels to find room for.
  const LimitCheck fit = CheckDocument(doc.width, doc.height, static_cast<int>(doc.layers.size()) + 1, 0);
  // A refusal returns before BeginStep, so no step is left open and layer_ stays 0.
  if (!fit.Fits()) {
    if (limit != nullptr) *limit = fit;
    return edit;
  }
  // Above the active entry, or above the owner of the active mask; on top without one.
  std::size_t below = doc.ActiveIndex();
  // With the mask's owner at index 3 the new layer goes in at 4, whatever the mask's own index.
  if (below < doc.layers.size() && doc.layers[below].kind == LayerKind::kMask)
    below = IndexOfLayer(doc.layers, doc.layers[below].parent);
  const std::size_t at = below < doc.layers.size() ? below + 1 : doc.layers.size();
  BeginStep();
  edit.previousActive_ = doc.activeLayer;
  edit.wasModified_ = doc.modified;
  Layer layer;
  layer.id = doc.NewLayerId();
  layer.kind = LayerKind::kAdjustment;
  layer.name = AdjustmentLayerName(adjustment.kind);
  layer.adjustment = adjustment;
  layer.parent = below < doc.layers.size() ? doc.layers[below].parent : 0;
  doc.activeLayer = layer.id;
  doc.layers.insert(doc.layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
  doc.modified = true;
  edit.layer_ = doc.activeLayer;
  edit.created_ = true;
  edit.original_ = adjustment;
  NotifyLayersChanged();
  Recompose();
  return edit;
}

AdjustmentLayerEdit AdjustmentLayerEdit::Edit(std::size_t index) {
  AdjustmentLayerEdit edit;
  Document& doc = CurrentDocument();
  if (index >= doc.layers.size() || doc.layers[index].kind != LayerKind::kAdjustment) return edit;
  BeginStep();
  edit.layer_ = doc.layers[index].id;
  edit.original_ = doc.layers[index].adjustment;
  return edit;
}

// Zeroing the source's id hands over the open step: the moved-from object's destructor then finds
// Ready() false and cancels nothing.
AdjustmentLayerEdit::AdjustmentLayerEdit(AdjustmentLayerEdit&& other) noexcept
    : layer_(std::exchange(other.layer_, 0)),
      created_(other.created_),
      previousActive_(other.previousActive_),
      wasModified_(other.wasModified_),
      original_(other.original_) {}

AdjustmentLayerEdit::~AdjustmentLayerEdit() {
  if (Ready()) Cancel();
}

void AdjustmentLayerEdit::Show(const Adjustment& adjustment) {
  Layer* layer = LayerOf(layer_);
  // Equal settings skip the full recomposition, so applying what was last shown costs no redraw.
  if (layer == nullptr || layer->adjustment == adjustment) return;
  layer->adjustment = adjustment;
  Recompose();
}

void AdjustmentLayerEdit::Apply(const Adjustment& adjustment) {
  if (!Ready()) return;
  Show(adjustment);
  // Show leaves the modified flag alone, so trying gamma 150 and then applying the original 100
  // doesn't mark the document. A created layer was already marked in Create.
  if (!created_ && !(adjustment == original_)) CurrentDocument().modified = true;
  Finish();
}

void AdjustmentLayerEdit::Cancel() {
  if (!Ready()) return;
  Document& doc = CurrentDocument();
  if (created_) {
    const std::size_t at = IndexOfLayer(doc.layers, layer_);
    // The stack as it was: the step that was open then keeps nothing.
    if (at < doc.layers.size()) doc.layers.erase(doc.layers.begin() + static_cast<std::ptrdiff_t>(at));
    doc.activeLayer = previousActive_;
    doc.modified = wasModified_;
  } else if (Layer* layer = LayerOf(layer_)) {
    // The modified flag needs no restoring here, since neither Edit nor Show touches it.
    layer->adjustment = original_;
  }
  Finish();
  Recompose();
}

void AdjustmentLayerEdit::Finish() {
  // Cleared before the step closes and the notice goes out, so a later Apply, Cancel or destructor
  // can't close a second step.
  layer_ = 0;
  CommitStep();
  NotifyLayersChanged();
}

}  // namespace colvaro
