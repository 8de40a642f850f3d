// Windows bitmaps crafted byte by byte: every depth, both row orders, masks,
// RLE8 and RLE4, and the hostile files.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/codecs/bmp_decode.h"

namespace colvaro {
namespace {

// A view, not a copy: the string has to outlive it. Passing Bytes(MakeBmp(...)) straight to the
// decoder works because the temporary lives until the end of the full expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Low byte first, as bitmaps store numbers; bits above the sixteenth are dropped.
void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}
// A negative size arrives here as its two's complement, so a height of -2 is written as FE FF FF
// FF.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// Describes one file for MakeBmp, which writes the fields as they stand without checking them, so
// broken headers can be built as easily as good ones. The defaults give an uncompressed 24-bit 2 x
// 2 picture that lacks just its pixels.
struct BmpLayout {
  // 12 selects the short core header; any other value gets the 40-byte fields, padded with zeros
  // when it is larger.
  std::uint32_t headerBytes = 40;
  // A negative height means the rows are stored top-down.
  std::int32_t width = 2, height = 2;
  int bpp = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;  // red, green, blue
  std::vector<Color> palette;
  // 0 stands for the full palette of the depth, such as 2 entries at 1 bit.
  std::uint32_t colorsUsed = 0;
  // Stored bytes as they are, so row padding or run codes must already be included.
  std::string pixels;
  // When unset, the offset is worked out to point just behind the headers, masks and palette.
  std::optional<std::uint32_t> dataOffset;
};

std::string MakeBmp(const BmpLayout& layout) {
  std::string dib;
  Put32(dib, layout.headerBytes);
  // The core header has 16-bit sizes and no room for compression, masks or a colour count, so
  // those fields of the layout are ignored.
  if (layout.headerBytes == 12) {
    Put16(dib, layout.width);
    Put16(dib, layout.height);
    Put16(dib, 1);
    Put16(dib, layout.bpp);
  } else {
    Put32(dib, layout.width);
    Put32(dib, layout.height);
    Put16(dib, 1);
    Put16(dib, layout.bpp);
    Put32(dib, layout.compression);
    Put32(dib, static_cast<std::uint32_t>(layout.pixels.size()));
    Put32(dib, 2835);
    Put32(dib, 2835);
    Put32(dib, layout.colorsUsed);
    Put32(dib, 0);
    for (std::uint32_t m : layout.masks) Put32(dib, m);  // inside a larger header, or just after the 40-byte one
    // Has to come after the masks, which occupy the bytes from 40 on: three masks bring the header
    // to 52 bytes, and zeros fill it up to 108.
    if (layout.headerBytes > 40) dib.resize(layout.headerBytes, '\0');
  }
  // Entries are stored blue, green, red, with a fourth zero byte except after the core header.
  for (Color c : layout.palette) {
    dib += static_cast<char>(Blue(c));
    dib += static_cast<char>(Green(c));
    dib += static_cast<char>(Red(c));
    if (layout.headerBytes != 12) dib += '\0';
  }
  // The file header takes 14 bytes, so a plain 24-bit picture starts at 14 + 40 = 54.
  const std::uint32_t offset = layout.dataOffset.value_or(static_cast<std::uint32_t>(14 + dib.size()));
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(14 + dib.size() + layout.pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  return file + dib + layout.pixels;
}

// Takes ints because a value such as 255 in a braced list of char would be a narrowing conversion
// where char is signed.
std::string Raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// What the run-length cases expect in pixels the data never reaches. It differs from P0, so a
// skipped pixel cannot pass for palette index 0.
constexpr Color kBlack = RGBA(0, 0, 0, 255);
const Color P0 = RGBA(10, 10, 10, 255), P1 = RGBA(255, 0, 0, 255), P2 = RGBA(0, 255, 0, 255), P3 = RGBA(0, 0, 255, 255);

struct GoodCase {
  const char* name;
  BmpLayout layout;
  int width, height;
  std::vector<Color> expected;  // top row first
};

std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  {  // 24 bits, rows bottom-up, each padded to 4 bytes
    BmpLayout s;
    s.pixels = Raw({0, 0, 255, 0, 255, 0, 0, 0,     // bottom row: red, green, padding
                    255, 0, 0, 10, 20, 30, 0, 0});  // top row: blue, (30, 20, 10)
    // The bottom row is stored first, so the expected list starts with the second half of the
    // bytes.
    cases.push_back({"bgr24BottomUp", s, 2, 2, {RGBA(0, 0, 255, 255), RGBA(30, 20, 10, 255), P1, P2}});
    s.height = -2;  // the same bytes read top-down
    cases.push_back({"bgr24TopDown", s, 2, 2, {P1, P2, RGBA(0, 0, 255, 255), RGBA(30, 20, 10, 255)}});
  }
  {  // 1 bit, 9 pixels: a row crosses a byte
    BmpLayout s;
    s.width = 9;
    s.height = 1;
    s.bpp = 1;
    s.palette = {P0, P1};
    // The highest bit is the leftmost pixel. Nine pixels need two bytes, and two more pad the row
    // to four.
    s.pixels = Raw({0b10110001, 0b10000000, 0, 0});
    cases.push_back({"mono", s, 9, 1, {P1, P0, P1, P1, P0, P0, P0, P1, P1}});
  }
  {  // 4 bits, a palette shorter than 16 entries
    BmpLayout s;
    s.width = 3;
    s.height = 2;
    s.bpp = 4;
    s.palette = {P0, P1, P2, P3};
    s.colorsUsed = 4;
    // The high nibble comes first: 0x12, 0x30 is 1, 2, 3 on the bottom row, and the last nibble is
    // filler.
    s.pixels = Raw({0x12, 0x30, 0, 0, 0x33, 0x20, 0, 0});
    cases.push_back({"nibbles", s, 3, 2, {P3, P3, P2, P1, P2, P3}});
  }
  {  // 8 bits with three palette entries
    BmpLayout s;
    s.width = 3;
    s.height = 1;
    s.bpp = 8;
    s.palette = {P0, P1, P2};
    s.colorsUsed = 3;
    s.pixels = Raw({2, 0, 1, 0});
    cases.push_back({"bytes", s, 3, 1, {P2, P0, P1}});
    s.headerBytes = 12;  // the old core header: 3-byte palette entries
    s.colorsUsed = 0;
    s.palette = {P0, P1, P2, P3};
    // With no colour count in the core header, the palette must have all 256 entries, 768 bytes,
    // or the pixels would start in the wrong place.
    s.palette.resize(256, P3);
    cases.push_back({"coreHeader", s, 3, 1, {P2, P0, P1}});
  }
  {  // 16 bits: 5-5-5 by default, 5-6-5 through masks
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 16;
    s.pixels = Raw({0x1F, 0x7C, 0xE0, 0x03});  // 0x7C1F magenta, 0x03E0 green
    cases.push_back({"rgb555", s, 2, 1, {RGBA(255, 0, 255, 255), RGBA(0, 255, 0, 255)}});
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    // Green has six bits here, so 1 of 63 scales to 255 / 63 = 4.05, giving 4.
    s.pixels = Raw({0x1F, 0xF8, 0x20, 0x00});  // 0xF81F magenta, 0x0020 green 1 of 63
    cases.push_back({"rgb565", s, 2, 1, {RGBA(255, 0, 255, 255), RGBA(0, 4, 0, 255)}});
  }
  {  // 32 bits: B, G, R and an unused byte; then odd masks in a version 4 header
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 32;
    // The fourth byte is 0, yet the result is opaque: it must not be taken for alpha.
    s.pixels = Raw({1, 2, 3, 0, 40, 50, 60, 0});
    cases.push_back({"bgrx32", s, 2, 1, {RGBA(3, 2, 1, 255), RGBA(60, 50, 40, 255)}});
    s.headerBytes = 108;
    s.compression = 3;
    // The first pixel reads as 0x00030201, so these masks pick red 2, green 3 and blue 0.
    s.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
    cases.push_back({"masks32", s, 2, 1, {RGBA(2, 3, 0, 255), RGBA(50, 60, 0, 255)}});
  }
  {  // RLE8: a run, end of line, a padded literal run, a jump, end of bitmap
    BmpLayout s;
    s.width = 4;
    s.height = 3;
    s.bpp = 8;
    s.compression = 1;
    s.palette = {P0, P1, P2, P3};
    s.colorsUsed = 4;
    // Three P1 fill the bottom row from the left, then 0, 0 moves up. The literal 2, 3, 1 takes a
    // padding byte to stay even. The jump 0, 2, 0, 1 goes up one row but keeps column 3, where the
    // single P3 lands.
    s.pixels = Raw({3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 2, 0, 1, 1, 3, 0, 1});
    cases.push_back({"rle8", s, 4, 3, {kBlack, kBlack, kBlack, P3, P2, P3, P1, kBlack, P1, P1, P1, kBlack}});
  }
  {  // RLE4: an alternating run, a literal of five nibbles (padded), a run
    BmpLayout s;
    s.width = 5;
    s.height = 2;
    s.bpp = 4;
    s.compression = 2;
    s.palette = {P0, P1, P2, P3};
    s.colorsUsed = 4;
    // The run 5, 0x12 alternates 1, 2, 1, 2, 1. The literal's five nibbles fill three bytes, so a
    // fourth pads it to an even count.
    s.pixels = Raw({5, 0x12, 0, 0, 0, 5, 0x30, 0x21, 0x10, 0, 0, 1});
    cases.push_back({"rle4", s, 5, 2, {P3, P0, P2, P1, P1, P1, P2, P1, P2, P1}});
  }
  return cases;
}

TEST(BmpDecodeTest, EveryDepthAndRowOrder) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    Image out;
    const DecodeResult r = DecodeBmp(Bytes(MakeBmp(c.layout)), out);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    // The depth is 24 whatever the file's own depth was, 32-bit files included.
    EXPECT_EQ(out.depth, 24);
    EXPECT_EQ(out.pixels, c.expected);
  }
}

