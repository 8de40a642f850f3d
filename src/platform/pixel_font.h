// The built-in pixel font, which serves text when the toolkit has installed no rasteriser.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro {

// The built-in pixel font (5 x 9 cells, 6 pixels a character): printable
// ASCII, accented Latin letters as their base letter ("é" as "e"), anything
// else as "?"; white coverage in the alpha of a 32-bit image. An empty text
// gives a 1 x 1 transparent image.
Image PixelFontText(const std::string& utf8);

}  // namespace colvaro
