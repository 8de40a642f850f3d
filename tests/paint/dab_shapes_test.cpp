// The kept scaled shapes of the prepared brush against scaling it each time.
#include "paint/dab_shapes.h"

#include <gtest/gtest.h>

#include <random>

#include "paint_fixture.h"
#include "platform/resize.h"

namespace colvaro::testing {
namespace {

void ExpectScaledLikeTheResize(const Image& brush, int w, int h, const char* what) {
  Image expected, actual;
  const bool ok = ResizeImageData(brush, expected, w, h);
  ASSERT_EQ(ScaleDab(brush, w, h, actual), ok) << what;
  if (!ok) return;
  ASSERT_EQ(actual.width, expected.width) << what;
  ASSERT_EQ(actual.height, expected.height) << what;
  ASSERT_EQ(actual.depth, expected.depth) << what;
  ASSERT_EQ(actual.pixels, expected.pixels) << what << " " << w << "x" << h;
}

TEST(ScaleDab, EqualsTheResizeThroughSizesColoursAndShapes) {
  ForgetDabShapes();
  std::mt19937 rng(12);
  Image brush = DiscImage(61, 61, RGB(200, 10, 90));
  for (int round = 0; round < 3; ++round) {
    for (int side = 18; side <= 61; side += 7) ExpectScaledLikeTheResize(brush, side, side, "disc");
    ExpectScaledLikeTheResize(brush, 25, 40, "disc, other proportions");
  }
  // Another colour, the same shape: the kept alphas serve, in the new colour.
  for (Color& c : brush.pixels) c = (c & 0xFF000000u) | RGB(3, 250, 77);
  for (int side = 18; side <= 61; side += 7) ExpectScaledLikeTheResize(brush, side, side, "recoloured");
  // Another shape of the same size.
  brush = NoiseImage(61, 61, rng, true);
  for (int side = 18; side <= 61; side += 7) ExpectScaledLikeTheResize(brush, side, side, "new shape");
  // Not one colour, without alpha, sizes that fail.
  ExpectScaledLikeTheResize(NoiseImage(61, 61, rng), 30, 30, "many colours");
  Image opaque = NoiseImage(20, 20, rng, true);
  opaque.depth = 24;
  ExpectScaledLikeTheResize(opaque, 9, 9, "24-bit");
  ExpectScaledLikeTheResize(brush, 0, 30, "width 0");
  Image untouched = Solid(3, 3, RGBA(1, 2, 3, 4));
  EXPECT_FALSE(ScaleDab(brush, 30, 0, untouched));
  EXPECT_EQ(untouched.pixels[0], RGBA(1, 2, 3, 4));
}

// What the kept shapes rely on: the smooth resize keeps a constant channel
// exactly constant, for every value and every shape of the alpha.
TEST(ScaleDab, TheResizeKeepsOneColourForEveryValue) {
  std::mt19937 rng(13);
  const int sizes[][4] = {{40, 40, 13, 13}, {40, 40, 40, 17}, {33, 21, 90, 70}, {50, 50, 300, 300}};
  for (const auto& s : sizes) {
    Image brush = NoiseImage(s[0], s[1], rng, true);
    for (std::uint32_t value = 0; value < 256; value += (s[2] == 300 ? 51 : 1)) {
      const Color colour = RGB(value, 255 - value, value / 2);
      for (Color& c : brush.pixels) c = (c & 0xFF000000u) | colour;
      Image scaled;
      ASSERT_TRUE(ResizeImageData(brush, scaled, s[2], s[3]));
      for (const Color c : scaled.pixels) ASSERT_EQ(c & 0xFFFFFFu, colour) << value;
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
