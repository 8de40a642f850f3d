#include "document/layer_blend.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/blend_modes.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "document/history.h"
#include "document/layers.h"
#include "platform/toolkit.h"

namespace colvaro {

void SetActiveLayerBlendMode(int mode) {
  Layer* layer = ActiveLayer();
  if (layer == nullptr) return;
  const auto chosen = static_cast<std::int8_t>(ValidBlendMode(mode));
  if (layer->blendMode != chosen) {
    const HistoryStep step;
    layer->blendMode = chosen;
    G().documentModified = true;
  }
  ShowActiveLayerBlendMode();
  RefreshCanvas();
}

void ShowActiveLayerBlendMode() {
  const Layer* layer = ActiveLayer();
  Tk().SetGadgetText(ctl::kBlendLabel, BlendModeName(layer ? layer->blendMode : kBlendNormal));
}

}  // namespace colvaro
