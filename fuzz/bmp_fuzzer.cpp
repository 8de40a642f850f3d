// The BMP decoder on arbitrary bytes.
#include "decode_check.h"
#include "platform/codecs/bmp_decode.h"

// Passes over inputs whose header declares more than 65536 pixels, decodes the others and lets
// CheckDecoded abort on a broken result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (colvaro::fuzz::DeclaresHugeBmp(data, size)) return 0;
  colvaro::Image image;
  const colvaro::DecodeResult r = colvaro::DecodeBmp({data, size}, image);
  colvaro::fuzz::CheckDecoded(r, image);
  return 0;
}
