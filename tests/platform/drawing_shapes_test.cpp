// Shapes, clipping, the touched rectangle and text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/pixel_font.h"

namespace colvaro {
namespace {

// Every pixel takes c as given, alpha byte included, so a 24-bit image filled with an alpha of 0
// holds 0 there. EXPECT is used because gtest's ASSERT can't stand in a function that returns a
// value.
Image Filled(int w, int h, int depth, Color c) {
  Image image;
  EXPECT_TRUE(MakeImage(image, w, h, depth));
  for (Color& p : image.pixels) p = c;
  return image;
}

// Whole colours are compared, so a pixel with the right red, green and blue but another alpha
// isn't counted.
int CountColor(const Image& image, Color c) {
  int n = 0;
  for (Color p : image.pixels) n += p == c;
  return n;
}

TEST(CircleTest, RadiusTwentyCoversTheMidpointSetOnce) {
  Image image = Filled(100, 100, 32, RGBA(0, 0, 0, 0));
  Drawing d(image);
  d.SetMode(kModeCustom);
  std::map<std::pair<int, int>, int> visits;
  d.SetCustomFilter([&](int x, int y, Color s, Color) {
    // Calls are counted per pixel: the map's size gives the distinct pixels, and a pixel drawn
    // twice shows as a count of 2.
    ++visits[{x, y}];
    return s;
  });
  d.Circle(50, 40, 20, RGBA(1, 1, 1, 255));
  EXPECT_EQ(visits.size(), 1313u);
  for (const auto& [p, n] : visits) {
    EXPECT_EQ(n, 1);
    const int dx = p.first - 50, dy = p.second - 40;
    // A pixel belongs to the circle when dx*dx + dy*dy < r*r + r, here 400 + 20 = 420.
    EXPECT_LT(dx * dx + dy * dy, 420);
  }
  EXPECT_EQ(CountColor(image, RGBA(1, 1, 1, 255)), 1313);
  EXPECT_EQ(d.Touched(), (Rect{30, 20, 41, 41}));
}

TEST(CircleTest, SmallRadiiAndClipping) {
  struct Case {
    int r, pixels;
  };
  // r*r + r: r = 1 -> dx^2+dy^2 < 2: 5 pixels; r = 2 -> < 6: 21; r = 3 -> < 12: 37.
  for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{1, 5}, Case{2, 21}, Case{3, 37}}) {
    Image image = Filled(9, 9, 24, RGBA(0, 0, 0, 255));
    Drawing d(image);
    d.Circle(4, 4, c.r, RGB(255, 255, 255));
    // White is drawn with an alpha of 0 but counted with 255, since drawing on a 24-bit image
    // keeps the stored alpha byte at 255.
    EXPECT_EQ(CountColor(image, RGBA(255, 255, 255, 255)), c.pixels) << c.r;
  }
  // Centred on a corner: the quarter inside is drawn, once each.
  Image image = Filled(30, 30, 32, RGBA(0, 0, 0, 0));
  Drawing d(image);
  d.SetMode(kModeCustom);
  int visits = 0;
  d.SetCustomFilter([&](int x, int y, Color s, Color) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < 30 && y < 30);
    ++visits;
    return s;
  });
  d.Circle(0, 0, 20, RGBA(1, 1, 1, 1));
  int expected = 0;
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x) expected += x * x + y * y < 420;
  EXPECT_EQ(visits, expected);
  EXPECT_EQ(d.Touched(), (Rect{0, 0, 21, 21}));
  d.Circle(-100, 10, 20, RGBA(1, 1, 1, 1));  // wholly outside
  // With this radius r*r is 2^40, more than a 32-bit int holds, and the circle must still be found
  // to lie outside.
  d.Circle(1 << 30, 1 << 30, 1 << 20, RGBA(1, 1, 1, 1));
  EXPECT_EQ(visits, expected);
}

