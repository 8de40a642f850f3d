// The selection's geometry against straightforward references: the shapes'
// coverage sample by sample, joining, feather and grow / shrink by their
// definitions, the similar-colour area by a plain flood, and the outline.
#include "document/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/selection_outline_reference.h"

namespace colvaro::testing {
namespace {

// These tests check the selection functions by working out each answer a second, slower way and
// comparing the two pixel by pixel. Shapes are described as a yes-or-no question about a point,
// which SampledReference turns into coverage; the edge operations, joins and colour area are
// recomputed inside their tests from their definitions. ExpectSame does most of the comparing. The
// outline is checked first against lengths and corner counts worked out by hand, then path by path
// against a reference trace. The canvas sides differ, so a mix-up of width and height shows.
constexpr int kW = 23, kH = 19;

// Each pixel's share of its sample points that `inside` takes, as the selection counts it.
Selection SampledReference(int w, int h, const std::function<bool(double, double)>& inside) {
  Selection out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int count = 0;
      for (int j = 0; j < kSelectionSamples; ++j) {
        for (int i = 0; i < kSelectionSamples; ++i) {
          // The samples sit at the centres of a grid of small cells inside the pixel, not on its
          // borders. With 16 to a side the first is at x + 0.03125 and the last at x + 0.96875.
          const double sx = x + (i + 0.5) / kSelectionSamples, sy = y + (j + 0.5) / kSelectionSamples;
          count += inside(sx, sy) ? 1 : 0;
        }
      }
      // Scales a count out of 256 to 0..255, rounded to nearest. A full pixel gives (256 * 255 +
      // 128) / 256 = 255, and a half covered one with 128 samples gives 128.
      out.At(x, y) = static_cast<std::uint8_t>((count * 255 + 128) / 256);
    }
  }
  return out;
}

// Even-odd rule: the answer flips at each edge crossed to the right of the point, so an area
// enclosed twice is outside. j trails i and starts at the last point, which brings in the closing
// edge.
bool InPolygon(const std::vector<SelectionPoint>& p, double sx, double sy) {
  bool c = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // Counting an end as above only when y is strictly greater gives a corner shared by two edges
    // one consistent side. It also leaves out level edges, so the crossing is only asked for where
    // the two ends differ in y.
    if ((p[i].y > sy) != (p[j].y > sy) && sx < EdgeCrossingX(p[i].x, p[i].y, p[j].x, p[j].y, sy)) c = !c;
  }
  return c;
}

// The sizes are compared first, so that the loop never reads outside `want`. A failed ASSERT here
// returns from this helper only; the calling test goes on to its next case. The unary plus makes
// the bytes print as numbers instead of characters.
void ExpectSame(const Selection& got, const Selection& want) {
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) ASSERT_EQ(+got.At(x, y), +want.At(x, y)) << x << "," << y;
  }
}

TEST(SelectionShapes, RectanglesAtSubPixelPlacesMatchTheirSamples) {
  const struct {
    double x0, y0, x1, y1;
  } cases[] = {
      {2.0, 3.0, 10.0, 8.0},       // on pixel edges: whole pixels
      {2.3, 3.71, 10.05, 8.5},     // every edge inside a pixel
      {10.05, 8.5, 2.3, 3.71},     // corners given the other way round
      {4.2, 4.2, 4.6, 4.9},        // within one pixel
      {-5.5, -2.25, 30.0, 40.0},   // past the document
      {5.03125, 1.0, 5.03125, 9},  // no width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    const double l = std::min(c.x0, c.x1), r = std::max(c.x0, c.x1), t = std::min(c.y0, c.y1), b = std::max(c.y0, c.y1);
    // Left and top edges belong to the rectangle, right and bottom ones do not. The case without
    // width lies at 5.03125, exactly on a sample column when there are 16 to a pixel, so counting
    // both edges as inside would wrongly select a strip there.
    ExpectSame(RectangleSelection(kW, kH, c.x0, c.y0, c.x1, c.y1),
               SampledReference(kW, kH, [&](double x, double y) { return l <= x && x < r && t <= y && y < b; }));
  }
  // Fixed values that do not lean on the reference: column 10 is already outside, and the bounds
  // hold a width and height, 10 - 2 = 8 and 8 - 3 = 5.
  const Selection whole = RectangleSelection(kW, kH, 2, 3, 10, 8);
  EXPECT_EQ(whole.At(2, 3), 255);
  EXPECT_EQ(whole.At(10, 3), 0);
  EXPECT_EQ(whole.Bounds(), (Rect{2, 3, 8, 5}));
}

