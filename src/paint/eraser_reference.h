// The erasers' pixel work done the straightforward way: the drawing pass with
// the custom filters. EraseCircle and EraseImage give the same pixels.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

Rect EraseCircleReference(Image& layer, int cx, int cy, int r, std::uint32_t keep);
Rect EraseImageReference(Image& layer, const Image& stamp, int x, int y, int k);

}  // namespace colvaro
