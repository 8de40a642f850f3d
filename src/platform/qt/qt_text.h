// The text rasteriser of the drawing facility, in the application's default font.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro::qt {

// White text: a 32-bit image as wide and high as the text, each pixel white with
// the glyph coverage as its alpha. An empty image for an empty text or without
// a Qt application.
Image RasterizeText(const std::string& utf8);

}  // namespace colvaro::qt
