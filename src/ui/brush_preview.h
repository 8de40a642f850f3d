// The brush preview of the tool panel.
#pragma once

namespace colvaro {

// The preview drawn anew from the brush source and shown in its control.
void UpdateBrushPreview();

}  // namespace colvaro
