// The overlay's lines: the cached sprite blended where it is shown against the
// straightforward pass over every pixel, the bands it asks to repaint, and the
// cache taking a moved shape's sprite again.
#include "platform/outline_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace colvaro::testing {
namespace {

constexpr int kW = 160, kH = 120;

std::vector<std::uint32_t> Noise(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> p(static_cast<std::size_t>(kW) * kH);
  for (std::uint32_t& v : p) v = static_cast<std::uint32_t>(rng()) | 0xFF000000u;
  return p;
}

// Points at 1/64 of a pixel, so that moving them by quarters is exact.
double Exact(double v) { return std::round(v * 64.0) / 64.0; }

OverlayPath Circle(double r, int steps) {
  OverlayPath p;
  p.closed = true;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * std::numbers::pi * i / steps;
    p.points.push_back({Exact(r * std::cos(a)), Exact(r * std::sin(a))});
  }
  return p;
}

std::vector<OverlayPath> Moved(std::vector<OverlayPath> paths, double dx, double dy) {
  for (OverlayPath& p : paths) {
    for (OverlayPoint& q : p.points) q = {q.x + dx, q.y + dy};
  }
  return paths;
}

struct Shape {
  const char* name;
  std::vector<OverlayPath> paths;
};

std::vector<Shape> Shapes() {
  return {
      {"circle", {Circle(30, 64)}},
      {"small circle", {Circle(3, 16)}},
      {"staircase", {{{{0, 0}, {12, 0}, {12, 4}, {20, 4}, {20, 20}, {0, 20}}, true}}},
      {"shallow line", {{{{-40, 0}, {70, 9.5}}, false}}},
      {"steep line", {{{{0, -30}, {3.25, 40}}, false}}},
      {"a point", {{{{0, 0}}, false}}},
      {"two loops", {Circle(20, 32), Circle(9, 24)}},
  };
}

TEST(OutlineRasterTest, TheSpriteEqualsThePassOverEveryPixel) {
  struct Place {
    double x, y;
  };
  const Rect whole{0, 0, kW, kH};
  for (const Shape& shape : Shapes()) {
    for (const Place at : {Place{80, 60}, Place{40.25, 31.5}, Place{3.75, 110}, Place{-20, -8.5}, Place{150.5, 2}}) {
      for (const Rect area : {whole, Rect{30, 20, 50, 45}}) {
        SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " in " +
                     std::to_string(area.w) + " x " + std::to_string(area.h));
        const std::vector<OverlayPath> placed = Moved(shape.paths, at.x, at.y);
        std::vector<std::uint32_t> fast = Noise(3), slow = fast;
        OutlineCache cache;
        const OutlineCache::Placed sprite = cache.For(placed);
        ASSERT_NE(sprite.sprite, nullptr);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(area.y) * kW + area.x;
        sprite.sprite->Blend(fast.data() + offset, kW, area, sprite.x, sprite.y);
        BlendOutlineReference(placed, slow.data() + offset, kW, area);
        ASSERT_EQ(fast, slow);
      }
    }
  }
}

bool Within(const Rect& b, const Rect& r) {
  return b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h;
}

