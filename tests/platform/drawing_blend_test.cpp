// The pixel rules of the drawing modes on tables of cases.
#include <gtest/gtest.h>

#include "platform/drawing.h"
#include "platform/image.h"

namespace colvaro {
namespace {

// The colour goes straight into the pixels without passing through a Drawing, so a 24-bit image
// can be given any alpha byte here. A failed MakeImage is only recorded by EXPECT_TRUE, and the
// fill still runs over whatever pixels there are.
Image Filled(int w, int h, int depth, Color c) {
  Image image;
  EXPECT_TRUE(MakeImage(image, w, h, depth));
  for (Color& p : image.pixels) p = c;
  return image;
}

TEST(BlendPixelTest, TableOfCases) {
  // The blending alpha a stands apart from the source colour because BlendPixel takes it as its
  // own argument. One case gives the source an alpha of 9 and still expects the result to carry a
  // = 77.
  struct Case {
    Color source;
    std::uint32_t a;
    Color target;
    Color expected;
  };
  const Case cases[] = {
      // a = 0 leaves the pixel, whatever the colours.
      {RGB(200, 100, 50), 0, RGBA(1, 2, 3, 4), RGBA(1, 2, 3, 4)},
      {RGB(200, 100, 50), 0, RGBA(1, 2, 3, 0), RGBA(1, 2, 3, 0)},
      // A transparent target takes the source colour and a.
      {RGBA(200, 100, 50, 9), 77, RGBA(10, 20, 30, 0), RGBA(200, 100, 50, 77)},
      // An opaque source covers.
      {RGB(200, 100, 50), 255, RGBA(10, 20, 30, 128), RGBA(200, 100, 50, 255)},
      // 255*32640 / 65025 = 128 exactly; alpha 65025 / 255 = 255.
      {RGB(255, 255, 255), 128, RGBA(0, 0, 0, 255), RGBA(128, 128, 128, 255)},
      // ws = 12750, wd = 100*205 = 20500, den = 33250:
      // r = 2550000/33250 = 76.7, g = 5227500/33250 = 157.2, b = 2300000/33250 = 69.2, alpha = 33250/255 = 130.4.
      {RGB(200, 0, 100), 50, RGBA(0, 255, 50, 100), RGBA(76, 157, 69, 130)},
      // Two faint layers: ws = 255, wd = 254, den = 509 -> alpha 1; r = (255*255)/509 = 127.7.
      {RGB(255, 0, 0), 1, RGBA(0, 0, 0, 1), RGBA(127, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendPixel(c.source, c.a, c.target), c.expected) << std::hex << c.source << " " << c.target;
  }
}

// On an opaque target the two weights a and 255 - a add up to 255, so each channel is (S*a +
// D*(255 - a)) / 255, rounded down.
TEST(BlendPixelTest, OpaqueTargetTable) {
  // Black at alpha 128 over white: 255*127/255 = 127; constant alpha 128 makes it 64: 255*191/255 = 191.
  EXPECT_EQ(BlendPixelOpaque(RGB(0, 0, 0), 128, RGB(255, 255, 255)), RGB(127, 127, 127));
  EXPECT_EQ(BlendPixelOpaque(RGB(0, 0, 0), 64, RGB(255, 255, 255)), RGB(191, 191, 191));
  // The row picture's grey box: (100*50 + c*205) / 255.
  EXPECT_EQ(BlendPixelOpaque(RGB(100, 100, 100), 50, RGB(0, 200, 255)), RGB(19, 180, 224));
  // The ends must be exact, with no rounding loss: a = 0 gives (9*0 + 1*255)/255 = 1, the target,
  // and a = 255 gives (9*255 + 1*0)/255 = 9, the source.
  EXPECT_EQ(BlendPixelOpaque(RGB(9, 9, 9), 0, RGBA(1, 2, 3, 255)), RGBA(1, 2, 3, 255));
  EXPECT_EQ(BlendPixelOpaque(RGB(9, 8, 7), 255, RGBA(1, 2, 3, 255)), RGBA(9, 8, 7, 255));
}

TEST(BlendPixelTest, MatchesTheFormulaOverAllAlphaPairs) {
  // Every (a, Ad) with a spread of channel values, against the formula written out in 64 bits.
  const std::uint32_t values[] = {0, 1, 2, 100, 127, 128, 200, 254, 255};
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t ad = 0; ad < 256; ++ad) {
      for (std::uint32_t s : values) {
        for (std::uint32_t d : values) {
          const Color got = BlendPixel(RGB(s, d, s), a, RGBA(d, s, 255 - d, ad));
          Color want;
          // This test has to come before the one for ad == 0. With both alphas zero the target's
          // colour must stay, and the general formula would divide by den = 0.
          if (a == 0) {
            want = RGBA(d, s, 255 - d, ad);
          } else if (ad == 0) {
            want = RGBA(s, d, s, a);
          } else {
            // den is at most 255*a + 255*(255 - a) = 65025, so den / 255 fits a byte. For a = 50
            // and ad = 100 it is 12750 + 20500 = 33250, which gives alpha 130.
            const std::uint64_t den = a * 255ull + ad * (255ull - a);
            // Each channel is a mean of S and D weighted by a*255 and ad*(255 - a). These weights
            // add up to den, so the quotient can't pass 255.
            auto ch = [&](std::uint64_t S, std::uint64_t D) { return (S * a * 255 + D * ad * (255 - a)) / den; };
            want = RGBA(ch(s, d), ch(d, s), ch(s, 255 - d), den / 255);
          }
          // ASSERT stops at the first mismatch. With over five million combinations, EXPECT could
          // flood the log.
          ASSERT_EQ(got, want) << a << " " << ad << " " << s << " " << d;
        }
      }
    }
  }
}

TEST(DrawingModeTest, PlotAndBoxInEachMode) {
  Image image = Filled(4, 4, 32, RGBA(10, 20, 30, 40));
  Drawing d(image);
  d.Plot(0, 0, RGBA(1, 2, 3, 200));  // default: colour only
  EXPECT_EQ(d.Point(0, 0), RGBA(1, 2, 3, 40));
  d.SetMode(kModeAlphaChannel);
  d.Plot(1, 0, RGBA(1, 2, 3, 200));  // alpha only
  EXPECT_EQ(d.Point(1, 0), RGBA(10, 20, 30, 200));
  d.SetMode(kModeAlphaBlend);
  d.Box(2, 0, 1, 1, RGBA(200, 0, 100, 50));  // a box blends its colour by its alpha
  EXPECT_EQ(d.Point(2, 0), BlendPixel(RGB(200, 0, 100), 50, RGBA(10, 20, 30, 40)));
  d.SetMode(kModeCustom);
  // Red of the source is returned as blue, and the position as red and green, so the checks below
  // show which arguments the filter got for each pixel.
  d.SetCustomFilter([](int x, int y, Color s, Color t) { return RGBA(x, y, Red(s), Alpha(t)); });
  d.Box(1, 1, 2, 2, RGB(99, 0, 0));
  EXPECT_EQ(d.Point(1, 1), RGBA(1, 1, 99, 40));
  EXPECT_EQ(d.Point(2, 2), RGBA(2, 2, 99, 40));
  // The box starts at (1, 1) and is 2 by 2, so (3, 3) lies just past its corner and must keep the
  // fill.
  EXPECT_EQ(d.Point(3, 3), RGBA(10, 20, 30, 40));
  // The touched area is one rectangle around all the drawing so far, over every mode. It takes in
  // pixels such as (0, 1) that nothing wrote.
  EXPECT_EQ(d.Touched(), (Rect{0, 0, 3, 3}));
}

TEST(DrawingModeTest, BoxEqualsPlottingEachPixel) {
  for (int depth : {24, 32}) {
    for (int mode : {kModeDefault, kModeAlphaChannel, kModeAlphaBlend, kModeCustom}) {
      // The three alphas reach the three outcomes of a blend: nothing changes, the colours mix,
      // the source covers.
      for (Color c : {RGBA(200, 100, 50, 0), RGBA(200, 100, 50, 90), RGBA(1, 2, 3, 255)}) {
        Image boxed;
        ASSERT_TRUE(MakeImage(boxed, 6, 5, depth));
        for (std::size_t i = 0; i < boxed.pixels.size(); ++i) {
          boxed.pixels[i] = RGBA(i * 9, 255 - i * 7, i * 3, depth == 24 ? 255 : i * 8);
        }
        // The copy must be taken before anything is drawn, so that both images start from the same
        // pixels.
        Image plotted = boxed;
        Drawing b(boxed), p(plotted);
        for (Drawing* d : {&b, &p}) {
          d->SetMode(mode);
          // The result depends on the position as well as both colours, so a box that handed over
          // wrong coordinates would differ from the plotted pixels.
          d->SetCustomFilter([](int x, int y, Color s, Color t) { return s ^ t ^ RGBA(x, y, x * y, x + y); });
        }
        b.Box(1, 1, 4, 3, c);
        for (int y = 1; y < 4; ++y)
          for (int x = 1; x < 5; ++x) p.Plot(x, y, c);
        // Whole images are compared, so a write outside the box fails too.
        EXPECT_EQ(boxed.pixels, plotted.pixels) << depth << " " << mode << " " << std::hex << c;
        EXPECT_EQ(b.Touched(), (Rect{1, 1, 4, 3}));
      }
    }
  }
}

TEST(DrawingModeTest, DrawImageEqualsPlottingEachPixel) {
  for (int targetDepth : {24, 32}) {
    for (int sourceDepth : {24, 32}) {
      for (int mode : {kModeDefault, kModeAlphaChannel, kModeAlphaBlend, kModeCustom}) {
        Image source, drawn;
        ASSERT_TRUE(MakeImage(source, 5, 4, sourceDepth));
        ASSERT_TRUE(MakeImage(drawn, 7, 6, targetDepth));
        for (std::size_t i = 0; i < source.pixels.size(); ++i) {
          // A 24-bit source with stray alpha bytes still counts as opaque.
          source.pixels[i] = RGBA(i * 13, 255 - i * 5, i * 11, i * 13);
        }
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
          drawn.pixels[i] = RGBA(i * 9, 255 - i * 7, i * 3, targetDepth == 24 ? 255 : i * 6);
        }
        Image plotted = drawn;
        Drawing d(drawn), p(plotted);
        for (Drawing* e : {&d, &p}) {
          e->SetMode(mode);
          e->SetCustomFilter([](int x, int y, Color s, Color t) { return s ^ t ^ RGBA(x, y, x * y, x + y); });
        }
        // The 5 by 4 source hangs over two edges of the 7 by 6 target: its top row falls at y = -1
        // and its last column at x = 7. What is left is 4 by 3 from (3, 0), the touched area
        // expected below.
        d.DrawImage(source, 3, -1);
        for (int y = 0; y < 4; ++y) {
          for (int x = 0; x < 5; ++x) {
            // Plot gets only a colour and can't know the source's depth, so the opaque alpha of a
            // 24-bit source is put in by hand.
            const Color s = source.At(x, y) | (sourceDepth == 24 ? 0xFF000000u : 0u);
            // The loop also plots the points outside the target, and relies on Plot to leave the
            // image alone there.
            p.Plot(3 + x, y - 1, s);
          }
        }
        EXPECT_EQ(drawn.pixels, plotted.pixels) << targetDepth << " " << sourceDepth << " " << mode;
        EXPECT_EQ(d.Touched(), (Rect{3, 0, 4, 3}));
      }
    }
  }
}

