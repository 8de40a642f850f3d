// The eraser dab: the circle eraser and the brush-shaped eraser.
#include "paint/eraser.h"

#include "paint/brush.h"
#include "paint/dab_ahead.h"
#include "paint/eraser_filters.h"
#include "paint/eraser_reference.h"
#include "paint/mirror_stamp.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"

namespace colvaro {

Rect CircleBounds(const Image& layer, int cx, int cy, int r) {
  // The square reaches r pixels to each side of the centre pixel, hence 2 * r + 1: radius 3 about
  // pixel 10 spans pixels 7 to 13 before it is clipped to the layer.
  return Intersect({cx - r, cy - r, 2 * r + 1, 2 * r + 1}, layer.Bounds());
}

DabChange EraseDab(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& s, const DabSpec& spec) {
  // The size is chosen before the angle, and both before the layer or the tool is looked at, so
  // the circle eraser goes through the same steps though it uses neither result. Swapping the two
  // would hand each the other's random draw.
  ResizeBrush(engine, s);
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(s, angle);
  PrepareComingDabs(s, spec.pressure);  // while this one is stamped
  const int px = DabPixelX(spec.at), py = DabPixelY(spec.at);
  Image* layer = SurfacePixels(surface);
  DabChange out;
  if (layer != nullptr && s.tool == Tool::kBrushEraser) {
    if (const Image* dab = HasPicture(engine.dab) ? &engine.dab : nullptr; dab == nullptr) {
      // no dab, no stamp
    } else if (!turned) {
      // Integer halving puts an odd dab exactly on the pixel and an even one half a pixel up and
      // left: at px = 10 a width of 5 covers 8 to 12, a width of 4 covers 8 to 11.
      const int left = px - dab->width / 2, top = py - dab->height / 2;
      BeforeChange(surface, Intersect({left, top, dab->width, dab->height}, layer->Bounds()));
      out.changed = out.covered = EraseImage(*layer, *dab, left, top, s.eraserStrength);
      if (s.mirrorAxes != 0) {
        // The parts are filled only when mirroring, the plain stamp first and then up to three
        // copies, which fits the four places of MirrorParts. `changed` grows to take in the
        // copies, while `covered` stays the plain stamp's own.
        out.parts.Add(out.changed);
        out.changed = Unite(out.changed, LayMirroredStamps(surface, s.mirrorAxes, *dab, left, top, StampMode::kErase,
                                                           s.eraserStrength, &out.parts));
      }
    } else if (Rotator& rotator = engine.eraserRotator; rotator.Prepare(*dab, angle)) {
      const int side = rotator.Side();
      const int left = px - side / 2, top = py - side / 2;
      out.covered = Intersect({left, top, side, side}, layer->Bounds());
      // A 32-bit layer is erased straight from the rotator's rows. Other depths need the turned
      // dab as a whole image for the drawing pass; if that image can't be made, `changed` stays
      // empty although `covered` is already set.
      if (layer->depth == 32) {
        BeforeTurnedStamp(surface, rotator, left, top);
        out.changed = EraseRotated(*layer, rotator, left, top, s.eraserStrength);
        if (s.mirrorAxes != 0) {
          out.parts.Add(out.changed);
          out.changed = Unite(out.changed, LayMirroredTurnedStamps(surface, s.mirrorAxes, rotator, left, top,
                                                                   StampMode::kErase, s.eraserStrength, &out.parts));
        }
      } else {
        BeforeChange(surface, out.covered);
        Image rotated;
        if (RotateImage(*dab, angle, rotated))
          out.changed = EraseImageReference(*layer, rotated, left, top, s.eraserStrength);
      }
    }
  } else if (layer != nullptr && s.tool == Tool::kCircleEraser) {
    BeforeChange(surface, CircleBounds(*layer, px, py, s.eraserSize));
    // EraseCircle takes the share of alpha to keep, not to remove: strength 55 keeps 200, so an
    // alpha of 100 becomes floor(200 * 100 / 255) = 78.
    out.changed = out.covered = EraseCircle(*layer, px, py, s.eraserSize, 255u - s.eraserStrength);
    if (s.mirrorAxes != 0) {
      out.parts.Add(out.changed);
      out.changed = Unite(out.changed, LayMirroredCircles(surface, s.mirrorAxes, px, py, s.eraserSize,
                                                          255u - s.eraserStrength, &out.parts));
    }
  }
  return out;
}

}  // namespace colvaro
