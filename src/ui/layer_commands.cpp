#include "ui/layer_commands.h"

#include "app/global_state.h"
#include "document/layers.h"
#include "platform/toolkit.h"

namespace colvaro {

void AddLayerCommand() {
  if (!AddLayer()) Tk().MessageRequester("Erreur", "Impossible d'ajouter un calque : 255 calques au maximum.");
}

void DeleteLayerCommand() {
  const GlobalState& g = G();
  if (g.layers.size() < 2) {
    Tk().MessageRequester("Erreur", "Vous devez avoir plus d'un calque pour effectuer cette action.");
    return;
  }
  // The top layer's row is the one that goes: without it the panel is not built yet.
  if (!Tk().IsGadget(g.layers.back().rowControl)) return;
  DeleteLayer();
}

}  // namespace colvaro
