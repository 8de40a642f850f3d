// Smooth resize of an image (separable Mitchell-Netravali cubic).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace colvaro {

// The Mitchell-Netravali cubic (B = C = 1/3) at distance x, in source pixels:
// the weight every smooth resampling of the program gives its taps.
double MitchellWeight(double x);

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

// The alpha channel alone of what ResizeImageData gives, from the alphas of
// the source (sourceWidth x sourceHeight bytes, row by row) to width x height
// bytes, byte for byte the same; false (out untouched) where it fails. Large
// sizes share their rows among up to `threads` threads (0: all the cores).
bool ResizeAlphaData(const std::uint8_t* alpha, int sourceWidth, int sourceHeight, int width, int height,
                     std::vector<std::uint8_t>& out, int threads = 0);

// Whether ResizeImageData between these sizes gives back exactly c for every
// channel that is c (0..255) all over the source: shown from its weights by
// a bound on the rounding of their sums (it holds for the sizes met in
// practice; false past the limits).
bool ResizeKeepsConstants(int sourceWidth, int sourceHeight, int width, int height);

}  // namespace colvaro
