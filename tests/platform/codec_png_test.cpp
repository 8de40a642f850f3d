// PNG: every colour type and bit depth read through libpng, the writer's exact
// file layout, and broken files refused.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/codecs/png_codec.h"
#include "platform/codecs/png_reference.h"

namespace colvaro {
namespace {

// The span only views the string. A temporary such as Bytes(file.substr(0, n)) lasts until the end
// of the full expression, long enough for a decode call but not for a span kept in a variable.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// --- A PNG writer for fixtures, straight on libpng (an error aborts the test).

struct PngLayout {
  // The odd width leaves rows of small samples ending inside a byte: 7 samples of 4 bits are 28
  // bits, so the fourth byte is half padding. In all there are 35 pixels.
  int width = 7, height = 5;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;       // tRNS of a palette picture
  std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
  std::vector<std::vector<png_byte>> rows;  // packed as the file stores them
};

// The io pointer is the address of the string given to png_set_write_fn in WritePng, so each block
// libpng emits lands at its end.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// There is nothing to flush in a string, but a function has to be given: without one libpng falls
// back to its stdio flush, which would take the string for a FILE.
void NoFlush(png_structp) {}

std::string WritePng(const PngLayout& layout) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and the transparency have to be set before png_write_info, which writes the chunks
  // that stand ahead of the image data.
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (!layout.paletteAlpha.empty()) {
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  }
  if (layout.transparent) {
    png_color_16 t = *layout.transparent;
    png_set_tRNS(png, info, nullptr, 0, &t);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& r : layout.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  // png_write_image runs the Adam7 passes itself, so interlaced and plain layouts both hand over
  // the same full rows.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Packs samples (one per channel, already at the file's bit depth) into a row.
std::vector<png_byte> PackRow(const std::vector<unsigned>& samples, int bitDepth) {
  std::vector<png_byte> row;
  // PNG stores 16-bit samples with the high byte first.
  if (bitDepth == 16) {
    for (unsigned s : samples) {
      row.push_back(static_cast<png_byte>(s >> 8));
      row.push_back(static_cast<png_byte>(s));
    }
  } else if (bitDepth == 8) {
    for (unsigned s : samples) row.push_back(static_cast<png_byte>(s));
  } else {
    // The size is rounded up to whole bytes, (7 * 4 + 7) / 8 = 4 for seven 4-bit samples. The zero
    // fill matters because the samples are then OR-ed in.
    row.assign((samples.size() * bitDepth + 7) / 8, 0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::size_t bit = i * bitDepth;
      // The first sample of a byte takes its highest bits. At 2 bits, sample 1 starts at bit 2 and
      // is shifted by 8 - 2 - 2 = 4, and sample 4 opens the second byte with a shift of 6. A
      // sample too large for the depth would spill into its neighbour.
      row[bit / 8] |= static_cast<png_byte>(samples[i] << (8 - bitDepth - bit % 8));
    }
  }
  return row;
}

// Sample values: v8 of pixel i in channel c, spread over 0..255.
unsigned V8(int i, int c) { return (i * (37 + 22 * c) + 11 * c) % 256; }

// One kind of PNG to build. `trns` asks for a tRNS chunk: alphas for the first palette entries, or
// one transparent colour for grey and RGB. The name also becomes the test's suffix, so it has to
// be unique and made of letters and digits.
struct Variant {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced = false;
  bool trns = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes, so it has to stay in the namespace of Variant.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// Builds the fixture and the picture it should decode to.
void BuildVariant(const Variant& v, PngLayout& layout, Image& expected) {
  layout.colorType = v.colorType;
  layout.bitDepth = v.bitDepth;
  layout.interlaced = v.interlaced;
  const int w = layout.width, h = layout.height;
  // Either an alpha channel in the file or a tRNS chunk makes the decoder report depth 32. Without
  // both, the picture is expected at depth 24 and opaque.
  const bool alpha = (v.colorType & PNG_COLOR_MASK_ALPHA) || v.trns;
  expected.width = w;
  expected.height = h;
  expected.depth = alpha ? 32 : 24;
  expected.pixels.assign(w * h, 0);
  const unsigned maxSample = (1u << v.bitDepth) - 1;
  // Multiplying by 257 repeats the byte: 0x6F becomes 0x6F6F. Cutting off the low byte and scaling
  // by 255 / 65535 therefore both give 0x6F back.
  const unsigned scale16 = v.bitDepth == 16 ? 257 : 1;  // 16-bit samples are v8 * 257: exact in 8 bits

  if (v.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The palette sizes are 2, 4, 16 and 40 for depths 1, 2, 4 and 8. Up to 40 entries the blue
    // value 255 - k * 6 stays positive (21 at k = 39), while red and green wrap around as bytes.
    const int entries = std::min(1 << v.bitDepth, 40);
    for (int k = 0; k < entries; ++k) {
      layout.palette.push_back(
          {static_cast<png_byte>(k * 40), static_cast<png_byte>(k * 90 + 7), static_cast<png_byte>(255 - k * 6)});
    }
    // The list is shorter than the palette on purpose: entries past its end count as opaque, which
    // the expected picture follows by using 255 for them.
    if (v.trns) layout.paletteAlpha = {0, 128, 77};
  }
  if (v.trns && v.colorType == PNG_COLOR_TYPE_GRAY) {
    png_color_16 t{};
    // The transparent grey is that of pixel 3, V8(3, 0) = 111, stored as 111 * 257 = 28527 at 16
    // bits. Channel 0 steps by the odd number 37 modulo 256, so none of the other 34 pixels shares
    // the value and exactly one turns clear.
    t.gray = static_cast<png_uint_16>(V8(3, 0) % (maxSample + 1) * scale16);
    layout.transparent = t;
  }
  if (v.trns && v.colorType == PNG_COLOR_TYPE_RGB) {
    png_color_16 t{};
    // The key is the colour of pixel 3, (111, 188, 9). All three channels must match for a pixel
    // to be clear.
    t.red = static_cast<png_uint_16>(V8(3, 0) * scale16);
    t.green = static_cast<png_uint_16>(V8(3, 1) * scale16);
    t.blue = static_cast<png_uint_16>(V8(3, 2) * scale16);
    layout.transparent = t;
  }

  for (int y = 0; y < h; ++y) {
    std::vector<unsigned> samples;
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      Color c = 0;
      switch (v.colorType) {
        case PNG_COLOR_TYPE_GRAY: {
          // Small depths keep only the remainder: at 4 bits V8(1, 0) = 37 becomes 5 and is
          // expected as 5 * 255 / 15 = 85. 255 divides evenly by 1, 3 and 15, so the widening
          // involves no rounding.
          const unsigned s = v.bitDepth >= 8 ? V8(i, 0) : V8(i, 0) % (maxSample + 1);
          const unsigned g = v.bitDepth >= 8 ? s : s * 255 / maxSample;
          samples.push_back(s * scale16);
          // The comparison is made on the sample as the file stores it, the same scale as the key.
          const bool clear = layout.transparent && s * scale16 == layout.transparent->gray;
          c = RGBA(g, g, g, clear ? 0 : 255);
          break;
        }
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          samples.push_back(V8(i, 0) * scale16);
          samples.push_back(V8(i, 3) * scale16);
          c = RGBA(V8(i, 0), V8(i, 0), V8(i, 0), V8(i, 3));
          break;
        case PNG_COLOR_TYPE_RGB: {
          for (int ch = 0; ch < 3; ++ch) samples.push_back(V8(i, ch) * scale16);
          const bool clear = layout.transparent && V8(i, 0) == V8(3, 0) && V8(i, 1) == V8(3, 1) && V8(i, 2) == V8(3, 2);
          c = RGBA(V8(i, 0), V8(i, 1), V8(i, 2), clear ? 0 : 255);
          break;
        }
        case PNG_COLOR_TYPE_RGB_ALPHA:
          for (int ch = 0; ch < 4; ++ch) samples.push_back(V8(i, ch) * scale16);
          c = RGBA(V8(i, 0), V8(i, 1), V8(i, 2), V8(i, 3));
          break;
        case PNG_COLOR_TYPE_PALETTE: {
          // Indices run through the palette in order and start again at its end. With 40 entries
          // the 35 pixels never reach the last five.
          const unsigned k = i % layout.palette.size();
          samples.push_back(k);
          const png_color& p = layout.palette[k];
          const unsigned a = k < layout.paletteAlpha.size() ? layout.paletteAlpha[k] : 255;
          c = RGBA(p.red, p.green, p.blue, a);
          break;
        }
      }
      expected.pixels[i] = alpha ? c : (c | 0xFF000000u);
    }
    layout.rows.push_back(PackRow(samples, v.bitDepth));
  }
}

// Decodes `file` through the streaming decoder, handed over `piece` bytes at
// a time; `handed` counts what the decoder asked for and got.
DecodeResult DecodeStreamed(const std::string& file, Image& out, std::size_t piece = 7,
                            std::uint64_t* handed = nullptr) {
  std::size_t at = 0;
  const PngByteSource source = [&](std::uint8_t* to, std::size_t count) -> std::int64_t {
    // A call gives at most `piece` bytes even when more are asked for, so the decoder has to cope
    // with short reads. Once the file is used up the count is 0, which marks the end.
    const std::size_t n = std::min({count, piece, file.size() - at});
    std::memcpy(to, file.data() + at, n);
    at += n;
    return static_cast<std::int64_t>(n);
  };
  const DecodeResult r = DecodePngStream(source, file.size(), kMaxImageSide, out);
  if (handed) *handed = at;
  return r;
}

class PngVariantTest : public ::testing::TestWithParam<Variant> {};

// The fixture is built together with the picture expected from it, written by libpng, then decoded
// from memory and as a stream. The streamed results are compared with the first decode, which has
// itself been checked against the expected pixels.
TEST_P(PngVariantTest, DecodesToEightBitColour) {
  PngLayout layout;
  Image expected;
  BuildVariant(GetParam(), layout, expected);
  const std::string file = WritePng(layout);
  Image out;
  const DecodeResult r = DecodePng(Bytes(file), out);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.width, expected.width);
  EXPECT_EQ(out.height, expected.height);
  EXPECT_EQ(out.depth, expected.depth);
  // The sizes must agree before the loop indexes both pictures.
  ASSERT_EQ(out.pixels.size(), expected.pixels.size());
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    ASSERT_EQ(out.pixels[i], expected.pixels[i]) << "pixel " << i;
  }
  // Read as it comes, in pieces that fall anywhere in the chunks: the same picture.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
    Image streamed;
    // Pieces of one byte split every length, type and checksum in the file, while 1 << 20 is more
    // than these small files hold and so never cuts a request short.
    const DecodeResult s = DecodeStreamed(file, streamed, piece);
    ASSERT_TRUE(s.ok) << s.error << " in pieces of " << piece;
    EXPECT_EQ(streamed.depth, out.depth);
    EXPECT_EQ(streamed.pixels, out.pixels) << "in pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllColourTypes, PngVariantTest,
    ::testing::Values(Variant{"gray1", PNG_COLOR_TYPE_GRAY, 1}, Variant{"gray2", PNG_COLOR_TYPE_GRAY, 2},
                      Variant{"gray4", PNG_COLOR_TYPE_GRAY, 4}, Variant{"gray8", PNG_COLOR_TYPE_GRAY, 8},
                      Variant{"gray16", PNG_COLOR_TYPE_GRAY, 16},
                      Variant{"gray8trns", PNG_COLOR_TYPE_GRAY, 8, false, true},
                      Variant{"gray16trns", PNG_COLOR_TYPE_GRAY, 16, false, true},
                      Variant{"grayAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                      Variant{"grayAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16}, Variant{"rgb8", PNG_COLOR_TYPE_RGB, 8},
                      Variant{"rgb16", PNG_COLOR_TYPE_RGB, 16}, Variant{"rgb8trns", PNG_COLOR_TYPE_RGB, 8, false, true},
                      Variant{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8}, Variant{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
                      Variant{"palette1", PNG_COLOR_TYPE_PALETTE, 1}, Variant{"palette2", PNG_COLOR_TYPE_PALETTE, 2},
                      Variant{"palette4", PNG_COLOR_TYPE_PALETTE, 4}, Variant{"palette8", PNG_COLOR_TYPE_PALETTE, 8},
                      Variant{"palette8trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
                      Variant{"rgba8interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
                      Variant{"palette4interlaced", PNG_COLOR_TYPE_PALETTE, 4, true}),
    [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// --- The writer -----------------------------------------------------------------

struct Chunk {
  // Length and checksum are not kept, since Chunks has already used and checked them.
  std::string type;
  std::string data;
};

// Each char passes through uint8_t first. Where char is signed, a byte such as 0x89 would
// otherwise be sign-extended and fill the higher bytes with ones.
std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Walks a complete file from the signature on: each chunk is a 4-byte length, a 4-byte type, the
// data and a 4-byte checksum, so the next one starts 12 + length further. EXPECT is used because
// ASSERT works only in functions returning void.
std::vector<Chunk> Chunks(const std::string& file) {
  std::vector<Chunk> chunks;
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length = BigEndian32(file, at);
    Chunk c{file.substr(at + 4, 4), file.substr(at + 8, length)};
    const std::uint32_t crc = BigEndian32(file, at + 8 + length);
    // The checksum covers the type and the data but not the length field, hence the start at + 4
    // and the size length + 4.
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4)) << c.type;
    chunks.push_back(c);
    at += 12 + length;
  }
  // Bytes left after the last whole chunk, or a length running past the end, show up here.
  EXPECT_EQ(at, file.size());
  return chunks;
}

// Smooth ramps, so that filtering the rows pays off. At depth 32 the alpha (x + 3 * y) % 256 also
// passes through 0 in larger pictures at pixels that have a colour, for instance at (76, 60),
// which shows whether colours under full transparency survive.
Image Painted(int w, int h, int depth) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = depth;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.pixels.push_back(RGBA(x * 255 / w, y * 255 / h, (x * y) % 256, depth == 32 ? (x + 3 * y) % 256 : 255));
    }
  }
  return image;
}

