// What the PNG decoder and the libpng writer share: libpng's error and warning
// callbacks and the check of an image before it is written.
#pragma once

#include <png.h>

#include "platform/image.h"

namespace colvaro::png {

// The message of libpng's last error, kept in the error pointer of a handle.
struct ErrorText {
  char text[128] = {};
};

// libpng's error callback: keeps the message in the handle's ErrorText and jumps back.
void OnError(png_structp png, png_const_charp message);
void OnWarning(png_structp, png_const_charp);

// True when the image has a size and all its pixels.
bool EncodableImage(const Image& image);

}  // namespace colvaro::png
