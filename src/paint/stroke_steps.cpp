// The steps that the paint dab and the eraser share.
#include "paint/stroke_steps.h"

#include "app/global_state.h"
#include "platform/random.h"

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

}  // namespace colvaro
