#include "ui/layer_commands.h"

#include "app/global_state.h"
#include "app/language.h"
#include "document/layers.h"
#include "platform/toolkit.h"

namespace colvaro {

void AddLayerCommand() {
  if (!AddLayer()) Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_layerMax"));
}

void DeleteLayerCommand() {
  const GlobalState& g = G();
  if (g.layers.size() < 2) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_needTwoLayers"));
    return;
  }
  // The top layer's row is the one that goes: without it the panel is not built yet.
  if (!Tk().IsGadget(g.layers.back().rowControl)) return;
  DeleteLayer();
}

}  // namespace colvaro
