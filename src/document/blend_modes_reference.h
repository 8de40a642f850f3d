// The blend modes done the straightforward way, each pixel from its formula:
// the twins the fast rows of blend_modes.h are checked against bit for bit.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// B(S, D) of a whole colour (alpha bits of the result 0), the formula written out.
Color BlendColorReference(int mode, Color s, Color d);

// One canvas pixel under one layer pixel at opacity k in a mode: the formula.
Color ComposePixelModeReference(Color layer, Color canvas, std::uint32_t k, int mode);
// ComposeRowMode pixel by pixel.
void ComposeRowModeReference(const Color* layer, const Color* under, Color* out, int n, std::uint32_t k, int mode);

// The layer colour that, blended by the layer's alpha over a picture pixel of
// alpha Ad by the alpha-blend rule, gives the mode's result where the picture
// is opaque and the layer's own colour where it is transparent:
// S' = floor((S * (255 - Ad) + B(S, D) * Ad) / 255) per channel, alpha kept.
Color ExportSourceReference(Color layer, Color picture, int mode);
// One layer pixel of effective alpha a laid over a picture pixel in a mode:
// BlendPixel of ExportSourceReference, or the compositing operator's pixel.
Color LayPixelReference(Color layer, std::uint32_t a, Color picture, int mode);
// BlendLayerOverPicture pixel by pixel (at opacity 0 the picture is left as it is).
void BlendLayerOverPictureReference(Image& picture, const Image& layer, int mode, int k = 255);

}  // namespace colvaro