TEST(PngWriterTest, WritesOnlyHeaderDataAndEndWithFilteredRgbaRows) {
  const Image image = Painted(13, 9, 32);
  std::string file;
  ASSERT_TRUE(EncodePng(image, file).ok);
  const std::vector<Chunk> chunks = Chunks(file);
  // A picture needs at least the header, one piece of data and the end.
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks.back().type, "IEND");
  std::string idat;
  for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].type, "IDAT");
    // The data of all IDAT chunks is one zlib stream that may be cut anywhere, so it is joined
    // before inflating.
    idat += chunks[i].data;
  }
  const std::string& ihdr = chunks.front().data;
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(BigEndian32(ihdr, 0), 13u);
  EXPECT_EQ(BigEndian32(ihdr, 4), 9u);
  EXPECT_EQ(ihdr[8], 8);   // bits per channel
  EXPECT_EQ(ihdr[9], 6);   // RGBA
  EXPECT_EQ(ihdr[10], 0);  // deflate
  EXPECT_EQ(ihdr[11], 0);  // adaptive filter method
  EXPECT_EQ(ihdr[12], 0);  // not interlaced

  // The zlib header's level field says "maximum compression".
  ASSERT_GE(idat.size(), 2u);
  EXPECT_EQ(std::uint8_t(idat[1]) >> 6, 3);

  // A row is its filter byte and 13 pixels of 4 bytes, 53 in all, so nine rows make 477 bytes. The
  // 16 spare bytes let a slightly longer stream inflate and be caught by the size check.
  const std::size_t stride = 1 + 4 * 13;
  std::vector<Bytef> raw(stride * 9 + 16);
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
  ASSERT_EQ(rawSize, stride * 9);
  // Each row starts with its filter type; a gradient is not left unfiltered.
  std::set<int> filters;
  for (int y = 0; y < 9; ++y) {
    EXPECT_LE(raw[y * stride], 4) << "row " << y;
    filters.insert(raw[y * stride]);
  }
  EXPECT_FALSE(filters.size() == 1 && *filters.begin() == 0);
}

