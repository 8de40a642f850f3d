// JPEG: grey, colour, CMYK and progressive files read through libjpeg; the
// writer's components and quality tables; broken files refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/codecs/jpeg_codec.h"

namespace colvaro {
namespace {

// Paints pictures of flat squares, compresses them in memory with libjpeg and checks that
// DecodeJpeg returns the same colours within a tolerance. The encoder is checked the other way
// round: its output is cut into marker segments, and its quantisation table is compared with one
// computed here. The last tests damage valid files byte by byte or give them extreme scan scripts,
// and expect a refusal. Bytes only views the string it is given, so a temporary passed through it
// lives just until the end of the full expression, which covers the decode call.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// --- Fixtures written straight with libjpeg (its default error handler ends
// the test program, which only happens if the fixture itself is wrong).

struct JpegLayout {
  int width = 32, height = 16;
  int components = 3;
  J_COLOR_SPACE space = JCS_RGB;
  int quality = 95;
  bool progressive = false;
  // When filled, this replaces whatever script the progressive flag set up, and scans that cover
  // only part of the coefficients make the file progressive by themselves.
  std::vector<jpeg_scan_info> scans;  // a custom scan script
  std::vector<std::uint8_t> samples;  // width * height * components
};

std::string WriteJpeg(const JpegLayout& layout) {
  // The samples must hold width * height * components bytes, since rows are read straight out of
  // that vector.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // Starting from null makes libjpeg allocate and grow the buffer itself; it then belongs to this
  // function, which frees it below.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = layout.width;
  cinfo.image_height = layout.height;
  cinfo.input_components = layout.components;
  cinfo.in_color_space = layout.space;
  // The defaults depend on the input colour space, so that is set first; quality, progression and
  // scans come after, or the defaults would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, layout.quality, TRUE);
  if (layout.progressive) jpeg_simple_progression(&cinfo);
  if (!layout.scans.empty()) {
    // libjpeg keeps only this pointer, so the layout's vector must stay unchanged until
    // compression has finished.
    cinfo.scan_info = layout.scans.data();
    cinfo.num_scans = static_cast<int>(layout.scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&layout.samples[cinfo.next_scanline * layout.width * layout.components]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the last bytes and stores the final address and size in buffer and size, so
  // neither can be used earlier.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Flat 8 x 8 squares in a few colours: JPEG keeps them within a few levels.
std::vector<std::uint8_t> Squares(int w, int h, int components, const std::vector<std::vector<int>>& colors) {
  std::vector<std::uint8_t> s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The squares coincide with JPEG's 8 x 8 blocks, so a full-resolution block is one flat
      // colour. Pixel (9, 8) gives 1 + 1 = 2, the third colour, or the first again when there are
      // only two.
      const auto& c = colors[((x / 8) + (y / 8)) % colors.size()];
      for (int k = 0; k < components; ++k) s.push_back(static_cast<std::uint8_t>(c[k]));
    }
  }
  return s;
}

int MaxDifference(Color a, Color b) {
  int d = 0;
  // Stopping before bit 24 leaves the top byte, alpha, out of the comparison.
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
  return d;
}

// The centre of each square against the colour it was given.
void ExpectSquares(const Image& out, const std::vector<Color>& colors, int tolerance) {
  // Starting at 4 and stepping by 8 hits the middle of each square, away from the edges where
  // neighbouring colours bleed into each other.
  for (int y = 4; y < out.height; y += 8) {
    for (int x = 4; x < out.width; x += 8) {
      // This repeats the index formula of Squares, so the colours must come in the same order and
      // number as those painted.
      const Color want = colors[((x / 8) + (y / 8)) % colors.size()];
      EXPECT_LE(MaxDifference(out.At(x, y), want), tolerance) << x << "," << y;
      EXPECT_EQ(Alpha(out.At(x, y)), 255u);
    }
  }
}

TEST(JpegDecodeTest, ColourGreyCmykAndProgressiveFiles) {
  const std::vector<std::vector<int>> rgb = {{200, 30, 40}, {20, 180, 60}, {250, 250, 250}, {10, 20, 200}};
  const std::vector<Color> rgbColors = {RGB(200, 30, 40), RGB(20, 180, 60), RGB(250, 250, 250), RGB(10, 20, 200)};
  for (bool progressive : {false, true}) {
    JpegLayout layout;
    layout.progressive = progressive;
    layout.samples = Squares(layout.width, layout.height, 3, rgb);
    Image out;
    const DecodeResult r = DecodeJpeg(Bytes(WriteJpeg(layout)), out);
    ASSERT_TRUE(r.ok) << r.error;
    // ExpectSquares loops over the decoded size, so a wrong size would pass unseen without these
    // two checks.
    EXPECT_EQ(out.width, 32);
    EXPECT_EQ(out.height, 16);
    EXPECT_EQ(out.depth, 24);
    ExpectSquares(out, rgbColors, 12);
  }

  JpegLayout grey;
  grey.components = 1;
  grey.space = JCS_GRAYSCALE;
  grey.samples = Squares(grey.width, grey.height, 1, {{30}, {220}, {128}});
  Image out;
  ASSERT_TRUE(DecodeJpeg(Bytes(WriteJpeg(grey)), out).ok);
  EXPECT_EQ(out.depth, 24);
  // Grey goes through no colour conversion or chroma reduction, hence a tighter tolerance than for
  // colour.
  ExpectSquares(out, {RGB(30, 30, 30), RGB(220, 220, 220), RGB(128, 128, 128)}, 4);

  // CMYK with an Adobe marker stores inverted ink (0 = full ink), as image editors write it.
  JpegLayout cmyk;
  cmyk.components = 4;
  cmyk.space = JCS_CMYK;
  cmyk.samples = Squares(cmyk.width, cmyk.height, 4,
                         {{255, 255, 255, 255},    // no ink: white
                          {0, 255, 255, 255},      // full cyan
                          {255, 255, 255, 0},      // full black
                          {255, 128, 255, 255}});  // half magenta
  ASSERT_TRUE(DecodeJpeg(Bytes(WriteJpeg(cmyk)), out).ok);
  // The expected channel is stored ink times stored black over 255: the last square's green is 128
  // * 255 / 255 = 128, and black 0 takes the third square to zero.
  ExpectSquares(out, {RGB(255, 255, 255), RGB(0, 255, 255), RGB(0, 0, 0), RGB(255, 128, 255)}, 6);
}

// --- The writer ---------------------------------------------------------------------

// The zigzag position of each natural-order coefficient's table entry, inverted.
constexpr int kZigzagToNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                      12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                      35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                      58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
// Listed row by row, while a file stores its table in zigzag order; FirstTable rearranges the
// file's entries so that the two can be compared.
constexpr int kStandardLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

struct Marker {
  int code;
  std::string data;
};

std::vector<Marker> Markers(const std::string& f) {
  std::vector<Marker> out;
  // The start-of-image marker takes two bytes and has no length field, so the walk begins behind
  // it.
  std::size_t at = 2;
  while (at + 4 <= f.size() && std::uint8_t(f[at]) == 0xFF) {
    const int code = std::uint8_t(f[at + 1]);
    const std::size_t length = (std::uint8_t(f[at + 2]) << 8) | std::uint8_t(f[at + 3]);
    // The length counts its own two bytes but not the marker's. An 8-bit table has length 67: 65
    // bytes of payload, and the next marker 69 bytes on.
    out.push_back({code, f.substr(at + 4, length - 2)});
    if (code == 0xDA) break;  // the entropy-coded data follows
    at += 2 + length;
  }
  return out;
}

// The luminance table libjpeg's quality scaling gives (entries may pass 255:
// no baseline forcing).
std::vector<int> ExpectedLuminance(int quality) {
  quality = std::clamp(quality, 1, 100);
  // Quality 10 gives scale 500, so the entry 16 becomes (8000 + 50) / 100 = 80. Quality 100 gives
  // scale 0, and the clamp lifts each entry to 1. Quality 1 gives 5000 and turns 16 into 800, too
  // big for one byte.
  const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::vector<int> table(64);
  for (int i = 0; i < 64; ++i) table[i] = std::clamp((kStandardLuminance[i] * scale + 50) / 100, 1, 32767);
  return table;
}

std::vector<int> FirstTable(const std::string& file) {
  for (const Marker& m : Markers(file)) {
    if (m.code != 0xDB) continue;
    // The high four bits of the first byte give the entry size: 0 for one byte, otherwise two
    // bytes with the high one first.
    const bool wide = (std::uint8_t(m.data[0]) >> 4) != 0;
    std::vector<int> natural(64);
    for (int k = 0; k < 64; ++k) {
      const int v =
          wide ? (std::uint8_t(m.data[1 + 2 * k]) << 8) | std::uint8_t(m.data[2 + 2 * k]) : std::uint8_t(m.data[1 + k]);
      // The third entry in the file, k = 2, belongs to natural position 8, the start of the second
      // row.
      natural[kZigzagToNatural[k]] = v;
    }
    return natural;
  }
  // With no table in the file the empty result differs from the 64 expected entries, so the
  // comparison fails.
  return {};
}

Image Smooth(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = 32;
  for (int y = 0; y < h; ++y) {
    // Slow gradients lose little in JPEG, and the constant alpha of 77 has no place in the file.
    for (int x = 0; x < w; ++x) image.pixels.push_back(RGBA(x * 255 / w, y * 255 / h, 128 + (x - y) / 4, 77));
  }
  return image;
}

TEST(JpegWriterTest, ThreeComponentsAndTheQualityTables) {
  const Image image = Smooth(64, 48);
  std::string q10, q70, q100, q0;
  ASSERT_TRUE(EncodeJpeg(image, 10, q10).ok);
  ASSERT_TRUE(EncodeJpeg(image, 70, q70).ok);
  ASSERT_TRUE(EncodeJpeg(image, 100, q100).ok);
  ASSERT_TRUE(EncodeJpeg(image, 0, q0).ok);
  EXPECT_GT(q100.size(), q70.size());
  EXPECT_GT(q70.size(), q10.size());

  EXPECT_EQ(FirstTable(q10), ExpectedLuminance(10));
  EXPECT_EQ(FirstTable(q70), ExpectedLuminance(70));
  EXPECT_EQ(FirstTable(q100), ExpectedLuminance(100));
  EXPECT_EQ(FirstTable(q0), ExpectedLuminance(0));  // quality 0 is libjpeg's 1: 16-bit entries

  bool sawFrame = false;
  for (const Marker& m : Markers(q70)) {
    if (m.code == 0xC0 || m.code == 0xC1) {  // baseline or extended sequential frame
      sawFrame = true;
      // The frame payload is precision (1 byte), height (2), width (2), then the component count
      // at offset 5.
      EXPECT_EQ(std::uint8_t(m.data[0]), 8);  // precision
      EXPECT_EQ(std::uint8_t(m.data[5]), 3);  // components
    }
  }
  EXPECT_TRUE(sawFrame);

  Image back;
  ASSERT_TRUE(DecodeJpeg(Bytes(q100), back).ok);
  ASSERT_EQ(back.width, 64);
  int worst = 0;
  for (std::size_t i = 0; i < back.pixels.size(); ++i)
    worst = std::max(worst, MaxDifference(back.pixels[i], image.pixels[i]));
  EXPECT_LE(worst, 6);  // alpha ignored, colour close

  std::string bad;
  // Quality 0 was accepted above, so the accepted range ends at 100; a picture without pixels is
  // refused as well.
  EXPECT_FALSE(EncodeJpeg(image, 101, bad).ok);
  EXPECT_FALSE(EncodeJpeg(Image{}, 50, bad).ok);
}

// --- Broken files -----------------------------------------------------------------------

std::string PlainFile() {
  JpegLayout layout;
  layout.samples = Squares(layout.width, layout.height, 3, {{200, 30, 40}, {20, 180, 60}});
  return WriteJpeg(layout);
}

TEST(JpegHostileTest, TruncatedFilesAreRefused) {
  for (bool progressive : {false, true}) {
    JpegLayout layout;
    layout.progressive = progressive;
    layout.samples = Squares(layout.width, layout.height, 3, {{200, 30, 40}, {20, 180, 60}, {1, 2, 3}});
    const std::string file = WriteJpeg(layout);
    // The longest prefix tried is three bytes short, so some scan data is missing too. libjpeg
    // alone only warns when data runs out and fills in the rest, so the refusal has to come from
    // the decoder around it.
    for (std::size_t n = 0; n + 2 < file.size(); ++n) {  // all but the end marker
      Image out;
      EXPECT_FALSE(DecodeJpeg(Bytes(file.substr(0, n)), out).ok) << "length " << n;
    }
  }
}

TEST(JpegHostileTest, OversizedAndCorruptFilesAreRefused) {
  const std::string file = PlainFile();
  std::size_t frame = file.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  Image out;
  std::string wide = file;
  // From the marker: 2 bytes marker, 2 length, 1 precision, 2 height, then width at 7 and 8. The
  // old width 32 is 0x0020, so changing the high byte gives 20512.
  wide[frame + 7] = static_cast<char>(0x50);  // width 0x5020: past the side limit
  EXPECT_EQ(DecodeJpeg(Bytes(wide), out).error, "picture too large");
  std::string zero = file;
  zero[frame + 7] = 0;
  zero[frame + 8] = 0;
  EXPECT_FALSE(DecodeJpeg(Bytes(zero), out).ok);

  // The four bytes kept end with the first segment's marker, so the filler is read as its length,
  // 0x3737 = 14135, far past the end.
  std::string noise = file.substr(0, 4) + std::string(300, '\x37');
  EXPECT_FALSE(DecodeJpeg(Bytes(noise), out).ok);

  // Stray bytes before a marker make libjpeg warn: once is common and accepted,
  // a file that keeps warning is refused.
  const auto withStrayBytes = [&](int times) {
    // The first segment's length sits at offset 4 and counts itself, so adding it to 4 lands on
    // the next marker.
    const std::size_t afterApp0 = 4 + ((std::uint8_t(file[4]) << 8) | std::uint8_t(file[5]));
    std::string f = file.substr(0, afterApp0);
    // Two stray zeros, then a complete comment segment with one byte of text. The explicit 7 is
    // needed because the literal contains zero bytes.
    for (int i = 0; i < times; ++i) f += std::string("\x00\x00\xFF\xFE\x00\x03x", 7);
    return f + file.substr(afterApp0);
  };
  const DecodeResult once = DecodeJpeg(Bytes(withStrayBytes(1)), out);
  EXPECT_TRUE(once.ok) << once.error;
  // Clears the pixels of the successful decode, so that the emptiness check below speaks for the
  // refused file alone.
  out = Image{};
  EXPECT_FALSE(DecodeJpeg(Bytes(withStrayBytes(50)), out).ok);
  EXPECT_TRUE(out.pixels.empty());
}

TEST(JpegHostileTest, TooManyProgressiveScansAreRefused) {
  // Each AC coefficient of each component in its own scan, refined bit by
  // bit: far more than a thousand valid scans.
  JpegLayout layout;
  layout.width = layout.height = 8;
  layout.samples = Squares(8, 8, 3, {{100, 50, 25}});
  // The DC values of all three components go first, as progressive JPEG requires before any AC
  // scan of a component.
  layout.scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
  for (int c = 0; c < 3; ++c) {
    for (int k = 1; k < 64; ++k) {
      layout.scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 6});
      // The first scan leaves out the low six bits and each of these adds one. That makes 1 + 3 *
      // 63 * 7 = 1324 scans.
      for (int bit = 6; bit > 0; --bit) layout.scans.push_back({1, {c, 0, 0, 0}, k, k, bit, bit - 1});
    }
  }
  ASSERT_GT(layout.scans.size(), 1000u);
  Image out;
  EXPECT_FALSE(DecodeJpeg(Bytes(WriteJpeg(layout)), out).ok);

  // Cutting the script keeps the DC scan and leaves a valid file whose last component is merely
  // less refined.
  layout.scans.resize(900);  // many, but within the bound
  const DecodeResult r = DecodeJpeg(Bytes(WriteJpeg(layout)), out);
  EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace
}  // namespace colvaro
