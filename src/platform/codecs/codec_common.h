// Small pieces every decoder shares: the size limits, a bounds-checked reader
// over the file's bytes, and the failure result.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/codecs/codec_result.h"
#include "platform/image.h"

namespace colvaro::codec {

// The decoders lay RGBA bytes straight into 32-bit colour values.
static_assert(std::endian::native == std::endian::little, "colour values are laid out as R, G, B, A bytes");

inline DecodeResult Fail(std::string reason) { return {false, std::move(reason)}; }
inline DecodeResult Ok() { return {true, {}}; }

// True when a width x height picture may be decoded: both sides 1..kMaxImageSide
// and at most kMaxImageBytes of 32-bit pixels.
inline bool DecodedSizeAllowed(std::uint64_t width, std::uint64_t height) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  return width * height * sizeof(Color) <= kMaxImageBytes;
}

// Gives `out` its size and depth and fills it with opaque black; the caller has
// checked the size with DecodedSizeAllowed.
inline void PrepareImage(Image& out, int width, int height, int depth) {
  out.width = width;
  out.height = height;
  out.depth = depth;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), RGBA(0, 0, 0, 255));
}

// Little-endian reads at a position, each checked against the end of the bytes.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // Callers check Has() first.
  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)); }
  std::uint32_t U32(std::size_t at) const {
    return std::uint32_t{bytes_[at]} | (std::uint32_t{bytes_[at + 1]} << 8) | (std::uint32_t{bytes_[at + 2]} << 16) |
           (std::uint32_t{bytes_[at + 3]} << 24);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  const std::uint8_t* Data(std::size_t at) const { return bytes_.data() + at; }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace colvaro::codec