TEST(ClippingTest, BoxAndImagesPartlyAndWhollyOutside) {
  Image image = Filled(10, 10, 32, RGBA(0, 0, 0, 0));
  Drawing d(image);
  d.SetMode(kModeAlphaBlend);
  // Covers x from -5 to 1 and y from -5 to 2, so two columns and three rows lie inside.
  d.Box(-5, -5, 7, 8, RGBA(255, 0, 0, 255));
  EXPECT_EQ(CountColor(image, RGBA(255, 0, 0, 255)), 2 * 3);
  EXPECT_EQ(d.Touched(), (Rect{0, 0, 2, 3}));
  d.Box(10, 0, 5, 5, RGBA(0, 255, 0, 255));
  d.Box(-20, -20, 5, 5, RGBA(0, 255, 0, 255));
  d.Box(3, 3, -2, 4, RGBA(0, 255, 0, 255));
  EXPECT_EQ(CountColor(image, RGBA(0, 255, 0, 255)), 0);
  const Image stamp = Filled(4, 4, 32, RGBA(0, 0, 255, 255));
  d.DrawImage(stamp, 8, -2);
  EXPECT_EQ(CountColor(image, RGBA(0, 0, 255, 255)), 2 * 2);
  // Only the stamp's last column and first row meet the image, in the single pixel (0, 9).
  d.DrawAlphaImage(stamp, -3, 9, 255);
  EXPECT_EQ(CountColor(image, RGBA(0, 0, 255, 255)), 2 * 2 + 1);
  d.DrawAlphaImage(stamp, 50, 50, 255);
  d.DrawImage(stamp, -4, 0);
  EXPECT_EQ(CountColor(image, RGBA(0, 0, 255, 255)), 5);
  // One rectangle bounds everything drawn so far: the red corner, the stamp at the top right and
  // the pixel at the bottom left together span the whole image.
  EXPECT_EQ(d.Touched(), (Rect{0, 0, 10, 10}));
  d.Plot(-1, 0, 0);
  d.Plot(0, 10, 0);
  EXPECT_EQ(image.At(0, 0), RGBA(255, 0, 0, 255));
}

TEST(ClippingTest, UntouchedPassIsEmpty) {
  Image image = Filled(5, 5, 32, 0);
  Drawing d(image);
  d.Box(7, 7, 3, 3, 0);
  d.Line(-3, -3, -5, 1, 0);
  EXPECT_TRUE(d.Touched().Empty());
}

TEST(LineTest, ExtentFormAndBresenham) {
  Image image = Filled(8, 8, 24, RGBA(0, 0, 0, 255));
  Drawing d(image);
  const Color white = RGB(255, 255, 255);
  d.Line(1, 2, 5, 1, white);  // horizontal, (1, 2) to (5, 2)
  // Point reads a 24-bit pixel with an alpha of 0, so drawn pixels equal the RGB white and black
  // ones equal 0.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(d.Point(x, 2), x >= 1 && x <= 5 ? white : 0u) << x;
  d.Line(0, 0, 1, 1, white);  // one pixel
  EXPECT_EQ(d.Point(0, 0), white);
  // Extents count both end pixels, so a negative one ends at start + extent + 1: 7 - 3 + 1 = 5 and
  // 7 - 8 + 1 = 0.
  d.Line(7, 7, -3, -8, white);  // up and left: (7, 7) to (5, 0)
  EXPECT_EQ(d.Point(7, 7), white);
  EXPECT_EQ(d.Point(5, 0), white);
  d.Line(0, 0, 0, 5, white);  // no extent, nothing drawn
  EXPECT_EQ(d.Point(0, 1), 0u);

  // A diagonal from (0, 0) to (6, 3): one pixel per column, Bresenham's rows.
  Image diag = Filled(7, 4, 24, RGBA(0, 0, 0, 255));
  Drawing e(diag);
  e.Line(0, 0, 7, 4, white);
  const int rows[] = {0, 1, 1, 2, 2, 3, 3};  // ties at half steps go to the next row
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 4; ++y) EXPECT_EQ(e.Point(x, y), y == rows[x] ? white : 0u) << x << "," << y;
  }
  EXPECT_EQ(e.Touched(), (Rect{0, 0, 7, 4}));

  // A long line mostly outside is clipped and ends.
  Image small = Filled(4, 4, 32, RGBA(0, 0, 0, 0));
  Drawing f(small);
  f.SetMode(kModeAlphaChannel);
  f.Line(-1000000, 2, 2000000, 1, RGBA(0, 0, 0, 255));
  EXPECT_EQ(CountColor(small, RGBA(0, 0, 0, 255)), 4);
  EXPECT_EQ(f.Touched(), (Rect{0, 2, 4, 1}));
}

// The textbook Bresenham walk, pixel by pixel from one end to the other.
std::vector<std::pair<int, int>> WalkLine(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> pixels;
  // dy is kept negative so that one error term serves every slope: a column step adds dy, a row
  // step adds dx.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    pixels.emplace_back(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    // Doubled once before either step, so both tests see the same error and one pass can move
    // diagonally. From (0, 0) to (6, 3) err starts at 6 - 3 = 3: e2 = 6 passes both tests and
    // leads to (1, 1), then e2 = 12 passes only the first and leads to (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  return pixels;
}

