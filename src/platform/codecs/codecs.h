// Picture decoders and encoders.
//
// Decoders take the whole file in memory and check every declared size, offset
// and index before use; a picture past kMaxImageSide on a side or kMaxImageBytes
// decoded is refused, as is a truncated or corrupt file. A picture with alpha
// decodes to a 32-bit image, one without to a 24-bit image.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/image.h"

namespace colvaro {

struct DecodeResult {
  bool ok = false;
  std::string error;  // a short English reason when !ok
};

// PNG: every colour type and depth to 8 bits a channel; alpha (or tRNS) gives 32 bits.
DecodeResult DecodePng(std::span<const std::uint8_t> bytes, Image& out);
// JPEG: grey, YCbCr, RGB and CMYK (Adobe's inverted CMYK when its marker is there);
// always 24 bits. A truncated file (libjpeg's premature end), one that keeps
// warning, or one of more than 1000 scans is refused.
DecodeResult DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out);
// TIFF (first directory): 8-bit RGB and RGBA, in strips or tiles, read sample
// by sample, unassociated alpha as stored and associated alpha divided out;
// everything else through libtiff's RGBA interface, with the colour divided out
// of its premultiplied result. Alpha gives 32 bits.
DecodeResult DecodeTiff(std::span<const std::uint8_t> bytes, Image& out);
// BMP: 1/4/8/16/24/32 bits, RLE4/RLE8, masks for 16/32 bits; always 24 bits (a
// bitmap counts as a picture without alpha). A palette index past the palette,
// a run past its row or a jump past the picture is refused.
DecodeResult DecodeBmp(std::span<const std::uint8_t> bytes, Image& out);
// TGA: types 1, 2, 3, 9, 10, 11; 8/15/16/24/32 bits; any origin. 32-bit pixels
// (and 16-bit ones whose descriptor gives one alpha bit) give 32 bits, unless
// every alpha value is 0 (a channel the writer left unused).
DecodeResult DecodeTga(std::span<const std::uint8_t> bytes, Image& out);

// Chooses the decoder by the file's content (TGA, which has no signature, last).
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, Image& out);
// Reads a file (a program path) and decodes it; files past the size limit are refused unread.
DecodeResult LoadPicture(const std::string& path, Image& out);

struct EncodeResult {
  bool ok = false;
  std::string error;
};

// PNG: 8 bits per channel, RGBA, not interlaced, filter "none" on every row,
// zlib level 9, no chunks beyond IHDR, IDAT and IEND. A 24-bit image is
// written opaque. The rows are deflated by pieces on every core (see
// zlib_parallel.h); the file decodes to the same pixels as libpng's own at the
// same settings (EncodePngReference), its bytes differ a little.
struct PngWriteOptions {
  int rowsPerPiece = 0;                           // rows deflated together; 0: about 128 KiB of them
  int threads = 0;                                // 0: every core
  std::atomic<std::size_t>* bytesDone = nullptr;  // when given, counts the row bytes deflated so far
  int level = 9;                                  // zlib's level: 9 for exports, lower where speed matters more
};
EncodeResult EncodePng(const Image& image, std::string& bytesOut, const PngWriteOptions& options = {});
// The same picture written through libpng on one thread.
EncodeResult EncodePngReference(const Image& image, std::string& bytesOut);
// The number of row bytes EncodePng deflates (what bytesDone counts up to).
inline std::size_t PngRowBytes(const Image& image) {
  return (1 + 4 * static_cast<std::size_t>(image.width)) * static_cast<std::size_t>(image.height);
}
// JPEG: three RGB components, the library's defaults, quality 0..100 (the
// alpha byte is ignored: lay the picture over a ground first).
EncodeResult EncodeJpeg(const Image& image, int quality, std::string& bytesOut);

// Write the encoded picture to `path` (a program path) through WriteFileAtomically.
EncodeResult SavePng(const Image& image, const std::string& path, const PngWriteOptions& options = {});
EncodeResult SaveJpeg(const Image& image, int quality, const std::string& path);

}  // namespace colvaro
