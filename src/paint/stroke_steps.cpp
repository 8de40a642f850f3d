// The steps that the paint dab and the eraser share.
#include "paint/stroke_steps.h"

#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "platform/random.h"

namespace colvaro {

bool ChooseStampAngle(const StrokeSettings& s, float& angle) {
  if (s.randomRotation == 1) {
    angle = static_cast<float>(Random(360));
    return true;
  }
  // A randomRotation other than 0 or 1 leaves the stamp unturned, whatever brushRotation holds;
  // angle is then not written.
  if (s.randomRotation == 0 && s.brushRotation > 0) {
    angle = static_cast<float>(s.brushRotation);
    return true;
  }
  return false;
}

void BeforeChange(const DabTarget& target, const Rect& r) {
  // Empty rectangles are dropped here, which keeps the observer's promise of never receiving one.
  if (target.observer != nullptr && !r.Empty()) target.observer->BeforeChange(target.layer, r);
}

Rect RecomposeWholeCanvas() {
  Image& canvas = CanvasSurface();
  ComposeReference(canvas);
  MarkCanvasAll();
  return canvas.Bounds();
}

}  // namespace colvaro
