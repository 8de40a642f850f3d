// The paint dab: one stamp of the brush on a layer.
#include "paint/dab.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "paint/dab_ahead.h"
#include "paint/dab_look.h"
#include "paint/dab_mix.h"
#include "paint/dab_variation.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

Rotator& DabRotator() {
  static Rotator rotator;
  return rotator;
}

}  // namespace

DabChange PaintDab(const DabTarget& target, const StrokeSettings& s, const DabSpec& spec) {
  const int d = DrawDabSize(s, spec);
  ResizeBrushTo(d);
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(s, angle);
  const DabLook look = DrawDabLook(s, spec, d, G().mixedColor);
  PrepareComingDabs(s, spec.pressure);  // while this one is stamped
  Image* dab = GetImage(img::kDab);
  if (look.recolour && dab != nullptr) PaintImageColour(*dab, look.colour);
  MixingStep(target, s, look.at);
  DabChange out;
  Image* layer = target.Pixels();
  if (dab == nullptr || layer == nullptr) return out;
  const int x = DabPixelX(look.at), y = DabPixelY(look.at);
  if (!turned) {
    const int left = x - dab->width / 2, top = y - dab->height / 2;
    out.covered = Intersect({left, top, dab->width, dab->height}, layer->Bounds());
    BeforeChange(target, out.covered);
    out.changed = BlendAlphaImage(*layer, *dab, left, top, look.alpha);
  } else if (Rotator& rotator = DabRotator(); rotator.Prepare(*dab, angle)) {
    const int side = rotator.Side();
    const int left = x - side / 2, top = y - side / 2;
    out.covered = Intersect({left, top, side, side}, layer->Bounds());
    BeforeTurnedStamp(target, *layer, rotator, left, top);
    out.changed = StampRotated(*layer, rotator, left, top, look.alpha);
  }
  return out;
}

}  // namespace colvaro
