// Adjustments of the active layer, with the preview the dialogs show while
// they are open.
#pragma once

#include "document/adjustments.h"
#include "document/layer.h"

namespace colvaro {

// True when the active layer exists, has pixels, and is visible and not
// locked (for a mask: its owner is). On a mask an adjustment leaves greys.
bool ActiveLayerAdjustable();

// The whole operation: the active layer's pixels adjusted (with a selection,
// blended into the layer by its coverage, as a dab is), the canvas recomposed,
// the document marked as changed. Nothing without an active layer or inside an
// empty selection. The preview shows the same pixels.
void AdjustActiveLayer(const Adjustment& adjustment);

// The preview of a dialog: keeps the active layer's pixels as they were when
// it started, shows an adjustment of them on the layer (and so on the canvas),
// and at the end either gives the layer back exactly as it was or makes the
// adjustment shown the operation.
class LayerAdjustPreview {
 public:
  LayerAdjustPreview();   // keeps the active layer's pixels
  ~LayerAdjustPreview();  // not finished: the layer as it was
  LayerAdjustPreview(const LayerAdjustPreview&) = delete;
  LayerAdjustPreview& operator=(const LayerAdjustPreview&) = delete;

  bool Ready() const { return layer_ != 0; }
  void Show(const Adjustment& adjustment);   // recomposes the canvas
  void Apply(const Adjustment& adjustment);  // "Ok"
  void Cancel();                             // "Annuler": the layer bit for bit as it was

 private:
  LayerId layer_ = 0;  // the layer previewed, 0 when there is none
  Image original_;
};

}  // namespace colvaro
