/*
 * Erases through an ordinary drawing pass whose custom filter changes only the alpha. The circle
 * carries keep as its colour's alpha, and the direct loops fall back on these functions for layers
 * that are not 32-bit.
 */
#include "paint/eraser_reference.h"

#include "paint/eraser_filters.h"
#include "platform/drawing.h"

namespace colvaro {

Rect EraseCircleReference(Image& layer, int cx, int cy, int r, std::uint32_t keep) {
  Drawing drawing(layer);
  drawing.SetMode(kModeCustom);
  drawing.SetCustomFilter(AlphaMultiplyFilter);
  drawing.Circle(cx, cy, r, RGBA(0, 0, 0, keep));
  return drawing.Touched();
}

Rect EraseImageReference(Image& layer, const Image& stamp, int x, int y, int k) {
  Drawing drawing(layer);
  drawing.SetMode(kModeCustom);
  drawing.SetCustomFilter(AlphaSubtractFilter);
  drawing.DrawAlphaImage(stamp, x, y, k);
  return drawing.Touched();
}

}  // namespace colvaro
