// JPEG through libjpeg: the decoder and the encoder.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// Grey, YCbCr, RGB and CMYK (Adobe's inverted CMYK when its marker is there);
// always 24 bits. A truncated file (libjpeg's premature end), one that keeps
// warning, or one of more than 1000 scans is refused.
DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out);
// Three RGB components, the library's defaults, quality 0..100 (the alpha
// byte is ignored: lay the picture over a ground first).
EncodeResult EncodeJpeg(const Image& image, int quality, std::string& bytesOut);

}  // namespace colvaro
