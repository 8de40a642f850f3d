// The canvas brought up to date and shown, for the commands that change the
// picture outside a stroke (and for the stroke's dispatcher). The document
// does not know the screen: the program installs where the changed
// rectangles go.
#pragma once

#include "platform/image.h"

namespace colvaro {

// What shows the canvas surface: told each rectangle of it that changed.
class CanvasScreen {
 public:
  virtual ~CanvasScreen() = default;
  virtual void Show(const Rect& changed) = 0;
};

// The screen RefreshCanvas shows on from now on (not owned; nullptr: none).
void SetCanvasScreen(CanvasScreen* screen);

// RedrawCanvas, then the rectangle it hands back shown on the screen.
void RefreshCanvas();

}  // namespace colvaro
