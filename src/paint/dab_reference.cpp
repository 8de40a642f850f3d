/*
 * Paints or erases one dab in plain steps, as a yardstick for the fast path. Both functions size
 * the dab image, take a ReferenceStamp of it, announce the rectangle to be written, write it and
 * recompose the whole canvas. Random draws keep the order size, turn, look, since another order
 * would give different dabs from the same generator.
 */
#include "paint/dab_reference.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "paint/brush_reference.h"
#include "paint/dab_look.h"
#include "paint/dab_mix.h"
#include "paint/eraser.h"
#include "paint/eraser_reference.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"

namespace colvaro {

namespace {

// The dab image, turned for this stamp when it is turned (a numbered copy the caller frees).
struct ReferenceStamp {
  // The shared dab image unless turned; 0 after a failed rotation, for which Get returns null and
  // nothing is stamped.
  ImageNumber number = img::kDab;
  bool turned = false;
  explicit ReferenceStamp(const StrokeSettings& s) {
    float angle = 0.0f;
    turned = ChooseStampAngle(s, angle);
    if (turned) number = RotateBrushReference(img::kDab, angle);
  }
  ReferenceStamp(bool turn, float angle) : turned(turn) {
    if (turned) number = RotateBrushReference(img::kDab, angle);
  }
  // Only a turned copy is freed, as the shared dab image is not this object's own.
  ~ReferenceStamp() {
    if (turned && number != 0) FreeImage(number);
  }
  // A copy would free the same image number twice.
  ReferenceStamp(const ReferenceStamp&) = delete;
  ReferenceStamp& operator=(const ReferenceStamp&) = delete;
  const Image* Get() const { return number != 0 ? GetImage(number) : nullptr; }
};

// Halves are cut down: at x = 10 a width of 5 covers 8 to 12, and a width of 4 covers 8 to 11.
Rect Centred(const Image& stamp, const DabPoint& at) {
  return {DabPixelX(at) - stamp.width / 2, DabPixelY(at) - stamp.height / 2, stamp.width, stamp.height};
}

}  // namespace

DabChange PaintDabReference(const DabTarget& target, const StrokeSettings& s, const DabSpec& spec) {
  const int d = DrawDabSize(s, spec);
  ResizeBrushReferenceTo(d);
  DabChange out;
  {
    float angle = 0.0f;
    const bool turned = ChooseStampAngle(s, angle);
    const DabLook look = DrawDabLook(s, spec, d, G().mixedColor);
    if (Image* dab = GetImage(img::kDab); dab != nullptr && look.recolour) {
      // Done before the stamp is made, so that a turned copy takes the new colour too; the alphas
      // stay.
      for (Color& c : dab->pixels) c = (c & 0xFF000000u) | (look.colour & 0xFFFFFFu);
    }
    // Uses the angle already drawn, because the other constructor would draw again, after the
    // look.
    const ReferenceStamp stamp(turned, angle);
    MixingStep(target, s, look.at);
    const Image* image = stamp.Get();
    Image* layer = target.Pixels();
    if (image != nullptr && layer != nullptr) {
      const Rect place = Centred(*image, look.at);
      BeforeChange(target, Intersect(place, layer->Bounds()));
      out.covered = BlendAlphaImageReference(*layer, *image, place.x, place.y, look.alpha);
    }
  }
  // Runs after the stamp, so the new mix colours the prepared brush for the next dab, not this
  // one.
  if (s.mixEnabled) PrepareBrushReference();
  out.changed = RecomposeWholeCanvas();
  return out;
}

DabChange EraseDabReference(const DabTarget& target, const StrokeSettings& s, const DabSpec& spec) {
  ResizeBrushReference();
  DabChange out;
  // Made before the layer and tool are checked, so the turn is drawn whatever follows.
  const ReferenceStamp stamp(s);
  Image* layer = target.Pixels();
  const int x = DabPixelX(spec.at), y = DabPixelY(spec.at);
  if (layer != nullptr && s.tool == Tool::kBrushEraser) {
    if (const Image* image = stamp.Get()) {
      const Rect place = Centred(*image, spec.at);
      BeforeChange(target, Intersect(place, layer->Bounds()));
      out.covered = EraseImageReference(*layer, *image, place.x, place.y, s.eraserStrength);
    }
  } else if (layer != nullptr && s.tool == Tool::kCircleEraser) {
    BeforeChange(target, CircleBounds(*layer, x, y, s.eraserSize));
    // The circle takes the complement of the strength: 255 passes 0, and 55 passes 200.
    out.covered = EraseCircleReference(*layer, x, y, s.eraserSize, 255u - s.eraserStrength);
  }
  out.changed = RecomposeWholeCanvas();
  return out;
}

}  // namespace colvaro
