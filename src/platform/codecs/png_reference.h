// The straightforward PNG writer, through libpng on one thread, which the
// parallel writer's pictures are checked against.
#pragma once

#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// The picture EncodePng writes, laid out and deflated by libpng itself.
EncodeResult EncodePngReference(const Image& image, std::string& bytesOut);

}  // namespace colvaro
