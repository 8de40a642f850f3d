// The brush.
//
// The engine's chain of pictures (brush_engine.h): its brush source -> the
// prepared brush (sized, in the brush colour, faded by the brush opacity) ->
// the dab (at the size of one stamp) -> the rotated dab of one stamp.
#pragma once

#include <string>

#include "paint/brush_engine.h"
#include "paint/stroke_settings.h"
#include "platform/image.h"

namespace colvaro {

// The engine's prepared brush from its source: sized by the settings, in the
// engine's mix colour, faded by the brush opacity.
void PrepareBrush(BrushEngine& engine, const StrokeSettings& settings);
// The engine's dab at the next stamp's size.
void ResizeBrush(BrushEngine& engine, const StrokeSettings& settings);
// The next stamp's size d, with its random draw (Random(brushSize - m)), and
// the engine's dab at size d; ResizeBrush is the two together.
int DrawStampSize(const StrokeSettings& settings);
void ResizeBrushTo(BrushEngine& engine, const StrokeSettings& settings, int d);
ImageNumber RotateBrush(ImageNumber image, float angle);  // 0 on failure
// The brush preview (image 2): `source` (the session's engine's) at `side` x
// `side` over grey; the picture to show, or nullptr when there is no preview image.
const Image* DrawBrushPreview(const Image& source, int side);

// A brush picture without alpha (24-bit) gets its shape from its luminance:
// dark is opaque (alpha = 255 - luminance, colours kept) and becomes 32-bit.
// A 32-bit image is left alone. The brush library calls it after loading a brush file.
void BrushAlphaFromLuminance(Image& image);

// A side of the brush: round(size * percent / 100) in single precision,
// halves away from zero (the smallest stamp size: stroke_settings.h).
int BrushSide(int size, int percent);

}  // namespace colvaro
