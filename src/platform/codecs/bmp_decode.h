// The BMP decoder.
#pragma once

#include <cstdint>
#include <span>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// 1/4/8/16/24/32 bits, RLE4/RLE8, masks for 16/32 bits; always 24 bits (a
// bitmap counts as a picture without alpha). A palette index past the palette,
// a run past its row or a jump past the picture is refused.
DecodeResult DecodeBmp(std::span<const std::uint8_t> bytes, Image& out);

}  // namespace colvaro
