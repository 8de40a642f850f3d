// PNG: the decoder through libpng, and the writer that deflates the rows on every core.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro {

// Every colour type and depth to 8 bits a channel; alpha (or tRNS) gives 32 bits.
DecodeResult DecodePng(std::span<const std::uint8_t> bytes, Image& out);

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
