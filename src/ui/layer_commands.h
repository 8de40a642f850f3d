// New layer and Delete layer as the Layer menu and the panel's buttons ask
// for them: the change, or the box that says why there is none.
#pragma once

namespace colvaro {

void AddLayerCommand();     // "Erreur" at 255 layers
void DeleteLayerCommand();  // "Erreur" with a single layer

}  // namespace colvaro
