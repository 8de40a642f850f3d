// What every successful decode must give, checked by the fuzzers.
#pragma once

#include <cstdlib>

#include "platform/codecs/codecs.h"

namespace colvaro::fuzz {

inline void CheckDecoded(const DecodeResult& r, const Image& image) {
  if (!r.ok) {
    if (r.error.empty()) std::abort();  // a failure always says why
    return;
  }
  if (image.width < 1 || image.height < 1 || image.width > kMaxImageSide || image.height > kMaxImageSide) std::abort();
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) std::abort();
  if (image.depth != 24 && image.depth != 32) std::abort();
  if (image.depth == 24) {
    for (Color c : image.pixels) {
      if (Alpha(c) != 255) std::abort();  // a colour-only image keeps its alpha byte at 255
    }
  }
}

}  // namespace colvaro::fuzz
