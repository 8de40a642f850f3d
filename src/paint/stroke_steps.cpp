// The steps that the paint dab and the eraser share.
#include "paint/stroke_steps.h"

#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/layer_tiles.h"
#include "paint/stamp.h"
#include "platform/random.h"

namespace colvaro {

bool ChooseStampAngle(const StrokeSettings& s, float& angle) {
  if (s.randomRotation == 1) {
    angle = static_cast<float>(Random(360));
    return true;
  }
  if (s.randomRotation == 0 && s.brushRotation > 0) {
    angle = static_cast<float>(s.brushRotation);
    return true;
  }
  return false;
}

void BeforeChange(const DabTarget& target, const Rect& r) {
  if (target.observer != nullptr && !r.Empty()) target.observer->BeforeChange(target.layer, r);
}

void BeforeTurnedStamp(const DabTarget& target, const Image& layer, const Rotator& rotator, int left, int top) {
  if (target.observer == nullptr) return;
  for (const Rect& part : TurnedFootprint(layer, rotator, left, top, kTileSide)) BeforeChange(target, part);
}

Rect RecomposeWholeCanvas() {
  Image& canvas = CanvasSurface();
  ComposeReference(canvas);
  MarkCanvasAll();
  return canvas.Bounds();
}

}  // namespace colvaro
