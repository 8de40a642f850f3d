#include "paint/dab_reference.h"

#include "paint/brush.h"
#include "paint/brush_reference.h"
#include "paint/dab_look.h"
#include "paint/dab_mix.h"
#include "paint/eraser.h"
#include "paint/eraser_reference.h"
#include "paint/rotate_reference.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"

namespace colvaro {

namespace {

// The engine's dab, turned for this stamp when it is turned; none when the
// engine has no dab or the turn fails.
class ReferenceStamp {
 public:
  ReferenceStamp(const Image& dab, bool turned, float angle) {
    if (!HasPicture(dab)) return;
    if (!turned) {
      image_ = &dab;
    } else if (RotateImageReference(dab, angle, rotated_)) {
      image_ = &rotated_;
    }
  }
  const Image* Get() const { return image_; }

 private:
  Image rotated_;
  const Image* image_ = nullptr;
};

Rect Centred(const Image& stamp, const DabPoint& at) {
  return {DabPixelX(at) - stamp.width / 2, DabPixelY(at) - stamp.height / 2, stamp.width, stamp.height};
}

}  // namespace

DabChange PaintDabReference(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& s,
                            const DabSpec& spec) {
  const int d = DrawDabSize(s, spec);
  ResizeBrushReferenceTo(engine, s, d);
  DabChange out;
  {
    float angle = 0.0f;
    const bool turned = ChooseStampAngle(s, angle);
    const DabLook look = DrawDabLook(s, spec, d, engine.mixedColor);
    if (HasPicture(engine.dab) && look.recolour) {
      for (Color& c : engine.dab.pixels) c = (c & 0xFF000000u) | (look.colour & 0xFFFFFFu);
    }
    const ReferenceStamp stamp(engine.dab, turned, angle);
    MixingStep(engine, surface, s, look.at);
    const Image* image = stamp.Get();
    Image* layer = SurfacePixels(surface);
    if (image != nullptr && layer != nullptr) {
      const Rect place = Centred(*image, look.at);
      BeforeChange(surface, Intersect(place, layer->Bounds()));
      out.covered = BlendAlphaImageReference(*layer, *image, place.x, place.y, look.alpha);
    }
  }
  if (s.mixEnabled) PrepareBrushReference(engine, s);
  out.changed = surface.pixels.Bounds();
  return out;
}

DabChange EraseDabReference(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& s,
                            const DabSpec& spec) {
  ResizeBrushReference(engine, s);
  DabChange out;
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(s, angle);
  const ReferenceStamp stamp(engine.dab, turned, angle);
  Image* layer = SurfacePixels(surface);
  const int x = DabPixelX(spec.at), y = DabPixelY(spec.at);
  if (layer != nullptr && s.tool == Tool::kBrushEraser) {
    if (const Image* image = stamp.Get()) {
      const Rect place = Centred(*image, spec.at);
      BeforeChange(surface, Intersect(place, layer->Bounds()));
      out.covered = EraseImageReference(*layer, *image, place.x, place.y, s.eraserStrength);
    }
  } else if (layer != nullptr && s.tool == Tool::kCircleEraser) {
    BeforeChange(surface, CircleBounds(*layer, x, y, s.eraserSize));
    out.covered = EraseCircleReference(*layer, x, y, s.eraserSize, 255u - s.eraserStrength);
  }
  out.changed = surface.pixels.Bounds();
  return out;
}

}  // namespace colvaro
