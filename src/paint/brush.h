// The brush.
//
// Image chain: the brush source (image 1) -> the prepared brush (image 7:
// sized, in the brush colour, faded by the brush opacity) -> the dab image
// (image 5, at the size of one stamp) -> the rotated dab of one stamp.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro {

void PrepareBrush();  // image 7 from image 1: sized, coloured, faded
void ResizeBrush();   // image 5 at the next stamp's size
// The next stamp's size d, with its random draw (Random(brushSize - m)), and
// image 5 at size d; ResizeBrush is the two together.
int DrawStampSize();
void ResizeBrushTo(int d);
ImageNumber RotateBrush(ImageNumber image, float angle);  // 0 on failure
// The brush preview (image 13): the brush source at the preview's size over
// grey; the picture to show, or nullptr when there is no preview image.
const Image* DrawBrushPreview();

// A brush picture without alpha (24-bit) gets its shape from its luminance:
// dark is opaque (alpha = 255 - luminance, colours kept) and becomes 32-bit.
// A 32-bit image is left alone. Start-up calls it after loading image 1.
void BrushAlphaFromLuminance(Image& image);

// The sizes of the brush: round(size * percent / 100) in single precision,
// halves away from zero; and the smallest random stamp size
// ceil(brushSize * sizeMinPercent / 100).
int BrushSide(int size, int percent);
int SmallestStampSize();

}  // namespace colvaro
