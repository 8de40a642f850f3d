// Windows bitmaps: 1, 4 and 8 bits through a palette, 16 and 32 bits through
// channel masks, 24 bits; bottom-up or top-down rows; RLE4 and RLE8. A bitmap
// always decodes to a 24-bit image (its fourth byte or alpha mask is not used).
#include "platform/codecs/bmp_decode.h"

#include <bit>
#include <new>
#include <vector>

#include "platform/codecs/codec_common.h"

namespace colvaro {

namespace {

using codec::ByteReader;
using codec::Fail;

// Parses the headers, masks and palette into a BmpInfo, then lets one of two decoders fill a fresh
// image from it. ReadInfo must succeed first, since the decoders rely on its checks of size,
// format and data offset. Uncompressed data is also measured before the image is prepared, while
// RLE data is checked as it is read. The caller's image is replaced only after the whole decode
// succeeds, and running out of memory becomes an ordinary failure.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kLargestHeaderBytes = 124;

enum Compression : std::uint32_t {
  kBiRgb = 0,
  kBiRle8 = 1,
  kBiRle4 = 2,
  kBiBitfields = 3,
  kBiAlphaBitfields = 6,
};

// One channel's mask: the value is (pixel & mask) >> shift, scaled from 0..max to 0..255.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  // Largest value the field can hold, such as 31 for mask 0x7C00; 0 marks an absent channel, which
  // Extract reads as 0.
  std::uint64_t max = 0;

  static ChannelMask Of(std::uint32_t mask) {
    ChannelMask m;
    m.mask = mask;
    if (mask != 0) {
      // A zero mask must not get here: its trailing-zero count is 32, and shifting a 32-bit value
      // by 32 is undefined.
      m.shift = std::countr_zero(mask);
      m.max = mask >> m.shift;
    }
    return m;
  }
  std::uint32_t Extract(std::uint32_t pixel) const {
    if (max == 0) return 0;
    const std::uint64_t v = (pixel & mask) >> shift;
    // Adding max / 2 rounds to nearest: with max 31, v = 16 gives (4080 + 15) / 31 = 132. The
    // 64-bit product matters for masks wider than 24 bits, where v * 255 can exceed 32 bits.
    return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
  }
};

struct BmpInfo {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = kBiRgb;
  std::size_t dataOffset = 0;
  std::vector<Color> palette;
  ChannelMask red, green, blue;
};

DecodeResult ReadInfo(const ByteReader& in, BmpInfo& info) {
  // The 4 bytes past the file header are the header size, read next to tell the layouts apart.
  if (!in.Has(0, kFileHeaderBytes + 4) || in.U8(0) != 'B' || in.U8(1) != 'M') return Fail("not a BMP file");
  const std::uint32_t headerBytes = in.U32(kFileHeaderBytes);
  const bool core = headerBytes == kCoreHeaderBytes;
  if (!core && (headerBytes < kInfoHeaderBytes || headerBytes > kLargestHeaderBytes)) {
    return Fail("unsupported BMP header");
  }
  // Once this holds, the fixed-offset reads below stay inside the file: the 12-byte header ends at
  // byte 26, the 40-byte one at byte 54.
  if (!in.Has(kFileHeaderBytes, headerBytes)) return Fail("truncated BMP header");

  std::int64_t width = 0, height = 0;
  std::uint32_t colorsUsed = 0;
  // The 12-byte header has unsigned 16-bit sizes and no compression field, so its rows are always
  // bottom-up and compression keeps its kBiRgb default.
  if (core) {
    width = in.U16(18);
    height = in.U16(20);
    info.bitsPerPixel = in.U16(24);
  } else {
    width = in.I32(18);
    height = in.I32(22);
    info.bitsPerPixel = in.U16(28);
    info.compression = in.U32(30);
    colorsUsed = in.U32(46);
  }
  if (width <= 0 || height == 0) return Fail("bad BMP size");
  info.topDown = height < 0;
  if (height < 0) height = -height;  // 64-bit: the most negative 32-bit height negates safely
  // The limit is tested on the 64-bit values, before they are narrowed: a height of -2^31 has
  // become 2^31 here, which int cannot hold.
  if (!codec::DecodedSizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    return Fail("picture too large");
  }
  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height);

