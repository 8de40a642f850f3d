// The turned view: the fast renderer bit for bit against the straightforward
// one, and what a painter sees at the quarter turns and mirrored.
#include "platform/view_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

// Output -> source of a view turning by `degrees` about the source's centre,
// scaled by `zoom`, mirrored left-right first, the source's centre at `centre`.
Affine ViewMap(double degrees, double zoom, bool mirror, double cx, double cy, const Picture& p) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a) * zoom, s = std::sin(a) * zoom, f = mirror ? -1.0 : 1.0;
  Affine toOutput{c * f, -s, s * f, c, 0, 0};
  toOutput.x0 = cx - toOutput.X(p.w / 2.0, p.h / 2.0);
  toOutput.y0 = cy - toOutput.Y(p.w / 2.0, p.h / 2.0);
  return toOutput.Inverse();
}

constexpr std::uint32_t kOutside = 0xFF808080u;

// Each run of a row (beyond the source, near its edge, inside, on the
// pixels' centres) is met: turns, zooms below and above 100 %, the mirror, the
// grid, pictures one pixel wide or high and rows longer than the picture's
// width, views centred on a pixel's corner and off it, areas reaching out.
TEST(ViewTurn, TheFastRendererMatchesTheStraightforwardOneBitForBit) {
  const struct {
    double degrees, zoom;
    bool mirror, crisp, grid;
  } cases[] = {
      {30, 1.0, false, false, false},    {30, 1.0, true, false, false},     {-45, 0.37, false, false, false},
      {15, 2.5, true, false, false},     {200, 0.125, false, false, false}, {30, 8.0, false, true, true},
      {-75, 16.0, true, true, true},     {90, 12.0, false, true, false},    {0, 3.0, true, false, false},
      {359.9, 1.0, false, false, false}, {0, 1.0, true, false, false},      {90, 1.0, false, false, false},
      {180, 1.0, true, false, false},    {0, 0.5, true, false, false},      {0, 1.0, false, false, false},
      {0, 8.0, true, true, true},        {90, 0.25, true, false, false},    {0.05, 1.0, true, false, false},
      {45, 9.0, false, true, false},     {-30, 1.7, false, false, false},
  };
  struct Source {
    Picture picture;
    int width;  // of the picture's rows (the stride) shown
  };
  const Source sources[] = {
      {Noise(97, 61, 7), 97}, {Noise(1, 1, 5), 1}, {Noise(1, 40, 6), 1}, {Noise(40, 1, 8), 40}, {Noise(40, 20, 9), 33}};
  // The last two put the mirrored view's 50 % samples in the middle of 2 x 2 blocks.
  const double centres[][2] = {{150.5, 90.25}, {150, 90}, {149.5, 90.5}, {150.25, 90.25}, {150.75, 89.75}};
  for (const auto& c : cases) {
    for (const Source& source : sources) {
      const Picture& p = source.picture;
      const PixelPlane plane{p.pixels.data(), source.width, p.h, p.w};
      const Picture shown{source.width, p.h, {}};
      for (const auto& centre : centres) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " x" << c.zoom << " mirror " << c.mirror << " crisp "
                                          << c.crisp << " grid " << c.grid << " source " << source.width << "x" << p.h
                                          << " centre " << centre[0] << "," << centre[1]);
        const TurnMap map =
            MakeTurnMap(ViewMap(c.degrees, c.zoom, c.mirror, centre[0], centre[1], shown), c.crisp, c.grid);
        // Large enough for the shared bands, with corners outside the picture.
        const Rect areas[] = {{0, 0, 300, 240}, {-7, 13, 41, 29}, {140, 80, 1, 1}, {148, 3, 5, 170}, {-50, -40, 9, 7}};
        for (const Rect& area : areas) {
          std::vector<std::uint32_t> fast(static_cast<std::size_t>(area.w) * area.h, 1u);
          std::vector<std::uint32_t> slow(fast.size(), 2u);
          RenderTurned(plane, map, area, fast.data(), area.w, kOutside);
          RenderTurnedReference(plane, map, area, slow.data(), area.w, kOutside);
          ASSERT_EQ(fast, slow) << area.x << "," << area.y << " " << area.w << "x" << area.h;
        }
      }
    }
  }
}

