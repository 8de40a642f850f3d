// The TIFF decoder, through libtiff.
#pragma once

#include <cstdint>
#include <span>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// The first directory: 8-bit RGB and RGBA, in strips or tiles, read sample
// by sample, unassociated alpha as stored and associated alpha divided out;
// everything else through libtiff's RGBA interface, with the colour divided out
// of its premultiplied result. Alpha gives 32 bits.
DecodeResult DecodeTiff(std::span<const std::uint8_t> bytes, Image& out);

}  // namespace colvaro
