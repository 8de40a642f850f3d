// The eraser filters and the direct loops that replace them on the hot path.
#include <gtest/gtest.h>

#include <random>

#include "paint/eraser_filters.h"
#include "paint/eraser_reference.h"
#include "paint_fixture.h"

namespace colvaro::testing {
namespace {

// Pins the eraser arithmetic with worked pixels, then holds the direct loops to the filter
// versions on random input. The filters work on one pixel: multiplying gives 155 * 100 / 255 = 60,
// rounded down, subtracting 100 from 55 stops at 0, and the layer's colour bits stay. EraseCircle
// multiplies and EraseImage subtracts; both change the layer in place, and what they return is
// compared as well as the pixels.
TEST(EraserFilters, ChangeOnlyTheAlpha) {
  EXPECT_EQ(AlphaMultiplyFilter(0, 0, RGBA(9, 9, 9, 155), RGBA(1, 2, 3, 255)), RGBA(1, 2, 3, 155));
  EXPECT_EQ(AlphaMultiplyFilter(0, 0, RGBA(0, 0, 0, 155), RGBA(1, 2, 3, 100)), RGBA(1, 2, 3, 60));
  EXPECT_EQ(AlphaSubtractFilter(0, 0, RGBA(9, 9, 9, 100), RGBA(1, 2, 3, 255)), RGBA(1, 2, 3, 155));
  EXPECT_EQ(AlphaSubtractFilter(0, 0, RGBA(9, 9, 9, 100), RGBA(1, 2, 3, 55)), RGBA(1, 2, 3, 0));
}

TEST(EraseCircle, SuccessiveStampsOnAnOpaquePixel) {
  Image layer = Solid(60, 60, RGBA(10, 20, 30, 255));
  std::vector<int> alphas;
  // Each stamp multiplies what the last one left and rounds down: 155 * 155 / 255 = 94, then 94 *
  // 155 / 255 = 57. Rounding down is what lets the last alpha of 1 reach 0.
  for (int i = 0; i < 11; ++i) {
    EraseCircle(layer, 30, 30, 20, 155);
    alphas.push_back(static_cast<int>(Alpha(layer.At(30, 30))));
  }
  EXPECT_EQ(alphas, (std::vector<int>{155, 94, 57, 34, 20, 12, 7, 4, 2, 1, 0}));
  EXPECT_EQ(layer.At(30, 30) & 0xFFFFFFu, RGB(10, 20, 30));
}

TEST(EraseCircle, CoversTheMidpointDiscAndIsClipped) {
  Image layer = Solid(60, 60, RGBA(10, 20, 30, 255));
  // A factor of 0 clears a covered pixel in one stamp, so counting zero alphas counts the disc.
  const Rect touched = EraseCircle(layer, 30, 30, 20, 0);
  int erased = 0;
  for (Color c : layer.pixels) erased += Alpha(c) == 0;
  EXPECT_EQ(erased, 1313);
  EXPECT_EQ(touched, (Rect{10, 10, 41, 41}));
  Image corner = Solid(60, 60, RGBA(10, 20, 30, 255));
  EXPECT_EQ(EraseCircle(corner, 0, 0, 20, 0), (Rect{0, 0, 21, 21}));
}

TEST(EraseImage, BrushEraserSequenceAndAStrengthOf39) {
  Image layer = Solid(8, 8, RGBA(1, 2, 3, 255));
  const Image solid = Solid(4, 4, RGBA(0, 0, 0, 255));
  std::vector<int> alphas;
  for (int i = 0; i < 3; ++i) {
    EraseImage(layer, solid, 2, 2, 100);
    alphas.push_back(static_cast<int>(Alpha(layer.At(3, 3))));
  }
  EXPECT_EQ(alphas, (std::vector<int>{155, 55, 0}));
  EXPECT_EQ(layer.At(3, 3) & 0xFFFFFFu, RGB(1, 2, 3));
  EXPECT_EQ(Alpha(layer.At(0, 0)), 255u);
  Image other = Solid(8, 8, RGBA(1, 2, 3, 255));
  EraseImage(other, Solid(4, 4, RGBA(0, 0, 0, 100)), 0, 0, 100);  // a prepared alpha of 100: s = 39
  EXPECT_EQ(Alpha(other.At(0, 0)), 216u);
}

// The direct loops against the drawing pass with the filters, on random layers,
// stamps, positions (partly outside) and strengths.
TEST(EraserKernels, EqualTheFilterPath) {
  std::mt19937 rng(9);
  for (int trial = 0; trial < 60; ++trial) {
    const Image start = NoiseImage(40, 30, rng);
    Image fast = start, reference = start;
    // The casts come before the subtraction because rng() is unsigned; x then runs from -15 to 44
    // on a layer 40 wide.
    const int x = static_cast<int>(rng() % 60) - 15, y = static_cast<int>(rng() % 50) - 15;
    const std::uint32_t k = rng() % 256;
    if (trial % 2 == 0) {
      const int r = static_cast<int>(rng() % 25);
      EXPECT_EQ(EraseCircle(fast, x, y, r, k), EraseCircleReference(reference, x, y, r, k));
    } else {
      Image stamp = NoiseImage(1 + rng() % 20, 1 + rng() % 20, rng);
      // Only the depth field changes; the pixels keep their noise alphas, and both paths must
      // treat such a stamp alike.
      if (trial % 3 == 0) stamp.depth = 24;
      EXPECT_EQ(EraseImage(fast, stamp, x, y, static_cast<int>(k)),
                EraseImageReference(reference, stamp, x, y, static_cast<int>(k)));
    }
    ASSERT_EQ(fast.pixels, reference.pixels) << "trial " << trial;
  }
}

}  // namespace
}  // namespace colvaro::testing