TEST(SelectionShapes, EllipsesMatchTheirSamples) {
  std::mt19937 random(7);
  // The range runs past the canvas on all four sides, so some boxes can be cut off by its edges.
  std::uniform_real_distribution<double> place(-3.0, 26.0);
  std::vector<std::array<double, 4>> boxes = {{1, 1, 21, 17}, {3.3, 2.7, 9.9, 15.1}, {4.5, 4.5, 5.0, 5.2}};
  for (int i = 0; i < 12; ++i) boxes.push_back({place(random), place(random), place(random), place(random)});
  for (const auto& box : boxes) {
    SCOPED_TRACE(::testing::Message() << box[0] << "," << box[1] << " " << box[2] << "," << box[3]);
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    // The absolute value lets the random corners come in either order.
    const double rx = std::abs(box[2] - box[0]) / 2, ry = std::abs(box[3] - box[1]) / 2;
    ExpectSame(EllipseSelection(kW, kH, box[0], box[1], box[2], box[3]),
               SampledReference(kW, kH, [&](double x, double y) {
                 // Scaling by the radii turns the ellipse into a unit circle; a sample exactly on
                 // the rim counts as inside.
                 const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                 return dx * dx + dy * dy <= 1.0;
               }));
  }
}

TEST(SelectionShapes, PolygonsMatchTheirSamples) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(-4.0, 27.0);
  std::vector<std::vector<SelectionPoint>> polygons = {
      {{2, 2}, {20, 2}, {20, 15}, {2, 15}},                   // a box on pixel edges
      {{1.3, 17.6}, {11.5, 0.2}, {21.7, 17.6}},               // a triangle
      {{2, 2}, {20, 16}, {20, 2}, {2, 16}},                   // crossing itself
      {{3.25, 3.25}, {3.25, 3.25}, {9.75, 3.25}, {9.75, 9}},  // a point given twice
  };
  for (int i = 0; i < 10; ++i) {
    std::vector<SelectionPoint> p;
    // From 3 to 12 points in random order, so the larger polygons tend to cross themselves and
    // exercise the even-odd rule.
    for (int k = 0; k < 3 + i; ++k) p.push_back({place(random), place(random)});
    polygons.push_back(p);
  }
  for (const auto& p : polygons) {
    ExpectSame(PolygonSelection(kW, kH, p),
               SampledReference(kW, kH, [&](double x, double y) { return InPolygon(p, x, y); }));
  }
  // Two points enclose no area, so the result must be empty.
  EXPECT_TRUE(PolygonSelection(kW, kH, {{1, 1}, {5, 5}}).Empty());
}

TEST(SelectionJoin, AddSubtractAndIntersectFollowTheirRules) {
  const Selection a = EllipseSelection(kW, kH, 1.5, 1.5, 15.2, 14.7);
  const Selection b = RectangleSelection(kW, kH, 7.3, 4.6, 22.0, 18.1);
  const struct {
    SelectionMode mode;
    // Takes the coverage in `a`, then that in `b`, and gives the joined value. Subtracting keeps
    // soft edges: 200 less 100 is min(200, 155) = 155, while anything less 255 is 0.
    std::function<int(int, int)> rule;
  } cases[] = {
      {SelectionMode::kReplace, [](int, int q) { return q; }},
      {SelectionMode::kAdd, [](int p, int q) { return std::max(p, q); }},
      {SelectionMode::kSubtract, [](int p, int q) { return std::min(p, 255 - q); }},
      {SelectionMode::kIntersect, [](int p, int q) { return std::min(p, q); }},
  };
  for (const auto& c : cases) {
    const Selection got = Combine(a, b, c.mode);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) ASSERT_EQ(got.At(x, y), c.rule(a.At(x, y), b.At(x, y)));
    }
  }
  const Selection inverted = Inverted(a);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(inverted.At(x, y), 255 - a.At(x, y));
  }
}

