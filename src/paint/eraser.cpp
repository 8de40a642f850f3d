// The eraser dab: the circle eraser and the brush-shaped eraser.
#include "paint/eraser.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "paint/brush.h"
#include "paint/rotate.h"
#include "paint/stamp.h"
#include "paint/stroke_steps.h"

namespace colvaro {

namespace {

constexpr std::uint8_t kCircleEraser = 0;
constexpr std::uint8_t kBrushEraser = 2;

Rotator& EraserRotator() {
  static Rotator rotator;
  return rotator;
}

}  // namespace

void EraseDab(std::int32_t x, std::int32_t y) {
  GlobalState& g = G();
  if (g.dialogOpen != 0) return;
  ResizeBrush();
  float angle = 0.0f;
  const bool turned = ChooseStampAngle(angle);
  const int px = x - HalfCanvasMargin(), py = y - HalfCanvasMargin();
  Image* layer = GetImage(g.activeLayerImage);
  Rect covered, changed;
  if (layer != nullptr && g.tool == kBrushEraser) {
    if (const Image* dab = GetImage(img::kDab); dab == nullptr) {
      // no dab, no stamp
    } else if (!turned) {
      changed = covered = EraseImage(*layer, *dab, px - dab->width / 2, py - dab->height / 2, g.eraserStrength);
    } else if (Rotator& rotator = EraserRotator(); rotator.Prepare(*dab, angle)) {
      const int side = rotator.Side();
      const int left = px - side / 2, top = py - side / 2;
      covered = Intersect({left, top, side, side}, layer->Bounds());
      if (layer->depth == 32) {
        changed = EraseRotated(*layer, rotator, left, top, g.eraserStrength);
      } else {
        Image rotated;
        if (RotateImage(*dab, angle, rotated))
          changed = EraseImageReference(*layer, rotated, left, top, g.eraserStrength);
      }
    }
  } else if (layer != nullptr && g.tool == kCircleEraser) {
    changed = covered = EraseCircle(*layer, px, py, g.eraserSize, 255u - g.eraserStrength);
  }
  if (!covered.Empty()) g.documentModified = true;
  if (!changed.Empty()) MarkCanvasDirty(changed);
  RedrawCanvas();
}

void EraseDabReference(std::int32_t x, std::int32_t y) {
  GlobalState& g = G();
  if (g.dialogOpen != 0) return;
  ResizeBrushReference();
  float angle = 0.0f;
  ImageNumber stamp = img::kDab;
  const bool turned = ChooseStampAngle(angle);
  if (turned) stamp = RotateBrushReference(img::kDab, angle);
  const int px = x - HalfCanvasMargin(), py = y - HalfCanvasMargin();
  Image* layer = GetImage(g.activeLayerImage);
  Rect covered;
  if (layer != nullptr && g.tool == kBrushEraser) {
    if (const Image* image = stamp != 0 ? GetImage(stamp) : nullptr) {
      covered = EraseImageReference(*layer, *image, px - image->width / 2, py - image->height / 2, g.eraserStrength);
    }
  } else if (layer != nullptr && g.tool == kCircleEraser) {
    covered = EraseCircleReference(*layer, px, py, g.eraserSize, 255u - g.eraserStrength);
  }
  if (!covered.Empty()) g.documentModified = true;
  RecomposeWholeCanvas();
  if (turned && stamp != 0) FreeImage(stamp);
}

}  // namespace colvaro
