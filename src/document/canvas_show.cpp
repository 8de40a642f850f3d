#include "document/canvas_show.h"

#include "app/numbers.h"
#include "document/canvas.h"
#include "platform/toolkit.h"

namespace colvaro {

void RefreshCanvas() {
  const Rect changed = RedrawCanvas();
  if (!changed.Empty()) Tk().CanvasChanged(ctl::kCanvas, changed);
}

}  // namespace colvaro
