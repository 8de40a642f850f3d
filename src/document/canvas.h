// The canvas composite: white with the visible layers blended over it.
#pragma once

#include "platform/image.h"

namespace colvaro {

// The canvas control's pixel surface (24-bit, docWidth x docHeight).
Image& CanvasSurface();
void ResetCanvasSurface(int width, int height);  // white

// What changed since the last RedrawCanvas: a dab's rectangle, or everything.
void MarkCanvasDirty(const Rect& documentRect);
void MarkCanvasAll();

// Brings the canvas up to date with the layers (only what was marked) and
// repaints the changed rectangle on screen.
void RedrawCanvas();

// The straightforward full recomposition, kept as the reference.
void ComposeReference(Image& canvas);

}  // namespace colvaro
