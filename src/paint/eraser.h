// The two erasers.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

void EraseDab(std::int32_t x, std::int32_t y);
Color AlphaMultiplyFilter(int x, int y, Color source, Color target);
Color AlphaSubtractFilter(int x, int y, Color source, Color target);

// The straightforward erase through the custom-filter drawing mode; EraseDab
// leaves the layers, the canvas and the state exactly as this does.
void EraseDabReference(std::int32_t x, std::int32_t y);

// The erasers' pixel work on a layer image, each returning the rectangle it
// covered. The direct loops give the same pixels as the drawing pass with the
// filters (the references).
// Circle of radius r about (cx, cy), the pixels of Drawing::Circle:
// A <- floor(keep * A / 255).
Rect EraseCircle(Image& layer, int cx, int cy, int r, std::uint32_t keep);
Rect EraseCircleReference(Image& layer, int cx, int cy, int r, std::uint32_t keep);
// `stamp` at (x, y) with constant alpha k: s = floor(k * t / 255) for a stamp
// alpha t (255 for a 24-bit stamp), A <- A - s, or 0 below.
Rect EraseImage(Image& layer, const Image& stamp, int x, int y, int k);
Rect EraseImageReference(Image& layer, const Image& stamp, int x, int y, int k);

}  // namespace colvaro
