// Every decoder as the program reaches it: chosen by content (PNG through
// libpng, JPEG through libjpeg, TIFF through libtiff, then BMP and TGA).
#include "decode_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  colvaro::Image image;
  const colvaro::DecodeResult r = colvaro::DecodePicture({data, size}, image);
  colvaro::fuzz::CheckDecoded(r, image);
  return 0;
}
