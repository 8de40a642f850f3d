// The band renderer's row spans and cores against every pixel tried against every band.
#include "paint/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace colvaro::testing {
namespace {

// Draws the same bands through RenderBands and through RenderBandsReference and requires identical
// pixels, so a shortcut in the first shows up as soon as it skips or shades a pixel differently.
// The shapes run from hairlines and bands of no length to overlapping random ones. A second test
// pins the coverage rule itself with hand-worked distances, since two renderers that agree could
// still share one mistake.
TEST(RenderBands, EqualsTryingEveryPixel) {
  struct Case {
    const char* name;
    std::vector<Band> bands;
    Rect area;
  };
  std::vector<Band> fan, scattered;
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * std::numbers::pi * i / 60;
    fan.push_back(
        {100 + 10 * std::cos(a), 90 + 10 * std::sin(a), 100 + 160 * std::cos(a), 90 + 160 * std::sin(a), 0, 4.5});
  }
  // The fixed seed repeats the same forty bands on each run, so a failure can be reproduced. Ends
  // reach from -30 to 230, which puts some of them outside the drawn area.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> at(-30, 230), half(0, 12);
  for (int i = 0; i < 40; ++i) scattered.push_back({at(rng), at(rng), at(rng), at(rng), half(rng), half(rng)});
  const Case cases[] = {
      {"flat band", {{20.5, 30.5, 180.5, 30.5, 10, 10}}, {0, 0, 200, 80}},
      {"steep, between pixels", {{40.25, 5.75, 47.1, 170.3, 3.3, 3.3}}, {0, 0, 90, 180}},
      {"tapered both ways", {{10, 10, 100, 60, 0, 8}, {100, 60, 190, 20, 8, 0}}, {0, 0, 200, 80}},
      {"hairline", {{3, 3, 150, 97, 0.2, 0.2}}, {0, 0, 160, 100}},
      {"wide and short", {{50, 50, 52, 51, 40, 10}}, {0, 0, 120, 110}},
      {"no length", {{50, 50, 50, 50, 10, 10}}, {0, 0, 100, 100}},
      {"partly off the area", {{-40, 20, 260, 70, 6, 14}}, {10, 5, 180, 70}},
      {"a fan of wedges", fan, {0, 0, 200, 180}},
      {"scattered", scattered, {-5, -5, 210, 215}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image fast, straight;
    ASSERT_TRUE(RenderBands(c.bands, c.area, RGB(200, 30, 7), fast));
    ASSERT_TRUE(RenderBandsReference(c.bands, c.area, RGB(200, 30, 7), straight));
    ASSERT_EQ(fast.pixels, straight.pixels);
  }
}

// A pixel's coverage: whole inside, none a pixel past a side, a half on it.
TEST(BandCoverage, IsTheDistanceInsidePlusAHalf) {
  const Band band{10, 20, 110, 20, 5, 5};  // [10, 110] x [15, 25]
  struct Case {
    double x, y;
    std::uint32_t coverage;
  };
  // Coverage is the distance inside the nearest side plus a half, held to 0..1 and scaled to 255.
  // At y = 25.25 the point lies 0.25 outside, leaving 0.25, or 64; at x = 9.5 it lies 0.5 before
  // the end, leaving 0.
  for (const Case c : {Case{60, 20, 255}, Case{60, 15, 128}, Case{60, 25, 128}, Case{10, 20, 128}, Case{60, 14.5, 0},
                       Case{60, 25.25, 64}, Case{9.5, 20, 0}, Case{110.25, 20, 64}, Case{200, 20, 0}}) {
    EXPECT_EQ(BandCoverage(band, c.x, c.y), c.coverage) << c.x << "," << c.y;
  }
  EXPECT_EQ(BandCoverage({5, 5, 5, 5, 3, 3}, 5, 5), 0u);  // no length, nothing
}

}  // namespace
}  // namespace colvaro::testing