TEST(ViewTurn, NoPictureShowsOnlyTheSurround) {
  const TurnMap map = MakeTurnMap(ViewMap(30, 1.0, false, 10, 10, Picture{4, 4, {}}), false, false);
  std::vector<std::uint32_t> out(20 * 20, 0u);
  RenderTurned(PixelPlane{}, map, {0, 0, 20, 20}, out.data(), 20, kOutside);
  EXPECT_EQ(out, std::vector<std::uint32_t>(out.size(), kOutside));
}

TEST(ViewTurn, QuarterTurnsAndTheMirrorShowTheSourcePixelsExactly) {
  const Picture p = Noise(8, 5, 3);
  const struct {
    double degrees;
    bool mirror;
    int outW, outH;
    // Source pixel shown at output (X, Y).
    int (*sx)(int X, int Y);
    int (*sy)(int X, int Y);
  } cases[] = {
      // Clockwise on screen: the source's left column becomes the top row.
      {90, false, 5, 8, [](int, int Y) { return Y; }, [](int X, int) { return 4 - X; }},
      {180, false, 8, 5, [](int X, int) { return 7 - X; }, [](int, int Y) { return 4 - Y; }},
      {-90, false, 5, 8, [](int, int Y) { return 7 - Y; }, [](int X, int) { return X; }},
      {0, true, 8, 5, [](int X, int) { return 7 - X; }, [](int, int Y) { return Y; }},
  };
  for (const auto& c : cases) {
    for (const bool crisp : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.degrees << " " << c.mirror << " " << crisp);
      const TurnMap map = MakeTurnMap(ViewMap(c.degrees, 1.0, c.mirror, c.outW / 2.0, c.outH / 2.0, p), crisp, false);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(c.outW) * c.outH);
      RenderTurned(p.Plane(), map, {0, 0, c.outW, c.outH}, out.data(), c.outW, kOutside);
      for (int Y = 0; Y < c.outH; ++Y) {
        for (int X = 0; X < c.outW; ++X) {
          ASSERT_EQ(out[Y * c.outW + X], p.pixels[c.sy(X, Y) * p.w + c.sx(X, Y)]) << X << "," << Y;
        }
      }
    }
  }
}

TEST(ViewTurn, SmoothSamplesBlendNeighboursAndTheOutsideIsSurround) {
  constexpr std::uint32_t kBeyond = 0xFF123456u;
  const Picture p{3, 1, {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu}};
  const struct {
    double shift;  // output pixel X's centre lies at source x = X + 0.5 + shift
    std::uint32_t want[3];
  } cases[] = {
      // On the boundary of black and white: mid grey (127.5 rounds up); then white; then beyond the source.
      {0.5, {0xFF808080u, 0xFFFFFFFFu, kBeyond}},
      // A quarter into the first pixel: its neighbour beyond the edge is itself; then 3/4 of the way to white.
      {-0.25, {0xFF000000u, 0xFFBFBFBFu, 0xFFFFFFFFu}},
  };
  for (const auto& c : cases) {
    const TurnMap map = MakeTurnMap({1, 0, 0, 1, c.shift, 0}, false, false);
    std::uint32_t out[3] = {};
    RenderTurned(p.Plane(), map, {0, 0, 3, 1}, out, 3, kBeyond);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(out[i], c.want[i]) << c.shift << " " << i;
    }
  }
}

// Mirrored at 50 % with the blocks where the plain view takes them, each row
// is the plain view's reduction turned round, whichever way a row is split.
TEST(ViewTurn, TheMirroredHalfIsThePlainHalfFlipped) {
  const Picture p = Noise(64, 30, 11);
  const int wOut = p.w / 2, hOut = p.h / 2;
  std::vector<std::uint32_t> plain(static_cast<std::size_t>(wOut) * hOut);
  RenderScaled(p.Plane(), MakeViewScale(1, 2), {0, 0, wOut, hOut}, plain.data(), wOut, false, kOutside);
  // Output pixel (X, Y) covers source [w - 2X - 2, w - 2X) x [2Y, 2Y + 2).
  const TurnMap map = MakeTurnMap({-2, 0, 0, 2, static_cast<double>(p.w), 0}, false, false);
  for (const Rect& area : {Rect{0, 0, wOut, hOut}, Rect{3, 2, 17, 9}, Rect{1, 0, 1, 1}}) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(area.w) * area.h);
    RenderTurned(p.Plane(), map, area, out.data(), area.w, kOutside);
    for (int Y = 0; Y < area.h; ++Y) {
      for (int X = 0; X < area.w; ++X) {
        ASSERT_EQ(out[Y * area.w + X], plain[(area.y + Y) * wOut + wOut - 1 - (area.x + X)])
            << area.x + X << "," << area.y + Y;
      }
    }
  }
}

