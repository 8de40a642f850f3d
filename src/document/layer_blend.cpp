#include "document/layer_blend.h"

#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"

namespace colvaro {

bool SetActiveLayerBlendMode(int mode) {
  Layer* layer = ActiveLayer();
  if (layer == nullptr) return false;
  const auto chosen = static_cast<std::int8_t>(ValidBlendMode(mode));
  // A mode chosen takes the place of one kept from the file.
  if (layer->blendMode != chosen || !layer->otherCompositeOp.empty()) {
    const HistoryStep step;
    layer->blendMode = chosen;
    layer->otherCompositeOp.clear();
    CurrentDocument().modified = true;
  }
  RefreshCanvas();
  return true;
}

}  // namespace colvaro