// A shape larger than what the screen shows is rendered for what it shows
// when first seen (a preview that changes with every move), and around it
// when seen again (an outline that follows the pointer): the same pixels
// there, and rendered again once the screen shows more.
TEST(OutlineRasterTest, ALargeShapeIsRenderedAroundWhatIsShown) {
  const std::vector<OverlayPath> ring = Moved({Circle(300, 256)}, 100, 330);  // its top through what is shown
  const Rect shown{20, 10, 60, 50};
  const auto same = [&](const OutlineCache::Placed& placed, const Rect& area) {
    std::vector<std::uint32_t> fast = Noise(5), slow = fast;
    placed.sprite->Blend(fast.data() + area.y * kW + area.x, kW, area, placed.x, placed.y);
    BlendOutlineReference(ring, slow.data() + area.y * kW + area.x, kW, area);
    EXPECT_EQ(fast, slow);
  };
  OutlineCache cache;
  const OutlineCache::Placed first = cache.For(ring, 1.0, &shown, 16);
  ASSERT_NE(first.sprite, nullptr);
  EXPECT_TRUE(first.sprite->Cut());
  EXPECT_FALSE(first.sprite->Empty());
  EXPECT_TRUE(Within(first.sprite->Bounds(first.x, first.y), shown));
  same(first, shown);
  EXPECT_EQ(cache.For(ring, 1.0, &shown, 16).sprite, first.sprite);
  // Shown a little further: rendered again with the margin, then taken again
  // while what is shown stays within it; beyond the margin, rendered again.
  const Rect near{shown.x + 10, shown.y, shown.w, shown.h}, nearer{shown.x + 4, shown.y + 3, shown.w, shown.h};
  const Rect far{shown.x + 40, shown.y, shown.w, shown.h};
  const OutlineCache::Placed clipped = cache.For(ring, 1.0, &near, 16);
  EXPECT_NE(clipped.sprite, first.sprite);
  EXPECT_TRUE(clipped.sprite->Cut());
  const Rect around{near.x - 16, near.y - 16, near.w + 32, near.h + 32};
  const Rect b = clipped.sprite->Bounds(clipped.x, clipped.y);
  EXPECT_TRUE(Within(b, around));
  EXPECT_FALSE(Within(b, near));
  same(clipped, near);
  EXPECT_EQ(cache.For(ring, 1.0, &nearer, 16).sprite, clipped.sprite);
  same(clipped, nearer);
  const OutlineCache::Placed again = cache.For(ring, 1.0, &far, 16);
  EXPECT_NE(again.sprite, clipped.sprite);
  same(again, far);
  // A shape within what is shown is whole, and taken wherever the screen is.
  const Rect all{0, 0, kW, kH};
  const OutlineCache::Placed small = cache.For(Moved({Circle(20, 32)}, 60, 60), 1.0, &all, 16);
  EXPECT_FALSE(small.sprite->Cut());
  const Rect elsewhere{500, 500, 10, 10};
  EXPECT_EQ(cache.For(Moved({Circle(20, 32)}, 60, 60), 1.0, &elsewhere, 16).sprite, small.sprite);
}

TEST(OutlineRasterTest, TheLinesShowLightUnderDark) {
  // A line along a row's centres on black and on white: the middle darkened
  // on white, the light line's sides lightened on black.
  const std::vector<OverlayPath> line{{{{10, 50.5}, {100, 50.5}}, false}};
  for (const std::uint32_t ground : {0xFF000000u, 0xFFFFFFFFu}) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(kW) * kH, ground);
    BlendOutlineReference(line, p.data(), kW, {0, 0, kW, kH});
    const std::uint32_t middle = p[50 * kW + 50] & 0xFFu, side = p[49 * kW + 50] & 0xFFu, off = p[47 * kW + 50];
    EXPECT_EQ(off, ground);
    if (ground == 0xFF000000u) {
      EXPECT_GT(side, 150u);
    } else {
      EXPECT_LT(middle, 60u);
    }
  }
}

TEST(OutlineRasterTest, TheBandsHoldEveryPixelDrawnAndLittleElse) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const std::vector<OverlayPath> placed = Moved(shape.paths, 70.25, 55.75);
    OutlineCache cache;
    const OutlineCache::Placed s = cache.For(placed);
    std::vector<std::uint32_t> drawn(static_cast<std::size_t>(kW) * kH, 0xFF000000u);
    s.sprite->Blend(drawn.data(), kW, {0, 0, kW, kH}, s.x, s.y);
    const std::vector<Rect> bands = s.sprite->Bands(s.x, s.y, 8, 4);
    for (std::size_t i = 1; i < bands.size(); ++i) {
      const Rect &a = bands[i - 1], &b = bands[i];
      EXPECT_EQ(a.h, 8);
      EXPECT_EQ(b.y % 8, 0);
      EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x + a.w < b.x)) << "band " << i;
    }
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (drawn[static_cast<std::size_t>(y) * kW + x] == 0xFF000000u) continue;
        const bool held = std::ranges::any_of(
            bands, [&](const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; });
        ASSERT_TRUE(held) << x << ", " << y;
      }
    }
  }
  // A large circle's bands: a small part of its box.
  OutlineCache cache;
  const OutlineCache::Placed s = cache.For({Circle(600, 256)});
  long area = 0;
  for (const Rect& r : s.sprite->Bands(s.x, s.y, 8, 8)) area += static_cast<long>(r.w) * r.h;
  const Rect box = s.sprite->Bounds(s.x, s.y);
  EXPECT_LT(area * 10, static_cast<long>(box.w) * box.h);
}

