// Every decoder as the program reaches it: chosen by content (PNG through
// libpng, JPEG through libjpeg, TIFF through libtiff, then BMP and TGA).
#include "decode_check.h"
#include "platform/codecs/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M' && colvaro::fuzz::DeclaresHugeBmp(data, size)) return 0;
  colvaro::Image image;
  const colvaro::DecodeResult r = colvaro::DecodePicture({data, size}, image);
  colvaro::fuzz::CheckDecoded(r, image);
  return 0;
}
