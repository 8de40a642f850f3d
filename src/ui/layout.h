// The main window's layout.
#pragma once

namespace colvaro {

void OnWindowResized();  // canvasMargin from the window and document sizes
void BuildMainWindow();  // OnWindowResized, then menus, toolbar, panels, status bar, pop-up, keys
// After the document's size changed: the canvas and its scroll area take the new size.
void FitCanvasToDocument();

}  // namespace colvaro
