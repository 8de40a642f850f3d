// The computed round tip: its alpha profile from the centre out.
#include "paint/round_tip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace colvaro::testing {
namespace {

TEST(RoundTipTest, OpaqueCoreSoftRimNothingOutside) {
  const Image tip = SoftRoundTip(256);
  ASSERT_EQ(tip.width, 256);
  ASSERT_EQ(tip.height, 256);
  struct Case {
    int x, y;
    unsigned alpha;
  };
  // Pixel (x, y) has its centre (x + 0.5, y + 0.5); the disc's centre is (128, 128), its radius 128.
  for (const Case c : {Case{128, 128, 255}, Case{127, 127, 255}, Case{128 + 63, 128, 255}, Case{0, 0, 0},
                       Case{255, 128, 0}, Case{128, 0, 0}, Case{128 + 96, 128, 125}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Alpha(tip.At(c.x, c.y)), c.alpha);
    EXPECT_EQ(tip.At(c.x, c.y) & 0xFFFFFFu, 0xFFFFFFu);
  }
  // From the core to the rim the alpha only falls, and the disc is the same
  // turned by a quarter or mirrored.
  for (int x = 128; x < 255; ++x) EXPECT_GE(Alpha(tip.At(x, 128)), Alpha(tip.At(x + 1, 128))) << x;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      ASSERT_EQ(tip.At(x, y), tip.At(255 - x, y)) << x << "," << y;
      ASSERT_EQ(tip.At(x, y), tip.At(y, x)) << x << "," << y;
    }
  }
}

TEST(RoundTipTest, TheSmallestSides) {
  EXPECT_EQ(SoftRoundTip(0).width, 0);
  EXPECT_EQ(SoftRoundTip(-3).width, 0);
  const Image one = SoftRoundTip(1);
  ASSERT_EQ(one.width, 1);
  EXPECT_EQ(Alpha(one.At(0, 0)), 255u);
}

}  // namespace
}  // namespace colvaro::testing
