/*
 * Takes the changed parts from the canvas composite and hands them one by one to the installed
 * screen.
 */
#include "document/canvas_show.h"

#include "document/canvas.h"

namespace colvaro {

namespace {
CanvasScreen*& Screen() {
  static CanvasScreen* screen = nullptr;
  return screen;
}
}  // namespace

void SetCanvasScreen(CanvasScreen* screen) { Screen() = screen; }

void RefreshCanvas() {
  // Runs before the null check, so the canvas is recomposed even with no screen.
  const DirtyRects changed = RedrawCanvasParts();
  if (Screen() == nullptr) return;
  for (const Rect& r : changed.Parts()) Screen()->Show(r);
}

}  // namespace colvaro