  const int bpp = info.bitsPerPixel;
  const std::uint32_t c = info.compression;
  const bool masked = c == kBiBitfields || c == kBiAlphaBitfields;
  const bool valid = (c == kBiRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
                     (c == kBiRle8 && bpp == 8) || (c == kBiRle4 && bpp == 4) || (masked && (bpp == 16 || bpp == 32));
  if (!valid || (core && (bpp == 16 || bpp == 32))) return Fail("unsupported BMP format");

  // Channel masks: inside the larger headers, or just after the 40-byte one.
  std::size_t afterHeader = kFileHeaderBytes + headerBytes;
  if (masked) {
    // Both layouts put the masks at byte 54. After a 40-byte header they lie outside the range
    // already checked and need their own test; otherwise the header must be at least 52 bytes long
    // to contain them.
    std::size_t at = kFileHeaderBytes + kInfoHeaderBytes;
    if (headerBytes == kInfoHeaderBytes) {
      afterHeader += c == kBiAlphaBitfields ? 16 : 12;
      if (!in.Has(at, 12)) return Fail("truncated BMP masks");
    } else if (headerBytes < kInfoHeaderBytes + 12) {
      return Fail("truncated BMP masks");
    }
    info.red = ChannelMask::Of(in.U32(at));
    info.green = ChannelMask::Of(in.U32(at + 4));
    info.blue = ChannelMask::Of(in.U32(at + 8));
  } else if (bpp == 16) {
    // Without masks a 16-bit pixel is 5-5-5, and its top bit is ignored.
    info.red = ChannelMask::Of(0x7C00);
    info.green = ChannelMask::Of(0x03E0);
    info.blue = ChannelMask::Of(0x001F);
  } else if (bpp == 32) {
    info.red = ChannelMask::Of(0x00FF0000);
    info.green = ChannelMask::Of(0x0000FF00);
    info.blue = ChannelMask::Of(0x000000FF);
  }

  if (bpp <= 8) {
    const std::uint32_t most = 1u << bpp;
    // A stored count of 0 means the full palette, 16 entries at 4 bits. A smaller count is kept as
    // it is, so the decoders must check each index against the palette size.
    std::uint32_t count = colorsUsed == 0 ? most : colorsUsed;
    if (count > most) count = most;  // entries past the largest index are never used
    const std::size_t entryBytes = core ? 3 : 4;
    if (!in.Has(afterHeader, std::uint64_t{count} * entryBytes)) return Fail("truncated BMP palette");
    info.palette.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = afterHeader + i * entryBytes;
      // Entries are stored blue, green, red; the fourth byte, present except with the 12-byte
      // header, is skipped.
      info.palette[i] = RGBA(in.U8(at + 2), in.U8(at + 1), in.U8(at), 255);
    }
  }

  info.dataOffset = in.U32(10);
  if (info.dataOffset < kFileHeaderBytes + headerBytes || info.dataOffset >= in.Size()) {
    return Fail("BMP pixel data offset outside the file");
  }
  return codec::Ok();
}

// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 *
// 4 = 12 bytes.
std::uint64_t RowStride(const BmpInfo& info) { return (std::uint64_t(info.width) * info.bitsPerPixel + 31) / 32 * 4; }

// Uncompressed rows must all be there (the last may lack its padding).
bool DataCanHold(const ByteReader& in, const BmpInfo& info) {
  // Size without padding: 10 pixels of 1 bit need 2 bytes, although the stride is 4.
  const std::uint64_t rowBytes = (std::uint64_t(info.width) * info.bitsPerPixel + 7) / 8;
  return in.Has(info.dataOffset, RowStride(info) * (info.height - 1) + rowBytes);
}

DecodeResult DecodeUncompressed(const ByteReader& in, const BmpInfo& info, Image& image) {
  const int w = info.width, h = info.height, bpp = info.bitsPerPixel;
  const std::uint64_t stride = RowStride(info);
  const std::size_t palette = info.palette.size();

  for (int r = 0; r < h; ++r) {
    const std::size_t at = info.dataOffset + static_cast<std::size_t>(r * stride);
    // The raw pointer is read without further bounds checks, so DataCanHold must have passed for
    // this file.
    const std::uint8_t* src = in.Data(at);
    Color* row = image.Row(info.topDown ? r : h - 1 - r);
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const unsigned mask = (1u << bpp) - 1;
        for (int x = 0; x < w; ++x) {
          // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by
          // 0; at 1 bit x = 0 shifts by 7.
          const int shift = 8 - bpp * (x % perByte + 1);
          const unsigned index = (src[x / perByte] >> shift) & mask;
          if (index >= palette) return Fail("BMP palette index past the palette");
          row[x] = info.palette[index];
        }
        break;
      }
      case 16:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t px = src[2 * x] | (src[2 * x + 1] << 8);
          row[x] = RGBA(info.red.Extract(px), info.green.Extract(px), info.blue.Extract(px), 255);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) row[x] = RGBA(src[3 * x + 2], src[3 * x + 1], src[3 * x], 255);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const std::uint32_t px = in.U32(at + 4 * static_cast<std::size_t>(x));
          row[x] = RGBA(info.red.Extract(px), info.green.Extract(px), info.blue.Extract(px), 255);
        }
        break;
    }
  }
  return codec::Ok();
}

