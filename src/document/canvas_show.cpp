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
  const Rect changed = RedrawCanvas();
  if (!changed.Empty() && Screen() != nullptr) Screen()->Show(changed);
}

}  // namespace colvaro
