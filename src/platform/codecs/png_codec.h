// PNG: the decoder through libpng, and the writer that deflates the rows on every core.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// Every colour type and depth to 8 bits a channel; alpha (or tRNS) gives 32 bits.
DecodeResult DecodePng(std::span<const std::uint8_t> bytes, Image& out);

// Where a PNG decoded as it comes gets its bytes: puts up to `count` of them
// at `out` and says how many, 0 at the end, -1 when they cannot be read.
using PngByteSource = std::function<std::int64_t(std::uint8_t* out, std::size_t count)>;

// Decodes the `size` bytes of a PNG that `source` gives, in pieces, reading no
// more of them than the decoder needs. What does not begin as a PNG, a header
// past `maxSide` pixels a side, a chunk longer than what is left of the file
// and image data that do not begin as a zlib stream are refused after their
// first bytes, before the picture is allocated.
DecodeResult DecodePngStream(const PngByteSource& source, std::uint64_t size, int maxSide, Image& out);

// 8 bits per channel, RGBA, not interlaced, each row's filter chosen as libpng
// chooses it by default (png_filter.h), zlib level 9 with the filtered strategy, no chunks beyond IHDR, IDAT and IEND.
// A 24-bit image is written opaque. The rows are deflated by pieces on every core (see zlib_parallel.h); the file
// decodes to the same pixels as libpng's own at the same settings (EncodePngReference in png_reference.h) from the same
// filtered rows; its deflated bytes differ a little.
struct PngWriteOptions {
  int rowsPerPiece = 0;                           // rows deflated together; 0: about 128 KiB of them
  int threads = 0;                                // 0: every core
  std::atomic<std::size_t>* bytesDone = nullptr;  // when given, counts the row bytes deflated so far
  int level = 9;                                  // zlib's level: 9 for exports, lower where speed matters more
};
EncodeResult EncodePng(const Image& image, std::string& bytesOut, const PngWriteOptions& options = {});
// The number of row bytes EncodePng deflates (what bytesDone counts up to).
inline std::size_t PngRowBytes(const Image& image) {
  return (1 + 4 * static_cast<std::size_t>(image.width)) * static_cast<std::size_t>(image.height);
}

}  // namespace colvaro