TEST(PngWriterTest, RoundTripsAndWritesColourOnlyImagesOpaque) {
  const Image rgba = Painted(31, 17, 32);
  std::string file;
  ASSERT_TRUE(EncodePng(rgba, file).ok);
  Image back;
  ASSERT_TRUE(DecodePng(Bytes(file), back).ok);
  EXPECT_EQ(back.depth, 32);
  EXPECT_EQ(back.pixels, rgba.pixels);

  Image rgb = Painted(5, 4, 24);
  // Depth 24 means the alpha byte has no meaning, so the writer must not pass this 0 on as
  // transparency.
  rgb.pixels[3] &= 0x00FFFFFFu;  // a colour-only pixel whose spare byte is not 255 still goes out opaque
  ASSERT_TRUE(EncodePng(rgb, file).ok);
  ASSERT_TRUE(DecodePng(Bytes(file), back).ok);
  for (std::size_t i = 0; i < back.pixels.size(); ++i) EXPECT_EQ(back.pixels[i], rgb.pixels[i] | 0xFF000000u);

  Image empty;
  // A picture without pixels has no valid PNG header, so encoding must report failure.
  EXPECT_FALSE(EncodePng(empty, file).ok);
}

// The rows inflated from a file's IDAT chunks by zlib itself, which checks the
// stream's Adler-32.
std::string InflatedRows(const std::string& file, std::size_t rawSize) {
  std::string idat;
  for (const Chunk& c : Chunks(file)) {
    if (c.type == "IDAT") idat += c.data;
  }
  // The spare byte lets a stream one byte too long be seen by its size. Anything longer makes
  // uncompress fail for want of room.
  std::string raw(rawSize + 1, '\0');
  uLongf size = raw.size();
  EXPECT_EQ(
      uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
      Z_OK);
  // Cut to what was really inflated, so that callers can compare sizes as well as contents.
  raw.resize(size);
  return raw;
}

