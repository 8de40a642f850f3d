// The paint dab: one stamp of the brush on a layer.
#include "paint/dab.h"

#include "paint/brush.h"
#include "paint/dab_ahead.h"
#include "paint/dab_look.h"
#include "paint/dab_mix.h"
#include "paint/dab_variation.h"
#include "paint/mirror_stamp.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"

namespace colvaro {

// Sizes the dab image, draws its turn and look, runs the colour mix, then stamps it plain or
// turned. The random draws come first and in a fixed order, so they are made even when there is no
// dab image or layer and nothing is stamped.
DabChange PaintDab(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& s, const DabSpec& spec) {
  const int d = DrawDabSize(s, spec);
  ResizeBrushTo(engine, s, d);
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(s, angle);
  const DabLook look = DrawDabLook(s, spec, d, engine.mixedColor);
  // Has to follow the draws above, because the look-ahead replays the generator from where this
  // dab leaves it.
  PrepareComingDabs(s, spec.pressure);  // while this one is stamped
  Image* dab = HasPicture(engine.dab) ? &engine.dab : nullptr;
  if (look.recolour && dab != nullptr) PaintImageColour(*dab, look.colour);
  // The dab image already has its colour, so a new mixedColor does not show in this stamp.
  MixingStep(engine, surface, s, look.at);
  DabChange out;
  Image* layer = SurfacePixels(surface);
  if (dab == nullptr || layer == nullptr) return out;
  const int x = DabPixelX(look.at), y = DabPixelY(look.at);
  if (!turned) {
    const int left = x - dab->width / 2, top = y - dab->height / 2;
    out.covered = Intersect({left, top, dab->width, dab->height}, layer->Bounds());
    // Observers must be told before the blend, while the old pixels are still there to keep.
    BeforeChange(surface, out.covered);
    out.changed = BlendAlphaImage(*layer, *dab, left, top, look.alpha);
    if (s.mirrorAxes != 0) {
      // The parts are listed only for mirrored stamps, whose united rectangle can also span
      // untouched pixels between them.
      out.parts.Add(out.changed);
      out.changed = Unite(out.changed, LayMirroredStamps(surface, s.mirrorAxes, *dab, left, top, StampMode::kBlend,
                                                         look.alpha, &out.parts));
    }
  } else if (Rotator& rotator = engine.dabRotator; rotator.Prepare(*dab, angle)) {
    const int side = rotator.Side();
    const int left = x - side / 2, top = y - side / 2;
    out.covered = Intersect({left, top, side, side}, layer->Bounds());
    BeforeTurnedStamp(surface, rotator, left, top);
    out.changed = StampRotated(*layer, rotator, left, top, look.alpha);
    if (s.mirrorAxes != 0) {
      out.parts.Add(out.changed);
      out.changed = Unite(out.changed, LayMirroredTurnedStamps(surface, s.mirrorAxes, rotator, left, top,
                                                               StampMode::kBlend, look.alpha, &out.parts));
    }
  }
  return out;
}

}  // namespace colvaro