TEST(DrawingModeTest, TwentyFourBitTargetStaysOpaque) {
  Image image = Filled(3, 1, 24, RGBA(255, 255, 255, 255));
  Drawing d(image);
  d.SetMode(kModeAlphaChannel);
  d.Plot(0, 0, RGBA(1, 2, 3, 0));
  d.SetMode(kModeAlphaBlend);
  // (100*50 + 255*205) / 255 = 57275 / 255 = 224.6, so 224 is stored.
  d.Plot(1, 0, RGBA(100, 100, 100, 50));
  d.SetMode(kModeCustom);
  d.SetCustomFilter([](int, int, Color, Color t) {
    EXPECT_EQ(Alpha(t), 255u);  // the filter sees the opaque target
    return RGBA(5, 6, 7, 0);
  });
  d.Plot(2, 0, 0);
  // The first pixel is unchanged because alpha-channel mode writes no colour and the alpha stays
  // 255. The last shows that the filter's alpha of 0 is stored as 255.
  EXPECT_EQ(image.pixels, (std::vector<Color>{RGBA(255, 255, 255, 255), RGBA(224, 224, 224, 255), RGBA(5, 6, 7, 255)}));
  EXPECT_EQ(d.Point(1, 0), RGB(224, 224, 224));
}

TEST(DrawingModeTest, DrawImageInEachMode) {
  Image source = Filled(2, 1, 32, RGBA(200, 100, 50, 60));
  // The zero alpha tells the modes apart: default mode still copies the colour, alpha-channel mode
  // writes the 0, and blending leaves the ground.
  source.pixels[1] = RGBA(1, 2, 3, 0);
  Image rgb = Filled(1, 1, 24, RGBA(7, 8, 9, 255));
  rgb.pixels[0] = RGB(7, 8, 9);  // a stray zero alpha byte still counts as opaque
  const Color ground = RGBA(10, 20, 30, 128);
  struct Case {
    int mode;
    Color first, second, fromRgb;
  };
  const Case cases[] = {
      {kModeDefault, RGBA(200, 100, 50, 128), RGBA(1, 2, 3, 128), RGBA(7, 8, 9, 128)},
      {kModeAlphaChannel, RGBA(10, 20, 30, 60), RGBA(10, 20, 30, 0), RGBA(10, 20, 30, 255)},
      {kModeAlphaBlend, BlendPixel(RGB(200, 100, 50), 60, ground), ground, RGBA(7, 8, 9, 255)},
  };
  for (const Case& c : cases) {
    // Each mode needs a fresh target, or it would draw over the result of the one before.
    Image target = Filled(3, 1, 32, ground);
    Drawing d(target);
    d.SetMode(c.mode);
    d.DrawImage(source, 0, 0);
    d.DrawImage(rgb, 2, 0);
    EXPECT_EQ(target.pixels, (std::vector<Color>{c.first, c.second, c.fromRgb})) << c.mode;
  }
}

