// The computed round tip: a brush picture of its own beside the picture
// brushes, made here rather than loaded. The engine sizes, colours and fades
// it as it does any brush picture.
#pragma once

#include "platform/image.h"

namespace colvaro {

// The side the tip is computed at; the engine scales it to the brush size.
constexpr int kRoundTipSide = 256;

// A white disc `side` pixels across (32-bit): opaque to half its radius, its
// alpha then falling smoothly (smoothstep) to nothing at the rim, measured at
// each pixel's centre. An empty image for a side below 1.
Image SoftRoundTip(int side);

}  // namespace colvaro
