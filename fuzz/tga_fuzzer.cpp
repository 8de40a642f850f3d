// The TGA decoder on arbitrary bytes.
#include "decode_check.h"
#include "platform/codecs/tga_decode.h"

// Hands the bytes straight to the TGA decoder, so no choice by content can turn an input away
// first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colvaro::Image image;
  const colvaro::DecodeResult r = colvaro::DecodeTga({data, size}, image);
  colvaro::fuzz::CheckDecoded(r, image);
  return 0;
}