// Sparse noise, with about a quarter of the pixels given a random value, joined with an ellipse.
// The solid part leaves something to shrink, and the lone pixels test growing and feathering.
Selection RandomSelection(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  Selection s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.At(x, y) = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : 0);
  }
  return Combine(s, EllipseSelection(w, h, 3, 2, 18, 15), SelectionMode::kAdd);
}

TEST(SelectionEdges, FeatherIsTheMeanOfTheSquareAround) {
  const Selection s = RandomSelection(kW, kH, 3);
  // At radius 30 the square is larger than the canvas around every pixel, so the sums must cope
  // with a window cut off on all sides.
  for (int r : {1, 2, 5, 30}) {
    SCOPED_TRACE(r);
    Selection want(kW, kH);
    // The divisor is the whole square even at the border, where pixels outside add nothing. A full
    // selection therefore fades towards the document's edges.
    const int n = (2 * r + 1) * (2 * r + 1);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        int sum = 0;
        for (int dy = -r; dy <= r; ++dy) {
          for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < kW && py < kH) sum += s.At(px, py);
          }
        }
        // Division rounded to nearest in whole numbers. With r = 1, n is 9: a sum of 5 gives 19 /
        // 18 = 1, a sum of 4 gives 17 / 18 = 0.
        want.At(x, y) = static_cast<std::uint8_t>((2 * sum + n) / (2 * n));
      }
    }
    ExpectSame(Feathered(s, r), want);
  }
  ExpectSame(Feathered(s, 0), s);
}

TEST(SelectionEdges, GrowAndShrinkTakeTheExtremeOfTheSquareAround) {
  const Selection s = RandomSelection(kW, kH, 5);
  for (int r : {1, 3, 12, 40}) {
    for (bool grow : {true, false}) {
      SCOPED_TRACE(::testing::Message() << r << (grow ? " grow" : " shrink"));
      Selection want(kW, kH);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          // The start value is the one that any pixel can replace: the lowest for a maximum, the
          // highest for a minimum.
          int v = grow ? 0 : 255;
          for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
              const int px = x + dx, py = y + dy;
              const bool inside = px >= 0 && py >= 0 && px < kW && py < kH;
              // Outside counts as unselected, so shrinking also eats inwards from the document's
              // edges. At radius 12 the square is 25 wide, more than the canvas, and shrinking
              // leaves nothing.
              const int c = inside ? s.At(px, py) : 0;
              v = grow ? std::max(v, c) : std::min(v, c);
            }
          }
          want.At(x, y) = static_cast<std::uint8_t>(v);
        }
      }
      ExpectSame(grow ? Grown(s, r) : Shrunk(s, r), want);
    }
  }
}

