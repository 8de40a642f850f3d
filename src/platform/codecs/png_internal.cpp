// libpng's callbacks and the image check the PNG decoder and both writers share.
#include "platform/codecs/png_internal.h"

#include <cstring>

namespace colvaro::png {

void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  if (error) {
    std::strncpy(error->text, message ? message : "libpng error", sizeof(error->text) - 1);
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool EncodableImage(const Image& image) {
  return image.width >= 1 && image.height >= 1 && image.pixels.size() == std::size_t(image.width) * image.height;
}

}  // namespace colvaro::png