TEST(LineTest, MatchesTheStepByStepWalkAndClips) {
  // Lines from inside and outside a 20 x 16 target, every direction; pixels
  // drawn in custom mode are recorded in order of appearance.
  for (int x0 = -6; x0 < 26; x0 += 5) {
    for (int y0 = -5; y0 < 21; y0 += 4) {
      // Zero is left out of both lists: such an extent draws nothing, while the end point worked
      // out below would still give a line to walk.
      for (int w : {-23, -9, -2, -1, 1, 2, 3, 8, 17, 30}) {
        for (int h : {-19, -7, -1, 1, 2, 5, 12, 25}) {
          Image image = Filled(20, 16, 32, 0);
          Drawing d(image);
          d.SetMode(kModeCustom);
          std::vector<std::pair<int, int>> drawn;
          d.SetCustomFilter([&](int x, int y, Color s, Color) {
            drawn.emplace_back(x, y);
            return s;
          });
          d.Line(x0, y0, w, h, RGBA(1, 1, 1, 1));
          std::vector<std::pair<int, int>> want;
          for (const auto& p : WalkLine(x0, y0, x0 + (w > 0 ? w - 1 : w + 1), y0 + (h > 0 ? h - 1 : h + 1))) {
            // The full line is walked first and cut afterwards, so Line must keep the pixels of
            // the unclipped line and not start a new slope at the edge.
            if (p.first >= 0 && p.second >= 0 && p.first < 20 && p.second < 16) want.push_back(p);
          }
          ASSERT_EQ(drawn, want) << x0 << "," << y0 << " " << w << "x" << h;
        }
      }
    }
  }
  // The widest lines the extent form allows end quickly and draw only their visible part.
  Image image = Filled(8, 8, 32, RGBA(0, 0, 0, 0));
  Drawing d(image);
  d.SetMode(kModeAlphaChannel);
  // Ends at min + max - 1 = -2, left of the image, so this line draws nothing.
  d.Line(std::numeric_limits<int>::min(), 3, std::numeric_limits<int>::max(), 1, RGBA(0, 0, 0, 255));
  // Ends at max + min + 1 = 0 on both axes, so this diagonal reaches (0, 0) and supplies the
  // pixels counted below.
  d.Line(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
         std::numeric_limits<int>::min(), RGBA(0, 0, 0, 255));
  EXPECT_GT(CountColor(image, RGBA(0, 0, 0, 255)), 0);
}

TEST(TextTest, BuiltInFontDrawsWhiteOnTransparent) {
  const Image text = PixelFontText("Hi");
  EXPECT_EQ(text.depth, 32);
  // The widths checked in this test fit 6 columns per character less one: 2 * 6 - 1 = 11 here, 6 *
  // 6 - 1 = 35 for the layer text below.
  EXPECT_EQ(text.width, 11);
  EXPECT_EQ(text.height, 9);
  int lit = 0;
  for (Color c : text.pixels) {
    EXPECT_TRUE(c == RGBA(255, 255, 255, 255) || c == RGBA(255, 255, 255, 0));
    lit += Alpha(c) != 0;
  }
  EXPECT_GT(lit, 10);
  // Different characters draw differently; non-ASCII shows as "?".
  EXPECT_NE(PixelFontText("A").pixels, PixelFontText("B").pixels);
  // An accented letter of two bytes is drawn as one plain e, not as a question mark.
  EXPECT_EQ(PixelFontText("Opacit\xC3\xA9").pixels, PixelFontText("Opacite").pixels);
  EXPECT_EQ(PixelFontText("\xE2\x82\xAC\t").pixels, PixelFontText("??").pixels);  // euro sign, tab
  EXPECT_EQ(PixelFontText("a\xC3").pixels, PixelFontText("a?").pixels);           // cut short
  EXPECT_EQ(PixelFontText("\xA9x").pixels, PixelFontText("?x").pixels);           // stray continuation
  EXPECT_EQ(PixelFontText("").width, 1);

  Image layer = Filled(40, 12, 32, RGBA(0, 0, 0, 0));
  Drawing d(layer);
  d.Text(2, 1, "Layer1");
  int white = 0, clear = 0;
  for (Color c : layer.pixels) {
    white += c == RGBA(255, 255, 255, 255);
    clear += c == RGBA(0, 0, 0, 0);
  }
  EXPECT_GT(white, 0);
  // Unlit glyph pixels are white with an alpha of 0. If they were copied onto the layer, they
  // would be neither of the two colours and the sum would fall short.
  EXPECT_EQ(white + clear, 40 * 12);
  EXPECT_EQ(d.Touched(), (Rect{2, 1, 35, 9}));
}

