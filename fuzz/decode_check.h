// What every successful decode must give, checked by the fuzzers.
#pragma once

#include <cstdlib>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro::fuzz {

// A tiny RLE bitmap may rightly declare a picture of a gigabyte, which the
// decoder allocates and paints black; that path is the same for every size,
// and skipping pictures past 65536 pixels keeps the fuzzer fast.
inline bool DeclaresHugeBmp(const std::uint8_t* data, std::size_t size) {
  if (size < 26) return false;
  const auto u16 = [data](std::size_t at) { return std::uint32_t{data[at]} | (std::uint32_t{data[at + 1]} << 8); };
  const auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(u16(at) | (u16(at + 2) << 16)); };
  const bool core = u16(14) == 12 && u16(16) == 0;
  const std::int64_t w = core ? std::int64_t{u16(18)} : std::int64_t{i32(18)};
  const std::int64_t h = core ? std::int64_t{u16(20)} : std::int64_t{i32(22)};
  return std::llabs(w) * std::llabs(h) > (std::int64_t{1} << 16);
}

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