Image Filled(int w, int h, int depth, Color c) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = depth;
  // The product is taken in size_t, so large sides do not overflow int.
  image.pixels.assign(std::size_t(w) * h, c);
  return image;
}

// A fixed linear congruential sequence, the same on every run. The low bits of such a generator
// repeat quickly, so the shift mixes higher bits into them; the result hardly compresses.
Image Noise(int w, int h) {
  Image image = Filled(w, h, 32, 0);
  std::uint32_t seed = 99;
  for (Color& p : image.pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = seed ^ (seed >> 13);
  }
  return image;
}

// The writer that deflates by pieces against libpng's own on one thread: the
// same rows once inflated, whatever the piece size and thread count.
TEST(PngWriterTest, PiecewiseDeflateDecodesAsLibpngsOwn) {
  struct Case {
    const char* name;
    Image image;
  };
  const Case cases[] = {
      {"painted 97x61", Painted(97, 61, 32)},
      {"one row", Painted(300, 1, 32)},
      {"one column", Painted(1, 250, 32)},
      {"transparent", Filled(70, 90, 32, 0)},
      {"noise", Noise(123, 77)},
      {"colour only", Painted(41, 29, 24)},
      {"wide", Painted(16000, 5, 32)},
      {"one pixel", Filled(1, 1, 32, RGBA(1, 2, 3, 4))},
  };
  const struct {
    int rowsPerPiece;
    // One row a piece puts a boundary after every row. 7 and 13 leave a shorter last piece, as 61
    // = 8 * 7 + 5 = 4 * 13 + 9. 64 is more than several of the pictures have rows.
    int threads;
  } splits[] = {{0, 0}, {1, 0}, {7, 4}, {13, 1}, {64, 3}};
  for (const Case& c : cases) {
    std::string reference;
    ASSERT_TRUE(EncodePngReference(c.image, reference).ok) << c.name;
    Image expected;
    ASSERT_TRUE(DecodePng(Bytes(reference), expected).ok) << c.name;
    const std::string expectedRows = InflatedRows(reference, PngRowBytes(c.image));
    // The inflated size must be exactly PngRowBytes, which is also the total the progress counter
    // is held to below.
    ASSERT_EQ(expectedRows.size(), PngRowBytes(c.image)) << c.name;
    for (const auto& split : splits) {
      // A new counter for each run, because it has to end at the byte total of that run alone.
      std::atomic<std::size_t> done{0};
      std::string file;
      ASSERT_TRUE(EncodePng(c.image, file, {split.rowsPerPiece, split.threads, &done}).ok) << c.name;
      const std::string where = std::string(c.name) + ", " + std::to_string(split.rowsPerPiece) + " rows a piece";
      // The signature takes 8 bytes and the IHDR chunk 25: 12 around its 13 bytes of data.
      EXPECT_EQ(file.substr(0, 33), reference.substr(0, 33)) << where << ": the signature and header";
      // The rows still carry their filter bytes here, so this also requires the same filter choice
      // for each row as libpng made, not just the same pixels.
      EXPECT_EQ(InflatedRows(file, PngRowBytes(c.image)), expectedRows) << where;
      Image back;
      ASSERT_TRUE(DecodePng(Bytes(file), back).ok) << where;
      EXPECT_EQ(back.pixels, expected.pixels) << where;
      EXPECT_EQ(back.depth, expected.depth) << where;
      EXPECT_EQ(done.load(), PngRowBytes(c.image)) << where;
    }
  }
}

