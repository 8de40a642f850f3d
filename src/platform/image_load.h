// Loading a picture file into the numbered store.
#pragma once

#include <string>

#include "platform/image.h"

namespace colvaro {

// Any supported picture (see codecs/picture.h); a failed load leaves the number
// without an image.
bool LoadImageFile(ImageNumber n, const std::string& path);

}  // namespace colvaro
