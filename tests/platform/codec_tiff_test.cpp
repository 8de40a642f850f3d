// TIFF through libtiff: fixtures written by libtiff itself into a fresh folder,
// read back from memory; broken files refused.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/tiff_decode.h"

namespace colvaro {
namespace {

// The span only points into `s`, so the string has to outlive it. Calls such as
// DecodeTiff(Bytes(Write(...)), out) satisfy this, because the temporary string lives until the
// end of the full expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Each test describes a picture in a TiffLayout, Write lets libtiff encode it to disk and returns
// the file's bytes, and DecodeTiff then reads only those bytes. The folder name holds the process
// id and the test name, so tests running in parallel do not share a fixture.
class TiffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("colvaro_tiff_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run with the same process id may have left behind if it ended before TearDown.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The defaults describe a 3 x 2 RGB picture of 8-bit samples in uncompressed strips, so a case
  // sets only what differs. `data` has no default and must hold exactly `height` equally long
  // rows, because Write derives the row and pixel sizes from its length.
  struct TiffLayout {
    int width = 3, height = 2;
    int samples = 3;
    int bits = 8;
    int photometric = PHOTOMETRIC_RGB;
    int extra = -1;  // EXTRASAMPLE_* of a fourth sample
    int compression = COMPRESSION_NONE;
    int orientation = ORIENTATION_TOPLEFT;
    bool bigEndian = false;
    // A width of 0 selects strips. Otherwise both sides have to be multiples of 16, as TIFF
    // requires of tiles.
    int tileWidth = 0, tileHeight = 0;    // tiles of this size in place of one-row strips
    std::vector<std::uint16_t> colormap;  // red, green, blue tables of 256 entries each
    std::vector<std::uint8_t> data;       // rows as stored
  };

  // Encodes the layout and returns the complete file. Each call overwrites the same fixture.tif,
  // but the result is a copy, so earlier results stay valid.
  std::string Write(const TiffLayout& s) {
    const std::string path = (folder_ / "fixture.tif").string();
    // Silences libtiff's error messages. The handler is global to the process and remains unset
    // after this function returns.
    TIFFSetErrorHandler(nullptr);
    // In libtiff's mode string the second letter chooses the byte order of the file, big-endian
    // for `b` and little-endian for `l`; it has nothing to do with binary mode.
    TIFF* tif = TIFFOpen(path.c_str(), s.bigEndian ? "wb" : "wl");
    EXPECT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, s.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, s.orientation);
    if (s.tileWidth == 0) TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    if (s.extra >= 0) {
      std::uint16_t extra = static_cast<std::uint16_t>(s.extra);
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (!s.colormap.empty()) {
      // libtiff takes three separate pointers here, so the single vector is split at 256 and 512.
      // It must therefore hold 768 values.
      TIFFSetField(tif, TIFFTAG_COLORMAP, s.colormap.data(), s.colormap.data() + 256, s.colormap.data() + 512);
    }
    // For the 3 x 2 RGB picture this is 18 / 2 = 9 bytes, and with 16-bit samples 36 / 2 = 18.
    const std::size_t rowBytes = s.data.size() / s.height;
    if (s.tileWidth > 0) {
      TIFFSetField(tif, TIFFTAG_TILEWIDTH, s.tileWidth);
      TIFFSetField(tif, TIFFTAG_TILELENGTH, s.tileHeight);
      const std::size_t pixelBytes = rowBytes / s.width;
      // libtiff takes whole tiles even at the picture's edge, so the buffer has the full tile
      // size: 32 x 16 pixels of 3 bytes make 1536 bytes.
      std::vector<std::uint8_t> tile(std::size_t(s.tileWidth) * s.tileHeight * pixelBytes);
      // The steps follow the tile grid. A 45 x 21 picture with 32 x 16 tiles gives starts at x = 0
      // and 32 and y = 0 and 16, four tiles in all.
      for (int ty = 0; ty < s.height; ty += s.tileHeight) {
        for (int tx = 0; tx < s.width; tx += s.tileWidth) {
          // The buffer is reused, so it is refilled for each tile; otherwise the padding would
          // hold pixels of the previous tile rather than a recognisable value.
          std::fill(tile.begin(), tile.end(), std::uint8_t{0xA5});  // past the picture's edge
          // The limits clip the last tiles to the picture: with 45 x 21 pixels the right-hand
          // tiles receive 13 columns and the lower ones 5 rows.
          for (int y = ty; y < std::min(s.height, ty + s.tileHeight); ++y) {
            for (int x = tx; x < std::min(s.width, tx + s.tileWidth); ++x) {
              std::copy_n(&s.data[y * rowBytes + x * pixelBytes], pixelBytes,
                          &tile[((y - ty) * s.tileWidth + (x - tx)) * pixelBytes]);
            }
          }
          EXPECT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
        }
      }
    } else {
      for (int y = 0; y < s.height; ++y) {
        // libtiff's parameter is not const, hence the cast. Rows go in from top to bottom, as
        // compressed strips need.
        EXPECT_EQ(TIFFWriteScanline(tif, const_cast<std::uint8_t*>(&s.data[y * rowBytes]), y, 0), 1);
      }
    }
    // Closing flushes the data and writes the directory, so the file can be read back only after
    // this.
    TIFFClose(tif);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path folder_;
};

TEST_F(TiffTest, ColourGreyPaletteSixteenBitAndAlpha) {
  struct Case {
    const char* name;
    TiffLayout layout;
    int depth;
    std::vector<Color> expected;
  };
  // Every case keeps the 3 x 2 size, which the loop at the end relies on. Variants that change
  // only the storage, such as compression or byte order, must give the same pixels as the plain
  // RGB case.
  std::vector<Case> cases;
  TiffLayout rgb;
  rgb.data = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  const std::vector<Color> rgbPixels = {RGBA(255, 0, 0, 255),  RGBA(0, 255, 0, 255),  RGBA(0, 0, 255, 255),
                                        RGBA(10, 20, 30, 255), RGBA(40, 50, 60, 255), RGBA(70, 80, 90, 255)};
  cases.push_back({"rgb", rgb, 24, rgbPixels});
  TiffLayout lzw = rgb;
  lzw.compression = COMPRESSION_LZW;
  cases.push_back({"lzw", lzw, 24, rgbPixels});
  TiffLayout motorola = lzw;  // "MM": big-endian numbers
  motorola.bigEndian = true;
  cases.push_back({"bigEndian", motorola, 24, rgbPixels});
  TiffLayout bottomUp = rgb;
  bottomUp.orientation = ORIENTATION_BOTLEFT;  // stored rows from the bottom
  // The first stored row is the lowest one, so pixels 0 to 2 are expected in the second output
  // row.
  cases.push_back({"bottomLeft",
                   bottomUp,
                   24,
                   {rgbPixels[3], rgbPixels[4], rgbPixels[5], rgbPixels[0], rgbPixels[1], rgbPixels[2]}});

  TiffLayout wide = rgb;  // 16 bits a sample, native byte order: v * 257 is exactly v in 8 bits
  wide.bits = 16;
  wide.data.clear();
  for (std::uint8_t v : rgb.data) {
    // Both bytes of v * 257 equal v, for example 10 * 257 = 0x0A0A, so the order in which they are
    // pushed does not matter on any machine.
    const std::uint16_t w16 = static_cast<std::uint16_t>(v * 257);
    wide.data.push_back(static_cast<std::uint8_t>(w16 & 255));
    wide.data.push_back(static_cast<std::uint8_t>(w16 >> 8));
  }
  cases.push_back({"rgb16", wide, 24, rgbPixels});

  TiffLayout grey;
  grey.samples = 1;
  grey.photometric = PHOTOMETRIC_MINISBLACK;
  grey.data = {0, 50, 100, 150, 200, 255};
  cases.push_back({"grey",
                   grey,
                   24,
                   {RGBA(0, 0, 0, 255), RGBA(50, 50, 50, 255), RGBA(100, 100, 100, 255), RGBA(150, 150, 150, 255),
                    RGBA(200, 200, 200, 255), RGBA(255, 255, 255, 255)}});

  TiffLayout palette;
  palette.samples = 1;
  palette.photometric = PHOTOMETRIC_PALETTE;
  palette.colormap.assign(768, 0);
  palette.colormap[1] = 65535;        // index 1: red
  palette.colormap[256 + 2] = 65535;  // index 2: green
  // Map entries have 16 bits, and 32896 = 128 * 257, so the expected 8-bit blue is exactly 128.
  palette.colormap[512 + 3] = 32896;  // index 3: half blue
  palette.data = {1, 2, 3, 0, 1, 2};
  cases.push_back({"palette",
                   palette,
                   24,
                   {RGBA(255, 0, 0, 255), RGBA(0, 255, 0, 255), RGBA(0, 0, 128, 255), RGBA(0, 0, 0, 255),
                    RGBA(255, 0, 0, 255), RGBA(0, 255, 0, 255)}});

  TiffLayout straight;  // unassociated alpha comes back exactly as stored, half-clear pixels too
  straight.samples = 4;
  straight.extra = EXTRASAMPLE_UNASSALPHA;
  straight.data = {255, 0, 0, 255, 0, 255, 0, 0, 200, 100, 50, 128, 100, 100, 100, 1, 40, 50, 60, 255, 70, 80, 90, 0};
  const std::vector<Color> straightPixels = {RGBA(255, 0, 0, 255),   RGBA(0, 255, 0, 0),    RGBA(200, 100, 50, 128),
                                             RGBA(100, 100, 100, 1), RGBA(40, 50, 60, 255), RGBA(70, 80, 90, 0)};
  cases.push_back({"unassociatedAlpha", straight, 32, straightPixels});
  TiffLayout straightLzw = straight;
  straightLzw.compression = COMPRESSION_LZW;
  cases.push_back({"unassociatedAlphaLzw", straightLzw, 32, straightPixels});

  TiffLayout premultiplied;  // associated alpha is divided out
  premultiplied.samples = 4;
  premultiplied.extra = EXTRASAMPLE_ASSOCALPHA;
  premultiplied.data = {100, 50, 0, 100, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 255, 51, 51, 51, 51, 1, 2, 3, 255};
  // Each colour is multiplied by 255 / alpha and rounded: 50 at alpha 100 gives 127.5, hence 128,
  // and 51 at alpha 51 gives 255. The pixel with alpha 0 has nothing to divide by and is expected
  // as all zeros.
  cases.push_back({"associatedAlpha",
                   premultiplied,
                   32,
                   {RGBA(255, 128, 0, 100), RGBA(0, 0, 0, 0), RGBA(0, 0, 255, 255), RGBA(0, 0, 0, 255),
                    RGBA(255, 255, 255, 51), RGBA(1, 2, 3, 255)}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    const DecodeResult r = DecodeTiff(Bytes(Write(c.layout)), out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.depth, c.depth);
    EXPECT_EQ(out.pixels, c.expected);
  }
}

// Tiles of 32 x 16 over a picture that fills neither tile row nor column: every
// pixel lands once, the tiles' padding nowhere.
TEST_F(TiffTest, TiledRgbAndRgbaAreReadWithTheirOwnAlpha) {
  for (const int samples : {3, 4}) {
    for (const int compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE}) {
      SCOPED_TRACE(testing::Message() << samples << " samples, compression " << compression);
      TiffLayout s;
      s.width = 45;
      s.height = 21;
      s.samples = samples;
      s.extra = samples == 4 ? EXTRASAMPLE_UNASSALPHA : -1;
      s.compression = compression;
      s.tileWidth = 32;
      s.tileHeight = 16;
      std::vector<Color> expected;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          // Red and green identify the column and the row, so a misplaced pixel shows up. Blue
          // reaches 44 * 20 = 880 and wraps at 256. Alpha runs from 1 to 105, so it is never fully
          // clear or opaque and cannot be confused with a default of 255.
          const std::uint8_t r = static_cast<std::uint8_t>(x * 5), g = static_cast<std::uint8_t>(y * 11),
                             b = static_cast<std::uint8_t>(x * y), a = static_cast<std::uint8_t>(1 + x + y * 3);
          s.data.insert(s.data.end(), {r, g, b});
          if (samples == 4) s.data.push_back(a);
          expected.push_back(RGBA(r, g, b, samples == 4 ? a : 255));
        }
      }
      Image out;
      const DecodeResult result = DecodeTiff(Bytes(Write(s)), out);
      ASSERT_TRUE(result.ok) << result.error;
      EXPECT_EQ(out.width, 45);
      EXPECT_EQ(out.height, 21);
      EXPECT_EQ(out.depth, samples == 4 ? 32 : 24);
      EXPECT_EQ(out.pixels, expected);
    }
  }
}

TEST_F(TiffTest, BrokenAndOversizedFilesAreRefused) {
  TiffLayout s;
  s.width = 16;
  s.height = 8;
  s.compression = COMPRESSION_LZW;
  for (int i = 0; i < 16 * 8 * 3; ++i) s.data.push_back(static_cast<std::uint8_t>(i * 7));
  TiffLayout tiled = s;
  // One 16 x 16 tile covers the 16 x 8 picture, so its lower half is padding.
  tiled.tileWidth = 16;
  tiled.tileHeight = 16;
  const std::string file = Write(s);
  Image out;
  for (const std::string& whole : {Write(tiled), file}) {
    // The whole file has to decode first; otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_TRUE(DecodeTiff(Bytes(whole), out).ok);
    // libtiff's directory sits at the end: any cut loses it or the strips or tiles.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      Image cut;
      EXPECT_FALSE(DecodeTiff(Bytes(whole.substr(0, n)), cut).ok) << "length " << n;
    }
  }
  // The first four bytes, byte order and version, stay valid. The directory offset after them
  // becomes 0xEEEEEEEE, far past the 68 bytes of this file.
  std::string garbage = file.substr(0, 4) + std::string(64, '\xEE');
  EXPECT_FALSE(DecodeTiff(Bytes(garbage), out).ok);

  // A valid file that is one pixel too wide. The exact error text shows that it is refused for its
  // size and not for some other reason.
  TiffLayout wide;
  wide.width = kMaxImageSide + 1;
  wide.height = 1;
  wide.samples = 1;
  wide.photometric = PHOTOMETRIC_MINISBLACK;
  wide.data.assign(wide.width, 9);
  Image big;
  EXPECT_EQ(DecodeTiff(Bytes(Write(wide)), big).error, "picture too large");
  EXPECT_TRUE(big.pixels.empty());
}

}  // namespace
}  // namespace colvaro
