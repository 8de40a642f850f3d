// The scaled view: crisp blocks when magnified, the box filter when reduced,
// the grid, and the output rectangle a change of the source shows in.
#include "platform/view_scale.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace colvaro::testing {
namespace {

struct Picture {
  int w, h;
  std::vector<std::uint32_t> pixels;
  PixelPlane Plane() const { return {pixels.data(), w, h, w}; }
};

Picture Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (std::uint32_t& v : p.pixels) v = static_cast<std::uint32_t>(rng());
  return p;
}

std::vector<std::uint32_t> Render(const Picture& p, ViewScale s, const Rect& area, bool grid = false) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(area.w) * area.h, 0xDEADBEEFu);
  RenderScaled(p.Plane(), s, area, out.data(), area.w, grid, 0xFF000000u);
  return out;
}

// The straightforward box filter: every source pixel weighed by the area of
// its square that output pixel (X, Y) covers, in units of (1 / num)^2.
std::uint32_t BoxPixel(const Picture& p, ViewScale s, std::int64_t X, std::int64_t Y) {
  auto overlap = [&](std::int64_t out, std::int64_t src) {
    const std::int64_t lo = std::max(out * s.den, src * s.num), hi = std::min((out + 1) * s.den, (src + 1) * s.num);
    return std::max<std::int64_t>(hi - lo, 0);
  };
  std::uint64_t sum[4] = {}, total = 0;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const auto w = static_cast<std::uint64_t>(overlap(X, x) * overlap(Y, y));
      if (w == 0) continue;
      for (int b = 0; b < 4; ++b) sum[b] += w * ((p.pixels[static_cast<std::size_t>(y) * p.w + x] >> (8 * b)) & 255u);
      total += w;
    }
  }
  if (total == 0) return 0xFF000000u;
  std::uint32_t v = 0;
  for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>((sum[b] + total / 2) / total) << (8 * b);
  return v;
}

void CheckEveryScale(const Picture& p) {
  const ViewScale scales[] = {{1, 2}, {2, 3}, {1, 3}, {1, 8}, {3, 7},  {1, 1},
                              {3, 2}, {2, 1}, {3, 1}, {4, 1}, {16, 1}, {5, 2}};
  for (const ViewScale s : scales) {
    SCOPED_TRACE(std::to_string(s.num) + "/" + std::to_string(s.den));
    const int w = static_cast<int>(ScaleCeil(p.w, s)), h = static_cast<int>(ScaleCeil(p.h, s));
    // The whole view and one more pixel on each side, then a part of it.
    for (const Rect area : {Rect{-1, -1, w + 2, h + 2}, Rect{w / 3, h / 2, w - w / 3, 2}, Rect{-3, h / 2 + 1, w / 2, h},
                            Rect{1, 0, w, h}}) {
      const std::vector<std::uint32_t> out = Render(p, s, area);
      for (int j = 0; j < area.h; ++j) {
        for (int i = 0; i < area.w; ++i) {
          const std::int64_t X = area.x + i, Y = area.y + j;
          std::uint32_t expected = 0xFF000000u;
          if (X >= 0 && Y >= 0 && X < w && Y < h) {
            if (Magnifies(s)) {
              // The source pixel under the output pixel's top-left corner.
              const int x = static_cast<int>(static_cast<double>(X) / ScaleValue(s) + 1e-9);
              const int y = static_cast<int>(static_cast<double>(Y) / ScaleValue(s) + 1e-9);
              expected = p.pixels[static_cast<std::size_t>(y) * p.w + x];
            } else {
              expected = BoxPixel(p, s, X, Y);
            }
          }
          ASSERT_EQ(out[static_cast<std::size_t>(j) * area.w + i], expected) << X << "," << Y;
        }
      }
    }
  }
}

TEST(ViewScale, ReducedViewIsTheBoxFilterAndMagnifiedViewTheNearestPixel) {
  // A small picture, and a wide one whose rows hold many steps of the vector loops.
  for (const Picture& p : {Noise(13, 9, 5), Noise(47, 5, 3)}) {
    SCOPED_TRACE(p.w);
    CheckEveryScale(p);
  }
}

TEST(ViewScale, TheGridShadesTheFirstRowAndColumnOfEachSourcePixel) {
  const Picture p{2, 1, {0xFF204080u, 0xFFFFFFFFu}};
  const std::vector<std::uint32_t> out = Render(p, {8, 1}, {0, 0, 16, 8}, true);
  EXPECT_EQ(out[0], 0xFF506080u);       // v / 2 + 64 per colour byte
  EXPECT_EQ(out[8], 0xFFBFBFBFu);       // the second pixel's first column
  EXPECT_EQ(out[1], 0xFF506080u);       // the first row
  EXPECT_EQ(out[16 + 1], 0xFF204080u);  // inside: the pixel itself
  EXPECT_EQ(out[16 * 7 + 15], 0xFFFFFFFFu);
  EXPECT_EQ(Render(p, {8, 1}, {0, 0, 16, 8}, false)[0], 0xFF204080u);
}

// What a change of a source rectangle can alter in the view lies inside
// ScaleRectOut of it (the canvas repaints just that).
TEST(ViewScale, AChangeShowsOnlyInsideItsScaledRectangle) {
  std::mt19937 rng(11);
  for (const ViewScale s : {ViewScale{1, 2}, ViewScale{2, 3}, ViewScale{1, 3}, ViewScale{3, 2}, ViewScale{4, 1}}) {
    for (int trial = 0; trial < 20; ++trial) {
      Picture p = Noise(17, 11, trial);
      const int w = static_cast<int>(ScaleCeil(p.w, s)), h = static_cast<int>(ScaleCeil(p.h, s));
      const std::vector<std::uint32_t> before = Render(p, s, {0, 0, w, h});
      const Rect r{static_cast<int>(rng() % 17), static_cast<int>(rng() % 11), 1 + static_cast<int>(rng() % 5),
                   1 + static_cast<int>(rng() % 4)};
      const Rect changed = Intersect(r, {0, 0, p.w, p.h});
      for (int y = changed.y; y < changed.y + changed.h; ++y) {
        for (int x = changed.x; x < changed.x + changed.w; ++x)
          p.pixels[static_cast<std::size_t>(y) * p.w + x] ^= 0x55u;
      }
      const std::vector<std::uint32_t> after = Render(p, s, {0, 0, w, h});
      const Rect out = ScaleRectOut(changed, s);
      for (int Y = 0; Y < h; ++Y) {
        for (int X = 0; X < w; ++X) {
          const bool inside = X >= out.x && Y >= out.y && X < out.x + out.w && Y < out.y + out.h;
          if (!inside) {
            ASSERT_EQ(before[Y * w + X], after[Y * w + X]) << s.num << "/" << s.den << " " << X << "," << Y;
          }
        }
      }
    }
  }
}

TEST(ViewScale, Fractions) {
  EXPECT_EQ(MakeViewScale(4, 6), (ViewScale{2, 3}));
  EXPECT_EQ(MakeViewScale(0, 6), (ViewScale{1, 1}));
  EXPECT_EQ(PixelRatioScale(1.25), (ViewScale{5, 4}));
  EXPECT_EQ((PixelRatioScale(2.0) * ViewScale{1, 3}), (ViewScale{2, 3}));
  EXPECT_EQ(ScaleCeil(2000, {1, 3}), 667);
  EXPECT_EQ(ScaleFloor(-1, {1, 2}), -1);
  EXPECT_EQ(ScaleRectOut({3, 3, 2, 2}, {2, 3}), (Rect{2, 2, 2, 2}));
}

}  // namespace
}  // namespace colvaro::testing
