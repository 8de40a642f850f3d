// The adjustments: each on a small fixture against values worked by hand,
// alpha kept by all, and the fast versions equal to the straightforward ones
// on random layers.
#include "document/adjustments.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/adjustments_internal.h"
#include "document/adjustments_reference.h"

namespace colvaro::testing {
namespace {

Image Row(std::vector<Color> pixels) {
  Image image;
  image.width = static_cast<int>(pixels.size());
  image.height = 1;
  image.depth = 32;
  image.pixels = std::move(pixels);
  return image;
}

Color Adjusted(const Adjustment& a, Color c) {
  Image out;
  ApplyAdjustment(a, Row({c}), out);
  return out.pixels.at(0);
}

Adjustment Of(AdjustmentKind kind) {
  Adjustment a;
  a.kind = kind;
  return a;
}

TEST(AdjustmentTest, ColourFormulasOnWorkedCases) {
  Adjustment level = Of(AdjustmentKind::kLevel);
  level.black = 50;
  level.white = 200;
  Adjustment gamma = Of(AdjustmentKind::kLevel);
  gamma.gamma = 200;
  Adjustment light = Of(AdjustmentKind::kLightContrast);
  light.brightness = 10;
  Adjustment contrast = Of(AdjustmentKind::kLightContrast);
  contrast.contrast = 50;
  Adjustment grey = Of(AdjustmentKind::kSaturation);
  grey.saturation = -100;
  Adjustment vivid = Of(AdjustmentKind::kSaturation);
  vivid.saturation = 100;
  Adjustment warm = Of(AdjustmentKind::kColorBalance);
  warm.balance[1][0] = 100;   // midtones to red
  warm.balance[0][2] = -100;  // shadows away from blue
  const struct {
    const char* what;
    Adjustment a;
    Color in, out;
  } cases[] = {
      {"negative", Of(AdjustmentKind::kNegative), RGBA(10, 20, 30, 77), RGBA(245, 235, 225, 77)},
      // (125 - 50) / 150 of 255 is 127.5: 128; below black 0, above white 255.
      {"level", level, RGBA(125, 10, 250, 255), RGBA(128, 0, 255, 255)},
      {"level ends", level, RGBA(50, 200, 199, 3), RGBA(0, 255, 253, 3)},
      // 255 * sqrt(64 / 255) = 127.75.
      {"gamma", gamma, RGBA(64, 0, 255, 9), RGBA(128, 0, 255, 9)},
      {"brightness", light, RGBA(100, 0, 250, 200), RGBA(126, 26, 255, 200)},
      // f = 100 / 50.5: 100 gives 73.04, 200 gives 271 (kept at 255), 127 gives 126.51.
      {"contrast", contrast, RGBA(100, 200, 127, 1), RGBA(73, 255, 127, 1)},
      // Lightness of (200, 100, 50) is 125.
      {"grey", grey, RGBA(200, 100, 50, 128), RGBA(125, 125, 125, 128)},
      {"vivid", vivid, RGBA(200, 100, 50, 128), RGBA(255, 75, 0, 128)},
      // Red 128 is a midtone: + round(64 * 4 * 128 * 127 / 65025) = + 64; blue 0 a
      // pure shadow: - 64, kept at 0; blue 60: - round(64 * 195^2 / 65025) = - 37.
      {"balance", warm, RGBA(128, 128, 0, 40), RGBA(192, 128, 0, 40)},
      {"balance blue", warm, RGBA(0, 255, 60, 40), RGBA(0, 255, 23, 40)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Adjusted(c.a, c.in), c.out) << c.what << std::hex << " got " << Adjusted(c.a, c.in);
    Image reference;
    ApplyAdjustmentReference(c.a, Row({c.in}), reference);
    EXPECT_EQ(reference.pixels.at(0), c.out) << c.what << " (reference)";
  }
}

TEST(AdjustmentTest, BlurBlendsColoursByAlphaAndKeepsEveryAlpha) {
  Adjustment blur = Of(AdjustmentKind::kBlur);
  blur.radius = 3;  // boxes of radius 1
  // A transparent green pixel among opaque red ones lends no colour, and takes red.
  Image red = Row(std::vector<Color>(9, RGBA(255, 0, 0, 255)));
  red.pixels[4] = RGBA(0, 255, 0, 0);
  Image out;
  ApplyAdjustment(blur, red, out);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(out.pixels[i], RGBA(255, 0, 0, i == 4 ? 0 : 255)) << i;
  // Red beside blue: the colours meet at the border, far pixels stay.
  Image halves = Row(std::vector<Color>(20, RGBA(255, 0, 0, 255)));
  for (int i = 10; i < 20; ++i) halves.pixels[i] = RGBA(0, 0, 255, 255);
  ApplyAdjustment(blur, halves, out);
  EXPECT_EQ(out.pixels[0], RGBA(255, 0, 0, 255));
  EXPECT_EQ(out.pixels[19], RGBA(0, 0, 255, 255));
  EXPECT_GT(Blue(out.pixels[9]), 0u);
  EXPECT_GT(Red(out.pixels[10]), 0u);
  // Three boxes of radius 1 weigh the pixels around by 1 3 6 7 6 3 1 (of 27):
  // pixel 9 takes 17 / 27 of red (160.56) and 10 / 27 of blue (94.44).
  EXPECT_EQ(out.pixels[9], RGBA(161, 0, 94, 255));
  // Radius 0 changes nothing.
  blur.radius = 0;
  ApplyAdjustment(blur, halves, out);
  EXPECT_EQ(out.pixels, halves.pixels);
}

TEST(AdjustmentTest, PixelisationFillsBlocksWithTheirAlphaWeightedColour) {
  Adjustment pix = Of(AdjustmentKind::kPixelise);
  pix.block = 2;
  Image in;
  ASSERT_TRUE(MakeImage(in, 3, 2, 32));
  // Block (0, 0): black at alpha 255 and white at alpha 85, twice: white weighs
  // a quarter: round(255 * 170 / 680) = 64. Block (2, 0): one column, one pixel transparent.
  in.pixels = {RGBA(0, 0, 0, 255),      RGBA(255, 255, 255, 85), RGBA(10, 20, 30, 0),
               RGBA(255, 255, 255, 85), RGBA(0, 0, 0, 255),      RGBA(40, 50, 60, 7)};
  Image out;
  ApplyAdjustment(pix, in, out);
  EXPECT_EQ(out.pixels, (std::vector<Color>{RGBA(64, 64, 64, 255), RGBA(64, 64, 64, 85), RGBA(40, 50, 60, 0),
                                            RGBA(64, 64, 64, 85), RGBA(64, 64, 64, 255), RGBA(40, 50, 60, 7)}));
}

TEST(AdjustmentTest, FastEqualsReferenceOnRandomLayers) {
  std::mt19937 rng(31);
  const auto alpha = [&rng] {
    const std::uint32_t r = rng() % 4;
    return r == 0 ? 0u : r == 1 ? 255u : rng() & 255;
  };
  std::vector<Adjustment> all;
  for (int black : {0, 30}) {
    for (int gamma : {100, 37, 450}) {
      Adjustment a = Of(AdjustmentKind::kLevel);
      a.black = black;
      a.white = 220;
      a.gamma = gamma;
      all.push_back(a);
    }
  }
  for (int c : {-100, -40, 0, 70, 100}) {
    Adjustment a = Of(AdjustmentKind::kLightContrast);
    a.contrast = c;
    a.brightness = -c / 2;
    all.push_back(a);
    Adjustment s = Of(AdjustmentKind::kSaturation);
    s.saturation = c;
    all.push_back(s);
  }
  Adjustment balance = Of(AdjustmentKind::kColorBalance);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) balance.balance[r][c] = static_cast<int>(rng() % 201) - 100;
  }
  all.push_back(balance);
  all.push_back(Of(AdjustmentKind::kNegative));
  for (int radius : {1, 2, 7, 40, 100}) {
    Adjustment a = Of(AdjustmentKind::kBlur);
    a.radius = radius;
    all.push_back(a);
  }
  for (int block : {1, 3, 16, 65, 500}) {
    Adjustment a = Of(AdjustmentKind::kPixelise);
    a.block = block;
    all.push_back(a);
  }
  // Wider than a strip of 64 columns and higher than a piece of 64 rows.
  for (const auto& [w, h] : {std::pair{150, 70}, std::pair{1, 9}, std::pair{64, 1}}) {
    Image layer;
    ASSERT_TRUE(MakeImage(layer, w, h, 32));
    for (Color& c : layer.pixels) c = (rng() & 0xFFFFFFu) | (alpha() << 24);
    for (std::size_t i = 0; i < all.size(); ++i) {
      Image fast, reference;
      ApplyAdjustment(all[i], layer, fast);
      ApplyAdjustmentReference(all[i], layer, reference);
      ASSERT_EQ(fast.pixels, reference.pixels) << "adjustment " << i << " on " << w << "x" << h;
      for (std::size_t p = 0; p < layer.pixels.size(); ++p) {
        ASSERT_EQ(Alpha(fast.pixels[p]), Alpha(layer.pixels[p])) << "adjustment " << i << " changed an alpha";
      }
    }
  }
}

}  // namespace
}  // namespace colvaro::testing

namespace colvaro::testing {
namespace {

// The Saturation's whole-number shortcuts hold for every colour: all of them
// at the amounts where the divisions reach furthest, every amount on a spread of colours.
TEST(AdjustmentTest, SaturationRowEqualsTheFormulaForEveryColour) {
  std::vector<Color> in(1 << 16), out(in.size());
  const auto check = [&](int s, std::uint32_t blue) {
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<Color>(i) | blue << 16 | (i % 7) << 27;
    adjust::SaturateRow(s, in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (out[i] != adjust::Saturate(s, in[i])) {
        ADD_FAILURE() << "amount " << s << " colour " << std::hex << in[i];
        return false;
      }
    }
    return true;
  };
  for (const int s : {-100, -1, 37, 100, 150}) {
    for (std::uint32_t blue = 0; blue < 256; ++blue) ASSERT_TRUE(check(s, blue));
  }
  for (int s = -100; s <= 100; ++s) {
    for (const std::uint32_t blue : {0u, 1u, 128u, 254u, 255u}) ASSERT_TRUE(check(s, blue));
  }
}

}  // namespace
}  // namespace colvaro::testing