// --- Broken files ------------------------------------------------------------------

std::string SetChunkCrc(std::string file, std::size_t chunkAt) {
  // `chunkAt` is the offset of the chunk's length field. The checksum is computed over type and
  // data and written high byte first right behind them.
  const std::uint32_t length = BigEndian32(file, chunkAt);
  const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + chunkAt + 4), length + 4);
  for (int k = 0; k < 4; ++k) file[chunkAt + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
  return file;
}

// Width and height stand at offsets 16 and 20: after the signature (8), the chunk's length (4) and
// its type (4). The header's checksum is renewed, so that a decoder refuses the file for its size
// and not for a checksum mismatch.
std::string WithSize(std::string file, std::uint32_t w, std::uint32_t h) {
  for (int k = 0; k < 4; ++k) {
    file[16 + k] = static_cast<char>(w >> (24 - 8 * k));
    file[20 + k] = static_cast<char>(h >> (24 - 8 * k));
  }
  return SetChunkCrc(file, 8);
}

TEST(PngHostileTest, TruncatedAtAnyLengthIsRefused) {
  std::string file;
  ASSERT_TRUE(EncodePng(Painted(24, 20, 32), file).ok);
  // Everything short of the end chunk is needed.
  for (std::size_t n = 0; n + 12 < file.size(); ++n) {
    // The end chunk is 12 bytes, so the longest cut tried also lacks the last byte of the chunk
    // before it. `out` is new for each length, and both decoders must leave it empty.
    Image out;
    EXPECT_FALSE(DecodePng(Bytes(file.substr(0, n)), out).ok) << "length " << n;
    EXPECT_FALSE(DecodeStreamed(file.substr(0, n), out).ok) << "length " << n;
    EXPECT_TRUE(out.pixels.empty());
  }
}

