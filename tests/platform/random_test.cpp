// Random draws, the rounding rules and the clock.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/clock.h"

namespace colvaro {
namespace {

// The range checks come before the count because r indexes the 11-element vector.
TEST(RandomTest, CoversBothEndsUniformly) {
  RandomSeed(1234);
  std::vector<int> counts(11, 0);
  constexpr int kDraws = 110000;
  for (int i = 0; i < kDraws; ++i) {
    const int r = Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 10);
    ++counts[r];
  }
  // Each of the 11 values should come about 10000 times; 5 standard deviations is about 475.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  // With 361 outcomes, 2000 draws miss a given end with a chance of about 0.4 percent. The seed
  // set at the top fixes the sequence, so adding or removing draws above changes what this loop
  // sees.
  bool low = false, high = false;
  for (int i = 0; i < 2000 && !(low && high); ++i) {
    const int r = Random(360);
    low |= r == 0;
    high |= r == 360;
  }
  EXPECT_TRUE(low && high);
  // This bound has 2^31 outcomes, one more than int can count, so bound + 1 worked out in int
  // would overflow.
  const int big = Random(std::numeric_limits<int>::max());
  EXPECT_GE(big, 0);
}

TEST(RandomTest, RepeatsAfterReseeding) {
  RandomSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random(1000));
  RandomSeed(42);
  std::vector<int> second;
  for (int i = 0; i < 100; ++i) second.push_back(Random(1000));
  EXPECT_EQ(first, second);
  RandomSeed(43);
  std::vector<int> other;
  for (int i = 0; i < 100; ++i) other.push_back(Random(1000));
  EXPECT_NE(first, other);
}

// Down is floor and up is ceiling, so -2.5 gives -3 and -2; nearest sends halves away from zero,
// so 2.5 gives 3 and -2.5 gives -3.
TEST(RoundTest, ThreeModesOnHalvesAndNegatives) {
  struct Case {
    float x;
    int down, up, nearest;
  };
  const Case cases[] = {
      {2.5f, 2, 3, 3},      {-2.5f, -3, -2, -3}, {0.5f, 0, 1, 1},     {-0.5f, -1, 0, -1}, {1.49f, 1, 2, 1},
      {-1.49f, -2, -1, -1}, {3.0f, 3, 3, 3},     {-3.0f, -3, -3, -3}, {0.0f, 0, 0, 0},    {7.75f, 7, 8, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.x, kRoundDown), c.down) << c.x;
    EXPECT_EQ(Round(c.x, kRoundUp), c.up) << c.x;
    EXPECT_EQ(Round(c.x, kRoundNearest), c.nearest) << c.x;
  }
  // Values beyond int stop at its limits and NaN gives 0; a plain conversion to int would be
  // undefined for them.
  EXPECT_EQ(Round(1e20f, kRoundNearest), std::numeric_limits<int>::max());
  EXPECT_EQ(Round(-1e20f, kRoundDown), std::numeric_limits<int>::min());
  EXPECT_EQ(Round(std::nanf(""), kRoundUp), 0);
}

// Halves go to the even neighbour, so 2.5 gives 2 here where kRoundNearest gives 3.
TEST(RoundTest, HalfEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.4999), 2);
  EXPECT_EQ(RoundHalfEven(2.5001), 3);
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<int>::max());
}

TEST(ClockTest, AdvancesAcrossADelay) {
  const std::uint32_t start = ElapsedMilliseconds();
  Delay(20);
  const std::uint32_t elapsed = ElapsedMilliseconds() - start;  // unsigned difference survives the wrap
  EXPECT_GE(elapsed, 19u);
  // Zero and negative delays have to return; -5 taken as unsigned 32-bit milliseconds would wait
  // about 49 days.
  Delay(0);
  Delay(-5);
}

}  // namespace
}  // namespace colvaro
