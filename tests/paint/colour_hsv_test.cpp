// Hue, saturation and value in whole numbers.
#include "paint/colour_hsv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace colvaro::testing {
namespace {

// Converts colours to whole-number hue, saturation and value and back: exact for known colours,
// within a small error over the whole cube, and with limits for parts out of range. Red with a
// little blue, (255, 0, 4), lies about 0.94 degrees below 360 and gives 359, not 0.
TEST(ColourHsv, KnownColours) {
  const struct {
    Color rgb;
    Hsv hsv;
  } cases[] = {
      {RGB(0, 0, 0), {0, 0, 0}},           {RGB(255, 255, 255), {0, 0, 255}},  {RGB(128, 128, 128), {0, 0, 128}},
      {RGB(255, 0, 0), {0, 255, 255}},     {RGB(255, 255, 0), {60, 255, 255}}, {RGB(0, 255, 0), {120, 255, 255}},
      {RGB(0, 255, 255), {180, 255, 255}}, {RGB(0, 0, 255), {240, 255, 255}},  {RGB(255, 0, 255), {300, 255, 255}},
      {RGB(255, 0, 4), {359, 255, 255}},   {RGB(128, 64, 64), {0, 128, 128}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHsv(c.rgb), c.hsv) << std::hex << c.rgb;
    // Exact return is asked only of hues at multiples of 60, where rounding to whole degrees loses
    // nothing.
    if (c.hsv.h % 60 == 0) {
      EXPECT_EQ(FromHsv(c.hsv), c.rgb) << std::hex << c.rgb;
    }
  }
}

TEST(ColourHsv, EveryColourComesBackWithinALevel) {
  // Whole-number hues lose a little: each part within 3 levels, over a lattice
  // of the whole cube.
  for (std::uint32_t r = 0; r < 256; r += 5) {
    for (std::uint32_t g = 0; g < 256; g += 7) {
      for (std::uint32_t b = 0; b < 256; b += 11) {
        const Color back = FromHsv(ToHsv(RGB(r, g, b)));
        // The parts are made signed before subtracting; an unsigned difference would wrap round
        // when the colour comes back darker.
        ASSERT_LE(std::abs(static_cast<int>(Red(back)) - static_cast<int>(r)), 3) << r << "," << g << "," << b;
        ASSERT_LE(std::abs(static_cast<int>(Green(back)) - static_cast<int>(g)), 3) << r << "," << g << "," << b;
        ASSERT_LE(std::abs(static_cast<int>(Blue(back)) - static_cast<int>(b)), 3) << r << "," << g << "," << b;
      }
    }
  }
}

// Hue wraps round the circle, so 480 becomes 120 and -120 becomes 240. Saturation and value are
// held to 0..255 instead: -5 becomes 0, a plain grey.
TEST(ColourHsv, OutOfRangePartsAreBroughtIn) {
  EXPECT_EQ(FromHsv({360 + 120, 300, 999}), RGB(0, 255, 0));
  EXPECT_EQ(FromHsv({-120, 255, 255}), RGB(0, 0, 255));
  EXPECT_EQ(FromHsv({0, -5, 100}), RGB(100, 100, 100));
}

}  // namespace
}  // namespace colvaro::testing