// What begins as a PNG and then is none, however large it claims to be, is
// refused from its first bytes: the decoder asks for no more than one piece
// of the source's 64 KiB, and allocates no picture.
TEST(PngHostileTest, StreamedFileThatIsNoPngPastItsStartIsRefusedFromItsFirstBytes) {
  std::string file;
  ASSERT_TRUE(EncodePng(Painted(24, 20, 32), file).ok);
  const std::string signature = file.substr(0, 8);
  const std::string header = file.substr(0, 33);  // signature and IHDR
  const std::string huge = WithSize(file, 8192, 8192).substr(0, 33);
  // The length 0x10000000 is 256 MiB. It is plausible for an 8192 by 8192 picture and fits within
  // the claimed file size, so the refusal has to come from the data itself.
  const std::string dataHeader = std::string("\x10\0\0\0", 4) + "IDAT";  // 256 MiB of image data follow
  const struct {
    const char* what;
    std::string start;  // then zeros to 511 MiB
    int maxSide;
    // Null where only the refusal matters and not its wording.
    const char* error;
  } cases[] = {
      {"signature, then zeros", signature, kMaxImageSide, nullptr},
      {"a header, then zeros", header, kMaxImageSide, nullptr},
      {"a huge header, then zeros", huge, kMaxImageSide, nullptr},
      {"a huge header, image data of zeros", huge + dataHeader, kMaxImageSide, "corrupt PNG file"},
      {"wider than allowed", huge + dataHeader, 8191, "larger than 8191 pixels a side"},
      {"not a PNG", "GIF89a", kMaxImageSide, "not a PNG file"},
  };
  const std::uint64_t size = std::uint64_t{511} << 20;
  for (const auto& c : cases) {
    std::uint64_t at = 0;
    // Makes the bytes on demand instead of holding 511 MiB. `at` counts all that was handed over,
    // which is what the 64 KiB bound is checked against.
    const PngByteSource zeros = [&](std::uint8_t* to, std::size_t count) -> std::int64_t {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - at));
      for (std::size_t k = 0; k < n; ++k, ++at) to[k] = at < c.start.size() ? std::uint8_t(c.start[at]) : 0;
      return static_cast<std::int64_t>(n);
    };
    Image out;
    const DecodeResult r = DecodePngStream(zeros, size, c.maxSide, out);
    EXPECT_FALSE(r.ok) << c.what;
    if (c.error) {
      EXPECT_EQ(r.error, c.error) << c.what;
    }
    EXPECT_LE(at, std::uint64_t{64} << 10) << c.what;
    EXPECT_TRUE(out.pixels.empty()) << c.what;
  }
  // The source failing is a failure, not an end.
  Image out;
  const PngByteSource broken = [](std::uint8_t*, std::size_t) -> std::int64_t { return -1; };
  // A negative count must give its own message, so that a read error is not reported as a corrupt
  // file.
  EXPECT_EQ(DecodePngStream(broken, 100, kMaxImageSide, out).error, "the data cannot be read");
}

