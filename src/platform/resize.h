// Smooth resize of an image (separable Mitchell-Netravali cubic).
#pragma once

#include "platform/image.h"

namespace colvaro {

// `out` becomes `source` resized to width x height; resizing to the present size
// is an exact copy. False (out untouched) for a size below 1 or past the limits,
// an empty source, or when memory runs out.
// Every channel, alpha included, is filtered on its own: the brush and its
// previews, whose colour and alpha are separate masks.
bool ResizeImageData(const Image& source, Image& out, int width, int height);

// The same with colour weighted by alpha, so that transparent pixels lend the
// edge of what is painted no colour of theirs (layers, merged pictures). A
// pixel that comes out fully transparent is transparent black.
bool ResizePictureData(const Image& source, Image& out, int width, int height);

}  // namespace colvaro