TEST(ViewTurn, MapRectOutHoldsTheTurnedRectangle) {
  const Affine quarter{0, -1, 1, 0, 10, 0};  // (x, y) -> (10 - y, x)
  const Rect r = MapRectOut({2, 3, 4, 5}, quarter);
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(r.w, 5);
  EXPECT_EQ(r.h, 4);
  const Affine m = quarter.After(quarter.Inverse());
  EXPECT_NEAR(m.X(3.25, 7.5), 3.25, 1e-12);
  EXPECT_NEAR(m.Y(3.25, 7.5), 7.5, 1e-12);
}

// The bands of a turned rectangle hold every pixel whose centre it covers,
// with the margin every pixel within that many of one, lie apart top to
// bottom, and cover much less than the box holding the turned rectangle.
TEST(ViewTurn, TheBandsOfATurnedRectangleHoldAllItCovers) {
  const struct {
    double degrees, zoom;
    bool mirror;
    Rect r;
    int band, margin;
    double mostOfBox;  // the bands' area over the box's (grown by the margin) at most
  } cases[] = {
      {30, 1.0, false, {40, 30, 100, 100}, 8, 0, 0.62}, {30, 1.0, false, {40, 30, 100, 100}, 8, 1, 0.63},
      {45, 0.5, true, {3, 7, 61, 33}, 4, 1, 0.65},      {-75, 4.0, false, {10, 12, 9, 14}, 8, 1, 0.82},
      {0, 1.0, true, {5, 5, 20, 10}, 8, 0, 1.0},        {90, 2.0, false, {0, 0, 1, 1}, 16, 1, 1.0},
      {200, 0.37, false, {-20, 14, 300, 7}, 3, 2, 0.3},
  };
  const Picture shape{100, 80, {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " x" << c.zoom << " band " << c.band << " margin " << c.margin);
    const Affine toSource = ViewMap(c.degrees, c.zoom, c.mirror, 160.5, 120.25, shape);
    const Affine toOutput = toSource.Inverse();
    const std::vector<Rect> bands = MapRectBands(c.r, toOutput, c.band, c.margin);
    ASSERT_FALSE(bands.empty());
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_GE(bands[i].y, bands[i - 1].y + bands[i - 1].h);
    const Rect box = MapRectOut(c.r, toOutput);
    auto held = [&](int X, int Y) {
      for (const Rect& b : bands) {
        if (X >= b.x && X < b.x + b.w && Y >= b.y && Y < b.y + b.h) return true;
      }
      return false;
    };
    std::int64_t area = 0;
    for (const Rect& b : bands) area += static_cast<std::int64_t>(b.w) * b.h;
    const double grown = static_cast<double>(box.w + 2 * c.margin) * (box.h + 2 * c.margin);
    EXPECT_LE(static_cast<double>(area), c.mostOfBox * grown) << area / grown;
    // A pixel is covered when its centre, or with the margin any point of
    // its square grown by the margin, maps into the rectangle.
    const double reach = c.margin == 0 ? 0.0 : c.margin + 0.5;
    for (int Y = box.y - c.margin - 2; Y < box.y + box.h + c.margin + 2; ++Y) {
      for (int X = box.x - c.margin - 2; X < box.x + box.w + c.margin + 2; ++X) {
        bool covered = false;
        for (const double dx : {-reach, 0.0, reach}) {
          for (const double dy : {-reach, 0.0, reach}) {
            const double sx = toSource.X(X + 0.5 + dx, Y + 0.5 + dy), sy = toSource.Y(X + 0.5 + dx, Y + 0.5 + dy);
            covered = covered || (sx > c.r.x && sx < c.r.x + c.r.w && sy > c.r.y && sy < c.r.y + c.r.h);
          }
        }
        if (covered) {
          ASSERT_TRUE(held(X, Y)) << X << "," << Y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
