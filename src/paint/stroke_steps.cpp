// The steps that the paint dab and the eraser share.
#include "paint/stroke_steps.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "platform/random.h"
#include "platform/toolkit.h"

namespace colvaro {

bool ChooseStampAngle(float& angle) {
  const GlobalState& g = G();
  if (g.randomRotation == 1) {
    angle = static_cast<float>(Random(360));
    return true;
  }
  if (g.randomRotation == 0 && g.brushRotation > 0) {
    angle = static_cast<float>(g.brushRotation);
    return true;
  }
  return false;
}

int HalfCanvasMargin() { return G().canvasMargin / 2; }

void RecomposeWholeCanvas() {
  Image& canvas = CanvasSurface();
  ComposeReference(canvas);
  MarkCanvasAll();
  if (!canvas.Bounds().Empty()) Tk().CanvasChanged(ctl::kCanvas, canvas.Bounds());
}

}  // namespace colvaro