TEST(PngHostileTest, OversizedOrCorruptFilesAreRefused) {
  std::string file;
  ASSERT_TRUE(EncodePng(Painted(24, 20, 32), file).ok);
  Image out;
  EXPECT_FALSE(DecodePng(Bytes(WithSize(file, kMaxImageSide + 1, 20)), out).ok);
  // 0x7FFFFFFF is the largest side the PNG format allows, so this one is refused by the decoder's
  // own limit on sides.
  EXPECT_FALSE(DecodePng(Bytes(WithSize(file, 24, 0x7FFFFFFF)), out).ok);
  // Allowed sides, but far more rows than the file could ever hold.
  EXPECT_FALSE(DecodePng(Bytes(WithSize(file, kMaxImageSide, kMaxImageSide)), out).ok);
  EXPECT_FALSE(DecodePng(Bytes(WithSize(file, 24, 40)), out).ok);  // too little image data

  std::string badCrc = file;
  badCrc[40] ^= 0x55;  // inside the image data
  EXPECT_FALSE(DecodePng(Bytes(badCrc), out).ok);

  // The signature stays valid, so the refusal must come from what follows: the first four bytes
  // read as a chunk length of 0x42424242, over a billion.
  std::string garbage = file.substr(0, 8) + std::string(200, '\x42');
  EXPECT_FALSE(DecodePng(Bytes(garbage), out).ok);
  EXPECT_TRUE(out.pixels.empty());  // a failed decode leaves the output alone
}

// A 1.5 KB file whose text chunk declares 2^31 - 1 bytes: refused from the
// bytes at hand, without the chunk's declared size ever being allocated. The
// check runs in a child whose address space leaves room for the file alone.
TEST(PngHostileTest, ChunkLongerThanTheFileIsRefusedUnallocated) {
  std::string file;
  ASSERT_TRUE(EncodePng(Painted(24, 20, 32), file).ok);
  std::string hostile = file.substr(0, 33);  // signature and header
  // The keyword and its zero byte make a proper start of a text chunk, leaving the declared length
  // as what is wrong. The filler then brings the file to 1500 bytes.
  hostile += std::string("\x7F\xFF\xFF\xFF", 4) + "tEXt" + "Comment" + '\0';
  hostile += std::string(1500 - hostile.size(), 'x');
  Image out;
  EXPECT_EQ(DecodePng(Bytes(hostile), out).error, "corrupt PNG file");
  // A lying length on a later chunk, after good image data, is refused the same way.
  std::string late =
      file.substr(0, file.size() - 12) + std::string("\x7F\xFF\xFF\xFF", 4) + "zTXt" + std::string(64, 'y');
  EXPECT_EQ(DecodePng(Bytes(late), out).error, "corrupt PNG file");
  EXPECT_EQ(DecodeStreamed(hostile, out).error, "corrupt PNG file");
  EXPECT_TRUE(out.pixels.empty());
  // Read as it comes, the picture is whole before the lying chunk, which is never read.
  Image streamed;
  EXPECT_TRUE(DecodeStreamed(late, streamed).ok);

#if !defined(__SANITIZE_ADDRESS__)
  // An address space limit holds for a whole process, so it is set in a child and the test program
  // keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // The first number in statm is the process's total size in pages. Codes 2 and 3 mark a failed
    // setup, apart from 1 for a wrong decode.
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(2);
    std::fclose(statm);
    // The present size plus 256 MiB: ample for ordinary work, but an allocation of the declared
    // 2^31 - 1 bytes cannot succeed.
    const rlim_t room = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    Image inChild;
    ::_exit(DecodePng(Bytes(hostile), inChild).error == "corrupt PNG file" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal, as after a crash, fails the first condition; the raw status is
  // printed to tell the cases apart.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

}  // namespace
}  // namespace colvaro
