// The canvas row kernel done the straightforward way, each pixel from the
// formula of compose_row.h: the twin ComposeRow is checked against bit for bit.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// One canvas pixel under one layer pixel: the formula written out.
Color ComposePixelReference(Color layer, Color canvas, std::uint32_t k);
// ComposeRow pixel by pixel; `out` may be `under`.
void ComposeRowReference(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k);

}  // namespace colvaro