TEST(DrawingModeTest, ConstantAlphaImageTable) {
  // Source alpha A becomes floor(k * A / 255), and blends whatever the mode.
  Image source = Filled(3, 1, 32, RGBA(0, 0, 0, 128));
  source.pixels[1] = RGBA(255, 0, 0, 255);
  source.pixels[2] = RGBA(0, 255, 0, 1);
  for (int mode : {kModeDefault, kModeAlphaChannel, kModeAlphaBlend}) {
    Image white = Filled(3, 1, 24, RGBA(255, 255, 255, 255));
    Drawing d(white);
    d.SetMode(mode);
    d.DrawAlphaImage(source, 0, 0, 128);
    // a = 64: 255*191/255 = 191; a = 128: red 255, others 255*127/255 = 127; a = floor(128/255) = 0.
    EXPECT_EQ(white.pixels,
              (std::vector<Color>{RGBA(191, 191, 191, 255), RGBA(255, 127, 127, 255), RGBA(255, 255, 255, 255)}))
        << mode;
  }
  // A 24-bit source counts as opaque: a = k.
  Image rgb = Filled(1, 1, 24, RGBA(200, 0, 100, 255));
  Image layer = Filled(1, 1, 32, RGBA(0, 255, 50, 100));
  Drawing d(layer);
  // With k = 50 over alpha 100 this is the ws = 12750, wd = 20500 case of the BlendPixel table, so
  // the same result is expected.
  d.DrawAlphaImage(rgb, 0, 0, 50);
  EXPECT_EQ(layer.pixels[0], RGBA(76, 157, 69, 130));
  // The transparent layer takes the stamp's colour and reduced alpha.
  Image clear = Filled(1, 1, 32, RGBA(0, 0, 0, 0));
  Drawing c(clear);
  c.DrawAlphaImage(Filled(1, 1, 32, RGBA(9, 8, 7, 200)), 0, 0, 100);
  EXPECT_EQ(clear.pixels[0], RGBA(9, 8, 7, 78));  // 100*200/255 = 78.4
  // k outside 0..255 is held to it.
  c.DrawAlphaImage(Filled(1, 1, 32, RGBA(1, 1, 1, 255)), 0, 0, 300);
  EXPECT_EQ(clear.pixels[0], RGBA(1, 1, 1, 255));
  // k = -4 counts as 0, so the pixel left by the draw before must survive.
  c.DrawAlphaImage(Filled(1, 1, 32, RGBA(50, 50, 50, 255)), 0, 0, -4);
  EXPECT_EQ(clear.pixels[0], RGBA(1, 1, 1, 255));
}

