// Smooth resize of an image (separable Mitchell-Netravali cubic).
#pragma once

#include "platform/image.h"

namespace colvaro {

// `out` becomes `source` resized to width x height; resizing to the present size
// is an exact copy. False (out untouched) for a size below 1 or past the limits,
// an empty source, or when memory runs out.
bool ResizeImageData(const Image& source, Image& out, int width, int height);

}  // namespace colvaro