// The bands of the pixels a sprite draws at an origin, worked out from the
// pixels: each band's covered columns joined where less than `gap` apart.
std::vector<Rect> BandsOfDrawn(const std::vector<std::uint32_t>& drawn, int bandRows, int gap) {
  std::vector<Rect> out;
  for (int band = 0; band * bandRows < kH; ++band) {
    std::vector<bool> column(kW, false);
    for (int y = band * bandRows; y < std::min(kH, (band + 1) * bandRows); ++y) {
      for (int x = 0; x < kW; ++x) column[x] = column[x] || drawn[static_cast<std::size_t>(y) * kW + x] != 0xFF000000u;
    }
    for (int x = 0; x < kW;) {
      if (!column[x]) {
        ++x;
        continue;
      }
      int end = x;
      for (int k = x; k < kW && k <= end + gap; ++k) {
        if (column[k]) end = k + 1;
      }
      out.push_back({x, band * bandRows, end - x, bandRows});
      x = end;
    }
  }
  return out;
}

// Asked again at other places, the same sprite's bands are those of the pixels
// it draws there, whatever place came before.
TEST(OutlineRasterTest, TheBandsFollowTheSpriteWhereverItIsDrawn) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    OutlineCache cache;
    const OutlineCache::Placed s = cache.For(Moved(shape.paths, 0.25, 0.75));
    for (const int gap : {4, 8}) {
      for (int i = 0; i < 24; ++i) {
        const int x = 45 + (i * 7) % 23, y = 40 + (i * 5) % 19;  // every row of a band, some again
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y) + " gap " + std::to_string(gap));
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(kW) * kH, 0xFF000000u);
        s.sprite->Blend(drawn.data(), kW, {0, 0, kW, kH}, s.x + x, s.y + y);
        ASSERT_EQ(s.sprite->Bands(s.x + x, s.y + y, 8, gap), BandsOfDrawn(drawn, 8, gap));
      }
    }
  }
}

TEST(OutlineRasterTest, AMovedShapeTakesItsSpriteAgain) {
  OutlineCache cache;
  const std::vector<OverlayPath> circle{Circle(25, 48)};
  const OutlineCache::Placed first = cache.For(Moved(circle, 40, 30));
  // Whole pixels and the same phase: the same sprite, moved.
  const OutlineCache::Placed moved = cache.For(Moved(circle, 57, 12));
  EXPECT_EQ(moved.sprite, first.sprite);
  EXPECT_EQ(moved.x - first.x, 17);
  EXPECT_EQ(moved.y - first.y, -18);
  // Within an eighth of a pixel of a quarter: that quarter's sprite.
  const OutlineCache::Placed quarter = cache.For(Moved(circle, 40.25, 30));
  EXPECT_NE(quarter.sprite, first.sprite);
  EXPECT_EQ(cache.For(Moved(circle, 40.3, 30.04)).sprite, quarter.sprite);
  EXPECT_EQ(cache.For(Moved(circle, 39.27, 29.99)).sprite, quarter.sprite);
  // Scaled for the screen's device pixels: twice the shape.
  const OutlineCache::Placed twice = cache.For(Moved(circle, 40, 30), 2.0);
  EXPECT_NE(twice.sprite, first.sprite);
  EXPECT_NEAR(twice.sprite->Bounds(twice.x, twice.y).w, 2 * first.sprite->Bounds(first.x, first.y).w, 6);
  // Another shape: another sprite.
  EXPECT_NE(cache.For(Moved({Circle(26, 48)}, 40, 30)).sprite, first.sprite);
  // Nothing to draw, or nothing on any screen: no sprite.
  EXPECT_EQ(cache.For({}).sprite, nullptr);
  EXPECT_EQ(cache.For({{{{1e300, 0}}, false}}).sprite, nullptr);
  EXPECT_EQ(cache.For({{{{std::nan(""), 0}}, false}}).sprite, nullptr);
}

}  // namespace
}  // namespace colvaro::testing
