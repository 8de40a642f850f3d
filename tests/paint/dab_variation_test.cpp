// Pressure and the random switches on one dab.
#include "paint/dab_variation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"

namespace colvaro::testing {
namespace {

TEST(DabVariationTest, PressureScalesTheSizeFromTheMinimumToAll) {
  struct Case {
    int d, minPercent;
    float p;
    int size;
  } cases[] = {
      {300, 30, 1.0f, 300},
      {300, 30, 0.0f, 90},
      {300, 30, 0.25f, 142},  // 300 * (30 + 70 / 4) / 100 = 142.5, halves
                              // to even
      {300, 30, 0.5f, 195},
      {300, 0, 0.0f, 1},
      {300, 100, 0.1f, 300},
      {300, -20, 0.5f, 150},
      {300, 30, 2.0f, 300},
      {301, 30, 1.5f, 301},
      {1, 30, 0.0f, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PressedSize(c.d, c.minPercent, c.p), c.size) << c.d << " " << c.minPercent << " " << c.p;
}

TEST(DabVariationTest, PressureScalesTheAlpha) {
  EXPECT_EQ(PressedAlpha(255, 1.0f), 255);
  EXPECT_EQ(PressedAlpha(255, 0.25f), 64);  // 63.75
  EXPECT_EQ(PressedAlpha(254, 0.25f), 64);  // 63.5, halves to even
  EXPECT_EQ(PressedAlpha(255, 0.0f), 0);
  EXPECT_EQ(PressedAlpha(128, -1.0f), 0);
}

TEST(DabVariationTest, ScatterStaysWithinItsReachAndDrawsTwice) {
  RandomSeed(7);
  double farthest = 0;
  for (int i = 0; i < 2000; ++i) {
    double dx = 0, dy = 0;
    DrawScatter(200, 20, dx, dy);  // up to 40 px
    farthest = std::max(farthest, std::hypot(dx, dy));
  }
  EXPECT_LE(farthest, 40.0 + 1e-9);
  EXPECT_GT(farthest, 39.0);
  // Two draws in order: the direction, then the distance.
  RandomSeed(11);
  const int degrees = Random(359), thousandths = Random(1000), next = Random(1000000);
  RandomSeed(11);
  double dx = 0, dy = 0;
  DrawScatter(100, 50, dx, dy);
  const double r = 50.0 * thousandths / 1000.0, a = degrees * 3.14159265358979323846 / 180.0;
  EXPECT_DOUBLE_EQ(dx, r * std::cos(a));
  EXPECT_DOUBLE_EQ(dy, r * std::sin(a));
  EXPECT_EQ(Random(1000000), next);
}

TEST(DabVariationTest, RandomOpacityLiesBetweenHalfAndAll) {
  RandomSeed(3);
  int low = 255, high = 0;
  for (int i = 0; i < 3000; ++i) {
    const int k = DrawOpacity(201);
    low = std::min(low, k);
    high = std::max(high, k);
  }
  EXPECT_EQ(low, 100);
  EXPECT_EQ(high, 201);
}

TEST(DabVariationTest, ColourVariesInHueAndValueOnly) {
  // A pure red turned by 10 degrees towards yellow: green 255 * 10 / 60.
  EXPECT_EQ(VaryColour(RGB(255, 0, 0), 10, 0), RGB(255, 42, 0));   // 42.5, halves to even
  EXPECT_EQ(VaryColour(RGB(255, 0, 0), -10, 0), RGB(255, 0, 43));  // 42.5000000001 by way of 350 degrees
  // Value moves by a share of full scale, so black lightens to a grey.
  EXPECT_EQ(VaryColour(RGB(0, 0, 0), 7, 10), RGB(26, 26, 26));
  EXPECT_EQ(VaryColour(RGB(255, 255, 255), 0, 10), RGB(255, 255, 255));
  EXPECT_EQ(VaryColour(RGB(200, 100, 50), 0, -10), RGB(174, 87, 44));
  EXPECT_EQ(VaryColour(RGB(200, 100, 50), 0, 0), RGB(200, 100, 50));
  EXPECT_EQ(VaryColour(RGB(200, 100, 50) | 0xFF000000u, 360, 0), RGB(200, 100, 50)) << "alpha ignored, a full turn";
  // The draws stay within their limits around the colour.
  RandomSeed(5);
  for (int i = 0; i < 500; ++i) {
    const Color c = DrawColour(RGB(120, 60, 30), 10, 10);
    EXPECT_NEAR(static_cast<int>(Red(c)), 120, 30);
    EXPECT_LE(Blue(c), Red(c)) << "the hue stays near orange";
  }
}

TEST(DabVariationTest, PaintImageColourKeepsTheAlphas) {
  Image image;
  MakeImage(image, 2, 1, 32);
  image.pixels = {RGBA(1, 2, 3, 0), RGBA(9, 9, 9, 200)};
  PaintImageColour(image, RGBA(10, 20, 30, 99));
  EXPECT_EQ(image.pixels[0], RGBA(10, 20, 30, 0));
  EXPECT_EQ(image.pixels[1], RGBA(10, 20, 30, 200));
}

}  // namespace
}  // namespace colvaro::testing
