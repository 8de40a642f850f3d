// TGA crafted byte by byte: the six image types, the depths, the origins, RLE
// packets across rows, and the hostile files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codecs/tga_decode.h"

namespace colvaro {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

struct TgaLayout {
  int type = 2;
  int width = 2, height = 2;
  int bits = 24;
  int descriptor = 0;
  std::string id;
  int mapFirst = 0, mapLength = 0, mapBits = 0;
  std::string map;  // colour map entries as stored
  std::string data;
};

std::string MakeTga(const TgaLayout& s) {
  std::string h;
  h += static_cast<char>(s.id.size());
  h += static_cast<char>(s.mapLength > 0 ? 1 : 0);
  h += static_cast<char>(s.type);
  const auto put16 = [&](int v) {
    h += static_cast<char>(v & 255);
    h += static_cast<char>((v >> 8) & 255);
  };
  put16(s.mapFirst);
  put16(s.mapLength);
  h += static_cast<char>(s.mapBits);
  put16(0);
  put16(0);
  put16(s.width);
  put16(s.height);
  h += static_cast<char>(s.bits);
  h += static_cast<char>(s.descriptor);
  return h + s.id + s.map + s.data;
}

constexpr int kTop = 0x20, kRight = 0x10;
constexpr Color R = RGBA(255, 0, 0, 255), G = RGBA(0, 255, 0, 255), B = RGBA(0, 0, 255, 255),
                W = RGBA(255, 255, 255, 255);

struct GoodCase {
  const char* name;
  TgaLayout layout;
  int depth;
  std::vector<Color> expected;  // top row first, 2 x 2 unless its layout says otherwise
};

std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  // 24 bits, B G R; file rows from the bottom unless the descriptor says top.
  const std::string bgr = Raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});  // R G / B W in file order
  TgaLayout s;
  s.data = bgr;
  s.id = "an id field to skip";
  cases.push_back({"bottomLeft", s, 24, {B, W, R, G}});
  s.descriptor = kTop;
  cases.push_back({"topLeft", s, 24, {R, G, B, W}});
  s.descriptor = kTop | kRight;
  cases.push_back({"topRight", s, 24, {G, R, W, B}});
  s.descriptor = kRight;
  cases.push_back({"bottomRight", s, 24, {W, B, G, R}});

  TgaLayout a;  // 32 bits with alpha
  a.bits = 32;
  a.descriptor = kTop | 8;
  a.data = Raw({0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 1, 2, 3, 4});
  cases.push_back({"alpha32", a, 32, {R, RGBA(0, 255, 0, 128), RGBA(0, 0, 255, 0), RGBA(3, 2, 1, 4)}});
  a.data = Raw({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 1, 2, 3, 0});  // the fourth byte never used
  cases.push_back({"unusedAlpha32", a, 24, {R, G, B, RGBA(3, 2, 1, 255)}});

  TgaLayout p;  // 15 and 16 bits: x RRRRR GGGGG BBBBB
  p.bits = 15;
  p.descriptor = kTop;
  p.data = Raw({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0x42});
  cases.push_back({"rgb15", p, 24, {R, G, B, RGBA(132, 132, 132, 255)}});
  p.bits = 16;
  p.descriptor = kTop | 1;  // the top bit is alpha
  p.data = Raw({0x00, 0xFC, 0xE0, 0x03, 0x1F, 0x80, 0x10, 0xC2});
  cases.push_back({"argb16", p, 32, {R, RGBA(0, 255, 0, 0), B, RGBA(132, 132, 132, 255)}});

  TgaLayout g;  // grey
  g.type = 3;
  g.bits = 8;
  g.descriptor = kTop;
  g.data = Raw({0, 100, 200, 255});
  cases.push_back({"grey8", g, 24, {RGBA(0, 0, 0, 255), RGBA(100, 100, 100, 255), RGBA(200, 200, 200, 255), W}});

  TgaLayout m;  // colour-mapped, the map starting at index 10
  m.type = 1;
  m.bits = 8;
  m.descriptor = kTop;
  m.mapFirst = 10;
  m.mapLength = 3;
  m.mapBits = 24;
  m.map = Raw({0, 0, 255, 0, 255, 0, 255, 0, 0});
  m.data = Raw({10, 11, 12, 10});
  cases.push_back({"mapped", m, 24, {R, G, B, R}});

  // RLE: packets that cross from one row to the next.
  TgaLayout r = m;
  r.type = 9;
  r.width = 3;
  r.data = Raw({0x83, 11, 0x01, 12, 10});  // a run of 4 x G, then raw B R
  cases.push_back({"mappedRle", r, 24, {G, G, G, G, B, R}});
  TgaLayout t;
  t.type = 10;
  t.width = 3;
  t.descriptor = kTop;
  t.data = Raw({0x02, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0x82, 255, 255, 255});  // raw R G B, run of 3 x W
  cases.push_back({"trueRle", t, 24, {R, G, B, W, W, W}});
  TgaLayout q;
  q.type = 11;
  q.bits = 8;
  q.data = Raw({0x81, 9, 0x01, 50, 60});  // bottom row first
  cases.push_back(
      {"greyRle", q, 24, {RGBA(50, 50, 50, 255), RGBA(60, 60, 60, 255), RGBA(9, 9, 9, 255), RGBA(9, 9, 9, 255)}});
  return cases;
}

