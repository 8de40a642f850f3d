// Truevision TGA: colour-mapped (types 1 and 9), true-colour (2 and 10) and
// grey (3 and 11), plain or run-length encoded, 8, 15, 16, 24 or 32 bits, any
// of the four origins. Pixels with an alpha channel decode to a 32-bit image,
// unless every alpha value is 0 (writers that leave the channel unused).
#include "platform/codecs/tga_decode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/codecs/codec_common.h"

namespace colvaro {

namespace {

using codec::ByteReader;
using codec::Fail;

constexpr std::size_t kHeaderBytes = 18;

// ReadInfo fills this and refuses bad pairs of type and pixel size, so ReadPixel, HasAlphaChannel
// and ReadPixels can branch on the fields without checking them again. The colour map fields are
// set for type 1 only.
struct TgaInfo {
  int type = 0;  // 1, 2 or 3 (the RLE types give rle = true)
  bool rle = false;
  int width = 0, height = 0;
  int pixelBits = 0;
  int alphaBits = 0;
  bool topOrigin = false;
  bool rightOrigin = false;
  std::size_t mapFirst = 0;
  std::vector<Color> colorMap;
  bool mapAlpha = false;
  std::size_t dataOffset = 0;
};

// Repeats the top three bits at the bottom so that both ends of the range map exactly: 0 stays 0,
// 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// A 15/16-bit value as colour; `alpha` takes the top bit as transparency.
Color From16(std::uint32_t v, bool alpha) {
  const std::uint32_t a = alpha ? ((v & 0x8000u) ? 255u : 0u) : 255u;
  return RGBA(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), a);
}

// One stored colour of `bits` bits at `p` (B, G, R, A order).
Color ReadColor(const std::uint8_t* p, int bits, bool alpha16) {
  switch (bits) {
    case 15:
      return From16(p[0] | (p[1] << 8), false);
    case 16:
      return From16(p[0] | (p[1] << 8), alpha16);
    case 24:
      return RGBA(p[2], p[1], p[0], 255);
    default:  // 32
      return RGBA(p[2], p[1], p[0], p[3]);
  }
}

DecodeResult ReadInfo(const ByteReader& in, TgaInfo& info) {
  if (!in.Has(0, kHeaderBytes)) return Fail("truncated TGA header");
  const int idLength = in.U8(0);
  const int mapType = in.U8(1);
  const int imageType = in.U8(2);
  const std::uint32_t mapFirst = in.U16(3);
  const std::uint32_t mapLength = in.U16(5);
  const int mapBits = in.U8(7);
  info.width = in.U16(12);
  info.height = in.U16(14);
  info.pixelBits = in.U8(16);
  const int descriptor = in.U8(17);
  info.alphaBits = descriptor & 15;
  info.rightOrigin = (descriptor & 0x10) != 0;
  info.topOrigin = (descriptor & 0x20) != 0;

  if (mapType > 1) return Fail("not a TGA file");
  // Run-length types sit 8 above their plain ones: 10 becomes type 2 with rle set. Values 4 to 8
  // and those above 11 end up outside 1 to 3 and are refused.
  info.rle = imageType >= 9;
  info.type = info.rle ? imageType - 8 : imageType;
  if (info.type < 1 || info.type > 3) return Fail("not a TGA file");
  const int bits = info.pixelBits;
  switch (info.type) {
    case 1:
      if (mapType != 1 || (bits != 8 && bits != 16)) return Fail("unsupported TGA format");
      if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return Fail("unsupported TGA colour map");
      break;
    case 2:
      if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return Fail("unsupported TGA format");
      break;
    case 3:
      if (bits != 8 && bits != 16) return Fail("unsupported TGA format");
      break;
  }
  if (!codec::DecodedSizeAllowed(info.width, info.height)) {
    return Fail(info.width == 0 || info.height == 0 ? "bad TGA size" : "picture too large");
  }

  std::size_t at = kHeaderBytes + idLength;
  // A true-colour or grey file may carry a map as well; its bytes are counted only so that
  // dataOffset lands behind it. Entries take whole bytes: 256 entries of 15 bits are 256 * 2 = 512
  // bytes.
  const std::size_t mapBytes = mapType == 1 ? std::size_t{mapLength} * ((mapBits + 7) / 8) : 0;
  if (!in.Has(at, mapBytes)) return Fail("truncated TGA colour map");
  if (info.type == 1) {
    info.mapFirst = mapFirst;
    info.mapAlpha = mapBits == 32 || (mapBits == 16 && info.alphaBits == 1);
    info.colorMap.resize(mapLength);
    const std::size_t entry = (mapBits + 7) / 8;
    // A 16-bit entry takes its top bit as alpha even when mapAlpha is false; DecodeTgaUnguarded
    // then makes every pixel opaque, so the bit has no effect.
    for (std::uint32_t i = 0; i < mapLength; ++i) info.colorMap[i] = ReadColor(in.Data(at + i * entry), mapBits, true);
  }
  info.dataOffset = at + mapBytes;
  return codec::Ok();
}

// Decodes one stored pixel; false for a colour-map index outside the map.
bool ReadPixel(const TgaInfo& info, const std::uint8_t* p, Color& out) {
  switch (info.type) {
    case 1: {
      const std::size_t index = info.pixelBits == 8 ? p[0] : (p[0] | (p[1] << 8));
      // The lower bound is tested first because the unsigned subtraction would wrap below
      // mapFirst. With mapFirst 16 and 4 entries, indices 16 to 19 are accepted.
      if (index < info.mapFirst || index - info.mapFirst >= info.colorMap.size()) return false;
      out = info.colorMap[index - info.mapFirst];
      return true;
    }
    case 2:
      out = ReadColor(p, info.pixelBits, info.alphaBits == 1);
      return true;
    default:
      out = info.pixelBits == 8 ? RGBA(p[0], p[0], p[0], 255) : RGBA(p[0], p[0], p[0], p[1]);
      return true;
  }
}

bool HasAlphaChannel(const TgaInfo& info) {
  switch (info.type) {
    case 1:
      return info.mapAlpha;
    case 2:
      return info.pixelBits == 32 || (info.pixelBits == 16 && info.alphaBits == 1);
    default:
      return info.pixelBits == 16;
  }
}

// The pixels in file order, `total` of them.
DecodeResult ReadPixels(const ByteReader& in, const TgaInfo& info, std::vector<Color>& pixels) {
  const std::size_t total = pixels.size();
  const std::size_t bytesPer = (info.pixelBits + 7) / 8;
  std::size_t p = info.dataOffset;
  if (!info.rle) {
    if (!in.Has(p, total * bytesPer)) return Fail("truncated TGA pixel data");
    for (std::size_t i = 0; i < total; ++i, p += bytesPer) {
      if (!ReadPixel(info, in.Data(p), pixels[i])) return Fail("TGA colour index past the colour map");
    }
    return codec::Ok();
  }
  std::size_t i = 0;
  while (i < total) {
    if (!in.Has(p, 1)) return Fail("truncated TGA RLE data");
    const std::uint8_t head = in.U8(p++);
    const std::size_t count = (head & 0x7Fu) + 1;
    // A packet may run over the end of a row but not of the picture. A head of 0x83 is one stored
    // pixel written 4 times, 0x03 is 4 stored pixels. Since i is below total here, the subtraction
    // cannot wrap, and the check keeps the writes below inside pixels.
    if (count > total - i) return Fail("TGA RLE run past the end of the picture");
    if (head & 0x80u) {
      Color c = 0;
      if (!in.Has(p, bytesPer)) return Fail("truncated TGA RLE data");
      if (!ReadPixel(info, in.Data(p), c)) return Fail("TGA colour index past the colour map");
      p += bytesPer;
      for (std::size_t k = 0; k < count; ++k) pixels[i++] = c;
    } else {
      if (!in.Has(p, count * bytesPer)) return Fail("truncated TGA RLE data");
      for (std::size_t k = 0; k < count; ++k, p += bytesPer) {
        if (!ReadPixel(info, in.Data(p), pixels[i++])) return Fail("TGA colour index past the colour map");
      }
    }
  }
  return codec::Ok();
}

// The smallest data that can hold the picture: every pixel stored, or in RLE
// one packet of a head byte and a pixel per 128 pixels.
bool DataCanHold(const ByteReader& in, const TgaInfo& info) {
  const std::uint64_t total = std::uint64_t(info.width) * info.height;
  const std::uint64_t bytesPer = (info.pixelBits + 7) / 8;
  // For 1000 pixels in RLE this is (1000 + 127) / 128 = 8 packets; at 24 bits each takes 4 bytes,
  // so 32 bytes must follow dataOffset.
  const std::uint64_t least = info.rle ? (total + 127) / 128 * (1 + bytesPer) : total * bytesPer;
  return in.Has(info.dataOffset, least);
}

DecodeResult DecodeTgaUnguarded(std::span<const std::uint8_t> bytes, Image& out) {
  const ByteReader in(bytes);
  TgaInfo info;
  if (DecodeResult r = ReadInfo(in, info); !r.ok) return r;
  // Comes before PrepareImage so that a short file claiming a large size is refused before its
  // pixels are allocated. For RLE this is only a lower bound, and ReadPixels still checks each
  // packet.
  if (!DataCanHold(in, info)) return Fail("truncated TGA pixel data");
  const int w = info.width, h = info.height;
  Image image;
  codec::PrepareImage(image, w, h, 32);
  if (DecodeResult r = ReadPixels(in, info, image.pixels); !r.ok) return r;

  // A single non-zero alpha value keeps the whole channel. Otherwise, and for formats without a
  // channel, the depth becomes 24 and every alpha byte 255.
  bool alpha = false;
  if (HasAlphaChannel(info)) {
    for (Color c : image.pixels) alpha = alpha || Alpha(c) != 0;
  }
  if (!alpha) {
    image.depth = 24;
    for (Color& c : image.pixels) c |= 0xFF000000u;
  }
  // File order to top-left origin.
  if (!info.topOrigin) {
    // Rows are swapped in pairs from the outside in. With a height of 5, rows 0 and 4 and rows 1
    // and 3 change places, and row 2 stays.
    for (int r = 0; r < h / 2; ++r) std::swap_ranges(image.Row(r), image.Row(r) + w, image.Row(h - 1 - r));
  }
  if (info.rightOrigin) {
    for (int r = 0; r < h; ++r) std::reverse(image.Row(r), image.Row(r) + w);
  }
  out = std::move(image);
  return codec::Ok();
}

}  // namespace

// Turns a failed allocation into an ordinary error result. The image is handed to `out` only after
// every step has succeeded, so a failure leaves the caller's image as it was.
DecodeResult DecodeTga(std::span<const std::uint8_t> bytes, Image& out) {
  try {
    return DecodeTgaUnguarded(bytes, out);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace colvaro
