// The canvas brought up to date and repainted on screen, for the commands
// that change the picture outside a stroke (and for the stroke's dispatcher).
#pragma once

namespace colvaro {

// RedrawCanvas, then the rectangle it hands back repainted by the canvas control.
void RefreshCanvas();

}  // namespace colvaro