TEST(TextTest, InstalledRasterizerIsUsedAndBlended) {
  SetTextRasterizer([](const std::string& s) {
    Image glyphs;
    glyphs.width = static_cast<int>(s.size());
    glyphs.height = 1;
    // One pixel per byte makes the text six wide, of which three fit from x = 1. The alpha of 128
    // scales the red over black: 255 * 128 / 255 = 128.
    glyphs.pixels.assign(s.size(), RGBA(255, 255, 255, 128));
    return glyphs;
  });
  Image row = Filled(4, 1, 24, RGBA(0, 0, 0, 255));
  Drawing d(row);
  d.Text(1, 0, "abcdef", RGB(255, 0, 0));
  // The rasterizer is set for the whole process, not for this Drawing, so it is taken away again
  // before later tests draw text.
  SetTextRasterizer(nullptr);
  EXPECT_EQ(row.pixels,
            (std::vector<Color>{RGBA(0, 0, 0, 255), RGBA(128, 0, 0, 255), RGBA(128, 0, 0, 255), RGBA(128, 0, 0, 255)}));
}

}  // namespace
}  // namespace colvaro

namespace colvaro {
namespace {

// Runs the same operations on two equal copies, one of them clipped, for each depth and mode.
// Clipping may neither change a pixel inside the clip nor let one through outside it.
TEST(ClipTest, EveryOperationInsideTheClipEqualsTheUnclippedOneThere) {
  Image stamp;
  ASSERT_TRUE(MakeImage(stamp, 9, 7, 32));
  for (std::size_t i = 0; i < stamp.pixels.size(); ++i) stamp.pixels[i] = RGBA(i * 5, 200 - i, i * 3, i * 4);
  const Rect clip{4, 3, 11, 8};
  for (int depth : {24, 32}) {
    for (int mode : {kModeDefault, kModeAlphaChannel, kModeAlphaBlend, kModeCustom}) {
      Image original;
      ASSERT_TRUE(MakeImage(original, 20, 16, depth));
      for (std::size_t i = 0; i < original.pixels.size(); ++i) {
        original.pixels[i] = RGBA(i * 7, i * 3, 255 - i, depth == 24 ? 255 : i * 11);
      }
      Image clipped = original, full = original;
      Drawing c(clipped), f(full);
      for (Drawing* d : {&c, &f}) {
        // The result depends on the position and on the colour already there, so a clipped
        // operation that passes shifted coordinates or the wrong target pixel gives a different
        // colour.
        d->SetMode(mode);
        d->SetCustomFilter([](int x, int y, Color s, Color t) { return (s + t) ^ RGBA(x, y, 0, 0); });
      }
      c.SetClip(clip);
      for (Drawing* d : {&c, &f}) {
        d->Box(2, 2, 6, 5, RGBA(10, 20, 30, 140));
        d->Line(0, 15, 20, -16, RGBA(250, 0, 0, 200));
        d->Line(13, 0, 1, 16, RGBA(0, 250, 0, 255));
        d->Circle(12, 9, 4, RGBA(0, 0, 250, 100));
        // This is the clip's first pixel; the next call plots its neighbour just outside the left
        // edge.
        d->Plot(4, 3, RGBA(1, 2, 3, 4));
        d->Plot(3, 3, RGBA(1, 2, 3, 4));
        d->DrawImage(stamp, 9, 6);
        d->DrawAlphaImage(stamp, 1, 1, 180);
        d->Text(5, 8, "Ab");
      }
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
          const bool inside = x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
          ASSERT_EQ(clipped.At(x, y), inside ? full.At(x, y) : original.At(x, y))
              << depth << " " << mode << " at " << x << "," << y;
        }
      }
      EXPECT_EQ(c.Touched(), clip);
      c.ResetClip();
      c.Plot(0, 0, RGBA(9, 9, 9, 9));
      // The touched rectangle outlives the clip and grows to take in (0, 0): its right edge stays
      // at 4 + 11 = 15 and its bottom at 3 + 8 = 11.
      EXPECT_EQ(c.Touched(), (Rect{0, 0, 15, 11}));
    }
  }
}

}  // namespace
}  // namespace colvaro
