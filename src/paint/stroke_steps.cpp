// The steps that the paint dab and the eraser share.
#include "paint/stroke_steps.h"

#include "paint/stamp.h"
#include "platform/random.h"

namespace colvaro {

// On false `angle` is left as the caller had it, so it may be read only after true. Values of
// randomRotation other than 0 and 1 also give false, whatever brushRotation holds.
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

void BeforeChange(const PaintSurface& surface, const Rect& r) {
  // An empty rectangle is dropped here because the observer is promised one that is never empty,
  // so callers can pass an intersection unchecked.
  if (surface.before != nullptr && !r.Empty()) surface.before->BeforeChange(r);
}

void BeforeTurnedStamp(const PaintSurface& surface, const Rotator& rotator, int left, int top) {
  if (surface.before == nullptr) return;
  const int side = rotator.Side();
  const int tile = surface.before->TileSide();
  if (tile <= 0) {
    // Without tiles the whole square is told, cut to the surface because the stamp may hang over
    // its edge.
    BeforeChange(surface, Intersect({left, top, side, side}, surface.pixels.Bounds()));
    return;
  }
  for (const Rect& part : TurnedFootprint(surface.pixels, rotator, left, top, tile)) BeforeChange(surface, part);
}

Image* SurfacePixels(const PaintSurface& surface) {
  return surface.pixels.width < 1 || surface.pixels.height < 1 ? nullptr : &surface.pixels;
}

}  // namespace colvaro
