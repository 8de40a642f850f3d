// The brush.
//
// Image chain: the brush source (image 1) -> the prepared brush (image 7:
// sized, in the brush colour, faded by the brush opacity) -> the dab image
// (image 5, at the size of one stamp) -> the rotated dab of one stamp.
#pragma once

#include <string>

#include "paint/brush_engine.h"
#include "paint/stroke_settings.h"
#include "platform/image.h"

namespace colvaro {

// Image 7 from image 1: sized by the settings, in the engine's mix colour,
// faded by the brush opacity.
void PrepareBrush(BrushEngine& engine, const StrokeSettings& settings);
void ResizeBrush(const StrokeSettings& settings);  // image 5 at the next stamp's size
// The next stamp's size d, with its random draw (Random(brushSize - m)), and
// image 5 at size d; ResizeBrush is the two together.
int DrawStampSize(const StrokeSettings& settings);
void ResizeBrushTo(const StrokeSettings& settings, int d);
ImageNumber RotateBrush(ImageNumber image, float angle);  // 0 on failure
// The brush preview (image 2): the brush source at `side` x `side` over
// grey; the picture to show, or nullptr when there is no preview image.
const Image* DrawBrushPreview(int side);

// A brush picture without alpha (24-bit) gets its shape from its luminance:
// dark is opaque (alpha = 255 - luminance, colours kept) and becomes 32-bit.
// A 32-bit image is left alone. Start-up calls it after loading image 1.
void BrushAlphaFromLuminance(Image& image);

// A side of the brush: round(size * percent / 100) in single precision,
// halves away from zero (the smallest stamp size: stroke_settings.h).
int BrushSide(int size, int percent);

}  // namespace colvaro
