// What a picture decoder or encoder hands back.
//
// Decoders take the whole file in memory and check every declared size, offset
// and index before use; a picture past kMaxImageSide on a side or kMaxImageBytes
// decoded is refused, as is a truncated or corrupt file. A picture with alpha
// decodes to a 32-bit image, one without to a 24-bit image.
#pragma once

#include <string>

namespace colvaro {

struct DecodeResult {
  bool ok = false;
  std::string error;  // a short English reason when !ok
  int fileError = 0;  // when the file itself failed: why, as ReadWholeFile reports it
};

struct EncodeResult {
  bool ok = false;
  std::string error;
  int fileError = 0;  // when the file itself failed: why, as WriteFileAtomically reports it
};

}  // namespace colvaro