TEST(BmpHostileTest, TruncatedAtAnyLengthIsRefused) {
  for (const GoodCase& c : GoodCases()) {
    // Files that end with their last pixel or end mark: every byte is needed.
    if (std::string(c.name) != "rle8" && std::string(c.name) != "rle4") continue;
    SCOPED_TRACE(c.name);
    const std::string file = MakeBmp(c.layout);
    for (std::size_t n = 0; n < file.size(); ++n) {
      Image out;
      EXPECT_FALSE(DecodeBmp(Bytes(file.substr(0, n)), out).ok) << "length " << n;
    }
  }
  BmpLayout s;
  s.width = 4;
  s.height = 3;
  // Four pixels of three bytes make rows of 12, which need no padding, so all 36 bytes belong to
  // pixels.
  s.pixels = std::string(36, '\x7F');
  const std::string file = MakeBmp(s);
  Image out;
  ASSERT_TRUE(DecodeBmp(Bytes(file), out).ok);
  for (std::size_t n = 0; n < file.size(); ++n) EXPECT_FALSE(DecodeBmp(Bytes(file.substr(0, n)), out).ok) << n;
}

TEST(BmpHostileTest, BadSizesIndicesRunsAndOffsetsAreRefused) {
  struct Case {
    const char* name;
    BmpLayout layout;
  };
  std::vector<Case> cases;
  // Starts from a valid 4 x 1 picture with four palette entries and applies one change, so a
  // refusal can be traced to that change.
  const auto add = [&](const char* name, auto change) {
    BmpLayout s;
    s.width = 4;
    s.height = 1;
    s.bpp = 8;
    s.palette = {P0, P1, P2, P3};
    s.colorsUsed = 4;
    s.pixels = Raw({0, 1, 2, 3});
    change(s);
    cases.push_back({name, s});
  };
  add("hugeWidth", [](BmpLayout& s) { s.width = 100000; });
  add("hugeBoth", [](BmpLayout& s) { s.width = s.height = kMaxImageSide; });  // allowed size, no data
  add("zeroWidth", [](BmpLayout& s) { s.width = 0; });
  add("negativeWidth", [](BmpLayout& s) { s.width = -4; });
  add("zeroHeight", [](BmpLayout& s) { s.height = 0; });
  // The magnitude of this value does not fit in 32 signed bits, so it cannot simply be negated
  // like other top-down heights.
  add("minimalHeight", [](BmpLayout& s) { s.height = INT32_MIN; });
  // Index 4 is the first one outside a palette of four.
  add("indexPastPalette", [](BmpLayout& s) { s.pixels = Raw({0, 1, 4, 3}); });
  add("offsetPastEnd", [](BmpLayout& s) { s.dataOffset = 5000; });
  // Offset 10 falls inside the 14-byte file header itself.
  add("offsetInHeader", [](BmpLayout& s) { s.dataOffset = 10; });
  add("paletteCutShort", [](BmpLayout& s) {
    s.colorsUsed = 0x80000000u;  // taken as 256, which the file does not hold
  });
  add("badDepth", [](BmpLayout& s) { s.bpp = 7; });
  add("rleOnWrongDepth", [](BmpLayout& s) {
    s.bpp = 24;
    s.compression = 1;
  });
  // MakeBmp really writes all 200 header bytes, so the refusal comes from the size and not from a
  // cut file.
  add("headerTooLarge", [](BmpLayout& s) { s.headerBytes = 200; });
  // These pictures are 4 x 2. The data is captured by reference, which holds because add calls the
  // lambda at once.
  const auto rle8 = [&](const char* name, std::string data) {
    add(name, [&](BmpLayout& s) {
      s.compression = 1;
      s.height = 2;
      s.pixels = data;
    });
  };
  rle8("rleRunPastRow", Raw({5, 1, 0, 1}));
  // Padding and end mark are in order; the only fault is five literal pixels in a row of four.
  rle8("rleLiteralPastRow", Raw({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}));
  rle8("rleIndexPastPalette", Raw({2, 9, 0, 1}));
  rle8("rleJumpPastPicture", Raw({0, 2, 9, 0, 1, 1, 0, 1}));
  // Three line ends leave a picture of two rows before the last run tries to draw.
  rle8("rleRowsPastPicture", Raw({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}));
  // The run fills one row exactly, and then the data stops without an end mark.
  rle8("rleNoEnd", Raw({4, 1}));

  for (const Case& c : cases) {
    Image out;
    const DecodeResult r = DecodeBmp(Bytes(MakeBmp(c.layout)), out);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    // Data that goes wrong after some pixels were drawn must not hand back a partial picture.
    EXPECT_TRUE(out.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace colvaro