TEST(SelectionSimilarColour, TakesTheConnectedAreaWithinTheTolerance) {
  std::mt19937 random(9);
  Image layer;
  ASSERT_TRUE(MakeImage(layer, kW, kH, 32));
  for (Color& c : layer.pixels) c = RGBA(100 + random() % 40, 50, 50 + random() % 12, 255 - random() % 30);
  // The wall's first colour channel differs by at least 100 from every other pixel's, so
  // tolerances up to 25 cannot pass it. It fills the whole column, leaving no way round.
  for (int y = 0; y < kH; ++y) layer.pixels[static_cast<std::size_t>(y) * kW + 11] = RGBA(0, 0, 0, 255);  // a wall
  for (int tolerance : {0, 10, 25, 255}) {
    SCOPED_TRACE(tolerance);
    const Color seed = layer.At(4, 7);
    auto similar = [&](Color c) {
      // Each of the four channels, alpha included, must be within the tolerance by itself; the
      // differences are not summed. The casts to int come before the subtraction because it may go
      // below zero.
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((seed >> shift) & 255)) > tolerance)
          return false;
      }
      return true;
    };
    Selection want(kW, kH);
    std::vector<std::pair<int, int>> todo{{4, 7}};
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      // The bounds are tested before either image is read. A pixel already set in `want` is
      // skipped, which is what ends the flood.
      if (x < 0 || y < 0 || x >= kW || y >= kH || want.At(x, y) != 0 || !similar(layer.At(x, y))) continue;
      want.At(x, y) = 255;
      // Only the four side neighbours are followed, so areas touching at a corner stay separate.
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    ExpectSame(SimilarColourSelection(layer, 4, 7, tolerance), want);
    const Rect bounds = want.Bounds();
    EXPECT_EQ(bounds.x + bounds.w <= 11, tolerance < 255);  // only the widest tolerance crosses the black wall
  }
  // A start point outside the layer selects nothing, even at the widest tolerance.
  EXPECT_TRUE(SimilarColourSelection(layer, -1, 3, 255).Empty());
}

// The outline's paths, each as the set of unit edges it runs along.
std::size_t OutlineLength(const std::vector<OverlayPath>& paths) {
  std::size_t length = 0;
  for (const OverlayPath& p : paths) {
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      const OverlayPoint& a = p.points[i];
      // The modulo joins the last point back to the first, so the closing edge is measured too.
      const OverlayPoint& b = p.points[(i + 1) % p.points.size()];
      EXPECT_TRUE(a.x == b.x || a.y == b.y);  // along the pixels' edges
      length += static_cast<std::size_t>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
    }
  }
  return length;
}

