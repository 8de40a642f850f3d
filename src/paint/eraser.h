// The eraser dab: the circle eraser and the brush-shaped eraser.
#pragma once

#include "paint/stroke.h"
#include "platform/image.h"

namespace colvaro {

// The erasers' one dab: the dab image sized (one random draw) and turned (a
// second draw) as the brush's, then, by the settings' tool, the brush-shaped
// eraser (the faded dab subtracted from the layer's alpha with the eraser
// strength) or the circle eraser (the alpha scaled by 255 - strength within
// the eraser size), centred on the dab's pixel.
DabChange EraseDab(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings,
                   const DabSpec& dab);

// The part of `layer` the circle eraser of radius r about (cx, cy) may touch.
Rect CircleBounds(const Image& layer, int cx, int cy, int r);

}  // namespace colvaro