// RLE8 and RLE4: runs of one index (two alternating indices in RLE4), escapes
// for end of line, end of bitmap, a jump (delta), and literal runs padded to an
// even byte count. Rows count from the bottom (from the top in the rare
// top-down RLE file); pixels a jump skips stay black.
DecodeResult DecodeRle(const ByteReader& in, const BmpInfo& info, Image& image) {
  const bool rle4 = info.compression == kBiRle4;
  const int w = info.width, h = info.height;
  const std::size_t palette = info.palette.size();
  std::size_t p = info.dataOffset;
  const std::size_t end = in.Size();
  // The write position, with r counted in file order. Either may stand just past its edge (x == w,
  // r == h) as long as nothing is drawn there.
  int x = 0, r = 0;

  // Draws `count` pixels from the current position and advances x. A run never wraps to the next
  // row: it fails if it is longer than the space left. A failure may leave part of the run
  // written, which is harmless because the caller drops the image.
  const auto put = [&](int count, auto indexOf) -> bool {
    if (r >= h || count > w - x) return false;
    Color* row = image.Row(info.topDown ? r : h - 1 - r);
    for (int i = 0; i < count; ++i) {
      const unsigned index = indexOf(i);
      if (index >= palette) return false;
      row[x++] = info.palette[index];
    }
    return true;
  };

  for (;;) {
    if (p + 2 > end) {
      // Data that stops once every row is closed is complete without its end mark.
      if (r >= h) return codec::Ok();
      return Fail("truncated BMP RLE data");
    }
    const int count = in.U8(p);
    const std::uint8_t value = in.U8(p + 1);
    p += 2;
    if (count > 0) {
      const bool ok = put(count, [&](int i) -> unsigned {
        if (!rle4) return value;
        // The high half comes first: a count of 3 with value 0x3A draws indices 3, 10, 3.
        return (i % 2 == 0) ? (value >> 4) : (value & 15u);
      });
      if (!ok) return Fail("BMP RLE run past the row or bad palette index");
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++r;
        break;
      case 1:  // end of bitmap
        return codec::Ok();
      case 2: {  // delta
        if (p + 2 > end) return Fail("truncated BMP RLE data");
        const int dx = in.U8(p), dy = in.U8(p + 1);
        p += 2;
        x += dx;
        r += dy;
        // Landing exactly on w or h is accepted, since an end mark may follow; drawing from there
        // is refused by put.
        if (x > w || r > h) return Fail("BMP RLE jump past the picture");
        break;
      }
      default: {  // literal run of `value` pixels
        const int n = value;
        std::size_t bytes = rle4 ? (n + 1) / 2 : n;
        // Five RLE4 pixels take 3 bytes and are padded to 4. The padding must be present and is
        // skipped too, or the next pair would be read one byte off.
        const std::size_t padded = bytes + (bytes & 1);
        if (!in.Has(p, padded)) return Fail("truncated BMP RLE data");
        const std::uint8_t* src = in.Data(p);
        const bool ok = put(n, [&](int i) -> unsigned {
          if (!rle4) return src[i];
          return (i % 2 == 0) ? (src[i / 2] >> 4) : (src[i / 2] & 15u);
        });
        if (!ok) return Fail("BMP RLE run past the row or bad palette index");
        p += padded;
        break;
      }
    }
  }
}

DecodeResult DecodeBmpUnguarded(std::span<const std::uint8_t> bytes, Image& out) {
  const ByteReader in(bytes);
  BmpInfo info;
  if (DecodeResult r = ReadInfo(in, info); !r.ok) return r;
  const bool rle = info.compression == kBiRle8 || info.compression == kBiRle4;
  if (!rle && !DataCanHold(in, info)) return Fail("truncated BMP pixel data");
  Image image;
  codec::PrepareImage(image, info.width, info.height, 24);
  // Both decoders write to the local image, so a failure halfway leaves `out` as it was.
  if (DecodeResult r = rle ? DecodeRle(in, info, image) : DecodeUncompressed(in, info, image); !r.ok) return r;
  out = std::move(image);
  return codec::Ok();
}

}  // namespace

// Only allocation failure is turned into a result; any other exception would pass through to the
// caller.
DecodeResult DecodeBmp(std::span<const std::uint8_t> bytes, Image& out) {
  try {
    return DecodeBmpUnguarded(bytes, out);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace colvaro
