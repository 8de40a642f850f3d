// What a layer row's own parts do beyond choosing the layer: the mask
// thumbnail and the double-click of an adjustment layer's row.
#pragma once

#include <cstddef>

namespace colvaro {

// A click on the mask thumbnail in the row of the entry at `index` (a place in
// Document::layers): its mask becomes what the tools paint on; with Shift the
// mask is disabled, or enabled again. Nothing when the entry has no mask.
void ClickLayerMask(std::size_t index, bool shift);

// A double-click on the row of the entry at `index`: an adjustment layer opens
// its dialog to be edited, and true is returned; false for any other entry
// (the row is then renamed in place).
bool OpenAdjustmentLayer(std::size_t index);

}  // namespace colvaro
