// Choosing the decoder by content, and the file-level load and save.
#include "platform/codecs/picture.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/codecs/bmp_decode.h"
#include "platform/codecs/codec_common.h"
#include "platform/codecs/jpeg_codec.h"
#include "platform/codecs/png_codec.h"
#include "platform/codecs/tga_decode.h"
#include "platform/codecs/tiff_decode.h"

namespace colvaro {

namespace {

// The largest picture file read: a full-size uncompressed picture and its headers.
constexpr std::size_t kMaxPictureFileBytes = static_cast<std::size_t>(kMaxImageBytes) + (std::size_t{1} << 20);

// The length is passed in because some signatures contain zero bytes, where a string length would
// stop short. The size test comes first so that a short file is never read past its end.
bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// A failed encoding is returned before the path is touched, so a file already there stays as it
// was. A failed write also carries its reason code in fileError.
EncodeResult Save(const EncodeResult& encoded, const std::string& bytes, const std::string& path) {
  if (!encoded.ok) return encoded;
  std::string error;
  int why = 0;
  if (!WriteFileAtomically(path, bytes, &error, &why)) return {false, error, why};
  return {true, {}};
}

}  // namespace

DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, Image& out) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(bytes, out);
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return DecodeJpeg(bytes, out);
  // II marks little-endian and MM big-endian files; the number after it is 42 (*) for classic TIFF
  // and 43 (+) for BigTIFF.
  if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4) || StartsWith(bytes, "II+\0", 4) ||
      StartsWith(bytes, "MM\0+", 4)) {
    return DecodeTiff(bytes, out);
  }
  if (StartsWith(bytes, "BM", 2)) return DecodeBmp(bytes, out);
  DecodeResult tga = DecodeTga(bytes, out);
  // Any unrecognised content ends up here, so the TGA decoder's reason alone would mislead; it is
  // kept in brackets.
  if (!tga.ok) tga.error = "unknown or corrupt picture (" + tga.error + ")";
  return tga;
}

DecodeResult LoadPicture(const std::string& path, Image& out) {
  std::string bytes;
  int why = 0;
  if (!ReadWholeFile(path, bytes, kMaxPictureFileBytes, &why)) return {false, "cannot read " + path, why};
  // The span only borrows `bytes`, which lives until the decoder returns.
  return DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
}

EncodeResult SavePng(const Image& image, const std::string& path, const PngWriteOptions& options) {
  std::string bytes;
  // The whole file is built in memory first; `encoded` tells Save whether `bytes` may be written.
  const EncodeResult encoded = EncodePng(image, bytes, options);
  return Save(encoded, bytes, path);
}

EncodeResult SaveJpeg(const Image& image, int quality, const std::string& path) {
  std::string bytes;
  const EncodeResult encoded = EncodeJpeg(image, quality, bytes);
  return Save(encoded, bytes, path);
}

}  // namespace colvaro
