// The paint dab: one stamp of the brush on the active layer per pointer move.
#include "paint/dab.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "paint/brush.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"
#include "platform/blend_alpha.h"

namespace colvaro {

namespace {

// The colour under the pointer in the last composite, mixed into the brush
// colour, when the viscosity countdown lets it and mixing is on.
void MixingStep() {
  GlobalState& g = G();
  if (g.viscosityCounter > 0 || g.mixEnabled == 0) return;
  const Image& canvas = CanvasSurface();
  const int x = g.canvasMouseX, y = g.canvasMouseY;
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height ||
      canvas.pixels.size() != static_cast<std::size_t>(canvas.width) * canvas.height) {
    return;
  }
  const Color c = canvas.At(x, y);
  g.sampledRed = static_cast<std::uint8_t>(Red(c));
  g.sampledGreen = static_cast<std::uint8_t>(Green(c));
  g.sampledBlue = static_cast<std::uint8_t>(Blue(c));
  g.sampledColor = RGB(Red(c), Green(c), Blue(c));
  g.mixedColor = MixColor(g.colorFG, g.sampledColor, g.mixFactor);
}

bool Painting() {
  const GlobalState& g = G();
  return g.mouseInDocument == 1 && g.tool == 1;
}

Rotator& DabRotator() {
  static Rotator rotator;
  return rotator;
}

}  // namespace

void PaintDab(std::int32_t x, std::int32_t y) {
  if (!Painting()) return;
  GlobalState& g = G();
  ResizeBrush();
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(angle);
  MixingStep();
  const Image* dab = GetImage(img::kDab);
  Image* layer = GetImage(g.activeLayerImage);
  if (dab != nullptr && layer != nullptr) {
    const int half = HalfCanvasMargin();
    Rect covered, changed;
    if (!turned) {
      const int left = x - dab->width / 2 - half, top = y - dab->height / 2 - half;
      covered = Intersect({left, top, dab->width, dab->height}, layer->Bounds());
      changed = BlendAlphaImage(*layer, *dab, left, top, g.brushAlpha);
    } else if (Rotator& rotator = DabRotator(); rotator.Prepare(*dab, angle)) {
      const int side = rotator.Side();
      const int left = x - side / 2 - half, top = y - side / 2 - half;
      covered = Intersect({left, top, side, side}, layer->Bounds());
      changed = StampRotated(*layer, rotator, left, top, g.brushAlpha);
    }
    if (!covered.Empty()) g.documentModified = true;
    if (!changed.Empty()) MarkCanvasDirty(changed);
  }
  if (g.mixEnabled != 0) PrepareBrush();
  RedrawCanvas();
}

void PaintDabReference(std::int32_t x, std::int32_t y) {
  if (!Painting()) return;
  GlobalState& g = G();
  ResizeBrushReference();
  float angle = 0.0f;
  ImageNumber stamp = img::kDab;
  const bool turned = ChooseStampAngle(angle);
  if (turned) stamp = RotateBrushReference(img::kDab, angle);
  MixingStep();
  const Image* image = stamp != 0 ? GetImage(stamp) : nullptr;
  Image* layer = GetImage(g.activeLayerImage);
  if (image != nullptr && layer != nullptr) {
    const int half = HalfCanvasMargin();
    const Rect covered = BlendAlphaImageReference(*layer, *image, x - image->width / 2 - half,
                                                  y - image->height / 2 - half, g.brushAlpha);
    if (!covered.Empty()) g.documentModified = true;
  }
  if (turned && stamp != 0) FreeImage(stamp);
  if (g.mixEnabled != 0) PrepareBrushReference();
  RecomposeWholeCanvas();
}

}  // namespace colvaro
