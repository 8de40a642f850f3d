// The placing of a stroke's dabs along its segments.
#include "paint/dab_spacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "paint/stroke_path.h"
#include "paint/stroke_smoothing.h"

namespace colvaro::testing {
namespace {

struct Placed {
  std::vector<StrokePoint> dabs;
  void operator()(const StrokePoint& p) { dabs.push_back(p); }
};

TEST(DabSpacingTest, StepIsSpacePercentOfTheSizeAndAtLeastOnePixel) {
  struct Case {
    double size;
    int space;
    double step;
  } cases[] = {
      {300, 10, 30}, {20, 10, 2}, {100, 5, 5}, {5, 10, 1}, {1, 1, 1}, {1000, 1000, 10000}, {300, 0, 0}, {300, -5, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DabStep(c.size, c.space), c.step) << c.size << " " << c.space;
}

// Segments along x from 0: the dab positions on each, the rest carried.
TEST(DabSpacingTest, DabsEveryStepAlongTheSegmentsWithTheRestCarried) {
  struct Case {
    double step;
    std::vector<double> ends;               // the pointer after the press at 0
    std::vector<std::vector<double>> dabs;  // the dabs of each segment
    double rest;                            // travelled since the last dab at the end
  } cases[] = {
      {10, {25}, {{10, 20}}, 5},
      {10, {25, 32}, {{10, 20}, {30}}, 2},
      {10, {4, 8, 12}, {{}, {}, {10}}, 2},
      {10, {10}, {{10}}, 0},
      {10, {10, 10, 20}, {{10}, {}, {20}}, 0},
      {2.5, {5}, {{2.5, 5}}, 0},
      {30, {100, 0}, {{30, 60, 90}, {80, 50, 20}}, 20},  // back along the same line
      {1, {3.5}, {{1, 2, 3}}, 0.5},
  };
  for (const Case& c : cases) {
    DabSpacer spacer;
    Placed first;
    spacer.Start({0, 7}, first);
    ASSERT_EQ(first.dabs.size(), 1u);
    EXPECT_EQ(first.dabs[0].x, 0.0) << "the first dab at the press";
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      Placed placed;
      const int n = spacer.Advance({c.ends[i], 7}, c.step, placed);
      ASSERT_EQ(static_cast<std::size_t>(n), c.dabs[i].size()) << "step " << c.step << " segment " << i;
      for (std::size_t k = 0; k < c.dabs[i].size(); ++k) {
        EXPECT_NEAR(placed.dabs[k].x, c.dabs[i][k], 1e-9) << "step " << c.step << " segment " << i;
        EXPECT_EQ(placed.dabs[k].y, 7.0);
      }
    }
    EXPECT_NEAR(spacer.Travelled(), c.rest, 1e-9) << "step " << c.step;
  }
}

TEST(DabSpacingTest, SpaceZeroPlacesOneDabAtEachEvent) {
  DabSpacer spacer;
  Placed placed;
  spacer.Start({3, 4}, placed);
  for (const StrokePoint p : {StrokePoint{3, 4}, StrokePoint{90, 4}, StrokePoint{91.5, 2.25}}) {
    EXPECT_EQ(spacer.Advance(p, DabStep(300, 0), placed), 1);
  }
  ASSERT_EQ(placed.dabs.size(), 4u);
  EXPECT_EQ(placed.dabs[3].x, 91.5);
  EXPECT_EQ(placed.dabs[3].y, 2.25);
}

// Diagonal segments: the dabs keep the distance along the path; the pressure
// goes from one end's to the other's.
TEST(DabSpacingTest, DiagonalDabsAreEvenlySpacedWithThePressureInBetween) {
  DabSpacer spacer;
  Placed placed;
  spacer.Start({0, 0, 0.0f}, placed);
  spacer.Advance({30, 40, 1.0f}, 10, placed);  // length 50
  ASSERT_EQ(placed.dabs.size(), 6u);
  for (std::size_t k = 1; k < placed.dabs.size(); ++k) {
    EXPECT_NEAR(std::hypot(placed.dabs[k].x - placed.dabs[k - 1].x, placed.dabs[k].y - placed.dabs[k - 1].y), 10, 1e-9);
    EXPECT_NEAR(placed.dabs[k].pressure, 0.2 * static_cast<double>(k), 1e-6);
  }
}

TEST(DabSpacingTest, DabPixelIsThePixelThePointLiesIn) {
  EXPECT_EQ(DabPixel(10.0), 10);
  EXPECT_EQ(DabPixel(10.999), 10);
  EXPECT_EQ(DabPixel(-0.25), -1);
}

TEST(StrokeSmoothingTest, ZeroLeavesThePositionsAsTheyAre) {
  StrokeSmoother smoother(0);
  smoother.Start({0.1, 0.2});
  for (const StrokePoint p : {StrokePoint{1e20, 3}, StrokePoint{0.3, 0.7, 0.5f}, StrokePoint{-5, 8}}) {
    const StrokePoint s = smoother.Follow(p);
    EXPECT_EQ(s.x, p.x);
    EXPECT_EQ(s.y, p.y);
    EXPECT_EQ(s.pressure, p.pressure);
  }
  StrokePoint to;
  EXPECT_FALSE(smoother.CatchUp(to)) << "nothing left to catch up";
}

TEST(StrokeSmoothingTest, LagsBehindThePointerAndCatchesUpAtRelease) {
  StrokeSmoother smoother(50);  // 55 % of the way each event
  EXPECT_DOUBLE_EQ(SmoothingWeight(50), 0.55);
  EXPECT_DOUBLE_EQ(SmoothingWeight(100), 0.1);
  EXPECT_DOUBLE_EQ(SmoothingWeight(250), 0.1);
  smoother.Start({0, 0});
  const StrokePoint a = smoother.Follow({100, 0});
  EXPECT_DOUBLE_EQ(a.x, 55);
  const StrokePoint b = smoother.Follow({100, 0});
  EXPECT_DOUBLE_EQ(b.x, 55 + 45 * 0.55);
  EXPECT_LT(b.x, 100);
  StrokePoint to;
  ASSERT_TRUE(smoother.CatchUp(to));
  EXPECT_EQ(to.x, 100);
  EXPECT_EQ(smoother.Smoothed().x, 100);
}

// A stroke's path: the press, the moves and the release.
TEST(StrokePathTest, SpaceZeroPaintsAtEachMoveAndNotAtThePress) {
  StrokePath path;
  Placed placed;
  const StrokePath::Place place = std::ref(placed);
  path.Begin({10, 10}, {0, 300, 30, true, 0}, place);
  EXPECT_TRUE(placed.dabs.empty());
  path.MoveTo({11, 10}, place);
  path.MoveTo({400, 10}, place);
  path.End(place);
  ASSERT_EQ(placed.dabs.size(), 2u);
  EXPECT_EQ(placed.dabs[1].x, 400);
}

TEST(StrokePathTest, SpacedPathStartsAtThePressAndFillsTheSegments) {
  StrokePath path;
  Placed placed;
  const StrokePath::Place place = std::ref(placed);
  path.Begin({10, 10}, {10, 20, 30, true, 0}, place);  // a dab every 2 px
  ASSERT_EQ(placed.dabs.size(), 1u);
  path.MoveTo({810, 10}, place);
  EXPECT_EQ(placed.dabs.size(), 401u);
  // The pen's pressure shrinks the size the spacing is measured in: at 0 the
  // size is 30 % of 20, 6 px, and the dabs come every max(1, 0.6) px.
  path.MoveTo({830, 10, 0.0f}, place);
  EXPECT_GT(placed.dabs.size(), 401u + 10u);
  path.End(place);
}

TEST(StrokePathTest, SmoothedPathCatchesUpAtRelease) {
  StrokePath path;
  Placed placed;
  const StrokePath::Place place = std::ref(placed);
  path.Begin({0, 0}, {0, 20, 30, false, 80}, place);
  for (int i = 0; i < 3; ++i) path.MoveTo({100, 0}, place);
  ASSERT_EQ(placed.dabs.size(), 3u);
  EXPECT_LT(placed.dabs.back().x, 100);
  path.End(place);
  ASSERT_EQ(placed.dabs.size(), 4u);
  EXPECT_EQ(placed.dabs.back().x, 100);
}

}  // namespace
}  // namespace colvaro::testing