TEST(SelectionOutlineTest, RunsAlongTheEdgeOfWhatIsHalfCovered) {
  const struct {
    const char* name;
    Selection s;
    std::size_t paths;
    // In pixel edges. The half covered box has 128 in columns 2 and 10, which counts as in, so it
    // is 9 wide; the ring is 4 * 10 outside plus 4 * 3 around its hole.
    std::size_t length;
    std::size_t corners;  // of the first path
  } cases[] = {
      {"box", RectangleSelection(kW, kH, 2, 3, 10, 8), 1, 2 * (8 + 5), 4},
      {"box at the edge", RectangleSelection(kW, kH, 0, 0, kW, kH), 1, 2 * (kW + kH), 4},
      {"both end pixels half covered", RectangleSelection(kW, kH, 2.5, 3, 10.5, 8), 1, 2 * (9 + 5), 4},
      {"ring",
       Combine(RectangleSelection(kW, kH, 2, 2, 12, 12), RectangleSelection(kW, kH, 5, 5, 8, 8),
               SelectionMode::kSubtract),
       2, 40 + 12, 4},
      {"two pixels touching at a corner",
       Combine(RectangleSelection(kW, kH, 1, 1, 2, 2), RectangleSelection(kW, kH, 2, 2, 3, 3), SelectionMode::kAdd), 0,
       8, 0},
      {"none", Selection(kW, kH), 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OverlayPath> paths = SelectionOutline(c.s);
    EXPECT_EQ(OutlineLength(paths), c.length);
    // Zero means that only the length is checked. Two pixels touching at a corner measure 8
    // whether traced as one path or two.
    if (c.paths == 0) continue;
    ASSERT_EQ(paths.size(), c.paths);
    EXPECT_TRUE(paths[0].closed);
    EXPECT_EQ(paths[0].points.size(), c.corners);
  }
}

// The fast trace gives the straightforward one's paths, in its order, corner
// for corner: on noise (many tiny paths, holes, pixels touching at corners),
// on blobs, near and across the words' and the document's edges, at the
// threshold (127 out, 128 in), and on a large lasso.
TEST(SelectionOutlineTest, TheFastTraceIsTheStraightforwardOne) {
  std::mt19937 random(11);
  auto noise = [&](int w, int h, int percent) {
    Selection s(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Values fall on either side of the threshold, 128..255 for a pixel that is in and 0..127
        // for one that is out, so `percent` sets how dense the noise is.
        const int v = static_cast<int>(random() % 100) < percent ? 128 + random() % 128 : random() % 128;
        s.At(x, y) = static_cast<std::uint8_t>(v);
      }
    }
    return s;
  };
  auto blobs = [&](int w, int h) {
    Selection s(w, h);
    for (int i = 0; i < 6; ++i) {
      // Starts up to about 5 pixels outside the canvas, so that shapes are cut by its edges; the
      // fractions give partly covered borders.
      const double x0 = random() % (w + 10) - 5.0 + 0.25, y0 = random() % (h + 10) - 5.0 + 0.5;
      const Selection shape = i % 2 == 0
                                  ? EllipseSelection(w, h, x0, y0, x0 + 3 + random() % 70, y0 + 3 + random() % 50)
                                  : RectangleSelection(w, h, x0, y0, x0 + 1 + random() % 40, y0 + 1 + random() % 30);
      // The third and sixth shapes are taken away, which can cut holes and notches into those
      // before them.
      s = Combine(s, shape, i % 3 == 2 ? SelectionMode::kSubtract : SelectionMode::kAdd);
    }
    return s;
  };
  std::vector<SelectionPoint> lasso;
  for (int i = 0; i < 5000; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 5000;
    // The radius stays within 800 ± 85, so the wavy loop around (1000, 1000) fits inside the 2000
    // by 2000 canvas.
    const double r = 800.0 + 60.0 * std::sin(37.0 * a) + 25.0 * std::cos(113.0 * a);
    lasso.push_back({1000.0 + r * std::cos(a), 1000.0 + r * std::sin(a)});
  }
  std::vector<std::pair<std::string, Selection>> cases = {
      {"none", Selection(70, 9)},
      {"all", Selection(129, 5, 255)},
      {"one pixel", RectangleSelection(1, 1, 0, 0, 1, 1)},
      {"the last pixel of a word", RectangleSelection(130, 3, 63, 1, 64, 2)},
      {"across a word", RectangleSelection(130, 3, 62, 0, 66, 3)},
      {"a row to the right edge", RectangleSelection(127, 4, 60, 1, 127, 2)},
      {"lasso", PolygonSelection(2000, 2000, lasso)},
  };
  // Widths just below, at and above 8 and 64, where a row ends short of, on or past a group of
  // pixels.
  for (const int w : {1, 7, 8, 63, 64, 65, 100, 191}) {
    for (const int percent : {10, 50, 90}) cases.push_back({"noise", noise(w, 1 + random() % 40, percent)});
    cases.push_back({"blobs", blobs(w, 1 + random() % 90)});
  }
  for (const auto& [name, s] : cases) {
    SCOPED_TRACE(::testing::Message() << name << " " << s.Width() << " x " << s.Height());
    const std::vector<OverlayPath> want = SelectionOutlineReference(s);
    const std::vector<OverlayPath> got = SelectionOutline(s);
    // The counts must agree before paths are compared by index; the order of the paths is part of
    // what is checked.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "path " << i;
  }
}

TEST(SelectionAmounts, TakeWholeNumbersInRangeOnly) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"10", 10},
               {" 7 ", 7},
               {"1", 1},
               {"250", 250},
               {"251", std::nullopt},
               {"1000000", std::nullopt},
               {"0", std::nullopt},
               {"-3", std::nullopt},
               {"", std::nullopt},
               {"4.5", std::nullopt},
               {"12px", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  // The limit itself is accepted and 251 is refused, not clamped. Spaces around a number are
  // allowed, other trailing text is not, and a number too long for any 64-bit integer must give no
  // value.
  for (const auto& c : cases) EXPECT_EQ(ParseSelectionAmount(c.text, 250), c.value) << c.text;
}

}  // namespace
}  // namespace colvaro::testing
