// The erasers' pixel work on a layer image, each returning the rectangle it
// covered. The direct loops give the same pixels as the drawing pass with the
// filters (eraser_reference.h).
#pragma once

#include <cstdint>

#include "platform/drawing.h"
#include "platform/image.h"

namespace colvaro {

// The custom drawing filters of the erasers.
Color AlphaMultiplyFilter(int x, int y, Color source, Color target);
Color AlphaSubtractFilter(int x, int y, Color source, Color target);

// Circle of radius r about (cx, cy), the pixels of Drawing::Circle:
// A <- floor(keep * A / 255).
Rect EraseCircle(Image& layer, int cx, int cy, int r, std::uint32_t keep);
// `stamp` at (x, y) with constant alpha k: s = floor(k * t / 255) for a stamp
// alpha t (255 for a 24-bit stamp), A <- A - s, or 0 below.
Rect EraseImage(Image& layer, const Image& stamp, int x, int y, int k);

}  // namespace colvaro
