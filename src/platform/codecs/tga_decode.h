// The TGA decoder.
#pragma once

#include <cstdint>
#include <span>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// Types 1, 2, 3, 9, 10, 11; 8/15/16/24/32 bits; any origin. 32-bit pixels
// (and 16-bit ones whose descriptor gives one alpha bit) give 32 bits, unless
// every alpha value is 0 (a channel the writer left unused).
DecodeResult DecodeTga(std::span<const std::uint8_t> bytes, Image& out);

}  // namespace colvaro
