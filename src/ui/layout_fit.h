// The main window laid out anew for its size: after every resize the panels
// stay inside the window, the right panel keeps its width and the canvas area
// takes what is left.
#pragma once

namespace colvaro {

void FitMainWindowLayout();

}  // namespace colvaro