TEST(DrawingModeTest, ConstantAlphaInCustomModeHandsTheReducedSourceToTheFilter) {
  Image source = Filled(2, 1, 32, RGBA(10, 20, 30, 200));
  source.pixels[1] = RGBA(40, 50, 60, 0);
  Image target = Filled(4, 2, 32, RGBA(1, 2, 3, 4));
  Drawing d(target);
  d.SetMode(kModeCustom);
  std::vector<Color> seen;
  // Source pixels are recorded in call order, so the check on seen also fixes the order as left to
  // right. The fully transparent one must still reach the filter.
  d.SetCustomFilter([&](int x, int y, Color s, Color t) {
    seen.push_back(s);
    EXPECT_EQ(t, RGBA(1, 2, 3, 4));
    return RGBA(x, y, 0, 9);
  });
  // Drawing at (2, 1) shows that the filter gets target coordinates, not source ones. Its result
  // is stored as it is, alpha 9 included, with no further blending by k.
  d.DrawAlphaImage(source, 2, 1, 128);
  EXPECT_EQ(seen, (std::vector<Color>{RGBA(10, 20, 30, 100), RGBA(40, 50, 60, 0)}));  // 128*200/255 = 100.4
  EXPECT_EQ(target.At(2, 1), RGBA(2, 1, 0, 9));
  EXPECT_EQ(target.At(3, 1), RGBA(3, 1, 0, 9));
  EXPECT_EQ(d.Touched(), (Rect{2, 1, 2, 1}));
}

}  // namespace
}  // namespace colvaro
