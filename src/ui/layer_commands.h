// New layer and Delete layer as the Layer menu and the panel's buttons ask
// for them: the change, or the box that says why there is none.
#pragma once

namespace colvaro {

// "Erreur" at 255 layers, past the document's pixel limit or the free memory.
void AddLayerCommand();
// True, after the "Erreur" box that says why, when a new layer may not be
// made (CheckNewLayer); false, without a word, when it may.
bool RefuseNewLayer();
// The "Erreur" box when the check passed but the layer's pixels could not be had.
void ReportLayerNotMade();
void DeleteLayerCommand();  // "Erreur" with a single layer

}  // namespace colvaro