TEST(TgaDecodeTest, TypesDepthsAndOrigins) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    Image out;
    const DecodeResult res = DecodeTga(Bytes(MakeTga(c.layout)), out);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(out.width, c.layout.width);
    EXPECT_EQ(out.height, c.layout.height);
    EXPECT_EQ(out.depth, c.depth);
    EXPECT_EQ(out.pixels, c.expected);
  }
}

TEST(TgaHostileTest, TruncatedAtAnyLengthIsRefused) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    const std::string file = MakeTga(c.layout);
    for (std::size_t n = 0; n < file.size(); ++n) {
      Image out;
      EXPECT_FALSE(DecodeTga(Bytes(file.substr(0, n)), out).ok) << "length " << n;
    }
  }
}

TEST(TgaHostileTest, BadHeadersIndicesAndRunsAreRefused) {
  const auto mapped = [] {
    TgaLayout m;
    m.type = 1;
    m.bits = 8;
    m.mapFirst = 10;
    m.mapLength = 3;
    m.mapBits = 24;
    m.map = Raw({0, 0, 255, 0, 255, 0, 255, 0, 0});
    m.data = Raw({10, 11, 12, 10});
    return m;
  };
  std::vector<std::pair<const char*, TgaLayout>> cases;
  TgaLayout s = mapped();
  s.data = Raw({10, 11, 13, 10});
  cases.push_back({"indexPastMap", s});
  s.data = Raw({9, 11, 12, 10});
  cases.push_back({"indexBeforeMap", s});
  s = mapped();
  s.type = 9;
  s.data = Raw({0x84, 10});  // a run of 5 in a 4-pixel picture
  cases.push_back({"runPastEnd", s});
  s.data = Raw({0x05, 10, 10, 10, 10, 10, 10});
  cases.push_back({"rawPacketPastEnd", s});
  s = mapped();
  s.width = 0;
  cases.push_back({"zeroWidth", s});
  s = mapped();
  s.width = s.height = 0xFFFF;  // past the side limit
  cases.push_back({"hugeSize", s});
  s = mapped();
  s.width = s.height = kMaxImageSide;  // allowed size, 4 bytes of data
  cases.push_back({"sizeWithoutData", s});
  s.type = 9;
  cases.push_back({"rleSizeWithoutData", s});
  s = mapped();
  s.mapLength = 300;  // the map runs past the end of the file
  cases.push_back({"mapPastEnd", s});
  s = mapped();
  s.type = 4;
  cases.push_back({"badType", s});
  s = mapped();
  s.type = 2;
  s.bits = 12;
  cases.push_back({"badDepth", s});
  s = mapped();
  s.mapBits = 7;
  cases.push_back({"badMapDepth", s});

  for (const auto& [name, layout] : cases) {
    Image out;
    const DecodeResult r = DecodeTga(Bytes(MakeTga(layout)), out);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_TRUE(out.pixels.empty()) << name;
  }
}

}  // namespace
}  // namespace colvaro
