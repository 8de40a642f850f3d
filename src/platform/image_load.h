// Loading a picture file into the numbered store.
#pragma once

#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// Any supported picture (see codecs/picture.h); a failed load leaves the number
// without an image, and `outcome` (when given) says why.
bool LoadImageFile(ImageNumber n, const std::string& path, DecodeResult* outcome = nullptr);

}  // namespace colvaro
