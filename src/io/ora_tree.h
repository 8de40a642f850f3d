// The layer tree of an OpenRaster document's entries, where a parent is
// named by its place in the list (OraLayerInfo::parent).
#pragma once

#include <vector>

#include "io/ora_format.h"

namespace colvaro {

// Removes the entries marked in `dropped` (one flag an entry): the places of
// the parents and of the selected entry follow. Nothing may lie inside or be
// the mask of a dropped entry but a dropped entry.
void DropEntries(OraDocument& doc, const std::vector<bool>& dropped);

// True when the entries keep the rules of document/layer_tree.h.
bool OraTreeIsSound(const std::vector<OraLayer>& layers);

}  // namespace colvaro
